// The slab's laws over random inputs: the displayed αs, γs and As are the truncations of the
// design formulas applied to the displayed inputs, a fault leaves the later fields as they were,
// and no result names an infinity or NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/fields.h"
#include "core/materials.h"
#include "core/memory_fields.h"
#include "core/slab.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;
using property::Writes;

const char* const kPrevious = "(previous)"; // what a result field held before the click

// The slab worked by hand from its field texts, in the order and with the truncations of the
// design steps; the result fields it writes, and whether it stops at a fault.
struct Worked {
    Writes writes;
    bool faults = false;
    std::optional<FaultKind> kind;
};

// fc and fy are the strengths the picks name in the material tables.
Worked workBySlab(double fc, double fy, MemoryFields fields)
{
    Worked w;
    Sheet s;
    const auto strict = [&](const char* control) { return s.read([&] { return StrictReal(fields.text(control)); }); };
    const auto write = [&](const char* control, double value) {
        fields.setText(control, RealText(value));
        w.writes.emplace_back(control, RealText(value));
    };

    const double cover = strict("a");
    const double thickness = strict("h");
    const double h0 = s(thickness - cover);
    const double moment = strict("m");
    const double k = s(s.divide(s(1e6 * moment), fc) / 1000);
    const double h0Squared = s(h0 * h0);
    const double alpha = s(std::floor(s(s.untypedDivide(k, h0Squared) * 1000)) / 1000);
    if (s.failed)
        return {w.writes, true, s.kind};
    write("y", alpha);

    const double shownAlpha = strict("y");
    const double t = s(1 - (shownAlpha + shownAlpha));
    const double gamma = s(std::floor(s(s(s.root(t) + 1) * 0.5) * 1000) / 1000);
    if (s.failed)
        return {w.writes, true, s.kind};
    write("r", gamma);

    const double designMoment = strict("m");
    const double p = s(1e6 * designMoment);
    const double shownGamma = strict("r");
    const double q = s.divide(s.divide(p, shownGamma), fy);
    const double area = s(std::floor(s.untypedDivide(q, h0)));
    if (s.failed)
        return {w.writes, true, s.kind};
    write("x", area);
    return w;
}

class SlabProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    void TearDown() override { setNumberSettings({}); }
};

TEST_P(SlabProperties, ResultsAreTheFormulasOfTheDisplayedValuesUpToTheFirstFault)
{
    property::TextMaker make(20240611);
    int completed = 0, faulted = 0;
    for (int i = 0; i < 4000; ++i) {
        slab::State state;
        const int concretePick = make.pick(4);
        const int steelPick = make.pick(2);
        slab::pickConcreteGrade(state, concretePick);
        slab::pickSteelGrade(state, steelPick);
        // The slab's steel list offers grades I and II only.
        const double fc = property::pickedFromTable(kConcreteGrades, concretePick, &ConcreteGrade::fc);
        const double fy = property::pickedFromTable(kSteelGrades, steelPick, &SteelGrade::fy, 0.0, 2);
        MemoryFields fields({{"h", make.quantity(-100, 1500)},
                             {"a", make.quantity(0, 60)},
                             {"m", make.quantity(-100, 600)},
                             {"y", kPrevious},
                             {"r", kPrevious},
                             {"x", kPrevious}});
        const Worked expected = workBySlab(fc, fy, fields);

        const std::optional<CalcFault> fault = runTrapped([&] { slab::designReinforcement(state, fields); });
        const bool faults = fault.has_value();

        const std::string inputs = "h=\"" + fields.text("h") + "\" a=\"" + fields.text("a") + "\" m=\"" +
                                   fields.text("m") + "\" fc=" + std::to_string(state.fc) +
                                   " fy=" + std::to_string(state.fy);
        ASSERT_EQ(faults, expected.faults) << inputs;
        ASSERT_EQ(property::kindName(fault ? std::optional(fault->kind()) : std::nullopt),
                  property::kindName(expected.kind))
            << inputs;
        std::map<std::string, std::string> shown{{"y", kPrevious}, {"r", kPrevious}, {"x", kPrevious}};
        for (const auto& [control, text] : expected.writes)
            shown[control] = text;
        for (const auto& [control, text] : shown) {
            ASSERT_EQ(fields.text(control), text) << control << " with " << inputs;
            ASSERT_TRUE(property::namesNoNonNumber(fields.text(control))) << control << " with " << inputs;
        }
        ++(faults ? faulted : completed);
    }
    // Both outcomes must be common, or the law was hardly tested.
    EXPECT_GT(completed, 1000);
    EXPECT_GT(faulted, 200);
}

INSTANTIATE_TEST_SUITE_P(NumberSettings, SlabProperties, testing::ValuesIn(property::settingsUnderTest()),
                         [](const auto& info) { return info.param.decimalSeparator == "." ? "Period" : "Comma"; });

} // namespace
} // namespace zentorra
