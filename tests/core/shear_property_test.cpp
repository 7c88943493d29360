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

#include "core/fields.h"
#include "core/materials.h"
#include "core/memory_fields.h"
#include "core/shear.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;

// Label20 and ss start with this text, and designByHand keeps it for each field the window should
// leave unwritten, so an untouched field can be told apart from one written empty.
const char* const kPrevious = "(previous)";

// The strengths and the stirrup area the picks name in the material tables.
struct Picked {
    // Strengths from the concrete, bent-bar and stirrup tables, and the stirrup area; a diameter
    // pick outside the table gives Asv 0, the value load leaves in the state.
    double ft, fc, fyb, fyv, Asv;
};

// Repeats the window's arithmetic step by step through the Sheet s; its failed flag and kind are
// compared with the fault the window raises, and fields is only read.
struct ShearByHand {
    Sheet s;
    const MemoryFields& fields;

    // Lenient reading: an empty or unreadable text counts as 0, and leading digits such as 2.5mm
    // read as 2.5.
    double leading(const char* control)
    {
        return s.read([&] { return LeadingReal(fields.text(control)); });
    }
    // Strict reading: a text that is not wholly a number faults, as when 250mm or 15O stops a
    // calculation.
    double strict(const char* control)
    {
        return s.read([&] { return StrictReal(fields.text(control)); });
    }

    // h0 and Vcb of a load-type pick: nothing when it faults.
    std::optional<std::pair<double, double>> loadType(const Picked& picked, int item)
    {
        // Effective depth h − ass; with h 500 and ass 35 it is 465.
        const double h0 = s(leading("h") - leading("ass"));
        const double b = leading("b"), bentArea = leading("asb"), angle = leading("a");
        // Degrees become radians with the shortened pi 3.14159, so a right angle gives a sine just
        // below 1; Vcb is compared exactly, so it must be built the same way.
        const double sine = std::sin(s.divide(s(angle * 3.14159), 180));
        // Bent-up bars carry 0.8·fyb·Asb·sin α; each product passes through s in turn, so an
        // overflow is caught at the step where it happens.
        const double bentBars = s(s(s(picked.fyb * 0.8) * bentArea) * sine);
        double vcb;
        // Distributed load: bent bars plus 0.7·ft·b·h0, e.g. 0.7 × 1.1 × 250 × 465 = 89512.5 with
        // no bent bars.
        if (item == 0) {
            vcb = s(bentBars + s(s(s(picked.ft * 0.7) * b) * h0));
        } else {
            // An empty or unreadable ratio reads as 0 and so clamps to 1.5.
            const double ratio = leading("tr");
            // Shear span ratio clamped to [1.5, 3]: 1 gives 1.5, 5 gives 3.
            const double lambda = ratio < 1.5 ? 1.5 : ratio > 3 ? 3 : ratio;
            // 1.75/(λ+1) times ft·b·h0; λ 2 gives 1.75/3 × 1.1 × 250 × 465 = 74593.75. The
            // bent-bar term is added outside s, so the next line checks the sum.
            vcb = s(s(s(s.divide(1.75, s(lambda + 1)) * picked.ft) * b) * h0) + bentBars;
            s(vcb);
        }
        // A fault at any step voids both values; its kind stays in s.kind for the caller to
        // compare.
        if (s.failed)
            return std::nullopt;
        return std::pair{h0, vcb};
    }
};

// What the window should show after 计算: Label20's text, ss's text, the messages in order, and
// whether and how it faults.
struct Outcome {
    std::string section; // Label20
    std::string spacing; // ss
    std::vector<std::string> messages;
    bool faults = false;
    std::optional<FaultKind> kind;
};

