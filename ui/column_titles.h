#pragma once

// What each input and result of a calculation window is, with its unit: the titles of a table
// column, in the batch command's help and in the results copied from a window. Plain data, no Qt.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zentorra::ui {

struct ColumnTitle {
    std::string_view control; // the control, or the batch's own column ("section", "printed")
    std::string_view label;   // the short Chinese title, empty where the symbol says it all
    std::string_view symbol;  // the engineer's symbol, or empty
    std::string_view unit;    // empty for a ratio, a grade or a text
    std::string_view meaning; // in English, for the batch command's help
    bool text = false;        // a text rather than a number (a grade, a caption, a message)
};

// "板厚 h (mm)", "αs", "As (mm²)".
inline std::string columnHeading(const ColumnTitle& column)
{
    std::string heading(column.label);
    if (!column.symbol.empty()) {
        if (!heading.empty())
            heading += ' ';
        heading += column.symbol;
    }
    if (!column.unit.empty())
        heading += " (" + std::string(column.unit) + ")";
    return heading;
}

inline constexpr std::array<ColumnTitle, 8> kBanColumns{{
    {"h", "板厚", "h", "mm", "slab thickness"},
    {"a", "保护层", "a", "mm", "cover"},
    {"m", "弯矩", "M", "kN·m", "design moment"},
    {"C1", "砼标号", "", "", "concrete grade", true},
    {"C2", "钢筋类别", "", "", "steel grade", true},
    {"y", "", "αs", "", "moment coefficient"},
    {"r", "", "γs", "", "lever-arm coefficient"},
    {"x", "配筋面积", "As", "mm²", "steel area of a strip 1000 mm wide"},
}};

inline constexpr std::array<ColumnTitle, 16> kLianColumns{{
    {"h", "梁高", "h", "mm", "section height"},
    {"b", "梁宽", "b", "mm", "section width"},
    {"ass", "面保护层", "a′", "mm", "top cover, to the compression steel"},
    {"asss", "底保护层", "a", "mm", "bottom cover, to the tension steel"},
    {"m", "设计弯矩", "M", "kN·m", "design moment"},
    {"at", "已知受压区配筋", "A′s", "mm²", "given compression steel area (load case two)"},
    {"C1", "砼标号", "", "", "concrete grade", true},
    {"C2", "钢筋类别", "", "", "steel grade", true},
    {"a", "", "αs", "", "moment coefficient"},
    {"rs", "", "γs", "", "lever-arm coefficient"},
    {"mmax", "", "Mmax", "kN·m", "limit moment of the singly reinforced section"},
    {"ag", "受压区配筋", "A′s", "mm²", "compression steel area"},
    {"asg", "受拉区配筋", "As", "mm²", "tension steel area"},
    {"p", "配筋率", "ρ", "%", "reinforcement ratio of b·h"},
    {"Label11", "配筋类型", "", "", "单筋计算, 双筋计算, or the depth x where a case fails", true},
    {"Label23", "最大配筋率", "ρmax", "%", "maximum reinforcement ratio"},
}};

inline constexpr std::array<ColumnTitle, 19> kTtColumns{{
    {"h", "梁高度", "h", "mm", "beam height"},
    {"b", "梁宽度", "b", "mm", "web width"},
    {"hf", "翼缘厚度", "h′f", "mm", "flange thickness"},
    {"bf", "翼缘宽度", "b′f", "mm", "effective flange width"},
    {"l", "梁跨径", "l", "mm", "span"},
    {"ass", "面保护层", "a′", "mm", "top cover"},
    {"asss", "底保护层", "a", "mm", "bottom cover, to the tension steel"},
    {"m", "弯矩", "M", "kN·m", "design moment"},
    {"C1", "砼标号", "", "", "concrete grade", true},
    {"C2", "钢筋级别", "", "", "steel grade", true},
    {"section", "截面形式", "", "", "T (T形独立梁) or L (倒L形梁)", true},
    {"ml", "", "Mmax", "kN·m", "moment the flange carries, Mf"},
    {"t", "T形梁截面类型", "", "", "section class: 一类T形截面 or 二类T形截面", true},
    {"a", "", "αs", "", "moment coefficient"},
    {"rs", "", "γs", "", "lever-arm coefficient"},
    {"asg", "受拉筋", "As", "mm²", "tension steel area"},
    {"ag", "受压筋", "", "mm²", "steel area balancing the flange overhangs"},
    {"mu1", "", "Mu1", "kN·m", "moment carried by the flange overhangs"},
    {"mu2", "", "Mu2", "kN·m", "moment carried by the web"},
}};

inline constexpr std::array<ColumnTitle, 17> kXzmColumns{{
    {"b", "宽度", "b", "mm", "web width"},
    {"h", "高度", "h", "mm", "section height"},
    {"hf", "翼缘高度", "hf", "mm", "flange height, 0 for a rectangle"},
    {"ass", "保护层", "a", "mm", "cover"},
    {"v", "剪力值", "V", "kN", "design shear force"},
    {"tr", "剪跨比", "λ", "", "shear-span ratio"},
    {"asb", "弯起筋面积", "Asb", "mm²", "area of the bent-up bars"},
    {"a", "弯起角", "α", "°", "angle of the bent-up bars"},
    {"c1", "砼标号", "", "", "concrete grade", true},
    {"C2", "弯起筋类别", "", "", "steel grade of the bent-up bars", true},
    {"C3", "箍筋类别", "", "", "steel grade of the stirrups", true},
    {"c5", "箍筋直径", "", "", "stirrup diameter: φ6, φ8 or φ10", true},
    {"c4", "是否为均布荷载", "", "", "load type: 是 (distributed) or 不,集中力 (concentrated)", true},
    {"Label20", "截面类别", "", "", "section class by the web-height ratio", true},
    {"ss", "箍筋间距", "s", "mm", "stirrup spacing"},
    {"printed", "计算过程", "", "", "the lines printed on the window (forces in N)", true},
    {"message", "提示", "", "", "the text of the message box shown", true},
}};

// The columns of a window ("ban", "lian", "tt", "xzm"); empty for any other name.
inline std::span<const ColumnTitle> columnTitles(std::string_view window)
{
    if (window == "ban")
        return kBanColumns;
    if (window == "lian")
        return kLianColumns;
    if (window == "tt")
        return kTtColumns;
    if (window == "xzm")
        return kXzmColumns;
    return {};
}

inline const ColumnTitle* findColumnTitle(std::string_view window, std::string_view control)
{
    for (const ColumnTitle& column : columnTitles(window))
        if (column.control == control)
            return &column;
    return nullptr;
}

} // namespace zentorra::ui
