#pragma once

// The rectangular-beam window's wiring.

#include <array>

#include "core/beam.h"
#include "core/wiring.h"

namespace zentorra::beam {

inline constexpr auto kInputs = std::to_array<wiring::Quantity>({
    {"h", "梁高", "h", "mm"},
    {"b", "梁宽", "b", "mm"},
    {"ass", "面保护层", "a′", "mm"},
    {"asss", "底保护层", "a", "mm"},
    {"m", "设计弯矩", "M", "kN·m"},
    {"at", "已知受压区配筋", "A′s", "mm²"},
});

inline constexpr auto kLists = std::to_array<wiring::ListInput>({
    {"C1", "砼标号", "混凝土轴心抗压强度设计值 fc"},
    {"C2", "钢筋类别", "钢筋强度设计值 fy、f′y"},
});

inline constexpr std::array<std::string_view, 2> kListNames{"C1", "C2"};

// Which load case the engineer means; no calculation reads it, the buttons choose the case.
inline constexpr std::array<std::string_view, 2> kCompressionSteelOptions{"Option1", "Option2"};
inline constexpr auto kOptionGroups = std::to_array<wiring::OptionGroup>({
    {"compression-steel", "受压区配筋", kCompressionSteelOptions},
});

inline constexpr auto kResults = std::to_array<wiring::Quantity>({
    {"a", "计算系数as", "αs", ""},
    {"rs", "rs", "γs", ""},
    {"mmax", "Mmax", "Mmax", "kN·m"},
    {"ag", "受压区配筋", "A′s", "mm²"},
    {"asg", "受拉区配筋", "As", "mm²"},
    {"p", "配筋率", "ρ", "%"},
    {"Label11", "单/双筋计算", "", ""},
    {"Label23", "最大配筋率", "ρmax", "%"},
});

inline constexpr auto kCalculations = std::to_array<wiring::Calculation>({
    {.button = "gk1", .fields = kInputs, .lists = kListNames, .results = kResults},
    {.button = "Command1", .fields = kInputs, .lists = kListNames, .results = kResults},
});

inline constexpr auto kHandlers = std::to_array<wiring::Handler<State>>({
    {"C1", wiring::Event::Click, [](State& s, Fields&, int index) { pickConcreteGrade(s, index); }},
    {"C2", wiring::Event::Click, [](State& s, Fields&, int index) { pickSteelGrade(s, index); }},
    {"gk1", wiring::Event::Click, [](State& s, Fields& f, int) { designLoadCaseOne(s, f); }},
    {"Command1", wiring::Event::Click, [](State& s, Fields& f, int) { designLoadCaseTwo(s, f); }},
    {"Command3", wiring::Event::Click, [](State&, Fields& f, int) { clearData(f); }},
    {.control = "Command2", .returnsToMenu = true},
});

// Tension steel at the bottom (cover asss), compression steel at the top (cover ass).
inline MemberBars beamBars(const State&, const Fields& f)
{
    std::string made[5];
    return chooseForBeam(textView(f, "asg", made[0]), textView(f, "ag", made[1]), textView(f, "b", made[2]),
                         textView(f, "asss", made[3]), textView(f, "ass", made[4]));
}

// Load case one writes A′s only for a doubly reinforced design: after a singly reinforced one, ag
// still shows an earlier run's area, which no bars are placed for.
inline MemberBars caseOneBars(const State& state, const Fields& f)
{
    std::string made[4];
    if (textView(f, "Label11", made[0]) == kDoublyReinforcedCaption)
        return beamBars(state, f);
    return chooseForBeam(textView(f, "asg", made[0]), {}, textView(f, "b", made[1]), textView(f, "asss", made[2]),
                         textView(f, "ass", made[3]));
}

inline constexpr auto kBars = std::to_array<wiring::BarsRule<State>>({
    {"gk1", BarColumns::DoublyBeam, caseOneBars},
    {"Command1", BarColumns::DoublyBeam, beamBars},
});

inline constexpr wiring::Wiring<State> kWiring{
    .data = {.window = "lian",
             .fields = kInputs,
             .lists = kLists,
             .optionGroups = kOptionGroups,
             .calculations = kCalculations},
    .handlers = kHandlers,
    .bars = kBars,
};

} // namespace zentorra::beam