// "计算" worked by hand, as far as the spacing shown in ss, from h0, Vcb and the last spacing the
// window keeps.
Outcome designByHand(const Picked& picked, const shear::State& state, const MemoryFields& fields)
{
    // A fresh sheet, so no fault from the load-type pick carries into this run.
    ShearByHand hand{{}, fields};
    Sheet& s = hand.s;
    Outcome o;
    const double h0 = state.h0;
    const double hf = hand.leading("hf");
    // hf and b are read leniently here, so an empty hf counts as 0, while a b that reads as 0
    // faults this division.
    const double ratioOfWeb = s.divide((h0 - hf), hand.leading("b")); // hwb
    // That fault comes before any field is written, hence kPrevious for both.
    if (s.failed)
        return {kPrevious, kPrevious, {}, true, s.kind};
    // hwb up to 4 is ordinary, below 6 intermediate, from 6 thin-web; e.g. (760 − 100)/150 = 4.4
    // is intermediate.
    o.section = ratioOfWeb <= 4  ? shear::kOrdinaryBeam
                : ratioOfWeb < 6 ? shear::kIntermediateBeam
                                 : shear::kThinWebBeam;
    o.spacing = kPrevious;

    // Read strictly now, after the class is chosen: a width of 250mm classes as 250 but faults
    // here, leaving the class shown.
    const double v = hand.strict("v"), b = hand.strict("b");
    // V in kN times 1000 over fc·b·h0: 150 kN with fc 10, b 250 and h0 465 gives 0.129, under the
    // ordinary limit 0.25.
    const double sectionRatio = s.divide(s.divide(s.divide(s(1000 * v), picked.fc), b), h0);
    bool tooSmall = false;
    // The intermediate limit 0.025·(14 − h0/b) is applied by dividing by the factor: a negative
    // factor makes the quotient negative so any shear passes, and a zero factor faults the
    // division.
    if (ratioOfWeb <= 4)
        tooSmall = sectionRatio > 0.25;
    else if (ratioOfWeb < 6)
        tooSmall = s.divide(sectionRatio, s(14 - s.divide(h0, b))) > 0.025;
    else
        tooSmall = sectionRatio > 0.2;
    // A fault in the check leaves ss unwritten while the class stays shown.
    if (s.failed) {
        o.faults = true;
        o.kind = s.kind;
        return o;
    }
    // Too small: only the message, with ss unwritten and no input saved.
    if (tooSmall) {
        o.messages.emplace_back(shear::kSectionTooSmall);
        return o;
    }
    // Starts from the last spacing kept in the state, which a nominal result shows unchanged.
    std::int16_t spacing = state.s;
    // V is in kN and Vcb in N, hence the division by 1000; V equal to Vcb/1000 counts as nominal.
    if (v > s.divide(state.Vcb, 1000)) {
        const double shearOnStirrups = s(s(1000 * v) - state.Vcb);
        // 1.25·fyv·Asv·h0 over the shear left for the stirrups: 210 × 1.25 × 101 × 465 / 60487.5 =
        // 203.8.
        const double exact = s.divide(s(s(s(picked.fyv * 1.25) * picked.Asv) * h0), shearOnStirrups);
        // Rounded to a 16-bit integer; a tiny denominator puts the spacing past that range and
        // faults, leaving ss unwritten.
        spacing = static_cast<std::int16_t>(s.read([&] { return RoundInt16(exact); }));
    } else {
        o.messages.emplace_back(shear::kNominalStirrups);
    }
    if (s.failed) {
        o.faults = true;
        o.kind = s.kind;
        return o;
    }
    // The spacing is shown before the inputs are saved, so a fault while saving still leaves it in
    // ss.
    o.spacing = IntText(spacing);

    // The inputs saved for 恢复原数据, an empty shear span first becoming 1.5.
    for (const char* input : {"b", "h", "hf", "ass"})
        s.read([&] { return StrictInt16(fields.text(input)); });
    // Saving reads b, h, hf and ass, then v, tr, asb and a; the list texts saved between ass and v
    // are not read here.
    hand.strict("v");
    // An empty shear span is written as 1.5 before its strict reading, so emptiness alone does not
    // fault it.
    const std::string ratio = fields.text("tr").empty() ? RealText(1.5) : fields.text("tr");
    s.read([&] { return StrictSingle(ratio); });
    s.read([&] { return StrictInt16(fields.text("asb")); });
    hand.strict("a");
    // A fault while saving marks the outcome although ss is already shown.
    o.faults = s.failed;
    o.kind = s.kind;
    return o;
}

// Runs each property under every number setting from settingsUnderTest; TearDown restores the
// defaults so later tests do not inherit a comma separator.
class ShearProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    void TearDown() override { setNumberSettings({}); }
};

