/*
 * Tables that connect the controls of window xzm to the functions in core/shear, with no logic
 * beyond the lambdas. Handlers route each event to one function with Variables: its State is reset
 * on opening, and its SavedInputs last the whole run. The calculation entry names what js1 reads
 * and shows, and the bars rule turns that run's outcome into chosen stirrups. kWiring gathers the
 * tables into one value.
 */
#pragma once

// The shear window's wiring.

#include <array>

#include "core/shear.h"
#include "core/wiring.h"

namespace zentorra::shear {

// What the window object keeps: the working values and the inputs of the last calculation.
struct Variables {
    State state;       // back to 0 at every opening
    SavedInputs saved; // for the whole run
};

// Each entry gives the control, label, symbol and unit; nameQuantities in the sheet looks up
// quantities here to name inputs by their control.
inline constexpr auto kInputs = std::to_array<wiring::Quantity>({
    {"b", "宽度", "b", "mm"},
    {"h", "高度", "h", "mm"},
    {"hf", "翼缘高度", "h′f", "mm"},
    {"ass", "保护层", "a", "mm"},
    {"v", "剪力值", "V", "kN"},
    {"tr", "剪跨比", "λ", ""},
    {"asb", "弯起筋面积", "Asb", "mm²"},
    {"a", "弯起角", "α", "°"},
});

// Pairs a text with an index of list c5: "6", "8" and "10" stand for entries 0, 1 and 2.
inline constexpr std::array<wiring::EntryAlias, 3> kStirrupDiameterNumbers{{{"6", 0}, {"8", 1}, {"10", 2}}};
inline constexpr std::array<wiring::EntryAlias, 1> kConcentratedForceShort{{{"集中力", kConcentratedForce}}};

// The load type last: it computes with the fields and the strengths picked before it.
inline constexpr auto kLists = std::to_array<wiring::ListInput>({
    {"c1", "砼标号", "混凝土强度设计值 ft、fc"},
    {"C2", "弯起筋类别", "弯起钢筋抗拉强度设计值 fyb"},
    {"C3", "箍筋类别", "箍筋抗拉强度设计值 fyv"},
    {"c5", "箍筋直径", "双肢箍筋截面面积 Asv", kStirrupDiameterNumbers},
    {"c4", "是否为均布荷载", "荷载类型，及混凝土与弯起筋的受剪承载力 Vcb", kConcentratedForceShort},
});

// The same five lists, in the same order as kLists.
inline constexpr std::array<std::string_view, 5> kListNames{"c1", "C2", "C3", "c5", "c4"};

// No calculation reads the choice; 恢复原数据 clears 矩形梁.
inline constexpr std::array<std::string_view, 2> kSectionOptions{"t1", "t2"};
inline constexpr auto kOptionGroups = std::to_array<wiring::OptionGroup>({
    {"section", "截面类型", kSectionOptions},
});

// tr is listed as a result as well, because designStirrups writes 1.5 into it when it is empty.
inline constexpr auto kResults = std::to_array<wiring::Quantity>({
    {"tr", "剪跨比", "λ", ""},
    {"Label20", "计算结果", "", ""},
    {"ss", "箍筋间距", "s", "mm"},
});

inline constexpr auto kCalculations = std::to_array<wiring::Calculation>({
    {.button = "js1",
     .fields = kInputs,
     .lists = kListNames,
     .results = kResults,
     .printsLines = true,
     .showsMessages = true},
});

// Each row names a control, an event and what runs. List clicks pass the clicked index, Command3
// only goes back to the menu, and the lost-focus rows give a check whose true result counts as a
// failure.
inline constexpr auto kHandlers = std::to_array<wiring::Handler<Variables>>({
    {"", wiring::Event::Load, [](Variables& v, Fields& f, int) { load(v.state, f); }},
    {"c1", wiring::Event::Click, [](Variables& v, Fields&, int index) { pickConcreteGrade(v.state, index); }},
    {"C2", wiring::Event::Click, [](Variables& v, Fields&, int index) { pickBentBarGrade(v.state, index); }},
    {"C3", wiring::Event::Click, [](Variables& v, Fields&, int index) { pickStirrupGrade(v.state, index); }},
    {"c5", wiring::Event::Click, [](Variables& v, Fields&, int index) { pickStirrupDiameter(v.state, index); }},
    {"c4", wiring::Event::Click, [](Variables& v, Fields& f, int index) { pickLoadType(v.state, index, f); }},
    {"js1", wiring::Event::Click, [](Variables& v, Fields& f, int) { designStirrups(v.state, v.saved, f); }},
    {"Command1", wiring::Event::Click, [](Variables&, Fields& f, int) { clearInputs(f); }},
    {"Command2", wiring::Event::Click, [](Variables& v, Fields& f, int) { restoreInputs(v.saved, f); }},
    {.control = "Command3", .returnsToMenu = true},
    {"Label11", wiring::Event::Click, [](Variables& v, Fields& f, int) { printStirrupStrength(v.state, f); }},
    {.control = "h", .event = wiring::Event::LostFocus, .fails = failsHeightCheck},
    {.control = "hf", .event = wiring::Event::LostFocus, .fails = failsFlangeHeightCheck},
    {.control = "asb", .event = wiring::Event::LostFocus, .fails = failsBentBarAreaCheck},
    {.control = "a", .event = wiring::Event::LostFocus, .fails = failsBentAngleCheck},
});

// After js1, stirrups are chosen only when the last run reached the spacing; a run stopped earlier
// leaves None and returns an empty MemberBars. A nominal result is passed to chooseStirrups
// through its last argument.
inline constexpr auto kBars = std::to_array<wiring::BarsRule<Variables>>({
    {"js1", BarColumns::Stirrups,
     [](const Variables& v, const Fields&) {
         MemberBars bars;
         if (v.state.stirrups != State::Outcome::None)
             bars.stirrups =
                 chooseStirrups(v.state.s, v.state.stirrupDiameter, v.state.stirrups == State::Outcome::ByDetailing);
         return bars;
     }},
});

inline constexpr wiring::Wiring<Variables> kWiring{
    .data = {.window = "xzm",
             .fields = kInputs,
             .lists = kLists,
             .optionGroups = kOptionGroups,
             .calculations = kCalculations},
    .handlers = kHandlers,
    .bars = kBars,
};

} // namespace zentorra::shear
