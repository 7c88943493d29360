#pragma once

// Working values a list pick computes from other inputs, which later edits of those inputs leave
// behind until the list is picked again. The check strip of every front end warns of them from
// this table.

#include <span>
#include <string_view>

#include "core/shear.h"

namespace zentorra {

struct CarriedInputs {
    std::string_view window;                   // the window's id: "xzm"
    std::string_view pick;                     // the list whose pick computes them: "c4"
    std::span<const std::string_view> sources; // the controls they are computed from
    std::string_view warning;                  // what the strip says once a source has changed
};

// clang-format off
inline constexpr CarriedInputs kCarriedInputs[] = {
    {"xzm", "c4", shear::kLoadTypeSources, shear::kLoadTypeStale}, // h0 and Vcb
};
// clang-format on

// The values carried in that window, or nullptr where none are.
constexpr const CarriedInputs* carriedInputsOf(std::string_view window)
{
    for (const CarriedInputs& carried : kCarriedInputs)
        if (carried.window == window)
            return &carried;
    return nullptr;
}

} // namespace zentorra