TEST_P(ShearProperties, LoadTypeAndCalculationFollowTheirFormulas)
{
    // Fixed seed, so a failing input repeats on every run.
    property::TextMaker make(20240616);
    // Counts each kind of outcome, checked at the end to exceed 100 apiece.
    std::map<std::string, int> outcomes;
    for (int i = 0; i < 3000; ++i) {
        shear::State state;
        shear::SavedInputs saved;
        // Random texts in ranges of real beams; tr is empty one time in five, and Label20 and ss
        // start as kPrevious to show whether 计算 writes them.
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
        // load zeroes the working values and empties Label20, so the next line puts the marker
        // back.
        shear::load(state, fields);
        fields.setText("Label20", kPrevious);
        // Picks may fall outside a list; those leave the state's value at the zero load set, which
        // the tables' lookups must match.
        const int concretePick = make.pick(4), bentBarPick = make.pick(3), stirrupPick = make.pick(3),
                  diameterPick = make.pick(3);
        shear::pickConcreteGrade(state, concretePick);
        shear::pickBentBarGrade(state, bentBarPick);
        shear::pickStirrupGrade(state, stirrupPick);
        shear::pickStirrupDiameter(state, diameterPick);
        const bool diameterPicked = diameterPick >= 0 && diameterPick < static_cast<int>(kStirrupDiameters.size());
        const Picked picked{
            property::pickedFromTable(kConcreteGrades, concretePick, &ConcreteGrade::ft),
            property::pickedFromTable(kConcreteGrades, concretePick, &ConcreteGrade::fc),
            property::pickedFromTable(kSteelGrades, bentBarPick, &SteelGrade::fy),
            property::pickedFromTable(kSteelGrades, stirrupPick, &SteelGrade::fy),
            diameterPicked ? static_cast<double>(stirrupArea(kStirrupDiameters[static_cast<std::size_t>(diameterPick)]))
                           : 0.0};
        // A random earlier spacing, which a nominal result must show unchanged.
        state.s = static_cast<std::int16_t>(make.between(0, 300)); // the spacing of an earlier calculation

        // 0 is the distributed load, 1 the concentrated force with its shear span ratio.
        const int item = make.between(0, 1);
        // All inputs and picks on one line, streamed with every assertion so a failing case can be
        // typed back in.
        const std::string inputs = [&] {
            std::string text;
            for (const char* input : {"b", "h", "hf", "ass", "v", "tr", "asb", "a"})
                text += std::string(input) + "=\"" + fields.text(input) + "\" ";
            return text + "c4=" + std::to_string(item) + " fc=" + std::to_string(state.fc) +
                   " fyb=" + std::to_string(state.fyb) + " fyv=" + std::to_string(state.fyv) +
                   " Asv=" + std::to_string(state.Asv);
        }();

        // The hand result is taken before the pick, on the same fields.
        ShearByHand pickByHand{{}, fields};
        const auto stored = pickByHand.loadType(picked, item);
        const std::optional<CalcFault> pickFault = runTrapped([&] { shear::pickLoadType(state, item, fields); });
        const bool pickFaults = pickFault.has_value();
        // The window and the hand sheet must fault together and with the same kind.
        ASSERT_EQ(pickFaults, !stored.has_value()) << inputs;
        ASSERT_EQ(property::kindName(pickFault ? std::optional(pickFault->kind()) : std::nullopt),
                  property::kindName(pickByHand.s.kind))
            << inputs;
        if (pickFaults)
            continue;
        // Exact comparison: the hand steps must group the products the same way as the stored
        // values.
        ASSERT_EQ(state.h0, stored->first) << inputs;
        ASSERT_EQ(state.Vcb, stored->second) << inputs;
        ASSERT_TRUE(item == 0 || (state.lambda >= 1.5 && state.lambda <= 3)) << inputs;

        // Worked out before designStirrups, which rewrites the fields and state.s.
        const Outcome expected = designByHand(picked, state, fields);
        const std::int16_t spacingBefore = state.s;
        const std::optional<CalcFault> fault = runTrapped([&] { shear::designStirrups(state, saved, fields); });
        const bool faults = fault.has_value();
        ASSERT_EQ(fields.text("Label20"), expected.section) << inputs;
        ASSERT_EQ(fields.text("ss"), expected.spacing) << inputs;
        ASSERT_EQ(fields.messages(), expected.messages) << inputs;
        ASSERT_EQ(faults, expected.faults) << inputs;
        ASSERT_EQ(property::kindName(fault ? std::optional(fault->kind()) : std::nullopt),
                  property::kindName(expected.kind))
            << inputs;
        // An unwritten ss means the state's spacing must not have moved either.
        if (expected.spacing == kPrevious) {
            ASSERT_EQ(state.s, spacingBefore) << inputs;
        }
        // Tally by outcome: a fault, a shown spacing, or the first message.
        ++outcomes[expected.faults ? "fault" : expected.messages.empty() ? "spacing" : expected.messages[0]];
        // Restoring is checked only after a finished calculation has saved every input.
        if (expected.spacing == kPrevious || faults)
            continue;

        // Saved field by field: a finished calculation saved them all, and 恢复原数据 writes them back.
        const MemoryFields typed = fields;
        // Clearing first makes each field that restore writes visibly changed.
        shear::clearInputs(fields);
        shear::restoreInputs(saved, fields);
        // Integer fields come back as the 16-bit rounding of the typed text, v and a as reals, tr
        // in single precision.
        for (const char* input : {"b", "h", "hf", "ass", "asb"})
            ASSERT_EQ(fields.text(input), IntText(StrictInt16(typed.text(input)))) << input << " with " << inputs;
        ASSERT_EQ(fields.text("v"), RealText(StrictReal(typed.text("v")))) << inputs;
        ASSERT_EQ(fields.text("a"), RealText(StrictReal(typed.text("a")))) << inputs;
        ASSERT_EQ(fields.text("tr"), SingleText(StrictSingle(typed.text("tr")))) << inputs;
        ASSERT_EQ(fields.text("c1"), "C20") << inputs;
        // Restoring also clears the t1 option.
        ASSERT_FALSE(fields.isSelected("t1")) << inputs;
    }
    // Every outcome must be common, or its law was hardly tested.
    for (const char* outcome : {"fault", "spacing", shear::kNominalStirrups.data(), shear::kSectionTooSmall.data()})
        EXPECT_GT(outcomes[outcome], 100) << outcome;
}

// Names each instance Period or Comma after its decimal separator.
INSTANTIATE_TEST_SUITE_P(NumberSettings, ShearProperties, testing::ValuesIn(property::settingsUnderTest()),
                         [](const auto& info) { return info.param.decimalSeparator == "." ? "Period" : "Comma"; });

} // namespace
} // namespace zentorra
