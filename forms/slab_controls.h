/*
 * Describes the one-way slab window as data: labelled inputs for thickness, cover and moment, two
 * grade lists, three result boxes and two buttons, all in one control table wrapped in a
 * WindowDef. Nothing here computes or validates. Code finds a control by its name here
 * (findControl compares names exactly), so renaming one, such as "计算", changes what such a lookup
 * returns. The fonts and list entries are shared constants that the table points at.
 */
#pragma once

// The one-way slab window: one strip 1000 mm wide, designed for a moment.

// What the terse control names stand for, in the engineer's words:
//   h   slab thickness h, mm          a   cover to the bar centres a, mm    m   design moment M, kN·m per metre
//   C1  concrete grade (sets fc)      C2  steel grade (sets fy)
//   y   moment coefficient αs         r   lever-arm coefficient γs          x   steel area As, mm² per metre
//   计算 computes; Command1 (退出) closes the window.

#include <array>

#include "forms/controls.h"

namespace zentorra::ui::slab {

// The positional fields run family, points, bold; kSong12Bold differs from this one only in weight
// and dresses the two buttons.
inline constexpr Font kSong12{"宋体", 12};
// 10.5 points, used by the unit labels "mm" and "kN.m".
inline constexpr Font kSong10{"宋体", 10.5};
inline constexpr Font kSong12Bold{"宋体", 12, true};

// The entries are read in index order, so C1's opening text "C20" is entry 0.
inline constexpr std::array<std::string_view, 4> kConcreteEntries{"C20", "C25", "C30", "C35"};
// This list offers two steel grades, where the beam window offers three; C2 opens on "I", entry 0.
inline constexpr std::array<std::string_view, 2> kSteelEntries{"I", "II"};

// Each input and result box has a tab place (6 to 8 for inputs, 16 to 18 for results, then the
// buttons and the two lists up to 22), so focus runs through inputs, results, buttons and then the
// lists. Labels and lines keep the default −1 and take no focus. The box a opens at 35 and h at 0,
// while m and the results open empty. r has no font, so it takes the window's default size rather
// than the 12 points of its neighbours. For a Line, width and height give its end point, so Line1
// runs from (120, 360) to (2280, 360).
inline constexpr std::array kControls{
    Control{.name = "Label1", .kind = Kind::Label, .text = "板的厚度", .at = {240, 480, 975, 255}, .font = kSong12},
    Control{.name = "Label2",
            .kind = Kind::Label,
            .text = "基础数据输入",
            .at = {240, 0, 1815, 375},
            .font = kSong12,
            .color = Rgb{0, 128, 0}},
    Control{.name = "Label3", .kind = Kind::Label, .text = "保护层厚", .at = {240, 960, 975, 255}, .font = kSong12},
    Control{.name = "Label4", .kind = Kind::Label, .text = "设计荷载值", .at = {240, 1440, 1455, 375}, .font = kSong12},
    Control{.name = "Label5", .kind = Kind::Label, .text = "砼标号", .at = {3600, 480, 1095, 375}, .font = kSong12},
    Control{.name = "Label6", .kind = Kind::Label, .text = "钢筋类别", .at = {3600, 960, 1095, 375}, .font = kSong12},
    Control{.name = "h",
            .kind = Kind::TextBox,
            .text = "0",
            .at = {1680, 480, 855, 270},
            .tab = 6,
            .font = kSong12,
            .accessibleName = "板的厚度"},
    Control{.name = "a",
            .kind = Kind::TextBox,
            .text = "35",
            .at = {1680, 960, 855, 270},
            .tab = 7,
            .font = kSong12,
            .accessibleName = "保护层厚"},
    Control{.name = "m",
            .kind = Kind::TextBox,
            .text = "",
            .at = {1680, 1440, 855, 345},
            .tab = 8,
            .font = kSong12,
            .accessibleName = "设计荷载值"},
    Control{.name = "Label7", .kind = Kind::Label, .text = "mm", .at = {2640, 480, 615, 255}, .font = kSong10},
    Control{.name = "Label8", .kind = Kind::Label, .text = "mm", .at = {2640, 960, 495, 255}, .font = kSong10},
    Control{.name = "Label9", .kind = Kind::Label, .text = "kN.m", .at = {2640, 1440, 615, 375}, .font = kSong10},
    Control{.name = "Label10",
            .kind = Kind::Label,
            .text = "输出结果",
            .at = {360, 2280, 975, 375},
            .font = kSong12,
            .color = Rgb{192, 0, 0}},
    Control{.name = "Label11", .kind = Kind::Label, .text = "as", .at = {360, 3120, 615, 255}, .font = kSong12},
    Control{.name = "Label12", .kind = Kind::Label, .text = "rs", .at = {2280, 3120, 735, 255}, .font = kSong12},
    Control{.name = "Label13", .kind = Kind::Label, .text = "配筋面积", .at = {4200, 3120, 975, 255}, .font = kSong12},
    Control{.name = "y",
            .kind = Kind::TextBox,
            .text = "",
            .at = {840, 3120, 855, 375},
            .tab = 16,
            .font = kSong12,
            .accessibleName = "as"},
    Control{.name = "r",
            .kind = Kind::TextBox,
            .text = "",
            .at = {2760, 3120, 1095, 375},
            .tab = 17,
            .accessibleName = "rs"},
    Control{.name = "x",
            .kind = Kind::TextBox,
            .text = "",
            .at = {5400, 3120, 1215, 375},
            .tab = 18,
            .font = kSong12,
            .accessibleName = "配筋面积"},
    Control{.name = "计算",
            .kind = Kind::PictureButton,
            .text = "计算",
            .at = {720, 3720, 1455, 375},
            .tab = 19,
            .font = kSong12Bold},
    Control{.name = "Command1",
            .kind = Kind::PictureButton,
            .text = "退出",
            .at = {4320, 3720, 1335, 375},
            .tab = 20,
            .font = kSong12Bold},
    Control{.name = "C1",
            .kind = Kind::List,
            .text = "C20",
            .at = {4800, 480, 1095, 360},
            .tab = 21,
            .font = kSong12,
            .entries = kConcreteEntries,
            .accessibleName = "砼标号"},
    Control{.name = "C2",
            .kind = Kind::List,
            .text = "I",
            .at = {4800, 960, 1095, 300},
            .tab = 22,
            .entries = kSteelEntries,
            .accessibleName = "钢筋类别"},
    Control{.name = "Label14",
            .kind = Kind::Label,
            .text = "**列表框必须重新选择**",
            .at = {4560, 1680, 2175, 255},
            .color = Rgb{255, 0, 0}},
    Control{.name = "Line1", .kind = Kind::Line, .at = {120, 360, 2280, 360}, .lineWidth = 2},
    Control{.name = "Line2", .kind = Kind::Line, .at = {120, 2760, 3240, 2760}, .lineWidth = 2},
};

// 6990 × 4590 twips make 466 × 306 pixels at 15 twips a pixel, and the background colour is the
// same as the beam window's.
inline constexpr WindowDef kWindow{
    .name = "ban",
    .caption = "单向板配筋计算---Halvmark----程序编写：Quillon",
    .clientWidth = 6990,
    .clientHeight = 4590,
    .controls = kControls,
    .background = Rgb{224, 236, 246},
};

} // namespace zentorra::ui::slab
