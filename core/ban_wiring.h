/*
 * Describes the slab window in constant tables. It lists the three typed inputs, the two grade
 * lists, the three results and the one calculation button. It also binds four controls to their
 * handlers, where the list handlers receive the clicked index and the button runs the
 * reinforcement design. kWiring joins these data to the handlers under the window name "ban".
 */
#pragma once

// The slab window's wiring.

#include <array>

#include "ban.h"
#include "wiring.h"

namespace zentorra::ban {

// Each entry starts with the control name that designReinforcement reads and ends with the unit.
inline constexpr std::array<wiring::Quantity, 3> kInputs{{
    {"h", "板的厚度", "h", "mm"},
    {"a", "保护层厚", "a", "mm"},
    {"m", "设计荷载值", "M", "kN·m"},
}};

inline constexpr std::array<wiring::ListInput, 2> kLists{{
    {"C1", "砼标号", "混凝土轴心抗压强度设计值 fc"},
    {"C2", "钢筋类别", "钢筋抗拉强度设计值 fy"},
}};

// These are the same control names as kLists, given as the lists the calculation depends on.
inline constexpr std::array<std::string_view, 2> kListNames{"C1", "C2"};

// The two coefficients have an empty unit, so the column help shows "no unit" for them.
inline constexpr std::array<wiring::Quantity, 3> kResults{{
    {"y", "as", "αs", ""},
    {"r", "rs", "γs", ""},
    {"x", "配筋面积", "As", "mm²"},
}};

inline constexpr std::array<wiring::Calculation, 1> kCalculations{{
    {.button = "计算", .fields = kInputs, .lists = kListNames, .results = kResults},
}};

// The steel handler passes any index on, and pickSteelGrade itself ignores indices from 2 up. The
// last entry has no function and only returns to the menu.
inline constexpr std::array<wiring::Handler<State>, 4> kHandlers{{
    {"C1", wiring::Event::Click, [](State& s, Fields&, int index) { pickConcreteGrade(s, index); }},
    {"C2", wiring::Event::Click, [](State& s, Fields&, int index) { pickSteelGrade(s, index); }},
    {"计算", wiring::Event::Click, [](State& s, Fields& f, int) { designReinforcement(s, f); }},
    {.control = "Command1", .returnsToMenu = true},
}};

inline constexpr wiring::Wiring<State> kWiring{
    .data = {.window = "ban", .fields = kInputs, .lists = kLists, .calculations = kCalculations},
    .handlers = kHandlers,
};

} // namespace zentorra::ban
