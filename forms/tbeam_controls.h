/*
 * Describes the T-beam reinforcement window entirely as compile-time data: three fonts, the
 * entries of the two grade lists, one table of Control records and the WindowDef that holds them.
 * The table runs in screen order. The input block sits under Label1 and Line1, followed by the
 * grade lists and the four picture buttons. The result boxes come next under Label12 and Line2,
 * and a decoration panel closes the window at the bottom. Each record carries its control's name
 * as its only key, and nothing here computes; the window only shows what its handlers put into it.
 */
#pragma once

// The T-beam window: section inputs, flange width, section class and tension steel.

// What the terse control names stand for, in the engineer's words:
//   h, b   section height and web width, mm      hf  flange thickness h′f, mm    bf  flange width b′f, mm
//   l      span l0, mm                           ass top cover a′, mm            asss bottom cover a, mm
//   m      design moment M, kN·m                 Option1/Option2  T-beam or inverted-L beam
//   C1     concrete grade (sets fc)              C2  steel grade (sets fy)
//   ml     flange moment Mf, kN·m                t   the section's class
//   a, rs  αs and γs                             mu1, mu2  the moments Mu1 (flange) and Mu2 (web), kN·m
//   asg    tension steel As, mm²                 ag  the flange's share of the steel Asf, mm²
//   Command1 works out the flange width, Command2 the steel; Command3 clears, Command4 restores the
//   previous data, Command5 returns to the menu.

#include <array>

#include "forms/controls.h"

