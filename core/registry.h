#pragma once

// The calculation windows, one entry each: its controls table and wiring, the menu button that
// opens it and where it opens, and its calculations as the batch command offers them, each with
// its sheet's title and an example table. The desktop program, the batch command and the tests
// read the windows from here only, so adding a window is adding its files and one line to
// `visitWindows`.

#include <span>
#include <string_view>

#include "core/beam_wiring.h"
#include "core/shear_wiring.h"
#include "core/sheet.h"
#include "core/slab_wiring.h"
#include "core/tbeam_wiring.h"
#include "forms/beam_controls.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"

namespace zentorra::registry {

// A calculation button as the batch command offers it.
struct CalcEntry {
    std::string_view name;       // as typed on the command line: "slab"
    std::string_view button;     // the button's control name
    std::string_view sheetTitle; // the title of its calculation sheet
    std::string_view example;    // a small input table, shown with its answer by --help
};

// What every front end knows of a window besides its typed wiring.
struct WindowEntry {
    const ui::WindowDef& def;
    std::string_view menuButton; // the control of the main menu that opens it
    int leftTwips = 0;           // where the window opens on the screen
    int topTwips = 0;
    std::span<const CalcEntry> calcs; // in the order --help lists them
};

// clang-format off
inline constexpr CalcEntry kSlabCalcs[] = {
    {"slab", "计算", kSlabSheetTitle,
     "h,a,m,C1,C2\n"
     "120,20,10,C20,I\n"
     "150,35,80,C20,I\n"},
};
inline constexpr CalcEntry kBeamCalcs[] = {
    {"beam", "gk1", kBeamCaseOneSheetTitle,
     "h,b,ass,asss,m,C1,C2\n"
     "500,250,35,35,100,C20,I\n"
     "500,250,35,35,250,C20,I\n"},
    {"beam-given", "Command1", kBeamCaseTwoSheetTitle,
     "h,b,ass,asss,at,m,C1,C2\n"
     "500,250,35,35,600,200,C20,I\n"
     "500,250,35,35,600,70,C20,I\n"},
};
inline constexpr CalcEntry kTBeamCalcs[] = {
    {"flange", "Command1", kFlangeWidthSheetTitle,
     "h,b,hf,l,ass,asss,section\n"
     "600,250,100,6000,35,35,T\n"
     "600,250,100,6000,35,35,L\n"},
    {"tbeam", "Command2", kTBeamSheetTitle,
     "h,b,hf,bf,l,ass,asss,m,C1,C2\n"
     "600,250,100,1450,6000,35,35,300,C20,I\n"
     "600,250,80,600,6000,35,35,500,C25,II\n"},
};
inline constexpr CalcEntry kShearCalcs[] = {
    {"shear", "js1", kShearSheetTitle,
     "b,h,hf,ass,v,c1,C3,c5,c4\n"
     "250,500,0,35,150,C20,I,8,是\n"
     "250,500,0,35,80,C20,I,8,是\n"},
};

inline constexpr WindowEntry kSlab{ui::slab::kWindow, "单向板", 1200, 3600, kSlabCalcs};
inline constexpr WindowEntry kBeam{ui::beam::kWindow, "梁", 1200, 3000, kBeamCalcs};
inline constexpr WindowEntry kTBeam{ui::tbeam::kWindow, "Command1", 3840, 2415, kTBeamCalcs};
inline constexpr WindowEntry kShear{ui::shear::kWindow, "Command2", 4185, 2835, kShearCalcs};
// clang-format on

// Calls visit(entry, wiring) for every window, in the menu's order, with the window's typed wiring.
template <typename Visit> void visitWindows(Visit&& visit)
{
    visit(kSlab, slab::kWiring);
    visit(kBeam, beam::kWiring);
    visit(kTBeam, tbeam::kWiring);
    visit(kShear, shear::kWiring);
}

} // namespace zentorra::registry
