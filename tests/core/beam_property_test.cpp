// The rectangular beam's laws over random inputs: every field both load cases write is the design
// formula of the values as displayed, worked by hand in the same order; the caption names the
// design the displayed αs calls for; a fault leaves the later fields as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/beam.h"
#include "core/fields.h"
#include "core/materials.h"
#include "core/memory_fields.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;
using property::Writes;

// Every result field starts with this text, so any field the handler leaves unwritten can be told
// apart from one it wrote.
const char* const kPrevious = "(previous)";
const char* const kResults[] = {"Label23", "a", "rs", "mmax", "ag", "asg", "Label11", "p"};

// The expected outcome: the writes in order, with later writes to the same control overriding
// earlier ones, and the kind of the first fault if there is one.
struct Worked {
    Writes writes;
    bool faults = false;
    std::optional<FaultKind> kind;
};

// A hand calculation on a copy of the window's fields, so that read-backs see what it wrote.
class BeamByHand {
public:
    // fc and fy are the strengths the picks name in the material tables.
    BeamByHand(double fc, double fy, MemoryFields fields) : fc_(fc), fy_(fy), fields_(std::move(fields)) {}

    // Each read and each step in the order the handler takes them, so that the first fault is the
    // handler's first.
    Worked loadCaseOne()
    {
        // The maximum ratio and h0 come first, so a fault there stops the calculation before αs is
        // written.
        if (!maximumRatioAndEffectiveDepth())
            return stopped();
        // αs = M·10⁶/(fc·b·h0²), with M in kN·m turned into N·mm. For example, fc 10, b 250, h0
        // 465 and m 100 give 0.18499…, which is cut to 0.1849.
        const double perStrength = s_.divide(s_(leading("m") * 1e6), fc_);
        const double perWidth = s_.divide(perStrength, leading("b"));
        const double alpha = truncate4(s_.divide(perWidth, s_(h0_ * h0_)));
        if (!write("a", alpha))
            return stopped();

        // The branch reads back the displayed αs, so the test runs on the four-decimal cut. A
        // value of exactly 0.399 takes the doubly reinforced path.
        if (strict("a") < 0.399) {
            // γs = (1 + √(1 − 2αs))/2, cut to four decimals. From 0.1849 this gives 0.89692…,
            // shown as 0.8969.
            const double gamma = truncate4(s_(s_(1 + s_.root(s_(1 - 2 * strict("a")))) * 0.5));
            if (!write("rs", gamma))
                return stopped();
            const double momentNmm = s_(1e6 * strict("m"));
            const double perLeverArm = s_.divide(momentNmm, strict("rs"));
            // As = floor(M·10⁶/γs/fy/h0). With fy 210 this gives 1141.78…, written as 1141.
            const double area = s_(std::floor(s_.divide(s_.divide(perLeverArm, fy_), h0_)));
            // The caption is written only when the area write succeeded, because the ||
            // short-circuits.
            if (!write("asg", area) || !caption("单筋计算"))
                return stopped();
            if (!ratio(strict("asg")))
                return stopped();
            return worked_;
        }
        if (!doublyReinforced())
            return stopped();
        return worked_;
    }

