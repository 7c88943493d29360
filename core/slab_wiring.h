/*
 * Tables that tie the slab window's controls to slab.h. Three input fields and the two grade lists
 * feed the 计算 button, which writes its three results to y, r and x. The handlers send the list
 * clicks to the grade pickers and the button click to the design. A bars rule then picks bars from
 * the area shown in x.
 */
#pragma once

// The slab window's wiring.

#include <array>

#include "core/slab.h"
#include "core/wiring.h"

namespace zentorra::slab {

inline constexpr auto kInputs = std::to_array<wiring::Quantity>({
    {"h", "板的厚度", "h", "mm"},
    {"a", "保护层厚", "a", "mm"},
    {"m", "设计荷载值", "M", "kN·m"},
});

inline constexpr auto kLists = std::to_array<wiring::ListInput>({
    {"C1", "砼标号", "混凝土轴心抗压强度设计值 fc"},
    {"C2", "钢筋类别", "钢筋抗拉强度设计值 fy"},
});

inline constexpr std::array<std::string_view, 2> kListNames{"C1", "C2"};

inline constexpr auto kResults = std::to_array<wiring::Quantity>({
    {"y", "as", "αs", ""},
    {"r", "rs", "γs", ""},
    {"x", "配筋面积", "As", "mm²"},
});

inline constexpr auto kCalculations = std::to_array<wiring::Calculation>({
    {.button = "计算", .fields = kInputs, .lists = kListNames, .results = kResults},
});

inline constexpr auto kHandlers = std::to_array<wiring::Handler<State>>({
    {"C1", wiring::Event::Click, [](State& s, Fields&, int index) { pickConcreteGrade(s, index); }},
    {"C2", wiring::Event::Click, [](State& s, Fields&, int index) { pickSteelGrade(s, index); }},
    {"计算", wiring::Event::Click, [](State& s, Fields& f, int) { designReinforcement(s, f); }},
    {.control = "Command1", .returnsToMenu = true},
});

inline constexpr auto kBars = std::to_array<wiring::BarsRule<State>>({
    {"计算", BarColumns::Slab, [](const State&, const Fields& f) { return chooseForSlab(f.text("x")); }},
});

inline constexpr wiring::Wiring<State> kWiring{
    .data = {.window = "ban", .fields = kInputs, .lists = kLists, .calculations = kCalculations},
    .handlers = kHandlers,
    .bars = kBars,
};

} // namespace zentorra::slab
