// Faults travel by value: every calculation of every window, run through its wiring on many rows,
// ends with its first fault kept, of every kind and blaming fields, lists and no control; a trap
// keeps its first kind and control; nothing after a fault reaches the fields; values that mean
// nothing after it convert without harm; a fault with no trap armed stops the program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/beam_wiring.h"
#include "core/calc_fault.h"
#include "core/checked.h"
#include "core/memory_fields.h"
#include "core/numeric.h"
#include "core/shear_wiring.h"
#include "core/slab_wiring.h"
#include "core/tbeam_wiring.h"
#include "forms/beam_controls.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"

namespace zentorra {
namespace {

// What a run leaves that anyone can see.
struct Outcome {
    std::string fields; // every control's text and choice
    std::vector<std::string> written;
    std::vector<std::string> printed;
    std::vector<std::string> messages;
    std::optional<FaultKind> fault;
    std::string blamed;
};

std::string describe(const Outcome& outcome)
{
    std::string text = outcome.fields + "\nwritten:";
    for (const std::string& control : outcome.written)
        text += " " + control;
    for (const std::string& line : outcome.printed)
        text += "\nprinted: " + line;
    for (const std::string& message : outcome.messages)
        text += "\nmessage: " + message;
    text += "\nfault: " + (outcome.fault ? std::string(faultKindName(*outcome.fault)) : "none") + " (" +
            outcome.blamed + ")";
    return text;
}

// One table row: a text for every field of the window, a pick (or none) for every list, and the
// option chosen of every group.
struct Row {
    std::vector<std::pair<std::string_view, std::string>> texts;
    std::vector<std::pair<std::string_view, int>> picks; // -1: never picked
    std::vector<std::string_view> options;
};

std::string describe(const Row& row)
{
    std::string text;
    for (const auto& [control, value] : row.texts)
        text += std::string(control) + "=" + value + " ";
    for (const auto& [list, index] : row.picks)
        text += std::string(list) + "@" + std::to_string(index) + " ";
    for (const std::string_view option : row.options)
        text += std::string(option) + " ";
    return text;
}

// The row through a fresh window as the batch runs it: opened, typed into, the options chosen, the
// lists picked (each Click raised), the button pressed. Trapped, the run goes on to the end whatever
// faults, so that any effect a calculation has after its fault shows.
template <typename Variables>
Outcome run(const wiring::Wiring<Variables>& wiring, const ui::WindowDef& def, std::string_view button, const Row& row)
{
    MemoryFields fields(def.controls);
    Variables variables{};
    Outcome outcome;
    {
        const FaultTrap trap;
        {
            for (const wiring::Handler<Variables>& handler : wiring.handlers)
                if (handler.event == wiring::Event::Load)
                    handler.run(variables, fields, -1);
            for (const auto& [control, text] : row.texts)
                fields.setText(control, text);
            for (const std::string_view option : row.options)
                fields.setSelected(option, true);
            for (const auto& [list, index] : row.picks) {
                if (index < 0)
                    continue;
                fields.setText(list, ui::findControl(def, list)->entries[static_cast<std::size_t>(index)]);
                wiring::raise(wiring, variables, fields, wiring::Event::Click, list, index);
            }
            wiring::raise(wiring, variables, fields, wiring::Event::Click, button);
        }
        if (trap.faulted()) {
            outcome.fault = trap.kind();
            outcome.blamed = trap.control();
        }
    }
    for (const ui::Control& control : def.controls)
        outcome.fields += std::string(control.name) + "=" + fields.text(control.name) +
                          (fields.isSelected(control.name) ? "*" : "") + "\n";
    outcome.written = fields.written();
    outcome.printed = fields.printed();
    outcome.messages = fields.messages();
    return outcome;
}

// Typical magnitudes of the windows' inputs, as members are designed.
struct Range {
    std::string_view control;
    double low;
    double high;
    int decimals;
};

// clang-format off
constexpr Range kRanges[] = {
    {"h",    80, 1000, 0},
    {"a",    0,  60,   0}, // the slab's cover, the shear window's bend angle
    {"b",    150, 400, 0},
    {"hf",   0,  150,  0},
    {"bf",   400, 2000, 0},
    {"l",    3000, 9000, 0},
    {"ass",  25, 50,   0},
    {"asss", 25, 50,   0},
    {"at",   0,  1500, 0},
    {"m",    -10, 650, 1},
    {"v",    50, 400,  1},
    {"tr",   1,  4,    1},
    {"asb",  0,  800,  0},
};
// clang-format on

// Texts that stop a calculation: no number at all, zero divisors, values beyond the double or the
// 16-bit range, values that leave no root to take.
constexpr std::string_view kFaultyTexts[] = {"",      "12a",    "x",      "1e999", "-1e999", "0",     "-0",
                                             "1e300", "-1e300", "1e-300", "99999", "1e20",   "-5000", " 7 "};

class RowMaker {
public:
    explicit RowMaker(std::uint64_t seed) : random_(seed) {}