    Worked loadCaseTwo()
    {
        if (!maximumRatioAndEffectiveDepth())
            return stopped();
        // M′ = fy·A′s·(h0 − a′s)/10⁶. Both are read by their leading number, so with fy 210, A′s
        // 600, h0 465 and a′s 35, M′ is 54.18 kN·m.
        const double givenForce = s_(fy_ * leading("at"));
        const double givenMoment = s_.divide(s_(givenForce * s_(h0_ - leading("ass"))), 1e6); // M′, kN·m
        const double perStrength = s_.divide(s_(s_(leading("m") - givenMoment) * 1e6), fc_);
        const double perWidth = s_.divide(perStrength, leading("b"));
        // Unlike in load case one, αs here is not cut to four decimals.
        const double alpha = s_.divide(perWidth, s_(h0_ * h0_));
        if (!write("a", alpha))
            return stopped();
        // Only a value strictly above the limit is designed afresh. At exactly 0.399 the x path is
        // taken.
        if (strict("a") > 0.399) {
            if (!doublyReinforced())
                return stopped();
            return worked_;
        }

        const double momentNmm = s_(1e6 * leading("m"));
        const double givenForceAgain = s_(fy_ * leading("at"));
        const double concreteMoment = s_(momentNmm - s_(givenForceAgain * s_(h0_ - leading("ass"))));
        const double doubledPerStrength = s_.divide(s_(2 * concreteMoment), fc_);
        const double h0Squared = s_(h0_ * h0_);
        const double discriminant = s_(h0Squared - s_.divide(doubledPerStrength, leading("b")));
        // x = h0 − √(h0² − 2(M·10⁶ − fy·A′s·(h0 − a′s))/(fc·b)).
        const double depth = s_(h0_ - s_.root(discriminant)); // x, mm
        // The top cover is read strictly only here, so an empty cover passes into M′ as 0 and
        // faults at this point, after αs is already on screen.
        const double topCover = strict("ass");
        // The comparison below does not go through write(), so a fault from the reads above has to
        // be caught here.
        if (s_.failed)
            return stopped();
        // For x < 2a′s, As = M·10⁶/fy/(h0 − a′s). The caption shows floor(x), and ag takes a
        // verbatim copy of the text in at.
        if (depth < s_(2 * topCover)) {
            const double perSteelStrength = s_.divide(s_(1e6 * strict("m")), fy_);
            const double area = s_.divide(perSteelStrength, s_(h0_ - strict("ass")));
            if (!write("asg", area) || !caption("第一x=" + SpacedText(std::floor(depth))) || !copy("ag", "at"))
                return stopped();
            const double tension = shown("asg");
            // The ratio adds the leading number of the copied text, so "600mm2" counts as 600 and
            // an empty text counts as 0.
            if (!ratio(s_(tension + leading("ag"))))
                return stopped();
            return worked_;
        }
        // γs comes from the displayed αs without any cut.
        const double gamma = s_(s_(1 + s_.root(s_(1 - 2 * shown("a")))) * 0.5);
        if (!write("rs", gamma))
            return stopped();
        const double perSteelStrength = s_.divide(s_(s_(strict("m") - givenMoment) * 1e6), fy_);
        const double concretePart = s_.divide(s_.divide(perSteelStrength, strict("rs")), h0_);
        // The area is the concrete part plus the given A′s.
        if (!write("asg", s_(concretePart + leading("at"))) || !caption("第二x=" + SpacedText(std::floor(depth))) ||
            !copy("ag", "at"))
            return stopped();
        if (!ratio(strict("asg")))
            return stopped();
        return worked_;
    }

private:
    double strict(const char* control)
    {
        return s_.read([&] { return StrictReal(fields_.text(control)); });
    }
    double leading(const char* control)
    {
        // This differs from strict() only in the parser it hands to the read.
        return s_.read([&] { return LeadingReal(fields_.text(control)); });
    }
    // A result written a step earlier is the number it displays, whatever the separator.
    double shown(const char* control) { return strict(control); }

    bool write(const char* control, double value)
    {
        // Once a step has failed nothing more is written, so the later fields keep "(previous)".
        if (s_.failed)
            return false;
        // The field and the expected list get the same text, so later read-backs see the displayed
        // value, separator included.
        fields_.setText(control, RealText(value));
        worked_.writes.emplace_back(control, RealText(value));
        return true;
    }
    bool caption(const std::string& text)
    {
        if (s_.failed)
            return false;
        fields_.setText("Label11", text);
        worked_.writes.emplace_back("Label11", text);
        return true;
    }
    bool copy(const char* to, const char* from)
    {
        // There is no failure check here, so the raw text is copied even if it is empty or carries
        // a unit.
        const std::string text = fields_.text(from);
        fields_.setText(to, text);
        worked_.writes.emplace_back(to, text);
        return true;
    }
    Worked stopped()
    {
        // This returns the writes made so far together with the kind of the first fault.
        worked_.faults = true;
        worked_.kind = s_.kind;
        return worked_;
    }

    bool maximumRatioAndEffectiveDepth()
    {
        // ρmax = 0.554·fc/fy·100. It is written before h0 is found, so a fault here leaves h0
        // untouched.
        if (!write("Label23", s_(s_.divide(s_(fc_ * 0.554), fy_) * 100)))
            return false;
        const double height = leading("h");
        // h0 = h − bottom cover, with both values read by their leading number.
        h0_ = s_(height - leading("asss"));
        return !s_.failed;
    }

    // The steel in percent of b·h.
    bool ratio(double steel)
    {
        const double perWidth = s_.divide(steel, strict("b"));
        // p = steel/b/h·100, with b and h read strictly.
        return write("p", s_(s_.divide(perWidth, strict("h")) * 100));
    }
    // std::floor cuts toward minus infinity, so −0.123445… becomes −0.1235.
    double truncate4(double value) { return s_.divide(std::floor(s_(value * 10000)), 10000); }

    bool doublyReinforced()
    {
        const double width = strict("b");
        // Mmax = 0.399·b·fc·h0²/10⁶. For b 250, fc 10 and h0 465 this is 215.6844375.
        const double limitMoment = s_.divide(s_(s_(s_(width * fc_) * 0.399) * s_(h0_ * h0_)), 1e6);
        if (!write("mmax", limitMoment))
            return false;
        const double moment = strict("m");
        // The excess uses the displayed Mmax. With M 250: (250 − 215.6844375)·10⁶/210/430 =
        // 380.01…, floored to 380.
        const double excess = s_.divide(s_(s_(moment - strict("mmax")) * 1e6), fy_);
        const double compression = s_(std::floor(s_.divide(excess, s_(h0_ - strict("ass")))));
        if (!write("ag", compression))
            return false;
        const double shownCompression = strict("ag");
        const double limitZone = s_.divide(s_(s_(s_(strict("b") * fc_) * 0.554) * h0_), fy_);
        // As = floor(A′s + 0.554·b·fc·h0/fy). Continuing the example, 380 + 3066.79… gives 3446.
        const double tension = s_(std::floor(s_(shownCompression + limitZone)));
        if (!write("asg", tension) || !caption("双筋计算"))
            return false;
        const double shownTension = shown("asg");
        return ratio(s_(shownTension + shown("ag")));
    }

