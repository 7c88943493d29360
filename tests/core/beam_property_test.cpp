// The rectangular beam's laws over random inputs: every field both load cases write is the design
// formula of the values as displayed, worked by hand in the same order; the caption names the
// design the displayed αs calls for; a fault leaves the later fields as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/beam.h"
#include "core/memory_fields.h"
#include "tests/core/property_support.h"

namespace zentorra {
namespace {

using property::Sheet;
using property::Writes;

const char* const kPrevious = "(previous)";
const char* const kResults[] = {"Label23", "a", "rs", "mmax", "ag", "asg", "Label11", "p"};

struct Worked {
    Writes writes;
    bool faults = false;
};

// A hand calculation on a copy of the window's fields, so that read-backs see what it wrote.
class BeamByHand {
public:
    BeamByHand(const beam::State& state, MemoryFields fields)
        : fc_(static_cast<double>(state.fc)), fy_(static_cast<double>(state.fy)), fields_(std::move(fields))
    {
    }

    Worked loadCaseOne()
    {
        if (!maximumRatioAndEffectiveDepth())
            return stopped();
        const double perStrength = s_(s_(leading("m") * 1e6) / fc_);
        const double perWidth = s_(perStrength / leading("b"));
        const double alpha = s_(std::floor(s_(s_(perWidth / s_(h0_ * h0_)) * 10000)) / 10000);
        if (!write("a", alpha))
            return stopped();

        if (strict("a") < 0.399) {
            const double gamma =
                s_(std::floor(s_(s_(s_(1 + s_(std::sqrt(s_(1 - 2 * strict("a"))))) * 0.5) * 10000)) / 10000);
            if (!write("rs", gamma))
                return stopped();
            const double area = s_(std::floor(s_(s_(s_(s_(1e6 * strict("m")) / strict("rs")) / fy_) / h0_)));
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
        const double givenMoment = s_(s_(s_(fy_ * leading("at")) * s_(h0_ - leading("ass"))) / 1e6); // M′, kN·m
        const double perStrength = s_(s_(s_(leading("m") - givenMoment) * 1e6) / fc_);
        const double alpha = s_(s_(perStrength / leading("b")) / s_(h0_ * h0_));
        if (!write("a", alpha))
            return stopped();
        if (strict("a") > 0.399) {
            if (!doublyReinforced())
                return stopped();
            return worked_;
        }

        const double concreteMoment =
            s_(s_(1e6 * leading("m")) - s_(s_(fy_ * leading("at")) * s_(h0_ - leading("ass"))));
        const double discriminant = s_(s_(h0_ * h0_) - s_(s_(s_(2 * concreteMoment) / fc_) / leading("b")));
        const double depth = s_(h0_ - s_(std::sqrt(discriminant))); // x, mm
        const double topCover = strict("ass");
        if (s_.failed)
            return stopped();
        if (depth < s_(2 * topCover)) {
            const double area = s_(s_(s_(1e6 * strict("m")) / fy_) / s_(h0_ - strict("ass")));
            if (!write("asg", area) || !caption("第一x=" + SpacedText(std::floor(depth))) || !copy("ag", "at"))
                return stopped();
            if (!ratio(s_(shown("asg") + leading("ag"))))
                return stopped();
            return worked_;
        }
        const double gamma = s_(s_(1 + s_(std::sqrt(s_(1 - 2 * shown("a"))))) * 0.5);
        if (!write("rs", gamma))
            return stopped();
        const double concretePart = s_(s_(s_(s_(s_(strict("m") - givenMoment) * 1e6) / fy_) / strict("rs")) / h0_);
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
        return s_.read([&] { return LeadingReal(fields_.text(control)); });
    }
    // A result written a step earlier is the number it displays, whatever the separator.
    double shown(const char* control) { return strict(control); }

    bool write(const char* control, double value)
    {
        if (s_.failed)
            return false;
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
        const std::string text = fields_.text(from);
        fields_.setText(to, text);
        worked_.writes.emplace_back(to, text);
        return true;
    }
    Worked stopped()
    {
        worked_.faults = true;
        return worked_;
    }

    bool maximumRatioAndEffectiveDepth()
    {
        if (!write("Label23", s_(s_(s_(fc_ * 0.554) / fy_) * 100)))
            return false;
        h0_ = s_(leading("h") - leading("asss"));
        return !s_.failed;
    }

    // The steel in percent of b·h.
    bool ratio(double steel) { return write("p", s_(s_(s_(steel / strict("b")) / strict("h")) * 100)); }

    bool doublyReinforced()
    {
        const double limitMoment = s_(s_(s_(s_(strict("b") * fc_) * 0.399) * s_(h0_ * h0_)) / 1e6);
        if (!write("mmax", limitMoment))
            return false;
        const double excess = s_(s_(s_(strict("m") - strict("mmax")) * 1e6) / fy_);
        const double compression = s_(std::floor(s_(excess / s_(h0_ - strict("ass")))));
        if (!write("ag", compression))
            return false;
        const double limitZone = s_(s_(s_(s_(s_(strict("b") * fc_) * 0.554) * h0_) / fy_));
        const double tension = s_(std::floor(s_(strict("ag") + limitZone)));
        if (!write("asg", tension) || !caption("双筋计算"))
            return false;
        return ratio(s_(shown("asg") + shown("ag")));
    }

    double fc_, fy_;
    MemoryFields fields_;
    Sheet s_;
    double h0_ = 0.0;
    Worked worked_;
};

class BeamProperties : public testing::TestWithParam<NumberSettings> {
protected:
    void SetUp() override { setNumberSettings(GetParam()); }
    void TearDown() override { setNumberSettings({}); }

    // Random beams through one load case, each checked against the hand calculation.
    void check(bool loadCaseTwo, std::uint64_t seed)
    {
        property::TextMaker make(seed);
        std::map<std::string, int> captions;
        for (int i = 0; i < 3000; ++i) {
            beam::State state;
            beam::pickConcreteGrade(state, make.pick(4));
            beam::pickSteelGrade(state, make.pick(3));
            MemoryFields fields({{"h", make.quantity(200, 900)},
                                 {"b", make.quantity(150, 400)},
                                 {"ass", make.quantity(20, 60)},
                                 {"asss", make.quantity(20, 60)},
                                 {"m", make.quantity(-50, 600)},
                                 {"at", make.quantity(0, 1500)}});
            for (const char* result : kResults)
                fields.setText(result, kPrevious);
            const Worked expected =
                loadCaseTwo ? BeamByHand(state, fields).loadCaseTwo() : BeamByHand(state, fields).loadCaseOne();

            const bool faults =
                runTrapped([&] {
                    loadCaseTwo ? beam::designLoadCaseTwo(state, fields) : beam::designLoadCaseOne(state, fields);
                }).has_value();

            std::string inputs;
            for (const char* input : {"h", "b", "ass", "asss", "m", "at"})
                inputs += std::string(input) + "=\"" + fields.text(input) + "\" ";
            inputs += "fc=" + std::to_string(state.fc) + " fy=" + std::to_string(state.fy);
            ASSERT_EQ(faults, expected.faults) << inputs;
            std::map<std::string, std::string> shown;
            for (const char* result : kResults)
                shown[result] = kPrevious;
            for (const auto& [control, text] : expected.writes)
                shown[control] = text;
            for (const auto& [control, text] : shown) {
                ASSERT_EQ(fields.text(control), text) << control << " with " << inputs;
                if (control != "ag" || text != fields.text("at")) {
                    ASSERT_TRUE(property::namesNoNonNumber(fields.text(control))) << control << " with " << inputs;
                }
            }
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
