// The T-beam's laws over random inputs: the flange width is the smaller of the two rules, the
// section class follows Mf as displayed, every result is its formula worked by hand in the same
// order, a fault leaves the later fields as they were, and 上组数据 brings back the inputs as
// captured.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/fields.h"
#include "core/materials.h"
#include "core/memory_fields.h"
#include "core/tbeam.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;
using property::Writes;

// The text every result field holds before a run.
const char* const kPrevious = "(previous)";
// The results the reinforcement step can write; bf belongs to the flange-width step and is checked
// apart.
const char* const kResults[] = {"ml", "t", "a", "rs", "asg", "ag", "mu1", "mu2"};

// The result fields the hand run writes, in order, and whether and how it faulted.
struct Worked {
    Writes writes;
    bool faults = false;
    std::optional<FaultKind> kind;
};

// Repeats each handler step through one Sheet, so the first failing operation records its fault
// kind. After that, write does nothing, as the handler leaves later fields untouched.
class TBeamByHand {
public:
    // fc and fy are the strengths the picks name in the material tables; the flange width uses none.
    TBeamByHand(double fc, double fy, MemoryFields fields) : fc_(fc), fy_(fy), fields_(std::move(fields)) {}

    Worked flangeWidth()
    {
        // The capture comes first; only its conversions can fail there.
        round(leading("h"));
        // The captured values are discarded; only whether each conversion fails matters.
        readStrictInt16("b");
        readStrictInt16("hf");
        s_.read([&] { return StrictSingle(fields_.text("l")); });
        leading("m");
        readStrictInt16("ass");
        readStrictInt16("asss");

        // h0 is taken from the bottom cover asss, not from ass.
        const double h0 = s_(leading("h") - leading("asss"));
        double bySpan = 0.0, byFlange = 0.0;
        // Option1 is the T section and the other option the L section, as described shows. The two
        // use different span divisors and flange rules.
        if (fields_.isSelected("Option1")) {
            bySpan = round(s_.divide(leading("l"), 3));
            const double ratio = s_.divide(leading("hf"), h0);
            const double web = leading("b"), flange = leading("hf");
            // With hf = 80 and h0 = 700 the ratio is 0.114, so b + 12hf applies: for b = 200 that
            // is 1160. A span of 6000 gives 2000, so bf = 1160.
            if (ratio >= 0.1)
                byFlange = round(s_(web + s_(12 * flange)));
            else if (ratio >= 0.05)
                byFlange = round(s_(web + s_(6 * flange)));
            else
                byFlange = round(web);
        } else {
            bySpan = round(s_.divide(leading("l"), 6));
            byFlange = round(s_(leading("b") + s_(5 * leading("hf"))));
        }
        // On a tie the flange rule's value is written; both are equal then.
        write("bf", RealText(bySpan < byFlange ? bySpan : byFlange));
        return finish();
    }