    template <typename Variables>
    Row make(const wiring::Wiring<Variables>& wiring, const ui::WindowDef& def, bool spoil = true)
    {
        Row row;
        for (const wiring::Quantity& field : wiring.data.fields)
            row.texts.emplace_back(field.control, typical(field.control));
        for (const wiring::ListInput& list : wiring.data.lists)
            row.picks.emplace_back(list.control, between(0, static_cast<int>(entries(def, list.control)) - 1));
        for (const wiring::OptionGroup& group : wiring.data.optionGroups)
            row.options.push_back(
                group.options[static_cast<std::size_t>(between(0, static_cast<int>(group.options.size()) - 1))]);

        // About half the rows get one or two faulty inputs; the others fault by their design alone,
        // or not at all.
        for (int spoiled = spoil ? between(-2, 2) : 0; spoiled > 0; --spoiled) {
            if (between(0, 3) == 0 && !row.picks.empty()) {
                row.picks[static_cast<std::size_t>(between(0, static_cast<int>(row.picks.size()) - 1))].second = -1;
            } else {
                auto& text = row.texts[static_cast<std::size_t>(between(0, static_cast<int>(row.texts.size()) - 1))];
                text.second =
                    kFaultyTexts[static_cast<std::size_t>(between(0, static_cast<int>(std::size(kFaultyTexts)) - 1))];
            }
        }
        return row;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    static std::size_t entries(const ui::WindowDef& def, std::string_view list)
    {
        return ui::findControl(def, list)->entries.size();
    }

    std::string typical(std::string_view control)
    {
        Range range{control, 10, 1000, 0};
        for (const Range& known : kRanges)
            if (known.control == control)
                range = known;
        double value = std::uniform_real_distribution<double>(range.low, range.high)(random_);
        // Now and then a moment far beyond the section, which leaves no root for γs, or any value
        // far beyond its kind, which may give results beyond the range a window keeps.
        if (control == "m" && between(0, 9) == 0)
            value *= 20;
        if (between(0, 49) == 0)
            value *= 100;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", range.decimals, value);
        return text;
    }

    std::mt19937_64 random_;
};

struct Seen {
    std::set<FaultKind> kinds;
    std::set<std::string> blamed;
    int completed = 0;
};

// Inputs that random rows seldom combine, set over a row without faulty inputs: a T-beam whose steel
// area goes beyond what 上组数据 keeps, which is no fault.
// clang-format off
const std::vector<std::pair<std::string_view, std::string>> kEdgeRows[] = {
    {{"h", "1000"}, {"asss", "40"}, {"hf", "150"}, {"bf", "99999"}, {"m", "13000"}},
};
// clang-format on

template <typename Variables>
void expectEveryRunKeepsItsFirstFault(const wiring::Wiring<Variables>& wiring, const ui::WindowDef& def, Seen& seen)
{
    RowMaker maker(0x7a3);
    for (const wiring::Calculation& calculation : wiring.data.calculations) {
        SCOPED_TRACE(std::string(def.name) + " " + std::string(calculation.button));
        for (std::size_t i = 0; i < 3000; ++i) {
            Row row = maker.make(wiring, def, i >= std::size(kEdgeRows));
            if (i < std::size(kEdgeRows))
                for (const auto& [control, text] : kEdgeRows[i])
                    for (auto& [field, value] : row.texts)
                        if (field == control)
                            value = text;
            const Outcome trapped = run(wiring, def, calculation.button, row);
            // The same row twice leaves the same window: nothing depends on what a fault left behind.
            if (describe(run(wiring, def, calculation.button, row)) != describe(trapped)) {
                ADD_FAILURE() << "row: " << describe(row) << "\ngave two outcomes";
                return;
            }
            if (trapped.fault) {
                seen.kinds.insert(*trapped.fault);
                seen.blamed.insert(std::string(def.name) + ":" + trapped.blamed);
            } else {
                ++seen.completed;
            }
        }
    }
}

TEST(FaultTrap, EveryCalculationKeepsItsFirstFaultByValue)
{
    Seen seen;
    expectEveryRunKeepsItsFirstFault(slab::kWiring, ui::slab::kWindow, seen);
    expectEveryRunKeepsItsFirstFault(beam::kWiring, ui::beam::kWindow, seen);
    expectEveryRunKeepsItsFirstFault(tbeam::kWiring, ui::tbeam::kWindow, seen);
    expectEveryRunKeepsItsFirstFault(shear::kWiring, ui::shear::kWindow, seen);

    // The rows reach every kind of fault and blame fields, lists and no control at all.
    EXPECT_EQ(seen.kinds, (std::set<FaultKind>{FaultKind::TypeMismatch, FaultKind::Overflow, FaultKind::DivisionByZero,
                                               FaultKind::InvalidOperation, FaultKind::InvalidArgument}));
    for (const char* blamed : {"ban:h", "ban:C1", "ban:", "lian:b", "lian:C2", "lian:", "tt:b", "tt:l", "tt:C1",
                               "tt:", "xzm:v", "xzm:c1", "xzm:c4", "xzm:"})
        EXPECT_TRUE(seen.blamed.count(blamed)) << blamed;
    EXPECT_GT(seen.completed, 0);
}

TEST(FaultTrapDeathTest, AFaultWithNoTrapStopsTheProgram)
{
    EXPECT_EQ(FaultTrap::active(), nullptr);
    EXPECT_DEATH(RoundInt16(1e9), "no fault trap armed");
    EXPECT_DEATH(Checked(1) / Checked(0), "no fault trap armed");
}

// A step that faults, as a handler might run it.
using Step = std::function<void(const Fields&)>;

struct NamingCase {
    const char* what;
    Step step;
    FaultKind kind;
    std::string blamed;
};

TEST(FaultTrap, KeepsTheFirstFaultAndNamesOnlyItsOwnStep)
{
    const MemoryFields fields(std::map<std::string, std::string, std::less<>>{{"h", "1e9"}, {"b", "x"}, {"m", "0"}});
    const auto roundH = [](const Fields& f) {
        namingControl("h", [&] { return RoundInt16(readLeadingReal(f, "h")); });
    };
    // clang-format off
    const NamingCase cases[] = {
        {"a rounding names its control",     roundH,                                                            FaultKind::Overflow,       "h"},
        {"a later fault is ignored",         [&](const Fields& f) { readStrictReal(f, "b"); roundH(f); },      FaultKind::TypeMismatch,   "b"},
        {"a naming step keeps an old fault", [&](const Fields& f) { Checked(1) / readStrictValue(f, "m"); roundH(f); },
                                                                                                                FaultKind::DivisionByZero, "m"},
        {"a step names its first fault",     [](const Fields& f) {
                                                 namingControl("l", [&] { return Power(-1, 0.5) + RoundInt16(1e9); });
                                                 readStrictReal(f, "b"); },                                    FaultKind::InvalidArgument, "l"},
    };
    // clang-format on
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FaultTrap trap;
        c.step(fields);
        EXPECT_TRUE(trap.faulted());
        EXPECT_EQ(trap.kind(), c.kind);
        EXPECT_EQ(trap.control(), c.blamed);
    }
}

TEST(FaultTrap, AnInnerTrapKeepsItsOwnFaults)
{
    const FaultTrap outer;
    {
        const FaultTrap inner;
        EXPECT_EQ(FaultTrap::active(), &inner);
        RoundInt16(1e9);
        EXPECT_TRUE(inner.faulted());
    }
    EXPECT_EQ(FaultTrap::active(), &outer);
    EXPECT_FALSE(outer.faulted());
    Checked(0) / Checked(0, "C1");
    EXPECT_EQ(outer.kind(), FaultKind::InvalidOperation);
    EXPECT_EQ(outer.control(), "C1");
}

TEST(FaultTrap, FieldsKeepEveryChangeUpToTheFaultAndNoneAfter)
{
    MemoryFields fields(ui::shear::kWindow.controls);
    {
        const FaultTrap trap;
        fields.setText("h", "500");
        fields.setSelected("t2", true);
        fields.printLine("before");
        fields.message("before");
        readStrictReal(fields, "none"); // a control the window lacks has no number
        fields.setText("h", "600");
        fields.setTextAt(fields.find("b"), "300");
        fields.setText("stray", "text");
        fields.setSelected("t1", true);
        fields.setSelectedAt(fields.find("t1"), true);
        fields.printLine("after");
        fields.clearPrinted();
        fields.message("after");
        EXPECT_TRUE(trap.faulted());
    }
    EXPECT_EQ(fields.text("h"), "500");
    EXPECT_EQ(fields.text("b"), ui::findControl(ui::shear::kWindow, "b")->text);
    EXPECT_EQ(fields.text("stray"), "");
    EXPECT_TRUE(fields.isSelected("t2"));
    EXPECT_FALSE(fields.isSelected("t1"));
    EXPECT_EQ(fields.printed(), std::vector<std::string>{"before"});
    EXPECT_EQ(fields.messages(), std::vector<std::string>{"before"});
    EXPECT_EQ(fields.written(), std::vector<std::string>{"h"});

    // With the trap gone, the window takes changes again.
    fields.setText("h", "700");
    EXPECT_EQ(fields.text("h"), "700");
}

// After a trapped fault, values that mean nothing flow on: every conversion of them must end and
// give some text or number without undefined behaviour (the sanitizer build runs this).
TEST(FaultTrap, MeaninglessValuesAfterAFaultConvertWithoutHarm)
{
    const FaultTrap trap;
    RoundInt16(1e9);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double poisoned : {nan, -nan, inf, -inf, 1e308, -1e308}) {
        SCOPED_TRACE(poisoned);
        for (const std::string& text : {RealText(poisoned), SpacedText(poisoned), RealText(poisoned * poisoned)})
            EXPECT_FALSE(text.empty());
        EXPECT_EQ(RoundInt16(poisoned), 0);
        EXPECT_NO_THROW(Truncate(poisoned, 4));
        EXPECT_NO_THROW(Truncate(poisoned, 40));
        EXPECT_NO_THROW(Floor(poisoned));
        EXPECT_NO_THROW(Power(poisoned, 0.5));
        EXPECT_NO_THROW(Power(poisoned, 2));
        EXPECT_NO_THROW(Power(-poisoned, 1.5));
        const Checked value(poisoned, "b");
        EXPECT_NO_THROW(value / Checked(0, "b"));
        EXPECT_NO_THROW(untypedDivide(value, Checked(0)));
        EXPECT_NO_THROW(value * value - value + Checked(1) / value);
    }
    EXPECT_EQ(trap.kind(), FaultKind::Overflow);
    EXPECT_EQ(trap.control(), "");
}

} // namespace
} // namespace zentorra
