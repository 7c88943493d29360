#pragma once

// The inclined-section (shear) window: section, materials, shear force, load type and bent-up
// bars in; section class and stirrup spacing out.

// What the terse control names stand for, in the engineer's words:
//   b, h   web width and section height, mm      hf  flange height h′f, mm       ass  cover a, mm
//   t1/t2  rectangular or T-section              v   design shear force V, kN    tr   shear-span ratio λ
//   asb    area of the bent-up bars Asb, mm²     a   bend-up angle α, degrees
//   c1     concrete grade (sets fc, ft)          C2  bent-up bar grade (fyb)     C3  stirrup grade (fyv)
//   c5     stirrup diameter (sets Asv, two legs) c4  whether the load is distributed (sets h0, Vcb)
//   Label20  the section's class and verdict     ss  stirrup spacing s, mm
//   js1 computes; Command1 clears, Command2 restores the previous data, Command3 returns to the menu.

#include <array>

#include "forms/controls.h"

namespace zentorra::ui::shear {

inline constexpr Font kSong10{"宋体", 10.5};
inline constexpr Font kSong9ItalicUnderlined{"宋体", 9, false, true, true};
inline constexpr Font kBrush14{"方正舒体", 14.25};
inline constexpr Rgb kRed{255, 0, 0};

inline constexpr std::array<std::string_view, 4> kConcreteEntries{"C20", "C25", "C30", "C35"};
inline constexpr std::array<std::string_view, 3> kBentBarEntries{"  I", "  II", "  III"};
inline constexpr std::array<std::string_view, 3> kStirrupSteelEntries{"  I", "  II", " III"};
inline constexpr std::array<std::string_view, 3> kStirrupDiameterEntries{"φ6", "φ8", "φ10"};
inline constexpr std::array<std::string_view, 2> kLoadTypeEntries{"   是", "不,集中力"};

inline constexpr std::array kControls{
    // Headings and hints.
    Control{
        .name = "Label1", .kind = Kind::Label, .text = "基础数据输入", .at = {360, 240, 1695, 375}, .font = kSong10},
    Control{.name = "Label21",
            .kind = Kind::Label,
            .text = "集中荷载时，先输入剪跨比，再选是否为钧布荷载",
            .at = {4560, 120, 2295, 495},
            .font = kSong9ItalicUnderlined,
            .color = kRed,
            .wrap = true},
    Control{.name = "Line1", .kind = Kind::Line, .at = {0, 720, 6360, 720}},
    Control{.name = "Label2", .kind = Kind::Label, .text = "截面类型", .at = {240, 840, 855, 375}, .font = kSong10},
    Control{.name = "Label3", .kind = Kind::Label, .text = "截面尺寸", .at = {240, 1200, 855, 255}},
    Control{.name = "Label8", .kind = Kind::Label, .text = "设计参数", .at = {2760, 1200, 975, 255}},
    Control{.name = "Label19",
            .kind = Kind::Label,
            .text = "计算结果",
            .at = {240, 3840, 1215, 495},
            .font = kBrush14,
            .color = kRed},

    // Labels beside the inputs and results.
    Control{.name = "Label4", .kind = Kind::Label, .text = "宽    度", .at = {240, 1560, 735, 255}},
    Control{.name = "Label5", .kind = Kind::Label, .text = "高    度", .at = {240, 1920, 735, 375}},
    Control{.name = "Label6", .kind = Kind::Label, .text = "翼缘高度", .at = {240, 2280, 735, 255}},
    Control{.name = "Label7", .kind = Kind::Label, .text = "保护层", .at = {240, 2640, 735, 375}},
    Control{.name = "Label9", .kind = Kind::Label, .text = "砼标号", .at = {2760, 1560, 735, 255}},
    Control{.name = "Label10", .kind = Kind::Label, .text = "弯起筋类别", .at = {2760, 1920, 975, 375}},
    Control{.name = "Label11", .kind = Kind::Label, .text = "箍筋类别", .at = {2760, 2280, 855, 255}},
    Control{.name = "Label12", .kind = Kind::Label, .text = "剪力值", .at = {2760, 2760, 855, 375}},
    Control{.name = "Label13", .kind = Kind::Label, .text = "剪跨比", .at = {4800, 1560, 735, 255}},
    Control{.name = "Label14", .kind = Kind::Label, .text = "弯起筋面积", .at = {4800, 1920, 975, 375}},
    Control{.name = "Label15", .kind = Kind::Label, .text = "箍筋直径", .at = {4800, 2280, 855, 255}},
    Control{.name = "Label16", .kind = Kind::Label, .text = "弯起角", .at = {4800, 2760, 735, 375}},
    Control{.name = "Label17", .kind = Kind::Label, .text = "是否为均布荷载", .at = {3840, 840, 1455, 255}},
    Control{.name = "Label18", .kind = Kind::Label, .text = "箍筋间距", .at = {1800, 3840, 975, 375}, .font = kSong10},

    // Inputs, results and buttons, in the focus order.
    Control{.name = "t1",
            .kind = Kind::Option,
            .text = "矩形梁",
            .at = {1560, 840, 975, 180},
            .tab = 2,
            .accessibleName = "矩形梁",
            .selected = true},
    Control{.name = "b", .kind = Kind::TextBox, .at = {1320, 1560, 735, 270}, .tab = 3, .accessibleName = "宽    度"},
    Control{.name = "h", .kind = Kind::TextBox, .at = {1320, 1920, 735, 270}, .tab = 4, .accessibleName = "高    度"},
    Control{.name = "hf", .kind = Kind::TextBox, .at = {1320, 2280, 735, 270}, .tab = 5, .accessibleName = "翼缘高度"},
    Control{.name = "ass", .kind = Kind::TextBox, .at = {1320, 2640, 735, 270}, .tab = 6, .accessibleName = "保护层"},
    Control{.name = "c1",
            .kind = Kind::List,
            .at = {3840, 1560, 735, 300},
            .tab = 7,
            .entries = kConcreteEntries,
            .accessibleName = "砼标号"},
    Control{.name = "C2",
            .kind = Kind::List,
            .at = {3840, 1920, 735, 300},
            .tab = 8,
            .entries = kBentBarEntries,
            .accessibleName = "弯起筋类别"},
    Control{.name = "C3",
            .kind = Kind::List,
            .at = {3840, 2280, 735, 300},
            .tab = 9,
            .entries = kStirrupSteelEntries,
            .accessibleName = "箍筋类别"},
    Control{.name = "v",
            .kind = Kind::TextBox,
            .text = "0",
            .at = {3840, 2760, 735, 270},
            .tab = 10,
            .accessibleName = "剪力值"},
    Control{.name = "tr",
            .kind = Kind::TextBox,
            .text = "1.5",
            .at = {5880, 1560, 615, 270},
            .tab = 11,
            .accessibleName = "剪跨比"},
    Control{.name = "asb",
            .kind = Kind::TextBox,
            .text = "0",
            .at = {5760, 1920, 735, 270},
            .tab = 12,
            .accessibleName = "弯起筋面积"},
    Control{.name = "c5",
            .kind = Kind::List,
            .at = {5760, 2280, 735, 300},
            .tab = 13,
            .entries = kStirrupDiameterEntries,
            .accessibleName = "箍筋直径"},
    Control{.name = "a",
            .kind = Kind::TextBox,
            .text = "0",
            .at = {5760, 2760, 735, 270},
            .tab = 14,
            .accessibleName = "弯起角"},
    Control{.name = "c4",
            .kind = Kind::List,
            .at = {5400, 840, 975, 300},
            .tab = 15,
            .entries = kLoadTypeEntries,
            .accessibleName = "是否为均布荷载"},
    Control{.name = "js1", .kind = Kind::Button, .text = "计算", .at = {360, 3240, 975, 375}, .tab = 16},
    Control{.name = "Command1", .kind = Kind::Button, .text = "清空", .at = {1920, 3240, 1095, 375}, .tab = 17},
    Control{.name = "Command2", .kind = Kind::Button, .text = "恢复原数据", .at = {3840, 3240, 1215, 375}, .tab = 18},
    Control{.name = "Command3", .kind = Kind::Button, .text = "  返回主菜单", .at = {5640, 3240, 1335, 375}, .tab = 19},
    Control{.name = "t2",
            .kind = Kind::Option,
            .text = "T形梁",
            .at = {2640, 840, 975, 255},
            .tab = 20,
            .accessibleName = "T形梁"},
    Control{
        .name = "ss", .kind = Kind::TextBox, .at = {2760, 3720, 1215, 375}, .tab = 37, .accessibleName = "箍筋间距"},
    Control{
        .name = "Label20", .kind = Kind::Label, .at = {4440, 3600, 2535, 495}, .tab = 39, .accessibleName = "计算结果"},
};

inline constexpr WindowDef kWindow{
    .name = "xzm",
    .caption = "斜载面计算",
    .clientWidth = 7260,
    .clientHeight = 4455,
    .controls = kControls,
    .background = Rgb{232, 238, 232},
};

} // namespace zentorra::ui::shear