namespace zentorra::ui::tbeam {

// Each Font gives a face name, a size and then two flags; only kSong12Bold and kBrush14BoldItalic
// set the first, and only kBrush14BoldItalic sets the second. kSong10 captions the input rows and
// kSong12Bold the two section headings Label1 and Label12. kBrush14BoldItalic is used only by
// Command2 and Command3, so Command4, Command5 and the result captions keep the default font.
inline constexpr Font kSong10{"宋体", 10.5};
inline constexpr Font kSong12Bold{"宋体", 12, true};
inline constexpr Font kBrush14BoldItalic{"华文行楷", 14.25, true, true};

// Concrete grades after two blanks, steel grades after two ideographic spaces.
inline constexpr std::array<std::string_view, 4> kConcreteEntries{"  C20", "  C25", "  C30", "  C35"};
// The three steel entries share their two leading ideographic spaces and differ only in their last
// code point, which rises by one from entry to entry. C2 lists them in this order, as C1 lists the
// four concrete grades from C20 to C35.
inline constexpr std::array<std::string_view, 3> kSteelEntries{"\u3000\u3000\u2160", "\u3000\u3000\u2161",
                                                               "\u3000\u3000\u2162"};

// Each `at` holds four numbers. For the panels they read as left, top, width and height: Picture1
// at {0, 5520, 7935, 2775} ends at 5520 + 2775 = 8295, the client height. In the two Line entries
// the second and fourth numbers are equal, so each draws a horizontal rule, Line1 at y 720 and
// Line2 at y 4080. The tab numbers have gaps and do not follow the screen. bf takes 5, ahead of h
// at 6, b at 7 and hf at 8, and Command1 sits at 17 between the cover boxes.
inline constexpr std::array kControls{
    // Inputs.
    Control{.name = "Label1",
            .kind = Kind::Label,
            .text = "基础数据输入",
            .at = {360, 240, 1575, 375},
            .tab = 0,
            .font = kSong12Bold,
            .color = Rgb{0, 128, 0}},
    Control{.name = "Line1", .kind = Kind::Line, .at = {120, 720, 7680, 720}},
    Control{.name = "Option1",
            .kind = Kind::Option,
            .text = "T形独立梁",
            .at = {2520, 360, 1455, 255},
            .tab = 9,
            .selected = true},
    Control{.name = "Option2", .kind = Kind::Option, .text = "倒L形梁", .at = {4200, 360, 1335, 180}, .tab = 10},

    Control{.name = "Label2", .kind = Kind::Label, .text = "梁高度", .at = {360, 960, 735, 255}, .font = kSong10},
    Control{.name = "h", .kind = Kind::TextBox, .at = {1440, 960, 615, 270}, .tab = 6, .accessibleName = "梁高度"},
    Control{.name = "Label21", .kind = Kind::Label, .text = "mm", .at = {2160, 960, 375, 255}},
    Control{.name = "Label3", .kind = Kind::Label, .text = "梁宽度", .at = {360, 1320, 735, 255}, .font = kSong10},
    Control{.name = "b", .kind = Kind::TextBox, .at = {1440, 1320, 615, 270}, .tab = 7, .accessibleName = "梁宽度"},
    Control{.name = "Label22", .kind = Kind::Label, .text = "mm", .at = {2160, 1320, 375, 255}},
    Control{.name = "Label4", .kind = Kind::Label, .text = "翼缘厚度", .at = {360, 1680, 855, 255}, .font = kSong10},
    Control{.name = "hf", .kind = Kind::TextBox, .at = {1440, 1680, 615, 270}, .tab = 8, .accessibleName = "翼缘厚度"},
    Control{.name = "Label23", .kind = Kind::Label, .text = "mm", .at = {2160, 1680, 375, 255}},
    Control{.name = "Label5", .kind = Kind::Label, .text = "翼缘宽度", .at = {360, 2040, 855, 375}, .font = kSong10},
    Control{.name = "bf", .kind = Kind::TextBox, .at = {1440, 2040, 615, 270}, .tab = 5, .accessibleName = "翼缘宽度"},
    Control{.name = "Command1", .kind = Kind::PictureButton, .text = "计算", .at = {2160, 2040, 735, 255}, .tab = 17},
    Control{.name = "Label6", .kind = Kind::Label, .text = "梁跨径", .at = {360, 2520, 735, 255}, .font = kSong10},
    Control{.name = "l", .kind = Kind::TextBox, .at = {1440, 2400, 615, 375}, .tab = 12, .accessibleName = "梁跨径"},
    Control{.name = "Label24", .kind = Kind::Label, .text = "mm", .at = {2160, 2400, 375, 255}},
    Control{.name = "Label7", .kind = Kind::Label, .text = "面保护层", .at = {360, 2880, 975, 255}, .font = kSong10},
    Control{
        .name = "ass", .kind = Kind::TextBox, .at = {1440, 2880, 615, 270}, .tab = 15, .accessibleName = "面保护层"},
    Control{.name = "Label25", .kind = Kind::Label, .text = "mm", .at = {2160, 2880, 375, 255}},
    Control{.name = "Label8", .kind = Kind::Label, .text = "底保护层", .at = {360, 3240, 855, 255}, .font = kSong10},
    Control{
        .name = "asss", .kind = Kind::TextBox, .at = {1440, 3240, 615, 270}, .tab = 16, .accessibleName = "底保护层"},
    Control{.name = "Label26", .kind = Kind::Label, .text = "mm", .at = {2160, 3240, 375, 255}},

    Control{.name = "Label9", .kind = Kind::Label, .text = "弯矩", .at = {3960, 960, 855, 255}, .font = kSong10},
    Control{.name = "m", .kind = Kind::TextBox, .at = {5280, 840, 975, 375}, .tab = 21, .accessibleName = "弯矩"},
    Control{.name = "Label20", .kind = Kind::Label, .text = "kN.m", .at = {6480, 960, 495, 255}},
    Control{.name = "Label10", .kind = Kind::Label, .text = "砼标号", .at = {3960, 1320, 855, 255}, .font = kSong10},
    Control{.name = "C1",
            .kind = Kind::List,
            .at = {5280, 1320, 1095, 300},
            .tab = 22,
            .entries = kConcreteEntries,
            .accessibleName = "砼标号"},
    Control{.name = "Label11", .kind = Kind::Label, .text = "钢筋级别", .at = {3960, 1680, 855, 375}, .font = kSong10},
    Control{.name = "C2",
            .kind = Kind::List,
            .at = {5280, 1680, 1095, 300},
            .tab = 23,
            .entries = kSteelEntries,
            .accessibleName = "钢筋级别"},

    // Buttons.
    Control{.name = "Command2",
            .kind = Kind::PictureButton,
            .text = "开始计算",
            .at = {3960, 2640, 1455, 735},
            .tab = 25,
            .font = kBrush14BoldItalic,
            .tooltip = "单击按钮开始计算"},
    Control{.name = "Command3",
            .kind = Kind::PictureButton,
            .text = "清零",
            .at = {5760, 2640, 1335, 735},
            .tab = 26,
            .font = kBrush14BoldItalic,
            .tooltip = "初始化"},
    Control{.name = "Command4",
            .kind = Kind::PictureButton,
            .text = "上组数据",
            .at = {3960, 3480, 1455, 495},
            .tab = 47,
            .tooltip = "恢复基础数据"},
    Control{.name = "Command5",
            .kind = Kind::PictureButton,
            .text = "返回",
            .at = {5760, 3480, 1335, 495},
            .tab = 48,
            .tooltip = "返回上一层菜单"},

    // Results.
    Control{.name = "Label12",
            .kind = Kind::Label,
            .text = "数据输出",
            .at = {360, 3720, 1815, 375},
            .tab = 24,
            .font = kSong12Bold,
            .color = Rgb{192, 0, 0}},
    Control{.name = "Line2", .kind = Kind::Line, .at = {240, 4080, 7680, 4080}},
    Control{.name = "t", .kind = Kind::Label, .text = "T形梁截面类型", .at = {360, 4200, 1215, 375}, .tab = 27},
    Control{.name = "Label13", .kind = Kind::Label, .text = "Mmax", .at = {2160, 4200, 615, 255}},
    Control{.name = "ml", .kind = Kind::TextBox, .at = {2760, 4200, 615, 375}, .tab = 50, .accessibleName = "Mmax"},
    Control{.name = "Label14", .kind = Kind::Label, .text = "as", .at = {360, 4680, 735, 375}},
    Control{.name = "a", .kind = Kind::TextBox, .at = {1200, 4680, 735, 270}, .tab = 34, .accessibleName = "as"},
    Control{.name = "Label15", .kind = Kind::Label, .text = "rs", .at = {360, 5160, 735, 375}},
    Control{.name = "rs", .kind = Kind::TextBox, .at = {1200, 5040, 735, 270}, .tab = 35, .accessibleName = "rs"},
    Control{.name = "Label16", .kind = Kind::Label, .text = "Mu1", .at = {2280, 4680, 615, 255}},
    Control{.name = "mu1", .kind = Kind::TextBox, .at = {2760, 4680, 615, 270}, .tab = 43, .accessibleName = "Mu1"},
    Control{.name = "Label17", .kind = Kind::Label, .text = "Mu2", .at = {2280, 5040, 375, 255}},
    Control{.name = "mu2", .kind = Kind::TextBox, .at = {2760, 5040, 615, 270}, .tab = 44, .accessibleName = "Mu2"},
    Control{.name = "Label18", .kind = Kind::Label, .text = "受压筋", .at = {3840, 4680, 615, 255}},
    Control{.name = "ag", .kind = Kind::TextBox, .at = {4560, 4680, 735, 270}, .tab = 45, .accessibleName = "受压筋"},
    Control{.name = "Label19", .kind = Kind::Label, .text = "受拉筋", .at = {3840, 5040, 615, 255}},
    Control{.name = "asg", .kind = Kind::TextBox, .at = {4560, 5040, 735, 375}, .tab = 46, .accessibleName = "受拉筋"},

    // Decoration.
    Control{.name = "Picture1",
            .kind = Kind::Picture,
            .at = {0, 5520, 7935, 2775},
            .tab = 51,
            .background = Rgb{226, 234, 222}},
    Control{.name = "Picture2",
            .kind = Kind::Picture,
            .at = {6000, 4200, 1695, 1215},
            .tab = 52,
            .background = Rgb{244, 236, 226}},
    Control{.name = "Label27",
            .kind = Kind::Label,
            .text = "送给我最爱的人",
            .at = {240, 840, 1335, 255},
            .tab = 53,
            .parent = "Picture2"},
};

// The client area is 7950 by 8295, and the rules and panels stay within its width: Line1 ends at x
// 7680 and Picture1 is 7935 wide from x 0. Label27 alone has a parent. Its `at` of {240, 840,
// 1335, 255} fits Picture2's 1695 by 1215 area (240 + 1335 = 1575, 840 + 255 = 1095) when read
// from Picture2's corner. Option1 is the only record with selected set, so the T-beam choice
// starts picked.
inline constexpr WindowDef kWindow{
    .name = "tt",
    .caption = "T形梁配筋计算程序-------Halvmark-------程序编写：Quillon ",
    .clientWidth = 7950,
    .clientHeight = 8295,
    .controls = kControls,
    .background = Rgb{232, 238, 244},
};

} // namespace zentorra::ui::tbeam
