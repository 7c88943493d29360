#pragma once

// The rectangular beam window: section, covers and moment in; αs, γs, limit moment, steel areas
// and ratios out, for load case one (compression steel to be found) and two (compression steel given).

// What the terse control names stand for, in the engineer's words:
//   h, b  section height and width, mm    ass  top cover a′, mm    asss  bottom cover a, mm
//   m     design moment M, kN·m           at   given compression steel A′s (load case two), mm²
//   C1    concrete grade (sets fc)        C2   steel grade (sets fy and f′y)
//   a     moment coefficient αs           rs   lever-arm coefficient γs    mmax  limit moment Mmax, kN·m
//   ag    compression steel A′s, mm²      asg  tension steel As, mm²       p     steel ratio ρ, %
//   Label11  the design chosen (单/双筋, or x for load case two)           Label23  the greatest ratio ρmax
//   gk1 computes load case one, Command1 load case two; Command3 clears; Command2 (退出) closes.

#include <array>

#include "forms/controls.h"

namespace zentorra::ui::beam {

inline constexpr Font kSong10{"宋体", 10.5};
inline constexpr Font kSong12Bold{"宋体", 12, true};

inline constexpr Rgb kRed{255, 0, 0};

inline constexpr std::array<std::string_view, 4> kConcreteEntries{"C20", "C25", "C30", "C35"};
// Ⅰ and Ⅱ are the Roman numeral characters; III is three Latin letters.
inline constexpr std::array<std::string_view, 3> kSteelEntries{"\u2160", "\u2161", "III"};

inline constexpr std::array kControls{
    // Inputs.
    Control{.name = "Label1",
            .kind = Kind::Label,
            .text = "基础数据输入",
            .at = {360, 600, 1935, 375},
            .font = kSong12Bold,
            .color = Rgb{0, 128, 0}},
    Control{.name = "Label2", .kind = Kind::Label, .text = "梁高", .at = {240, 1320, 615, 375}, .font = kSong10},
    Control{.name = "Label3", .kind = Kind::Label, .text = "梁宽", .at = {240, 1800, 495, 375}, .font = kSong10},
    Control{.name = "Label4", .kind = Kind::Label, .text = "面保护层", .at = {240, 2280, 855, 375}, .font = kSong10},
    Control{.name = "Label5", .kind = Kind::Label, .text = "底保护层", .at = {240, 2640, 975, 375}, .font = kSong10},
    Control{.name = "h", .kind = Kind::TextBox, .at = {1320, 1320, 735, 270}, .tab = 5, .accessibleName = "梁高"},
    Control{.name = "b", .kind = Kind::TextBox, .at = {1320, 1800, 735, 270}, .tab = 6, .accessibleName = "梁宽"},
    Control{.name = "ass", .kind = Kind::TextBox, .at = {1320, 2280, 735, 270}, .tab = 7, .accessibleName = "面保护层"},
    Control{
        .name = "asss", .kind = Kind::TextBox, .at = {1320, 2640, 735, 270}, .tab = 8, .accessibleName = "底保护层"},
    Control{.name = "Label6", .kind = Kind::Label, .text = "设计弯矩", .at = {240, 3240, 975, 375}, .font = kSong10},
    Control{.name = "m", .kind = Kind::TextBox, .at = {1320, 3120, 855, 375}, .tab = 10, .accessibleName = "设计弯矩"},
    Control{.name = "Label7", .kind = Kind::Label, .text = "kN.m", .at = {2280, 3240, 615, 375}, .font = kSong10},

    // Results.
    Control{.name = "Label8",
            .kind = Kind::Label,
            .text = "数据输出",
            .at = {360, 3720, 1455, 255},
            .font = kSong12Bold,
            .color = Rgb{192, 0, 0}},
    Control{.name = "Label9", .kind = Kind::Label, .text = "计算系数as", .at = {240, 4320, 1095, 375}, .font = kSong10},
    Control{.name = "a",
            .kind = Kind::TextBox,
            .at = {1320, 4320, 975, 375},
            .tab = 14,
            .font = kSong10,
            .color = kRed,
            .accessibleName = "计算系数as"},
    Control{.name = "Label10", .kind = Kind::Label, .text = "rs", .at = {360, 4800, 855, 375}},
    Control{.name = "rs", .kind = Kind::TextBox, .at = {1320, 4800, 975, 375}, .tab = 16, .accessibleName = "rs"},
    Control{.name = "Label11",
            .kind = Kind::Label,
            .text = "单/双筋计算",
            .at = {2520, 4440, 1215, 375},
            .font = kSong10,
            .color = kRed},
    Control{.name = "Label12", .kind = Kind::Label, .text = "Mmax", .at = {2520, 4800, 1095, 375}, .font = kSong10},
    Control{.name = "mmax", .kind = Kind::TextBox, .at = {3720, 4800, 975, 375}, .tab = 19, .accessibleName = "Mmax"},
    Control{
        .name = "label13", .kind = Kind::Label, .text = "受压区配筋", .at = {5040, 4320, 1095, 375}, .font = kSong10},
    Control{
        .name = "Label14", .kind = Kind::Label, .text = "受拉区配筋", .at = {5040, 4800, 1095, 375}, .font = kSong10},
    Control{.name = "ag",
            .kind = Kind::TextBox,
            .at = {6360, 4320, 975, 375},
            .tab = 22,
            .font = kSong10,
            .accessibleName = "受压区配筋"},
    Control{.name = "asg",
            .kind = Kind::TextBox,
            .at = {6360, 4800, 975, 375},
            .tab = 23,
            .font = kSong10,
            .accessibleName = "受拉区配筋"},

    // Buttons.
    Control{.name = "gk1", .kind = Kind::PictureButton, .text = "工况一", .at = {960, 5640, 1455, 495}, .tab = 24},
    Control{
        .name = "Command1", .kind = Kind::PictureButton, .text = "工况二", .at = {5400, 5640, 1455, 495}, .tab = 25},
    Control{.name = "Command2", .kind = Kind::PictureButton, .text = "退出", .at = {8040, 5640, 1335, 495}, .tab = 26},

    // Materials.
    Control{.name = "Label15", .kind = Kind::Label, .text = "砼标号", .at = {3240, 1320, 735, 375}, .font = kSong10},
    Control{.name = "Label16", .kind = Kind::Label, .text = "钢筋类别", .at = {3120, 1800, 855, 375}, .font = kSong10},
    Control{.name = "C1",
            .kind = Kind::List,
            .at = {4200, 1200, 735, 300},
            .tab = 29,
            .entries = kConcreteEntries,
            .accessibleName = "砼标号"},
    Control{.name = "C2",
            .kind = Kind::List,
            .at = {4200, 1800, 855, 300},
            .tab = 30,
            .entries = kSteelEntries,
            .accessibleName = "钢筋类别"},

    // Reinforcement ratio.
    Control{.name = "Label17", .kind = Kind::Label, .text = "配筋率", .at = {7560, 4320, 735, 375}},
    Control{.name = "Label19", .kind = Kind::Label, .text = "%", .at = {9000, 4320, 495, 255}},
    Control{.name = "p", .kind = Kind::TextBox, .at = {8280, 4200, 615, 375}, .tab = 33, .accessibleName = "配筋率"},

    Control{
        .name = "Command3", .kind = Kind::PictureButton, .text = "数据清理", .at = {3120, 5640, 1455, 495}, .tab = 34},

    // They only name the two situations the calculation buttons handle; no handler reads them.
    Control{
        .name = "Option1", .kind = Kind::Option, .text = "受压区配筋未知", .at = {3240, 3120, 1695, 180}, .tab = 35},
    Control{
        .name = "Option2", .kind = Kind::Option, .text = "受压区配筋已知", .at = {5280, 3120, 1575, 255}, .tab = 36},

    // Given compression steel, read by load case two only.
    Control{.name = "Label18",
            .kind = Kind::Label,
            .text = "已知受压区配筋",
            .at = {5880, 1200, 1575, 375},
            .font = kSong10},
    Control{.name = "at",
            .kind = Kind::TextBox,
            .at = {7680, 1200, 855, 270},
            .tab = 38,
            .accessibleName = "已知受压区配筋"},
    Control{.name = "Label20", .kind = Kind::Label, .text = "mm2", .at = {8760, 1200, 495, 255}, .font = kSong10},

    // Limits of the ratio, shown beside p for the engineer to compare.
    Control{.name = "Label21", .kind = Kind::Label, .text = "最大配筋率", .at = {7560, 4680, 975, 255}},
    Control{.name = "Label22", .kind = Kind::Label, .text = "%", .at = {9240, 4680, 495, 255}},
    Control{.name = "Label23", .kind = Kind::Label, .at = {8520, 4680, 495, 255}, .accessibleName = "最大配筋率"},
    Control{.name = "Label24", .kind = Kind::Label, .text = "最小配筋率", .at = {7560, 5040, 975, 255}},
    Control{.name = "Label25", .kind = Kind::Label, .text = "0.2%", .at = {8520, 5040, 855, 255}},

    Control{.name = "Line2", .kind = Kind::Line, .at = {240, 960, 9120, 960}, .lineWidth = 2},
    Control{.name = "Line1", .kind = Kind::Line, .at = {240, 4080, 9360, 4080}, .lineWidth = 2},
};

inline constexpr WindowDef kWindow{
    .name = "lian",
    .caption = "矩形梁配筋计算-----------Halvmark------------------------程序编写：Quillon",
    .clientWidth = 9885,
    .clientHeight = 6405,
    .controls = kControls,
    .background = Rgb{224, 236, 246},
};

} // namespace zentorra::ui::beam
