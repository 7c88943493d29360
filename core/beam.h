#pragma once

// Rectangular beam: flexural steel of a rectangular section for a design moment, with the
// compression steel still to be found (load case one) or given (load case two).

#include "core/fields.h"

namespace zentorra::beam {

// What Label11 shows for a doubly reinforced design of load case one.
inline constexpr std::string_view kDoublyReinforcedCaption = "双筋计算";

// The beam window's own variables; they outlive the closing of the window.
struct State {
    float fc = 0;  // concrete design compressive strength, N/mm², set by list C1
    float fy = 0;  // steel design strength, N/mm², set by list C2; used for tension and compression steel
    double h0 = 0; // effective depth h − bottom cover, mm, written by the last calculation
};

void pickConcreteGrade(State& state, int listIndex); // C1 Click: C20 to C35
void pickSteelGrade(State& state, int listIndex);    // C2 Click: Ⅰ, Ⅱ, III

// "工况一" (gk1): maximum ratio into Label23, h0, αs cut to four decimals into a; below 0.399 a
// singly reinforced section (rs, asg, Label11, p), otherwise DoublyReinforcedDesign. Raises
// a fault at the failing step; what was written before it, h0 included, stays.
void designLoadCaseOne(State& state, Fields& fields);

// "工况二" (Command1): as load case one, but the moment the compression steel given in `at`
// carries is taken away first and αs is shown uncut; above 0.399 DoublyReinforcedDesign,
// otherwise the depth x of the compression zone decides the tension steel formula and `at` is
// copied into ag.
void designLoadCaseTwo(State& state, Fields& fields);

// The doubly reinforced section for the h0 of the running calculation: limit moment into mmax,
// compression steel into ag, tension steel into asg, "双筋计算" into Label11, the ratio into p.
void DoublyReinforcedDesign(const State& state, Fields& fields);

// "数据清理": empties the twelve text boxes; captions, lists and variables stay.
void clearData(Fields& fields);

} // namespace zentorra::beam
