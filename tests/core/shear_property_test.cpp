// The shear window's laws over random inputs: the load type stores h0 and Vcb as their formulas
// of the texts at the pick; "计算" names the class its web-height ratio calls for, stops for a
// section too small, shows as spacing the rounded formula when V exceeds Vcb/1000 and the last
// spacing otherwise, and saves the inputs that 恢复原数据 writes back.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_fields.h"
#include "core/shear.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;

const char* const kPrevious = "(previous)";

struct ShearByHand {
    Sheet s;
    const MemoryFields& fields;

    double leading(const char* control)
    {
        return s.read([&] { return LeadingReal(fields.text(control)); });
    }
    double strict(const char* control)
    {
        return s.read([&] { return StrictReal(fields.text(control)); });
    }

    // h0 and Vcb of a load-type pick: nothing when it faults.
    std::optional<std::pair<double, double>> loadType(const shear::State& state, int item)
    {
        const double h0 = s(leading("h") - leading("ass"));
        const double b = leading("b"), bentArea = leading("asb"), angle = leading("a");
        const double sine = std::sin(s(s(angle * 3.14159) / 180));
        const double bentBars = s(s(s(state.fyb * 0.8) * bentArea) * sine);
        double vcb;
        if (item == 0) {
            vcb = s(bentBars + s(s(s(state.ft * 0.7) * b) * h0));
        } else {
            const double ratio = leading("tr");
            const double lambda = ratio < 1.5 ? 1.5 : ratio > 3 ? 3 : ratio;
            vcb = s(s(s(s(1.75 / s(lambda + 1)) * state.ft) * b) * h0) + bentBars;
            s(vcb);
        }
        if (s.failed)
            return std::nullopt;
        return std::pair{h0, vcb};
    }
};

struct Outcome {
    std::string section; // Label20
    std::string spacing; // ss
    std::vector<std::string> messages;
    bool faults = false;
};

// "计算" worked by hand, as far as the spacing shown in ss.
Outcome designByHand(const shear::State& state, const MemoryFields& fields)
{
    ShearByHand hand{{}, fields};
    Sheet& s = hand.s;
    Outcome o;
    const double h0 = state.h0;
    const double hf = hand.leading("hf");
    const double ratioOfWeb = s((h0 - hf) / hand.leading("b")); // hwb
    if (s.failed)
        return {kPrevious, kPrevious, {}, true};
    o.section = ratioOfWeb <= 4  ? shear::kOrdinaryBeam
                : ratioOfWeb < 6 ? shear::kIntermediateBeam
                                 : shear::kThinWebBeam;
    o.spacing = kPrevious;

    const double v = hand.strict("v"), b = hand.strict("b");
    const double sectionRatio = s(s(s(s(1000 * v) / state.fc) / b) / h0);
    bool tooSmall = false;
    if (ratioOfWeb <= 4)
        tooSmall = sectionRatio > 0.25;
    else if (ratioOfWeb < 6)
        tooSmall = s(sectionRatio / s(14 - s(h0 / b))) > 0.025;
    else
        tooSmall = sectionRatio > 0.2;
    if (s.failed) {
        o.faults = true;
        return o;
    }
    if (tooSmall) {
        o.messages.emplace_back(shear::kSectionTooSmall);
        return o;
    }
    std::int16_t spacing = state.s;
    if (v > s(state.Vcb / 1000)) {
        const double shearOnStirrups = s(s(1000 * v) - state.Vcb);
        const double exact = s(s(s(s(state.fyv * 1.25) * state.Asv) * h0) / shearOnStirrups);
        spacing = static_cast<std::int16_t>(s.read([&] { return RoundInt16(exact); }));
    } else {
        o.messages.emplace_back(shear::kNominalStirrups);
    }
    if (s.failed) {
        o.faults = true;
        return o;
    }
    o.spacing = IntText(spacing);

    // The inputs saved for 恢复原数据, an empty shear span first becoming 1.5.
    for (const char* input : {"b", "h", "hf", "ass"})
        s.read([&] { return StrictInt16(fields.text(input)); });
    hand.strict("v");
    const std::string ratio = fields.text("tr").empty() ? RealText(1.5) : fields.text("tr");
    s.read([&] { return StrictSingle(ratio); });
    s.read([&] { return StrictInt16(fields.text("asb")); });
    hand.strict("a");
    o.faults = s.failed;
    return o;
}

class ShearProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    void TearDown() override { setNumberSettings({}); }
};

