/*
 * Declares, as constexpr tables, what the T-beam window "tt" reads and writes and which handler
 * each control event runs, and gathers them into kWiring. Command1 works out the flange width bf
 * from every other input and the chosen section option. Command2 designs the steel from all eight
 * inputs and both lists and writes eight results. Only Command2 has a bar rule, and it reads As, b
 * and the bottom cover from the fields it left.
 */
#pragma once

// The T-beam window's wiring.

#include <array>

#include "core/tbeam.h"
#include "core/wiring.h"

namespace zentorra::tbeam {

// The order matters: kFlangeInputs picks entries from here by index, so inserting or moving one
// changes which quantities the flange width reads.
inline constexpr auto kInputs = std::to_array<wiring::Quantity>({
    {"h", "梁高度", "h", "mm"},
    {"b", "梁宽度", "b", "mm"},
    {"hf", "翼缘厚度", "h′f", "mm"},
    {"bf", "翼缘宽度", "b′f", "mm"},
    {"l", "梁跨径", "l0", "mm"},
    {"ass", "面保护层", "a′", "mm"},
    {"asss", "底保护层", "a", "mm"},
    {"m", "弯矩", "M", "kN·m"},
});

inline constexpr auto kLists = std::to_array<wiring::ListInput>({
    {"C1", "砼标号", "混凝土轴心抗压强度设计值 fc"},
    {"C2", "钢筋级别", "钢筋抗拉强度设计值 fy"},
});

inline constexpr std::array<std::string_view, 2> kListNames{"C1", "C2"};

inline constexpr std::array<std::string_view, 2> kSectionOptions{"Option1", "Option2"};
// A table cell may name the section as T for Option1 (independent T-beam) or L for Option2
// (inverted L); the indices follow kSectionOptions.
inline constexpr std::array<wiring::EntryAlias, 2> kSectionLetters{{{"T", 0}, {"L", 1}}};
inline constexpr auto kOptionGroups = std::to_array<wiring::OptionGroup>({
    {"section", "截面类型", kSectionOptions, kSectionLetters},
});
inline constexpr std::array<std::string_view, 1> kSectionGroup{"section"};

// The flange width reads every input but bf itself.
inline constexpr auto kFlangeInputs = std::to_array<wiring::Quantity>({
    kInputs[0],
    kInputs[1],
    kInputs[2],
    kInputs[4],
    kInputs[5],
    kInputs[6],
    kInputs[7],
});
// bf is both an input of Command2 and the result of Command1, so findQuantity finds its entry in
// kInputs before this one.
inline constexpr std::array<wiring::Quantity, 1> kFlangeResults{{{"bf", "翼缘宽度", "b′f", "mm"}}};

inline constexpr auto kReinforcementResults = std::to_array<wiring::Quantity>({
    {"ml", "Mmax", "Mf", "kN·m"},
    {"t", "T形梁截面类型", "", ""},
    {"a", "as", "αs", ""},
    {"rs", "rs", "γs", ""},
    {"asg", "受拉筋", "As", "mm²"},
    {"ag", "受压筋", "Asf", "mm²"},
    {"mu1", "Mu1", "Mu1", "kN·m"},
    {"mu2", "Mu2", "Mu2", "kN·m"},
});

// Command1 reads no list, because the flange width needs neither strength; Command2 reads no
// option group, because its formulas do not depend on the section option.
inline constexpr auto kCalculations = std::to_array<wiring::Calculation>({
    {.button = "Command1", .fields = kFlangeInputs, .optionGroups = kSectionGroup, .results = kFlangeResults},
    {.button = "Command2", .fields = kInputs, .lists = kListNames, .results = kReinforcementResults},
});

// Only the list clicks use the entry index; Command5 has no run function and only closes the
// window back to the menu.
inline constexpr auto kHandlers = std::to_array<wiring::Handler<State>>({
    {"C1", wiring::Event::Click, [](State& s, Fields&, int index) { pickConcreteGrade(s, index); }},
    {"C2", wiring::Event::Click, [](State& s, Fields&, int index) { pickSteelGrade(s, index); }},
    {"Command1", wiring::Event::Click, [](State& s, Fields& f, int) { computeFlangeWidth(s, f); }},
    {"Command2", wiring::Event::Click, [](State& s, Fields& f, int) { designReinforcement(s, f); }},
    {"Command3", wiring::Event::Click, [](State&, Fields& f, int) { clearData(f); }},
    {"Command4", wiring::Event::Click, [](State& s, Fields& f, int) { restorePreviousData(s, f); }},
    {.control = "Command5", .returnsToMenu = true},
});

// The flange steel Asf is part of As: a T-beam has tension steel only, in the web.
inline constexpr auto kBars = std::to_array<wiring::BarsRule<State>>({
    {"Command2", BarColumns::Beam,
     [](const State&, const Fields& f) {
         // One string per textView call, declared before the call so that each outlives it.
         std::string made[3];
         return chooseForBeam(textView(f, "asg", made[0]), {}, textView(f, "b", made[1]), textView(f, "asss", made[2]),
                              {});
     }},
});

inline constexpr wiring::Wiring<State> kWiring{
    .data = {.window = "tt",
             .fields = kInputs,
             .lists = kLists,
             .optionGroups = kOptionGroups,
             .calculations = kCalculations},
    .handlers = kHandlers,
    .bars = kBars,
};

} // namespace zentorra::tbeam
