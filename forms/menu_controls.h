/*
 * Lays out the main menu as data: five command buttons and one heading label in a single table,
 * wrapped in a WindowDef that the window is opened from.
 */
#pragma once

// The main menu: one button per calculation window, and the exit.

#include <array>

#include "forms/controls.h"

namespace zentorra::ui::banlian {

// The positional fields run family, points, bold, italic, underline, so this face is bold and
// underlined but not italic.
inline constexpr Font kSong10BoldUnderlined{"宋体", 10.5, true, false, true};

// Focus follows tab, not position: exit0 (tab 2) comes before Command1 (tab 3) though it sits to
// its right, and Label1 takes no focus.
inline constexpr std::array kControls{
    Control{.name = "单向板",
            .kind = Kind::PictureButton,
            .text = "单向板计算",
            .at = {600, 120, 1215, 495},
            .tab = 0,
            .background = Rgb{255, 192, 255}},
    Control{.name = "梁", .kind = Kind::PictureButton, .text = "矩形梁", .at = {2040, 120, 1215, 495}, .tab = 1},
    Control{.name = "exit0", .kind = Kind::PictureButton, .text = "退出", .at = {5280, 120, 1095, 495}, .tab = 2},
    Control{.name = "Command1", .kind = Kind::PictureButton, .text = "T形梁", .at = {3720, 120, 975, 495}, .tab = 3},
    Control{.name = "Label1",
            .kind = Kind::Label,
            .text = "设计依据:水工混凝结构设计规范SL/T191-96",
            .at = {1080, 1680, 4695, 375},
            .font = kSong10BoldUnderlined},
    Control{.name = "Command2", .kind = Kind::Button, .text = "斜截面计算", .at = {600, 840, 1215, 495}, .tab = 5},
};

// 8025 × 2280 twips make 535 × 152 pixels at 96 dots per inch.
inline constexpr WindowDef kWindow{
    .name = "banlian",
    .caption = "Zentorra--------Halvmark-------------Quillon设计",
    .clientWidth = 8025,
    .clientHeight = 2280,
    .controls = kControls,
    .background = Rgb{214, 230, 214},
};

} // namespace zentorra::ui::banlian