    // Reads its inputs through leading, works out Mf, and writes it. The section class is then
    // chosen from ml read back strictly, so it follows the displayed text.
    Worked reinforcement()
    {
        const double bottomCover = leading("asss");
        const double h0 = s_(leading("h") - bottomCover);
        const double hf = leading("hf");
        const double moment = leading("m");
        const double bf = leading("bf");
        const std::string webText = fields_.text("b");

        // fc·bf·hf·(h0 − hf/2) is in N·mm; dividing by 1e6 gives kN·m.
        const double flangeMoment = s_.divide(s_(s_(s_(fc_ * bf) * hf) * s_(h0 - s_.divide(hf, 2))), 1e6);
        write("ml", RealText(flangeMoment));
        // A fault here stops the run before the class is chosen, leaving every other result as it
        // was.
        if (s_.failed)
            return finish();

        double alpha, gamma, area, overhangMoment = 0.0, webMoment = 0.0;
        double overhangArea = 0.0;
        const char* sectionClass;
        // Comparing the read-back text, not flangeMoment, makes the class follow what the field
        // shows; a strict read that fails faults here.
        if (strict("ml") > moment) {
            alpha = truncate4(s_(s_.divide(s_.divide(s_.divide(s_(1e6 * moment), fc_), bf), s_(h0 * h0))));
            gamma = leverArm(alpha);
            area = s_.divide(s_.divide(s_.divide(s_(1e6 * moment), gamma), fy_), h0);
            sectionClass = "一类T形截面";
        } else {
            // The web width is read strictly from the text captured before any writes, twice, as
            // the handler does; either read can fault.
            const double web = s_.read([&] { return StrictReal(webText); });
            const double overhang = s_.divide(s_(s_(fc_ * hf) * s_(bf - web)), fy_); // Asf, mm²
            // The floored and rounded Asf is only what ag shows; the unfloored overhang feeds Mu1
            // and As.
            overhangArea = round(std::floor(overhang));
            overhangMoment = s_.divide(s_(s_(fy_ * overhang) * s_(h0 - s_.divide(hf, 2))), 1e6);
            webMoment = s_(moment - overhangMoment);
            const double webAgain = s_.read([&] { return StrictReal(webText); });
            alpha = truncate4(s_(s_.divide(webMoment, s_(s_(fc_ * webAgain) * s_(h0 * h0))) * 1e6));
            gamma = leverArm(alpha);
            const double webSteel = s_(s_.divide(webMoment, s_(s_(fy_ * gamma) * h0)) * 1e6);
            area = s_(std::floor(s_(webSteel + overhang)));
            sectionClass = "二类T形截面";
        }
        // In the first class, ag, mu1 and mu2 keep their starting 0, so "0" is written. After a
        // fault in either branch, write skips all seven.
        write("t", sectionClass);
        write("a", RealText(alpha));
        write("rs", RealText(gamma));
        write("asg", RealText(area));
        write("ag", IntText(static_cast<std::int16_t>(overhangArea)));
        write("mu1", RealText(overhangMoment));
        write("mu2", RealText(webMoment));

        // The closing step reads the results back, then captures the inputs.
        for (const char* result : {"a", "rs", "asg"})
            strict(result);
        readStrictInt16("ag");
        for (const char* result : {"mu1", "mu2"})
            strict(result);
        for (const char* input : {"h", "b", "hf"})
            readStrictInt16(input);
        s_.read([&] { return StrictSingle(fields_.text("l")); });
        strict("m");
        readStrictInt16("ass");
        readStrictInt16("asss");
        return finish();
    }

private:
    // strict uses StrictReal and leading uses LeadingReal; both go through s_.read, so a failed
    // conversion is recorded.
    double strict(const char* control)
    {
        return s_.read([&] { return StrictReal(fields_.text(control)); });
    }
    double leading(const char* control)
    {
        return s_.read([&] { return LeadingReal(fields_.text(control)); });
    }
    double readStrictInt16(const char* control)
    {
        return s_.read([&] { return StrictInt16(fields_.text(control)); });
    }
    double round(double value)
    {
        return s_.read([&] { return RoundInt16(value); });
    }
    // Cuts to four decimals, toward minus infinity: 0.08859 becomes floor(885.9)/10000 = 0.0885.
    double truncate4(double value) { return s_.divide(std::floor(s_(value * 10000)), 10000); }
    // γs = (1 + √(1 − 2αs))/2 truncated: for αs = 0.0885, √0.823 ≈ 0.90719, so γs = 0.9536.
    double leverArm(double alpha) { return truncate4(s_(s_(1 + s_.root(s_(1 - 2 * alpha))) * 0.5)); }

    // Writing into fields_ as well lets later strict reads, such as ml, see the hand-written text.
    void write(const char* control, const std::string& text)
    {
        if (s_.failed)
            return;
        fields_.setText(control, text);
        worked_.writes.emplace_back(control, text);
    }
    // Copies the Sheet's outcome into the record.
    Worked finish()
    {
        worked_.faults = s_.failed;
        worked_.kind = s_.kind;
        return worked_;
    }

    double fc_, fy_;
    // A copy of the window, so the hand run never touches the fields the handler gets.
    MemoryFields fields_;
    Sheet s_;
    Worked worked_;
};

// Each instance runs under one number setting and restores the defaults afterwards.
class TBeamProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    void TearDown() override { setNumberSettings({}); }

    // About a fifth of the time bf holds junk text, so its leading read is tried on text that is
    // not a quantity.
    MemoryFields randomWindow(property::TextMaker& make)
    {
        MemoryFields fields({{"h", make.quantity(300, 1200)},
                             {"b", make.quantity(150, 400)},
                             {"hf", make.quantity(40, 200)},
                             {"bf", make.chance(0.8) ? make.quantity(200, 2500) : make.junk()},
                             {"l", make.quantity(2000, 12000)},
                             {"ass", make.quantity(20, 60)},
                             {"asss", make.quantity(20, 60)},
                             {"m", make.quantity(-50, 1500)}});
        // Every result starts at kPrevious, so unwritten fields can be detected.
        for (const char* result : kResults)
            fields.setText(result, kPrevious);
        // Exactly one of the two options is selected.
        fields.setSelected(make.chance(0.5) ? "Option1" : "Option2", true);
        return fields;
    }

    static std::string described(const MemoryFields& fields, const tbeam::State& state)
    {
        std::string text;
        for (const char* input : {"h", "b", "hf", "bf", "l", "ass", "asss", "m"})
            text += std::string(input) + "=\"" + fields.text(input) + "\" ";
        return text + "fc=" + std::to_string(state.fc) + " fy=" + std::to_string(state.fy) +
               (fields.isSelected("Option1") ? " T" : " L");
    }

    // The handler faults where the hand calculation does, with the same kind of fault.
    static void expectFault(const std::optional<CalcFault>& fault, const Worked& expected, const std::string& inputs)
    {
        ASSERT_EQ(fault.has_value(), expected.faults) << inputs;
        ASSERT_EQ(property::kindName(fault ? std::optional(fault->kind()) : std::nullopt),
                  property::kindName(expected.kind))
            << inputs;
    }

    // All results expected unwritten start at kPrevious, and the hand run's writes override them.
    static void expectShown(const MemoryFields& fields, const Worked& expected, const std::string& inputs)
    {
        std::map<std::string, std::string> shown;
        for (const char* result : kResults)
            shown[result] = kPrevious;
        for (const auto& [control, text] : expected.writes)
            if (control != "bf")
                shown[control] = text;
        for (const auto& [control, text] : shown) {
            ASSERT_EQ(fields.text(control), text) << control << " with " << inputs;
            // No displayed result may name an infinity or NaN.
            ASSERT_TRUE(property::namesNoNonNumber(fields.text(control))) << control << " with " << inputs;
        }
    }
};