TEST_P(ShearProperties, LoadTypeAndCalculationFollowTheirFormulas)
{
    property::TextMaker make(20240616);
    std::map<std::string, int> outcomes;
    for (int i = 0; i < 3000; ++i) {
        shear::State state;
        shear::SavedInputs saved;
        MemoryFields fields({{"b", make.quantity(100, 400)},
                             {"h", make.quantity(200, 1500)},
                             {"hf", make.quantity(0, 150)},
                             {"ass", make.quantity(20, 60)},
                             {"v", make.quantity(0, 400)},
                             {"tr", make.chance(0.2) ? std::string() : make.quantity(0.5, 4)},
                             {"asb", make.quantity(0, 800)},
                             {"a", make.quantity(0, 90)},
                             {"c1", "C20"},
                             {"Label20", kPrevious},
                             {"ss", kPrevious}});
        shear::load(state, fields);
        fields.setText("Label20", kPrevious);
        shear::pickConcreteGrade(state, make.pick(4));
        shear::pickBentBarGrade(state, make.pick(3));
        shear::pickStirrupGrade(state, make.pick(3));
        shear::pickStirrupDiameter(state, make.pick(3));
        state.s = static_cast<std::int16_t>(make.between(0, 300)); // the spacing of an earlier calculation

        const int item = make.between(0, 1);
        const std::string inputs = [&] {
            std::string text;
            for (const char* input : {"b", "h", "hf", "ass", "v", "tr", "asb", "a"})
                text += std::string(input) + "=\"" + fields.text(input) + "\" ";
            return text + "c4=" + std::to_string(item) + " fc=" + std::to_string(state.fc) +
                   " fyb=" + std::to_string(state.fyb) + " fyv=" + std::to_string(state.fyv) +
                   " Asv=" + std::to_string(state.Asv);
        }();

        ShearByHand pickByHand{{}, fields};
        const auto stored = pickByHand.loadType(state, item);
        const bool pickFaults = runTrapped([&] { shear::pickLoadType(state, item, fields); }).has_value();
        ASSERT_EQ(pickFaults, !stored.has_value()) << inputs;
        if (pickFaults)
            continue;
        ASSERT_EQ(state.h0, stored->first) << inputs;
        ASSERT_EQ(state.Vcb, stored->second) << inputs;
        ASSERT_TRUE(item == 0 || (state.lambda >= 1.5 && state.lambda <= 3)) << inputs;

        const Outcome expected = designByHand(state, fields);
        const std::int16_t spacingBefore = state.s;
        const bool faults = runTrapped([&] { shear::designStirrups(state, saved, fields); }).has_value();
        ASSERT_EQ(fields.text("Label20"), expected.section) << inputs;
        ASSERT_EQ(fields.text("ss"), expected.spacing) << inputs;
        ASSERT_EQ(fields.messages(), expected.messages) << inputs;
        ASSERT_EQ(faults, expected.faults) << inputs;
        if (expected.spacing == kPrevious) {
            ASSERT_EQ(state.s, spacingBefore) << inputs;
        }
        ++outcomes[expected.faults ? "fault" : expected.messages.empty() ? "spacing" : expected.messages[0]];
        if (expected.spacing == kPrevious || faults)
            continue;

        // Saved field by field: a finished calculation saved them all, and 恢复原数据 writes them back.
        const MemoryFields typed = fields;
        shear::clearInputs(fields);
        shear::restoreInputs(saved, fields);
        for (const char* input : {"b", "h", "hf", "ass", "asb"})
            ASSERT_EQ(fields.text(input), IntText(StrictInt16(typed.text(input)))) << input << " with " << inputs;
        ASSERT_EQ(fields.text("v"), RealText(StrictReal(typed.text("v")))) << inputs;
        ASSERT_EQ(fields.text("a"), RealText(StrictReal(typed.text("a")))) << inputs;
        ASSERT_EQ(fields.text("tr"), SingleText(StrictSingle(typed.text("tr")))) << inputs;
        ASSERT_EQ(fields.text("c1"), "C20") << inputs;
        ASSERT_FALSE(fields.isSelected("t1")) << inputs;
    }
    // Every outcome must be common, or its law was hardly tested.
    for (const char* outcome : {"fault", "spacing", shear::kNominalStirrups.data(), shear::kSectionTooSmall.data()})
        EXPECT_GT(outcomes[outcome], 100) << outcome;
}

INSTANTIATE_TEST_SUITE_P(NumberSettings, ShearProperties, testing::ValuesIn(property::settingsUnderTest()),
                         [](const auto& info) { return info.param.decimalSeparator == "." ? "Period" : "Comma"; });

} // namespace
} // namespace zentorra