    double fc_, fy_;
    MemoryFields fields_;
    Sheet s_;
    // This is set by maximumRatioAndEffectiveDepth, and every later step depends on it.
    double h0_ = 0.0;
    Worked worked_;
};

class BeamProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    // Default settings are restored, so later tests do not inherit the separator.
    void TearDown() override { setNumberSettings({}); }

    // Random beams through one load case, each checked against the hand calculation.
    void check(bool loadCaseTwo, std::uint64_t seed)
    {
        // A fixed seed makes every failing beam reproducible.
        property::TextMaker make(seed);
        std::map<std::string, int> captions;
        for (int i = 0; i < 3000; ++i) {
            beam::State state;
            const int concretePick = make.pick(4);
            const int steelPick = make.pick(3);
            beam::pickConcreteGrade(state, concretePick);
            beam::pickSteelGrade(state, steelPick);
            const double fc = property::pickedFromTable(kConcreteGrades, concretePick, &ConcreteGrade::fc);
            const double fy = property::pickedFromTable(kSteelGrades, steelPick, &SteelGrade::fy);
            // The ranges include negative moments and zero given steel, so the negative and the x
            // < 2a′s paths are reached.
            MemoryFields fields({{"h", make.quantity(200, 900)},
                                 {"b", make.quantity(150, 400)},
                                 {"ass", make.quantity(20, 60)},
                                 {"asss", make.quantity(20, 60)},
                                 {"m", make.quantity(-50, 600)},
                                 {"at", make.quantity(0, 1500)}});
            for (const char* result : kResults)
                fields.setText(result, kPrevious);
            // BeamByHand takes the fields by value and is built before the handler runs, so both
            // start from the same texts.
            const Worked expected =
                loadCaseTwo ? BeamByHand(fc, fy, fields).loadCaseTwo() : BeamByHand(fc, fy, fields).loadCaseOne();

            const std::optional<CalcFault> fault = runTrapped(
                [&] { loadCaseTwo ? beam::designLoadCaseTwo(state, fields) : beam::designLoadCaseOne(state, fields); });
            const bool faults = fault.has_value();

            std::string inputs;
            for (const char* input : {"h", "b", "ass", "asss", "m", "at"})
                inputs += std::string(input) + "=\"" + fields.text(input) + "\" ";
            inputs += "fc=" + std::to_string(state.fc) + " fy=" + std::to_string(state.fy);
            ASSERT_EQ(faults, expected.faults) << inputs;
            ASSERT_EQ(property::kindName(fault ? std::optional(fault->kind()) : std::nullopt),
                      property::kindName(expected.kind))
                << inputs;
            // The expected screen is "(previous)" everywhere, overlaid by the hand writes in
            // order.
            std::map<std::string, std::string> shown;
            for (const char* result : kResults)
                shown[result] = kPrevious;
            for (const auto& [control, text] : expected.writes)
                shown[control] = text;
            for (const auto& [control, text] : shown) {
                ASSERT_EQ(fields.text(control), text) << control << " with " << inputs;
                // A verbatim copy of at in ag may hold any text, so that one case is exempt from
                // the number check.
                if (control != "ag" || text != fields.text("at")) {
                    ASSERT_TRUE(property::namesNoNonNumber(fields.text(control))) << control << " with " << inputs;
                }
            }
            // Results are tallied by the caption's first four bytes. Runs that fault before the
            // caption count under "(previous)".
            ++captions[fields.text("Label11").substr(0, 4)];
        }
        // Every design path must be common, or its law was hardly tested.
        for (const auto& [caption, count] : captions)
            EXPECT_GT(count, 100) << caption;
    }
};

TEST_P(BeamProperties, LoadCaseOneShowsTheFormulasOfTheDisplayedValues)
{
    check(false, 20240612);
}

TEST_P(BeamProperties, LoadCaseTwoShowsTheFormulasOfTheDisplayedValues)
{
    check(true, 20240613);
}

INSTANTIATE_TEST_SUITE_P(NumberSettings, BeamProperties, testing::ValuesIn(property::settingsUnderTest()),
                         [](const auto& info) { return info.param.decimalSeparator == "." ? "Period" : "Comma"; });

} // namespace
} // namespace zentorra