TEST_P(TBeamProperties, FlangeWidthIsTheSmallerRuleOfTheTypedSection)
{
    property::TextMaker make(20240614);
    for (int i = 0; i < 3000; ++i) {
        tbeam::State state;
        MemoryFields fields = randomWindow(make);
        // bf is reset so a run that faults before writing it can be told apart.
        fields.setText("bf", kPrevious);
        // Zero strengths, since the flange width uses neither.
        const Worked expected = TBeamByHand(0.0, 0.0, fields).flangeWidth();
        const std::optional<CalcFault> fault = runTrapped([&] { tbeam::computeFlangeWidth(state, fields); });
        const std::string inputs = described(fields, state);
        expectFault(fault, expected, inputs);
        expectShown(fields, expected, inputs);
        // No writes means the hand run faulted before bf, so the field must keep kPrevious.
        ASSERT_EQ(fields.text("bf"), expected.writes.empty() ? kPrevious : expected.writes[0].second) << inputs;
    }
}

TEST_P(TBeamProperties, ReinforcementShowsTheFormulasOfTheDisplayedValues)
{
    property::TextMaker make(20240615);
    // Counts runs by the text shown in t, faulted runs under kPrevious.
    std::map<std::string, int> classes;
    for (int i = 0; i < 3000; ++i) {
        tbeam::State state;
        const int concretePick = make.pick(4);
        // The T-beam steel list is picked from three indexes, unlike the slab's two.
        const int steelPick = make.pick(3);
        tbeam::pickConcreteGrade(state, concretePick);
        tbeam::pickSteelGrade(state, steelPick);
        MemoryFields fields = randomWindow(make);
        const Worked expected =
            TBeamByHand(property::pickedFromTable(kConcreteGrades, concretePick, &ConcreteGrade::fc),
                        property::pickedFromTable(kSteelGrades, steelPick, &SteelGrade::fy), fields)
                .reinforcement();
        const std::optional<CalcFault> fault = runTrapped([&] { tbeam::designReinforcement(state, fields); });
        const bool faults = fault.has_value();
        const std::string inputs = described(fields, state);
        expectFault(fault, expected, inputs);
        expectShown(fields, expected, inputs);
        ++classes[fields.text("t")];

        // The inputs are captured only in the closing step, which a faulting run may not reach.
        if (faults)
            continue;
        // 上组数据 brings back the inputs as the closing step captured them.
        const MemoryFields typed = fields;
        // Clearing first makes the restored texts come from the state, not from what the fields
        // still held.
        tbeam::clearData(fields);
        tbeam::restorePreviousData(state, fields);
        // Restored texts are the captured values rendered again, so "0450" would come back as
        // IntText of 450.
        for (const char* input : {"h", "b", "hf", "ass", "asss"})
            ASSERT_EQ(fields.text(input), IntText(StrictInt16(typed.text(input)))) << input << " with " << inputs;
        ASSERT_EQ(fields.text("l"), SingleText(StrictSingle(typed.text("l")))) << inputs;
        ASSERT_EQ(fields.text("m"), RealText(StrictReal(typed.text("m")))) << inputs;
        // bf was captured through LeadingReal, so its restored text is the leading value rendered.
        ASSERT_EQ(fields.text("bf"), RealText(LeadingReal(typed.text("bf")))) << inputs;
    }
    // Both classes must be common, or their laws were hardly tested.
    EXPECT_GT(classes["一类T形截面"], 300);
    // Failing runs count under kPrevious, not under either class.
    EXPECT_GT(classes["二类T形截面"], 300);
}

// Each instance is named by its decimal separator.
INSTANTIATE_TEST_SUITE_P(NumberSettings, TBeamProperties, testing::ValuesIn(property::settingsUnderTest()),
                         [](const auto& info) { return info.param.decimalSeparator == "." ? "Period" : "Comma"; });

} // namespace
} // namespace zentorra
