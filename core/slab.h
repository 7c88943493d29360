#pragma once

// One-way slab: flexural steel of a strip 1000 mm wide for a design moment.

#include <cstdint>

#include "core/fields.h"

namespace zentorra::slab {

// The slab window's own variables; they outlive the closing of the window.
struct State {
    double fc = 0.0;     // concrete design compressive strength, N/mm², set by list C1
    std::int16_t fy = 0; // steel design strength, N/mm², set by list C2 (grades I and II only)
};

void pickConcreteGrade(State& state, int listIndex); // C1 Click
void pickSteelGrade(State& state, int listIndex);    // C2 Click

// "计算": effective depth, then αs into y, γs into r and the steel area As into x. Each result is
// written as soon as it is known and read back from its field, so the next step works with the
// value as displayed. Raises a fault at the failing step; what was written before stays.
void designReinforcement(const State& state, Fields& fields);

} // namespace zentorra::slab
