// The rectangular beam: worked examples of both load cases, the αs limit from either side, and
// where each fault stops the calculation with which fields already written.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/beam.h"
#include "core/memory_fields.h"

namespace zentorra {
namespace {

constexpr int kNone = -1; // list never picked
constexpr int C20 = 0, C25 = 1, C35 = 3;
constexpr int I = 0, II = 1, III = 2;
constexpr int kCaseOne = 1, kCaseTwo = 2;

const char* const kPrevious = "(previous)"; // the field keeps the text it had before
constexpr double kPreviousDepth = -1.0;     // h0 left by an earlier calculation

// ξb·fc/fy in percent for C20 and Ⅰ.
const char* const kMaxRatioC20I = "2.63809523809524";

using Writes = std::vector<std::pair<std::string, std::string>>; // control, text, in write order

const std::array<const char*, 8> kOutputs{"Label23", "a", "rs", "mmax", "ag", "asg", "Label11", "p"};

struct BeamCase {
    int loadCase;
    const char* h;
    const char* b;
    const char* ass;  // top cover
    const char* asss; // bottom cover
    const char* m;
    const char* at; // given compression steel
    int concrete;
    int steel;
    double h0; // effective depth left in the state
    Writes writes;
    std::optional<FaultKind> fault = {};
    const char* blamed = ""; // control named by the fault
};

class BeamExamples : public testing::TestWithParam<BeamCase> {};

TEST_P(BeamExamples, WritesEachResultInOrderOrStopsAtTheFailingStep)
{
    const BeamCase& c = GetParam();
    beam::State state;
    state.h0 = kPreviousDepth;
    beam::pickConcreteGrade(state, c.concrete);
    beam::pickSteelGrade(state, c.steel);
    std::map<std::string, std::string, std::less<>> texts{{"h", c.h},       {"b", c.b}, {"ass", c.ass},
                                                          {"asss", c.asss}, {"m", c.m}, {"at", c.at}};
    for (const char* output : kOutputs)
        texts[output] = kPrevious;
    MemoryFields fields(texts);

    const std::optional<CalcFault> fault = runTrapped([&] {
        if (c.loadCase == kCaseOne)
            beam::designLoadCaseOne(state, fields);
        else
            beam::designLoadCaseTwo(state, fields);
    });

    std::vector<std::string> expectedOrder;
    for (const auto& [control, text] : c.writes) {
        expectedOrder.push_back(control);
        EXPECT_EQ(fields.text(control), text) << control;
    }
    EXPECT_EQ(fields.written(), expectedOrder);
    for (const char* output : kOutputs) {
        if (std::find(expectedOrder.begin(), expectedOrder.end(), output) == expectedOrder.end()) {
            EXPECT_EQ(fields.text(output), kPrevious) << output;
        }
    }
    EXPECT_EQ(state.h0, c.h0);
    ASSERT_EQ(fault.has_value(), c.fault.has_value()) << (fault ? fault->what() : "no fault");
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.blamed);
    }
}

// Writes of the doubly reinforced design for the worked section h 500, b 250, covers 35, C20, Ⅰ.
Writes doublyWorked(const char* a, const char* ag, const char* asg, const char* p)
{
    return {{"Label23", kMaxRatioC20I}, {"a", a}, {"mmax", "215.6844375"}, {"ag", ag}, {"asg", asg},
            {"Label11", "双筋计算"},    {"p", p}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LoadCaseOne, BeamExamples, testing::Values(
    //       case      h      b      ass   asss  m         at  fc   fy   h0   writes in order, fault, control blamed
    BeamCase{kCaseOne, "500", "250", "35", "35", "100",    "", C20, I,   465, {{"Label23", kMaxRatioC20I}, {"a", "0.1849"}, {"rs", "0.8969"}, {"asg", "1141"}, {"Label11", "单筋计算"}, {"p", "0.9128"}}},
    // The top cover is never read on the singly reinforced path.
    BeamCase{kCaseOne, "500", "250", "",   "35", "100",    "", C20, I,   465, {{"Label23", kMaxRatioC20I}, {"a", "0.1849"}, {"rs", "0.8969"}, {"asg", "1141"}, {"Label11", "单筋计算"}, {"p", "0.9128"}}},
    BeamCase{kCaseOne, "500", "250", "35", "35", "250",    "", C20, I,   465, doublyWorked("0.4624", "380", "3446", "3.0608")},
    BeamCase{kCaseOne, "500", "250", "35", "35", "0",      "", C20, I,   465, {{"Label23", kMaxRatioC20I}, {"a", "0"}, {"rs", "1"}, {"asg", "0"}, {"Label11", "单筋计算"}, {"p", "0"}}},
    // αs −0.123445… is cut toward minus infinity; γs above 1, a negative steel area.
    BeamCase{kCaseOne, "500", "250", "35", "35", "-66.73", "", C20, I,   465, {{"Label23", kMaxRatioC20I}, {"a", "-0.1235"}, {"rs", "1.0583"}, {"asg", "-646"}, {"Label11", "单筋计算"}, {"p", "-0.5168"}}},
    BeamCase{kCaseOne, "600", "300", "40", "40", "180",    "", C35, III, 560, {{"Label23", "2.69305555555556"}, {"a", "0.1093"}, {"rs", "0.9419"}, {"asg", "947"}, {"Label11", "单筋计算"}, {"p", "0.526111111111111"}}},
    // The limit seen through the four-decimal cut: 0.398990… shows 0.3989, singly reinforced;
    // 0.399010… shows 0.399, which is not below the limit, doubly reinforced.
    BeamCase{kCaseOne, "500", "250", "35", "35", "215.68", "", C20, I,   465, {{"Label23", kMaxRatioC20I}, {"a", "0.3989"}, {"rs", "0.7248"}, {"asg", "3047"}, {"Label11", "单筋计算"}, {"p", "2.4376"}}},
    BeamCase{kCaseOne, "500", "250", "35", "35", "215.69", "", C20, I,   465, doublyWorked("0.399", "0", "3066", "2.4528")},
    // αs exactly 0.399 (h0 400): doubly reinforced here, the x path in load case two.
    BeamCase{kCaseOne, "435", "250", "35", "35", "159.6",  "", C20, I,   400, {{"Label23", kMaxRatioC20I}, {"a", "0.399"}, {"mmax", "159.6"}, {"ag", "0"}, {"asg", "2638"}, {"Label11", "双筋计算"}, {"p", "2.42574712643678"}}}
));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(LoadCaseOneFaults, BeamExamples, testing::Values(
    //       case      h        b        ass    asss  m          at  fc     fy     h0              writes in order, fault, control blamed
    // The maximum ratio: no steel class picked; h0 is not reached.
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "100",     "", C20,   kNone, kPreviousDepth, {}, FaultKind::DivisionByZero, "C2"},
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "100",     "", kNone, kNone, kPreviousDepth, {}, FaultKind::InvalidOperation, "C2"},
    // αs: no concrete grade, no width, h0 = 0, a moment beyond the double range.
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "100",     "", kNone, I,     465,            {{"Label23", "0"}}, FaultKind::DivisionByZero, "C1"},
    BeamCase{kCaseOne, "500",   "",      "35",  "35", "100",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}}, FaultKind::DivisionByZero, "b"},
    BeamCase{kCaseOne, "35",    "250",   "35",  "35", "100",     "", C20,   I,     0,              {{"Label23", kMaxRatioC20I}}, FaultKind::DivisionByZero},
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "1e308",   "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}}, FaultKind::Overflow},
    // The singly reinforced steel: the moment read strictly; an empty one was read as 0 up to here.
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "",        "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0"}, {"rs", "1"}}, FaultKind::TypeMismatch, "m"},
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "100kN.m", "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.1849"}, {"rs", "0.8969"}}, FaultKind::TypeMismatch, "m"},
    // The singly reinforced ratio: width with a unit, height 0 (h0 = −35).
    BeamCase{kCaseOne, "500",   "250mm", "35",  "35", "100",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.1849"}, {"rs", "0.8969"}, {"asg", "1141"}, {"Label11", "单筋计算"}}, FaultKind::TypeMismatch, "b"},
    BeamCase{kCaseOne, "0",     "250",   "35",  "35", "0.1",     "", C20,   I,     -35,            {{"Label23", kMaxRatioC20I}, {"a", "0.0326"}, {"rs", "0.9834"}, {"asg", "-14"}, {"Label11", "单筋计算"}}, FaultKind::DivisionByZero, "h"},
    // The limit moment of the doubly reinforced design: the width read strictly.
    BeamCase{kCaseOne, "500",   "250mm", "35",  "35", "250",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.4624"}}, FaultKind::TypeMismatch, "b"},
    // The compression steel: moment with a unit, empty top cover, h0 equal to the top cover.
    BeamCase{kCaseOne, "500",   "250",   "35",  "35", "250kN.m", "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.4624"}, {"mmax", "215.6844375"}}, FaultKind::TypeMismatch, "m"},
    BeamCase{kCaseOne, "500",   "250",   "",    "35", "250",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.4624"}, {"mmax", "215.6844375"}}, FaultKind::TypeMismatch, "ass"},
    BeamCase{kCaseOne, "500",   "250",   "465", "35", "250",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.4624"}, {"mmax", "215.6844375"}}, FaultKind::DivisionByZero},
    // The doubly reinforced ratio: height with a unit, height 0.
    BeamCase{kCaseOne, "500mm", "250",   "35",  "35", "250",     "", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.4624"}, {"mmax", "215.6844375"}, {"ag", "380"}, {"asg", "3446"}, {"Label11", "双筋计算"}}, FaultKind::TypeMismatch, "h"},
    BeamCase{kCaseOne, "0",     "250",   "35",  "35", "100",     "", C20,   I,     -35,            {{"Label23", kMaxRatioC20I}, {"a", "32.653"}, {"mmax", "1.2219375"}, {"ag", "-6720"}, {"asg", "-6951"}, {"Label11", "双筋计算"}}, FaultKind::DivisionByZero, "h"}
));
// clang-format on

// Load case two on the worked section with A′s = 600 given: M′ = 54.18 kN·m.
// clang-format off
INSTANTIATE_TEST_SUITE_P(LoadCaseTwo, BeamExamples, testing::Values(
    //       case      h      b      ass   asss  m         at        fc   fy  h0   writes in order, fault, control blamed
    BeamCase{kCaseTwo, "500", "250", "35", "35", "200",    "600",    C20, I,  465, {{"Label23", kMaxRatioC20I}, {"a", "0.269756041160828"}, {"rs", "0.839296300332889"}, {"asg", "2379.21953202873"}, {"Label11", "第二x= 149"}, {"ag", "600"}, {"p", "1.90337562562298"}}},
    BeamCase{kCaseTwo, "500", "250", "35", "35", "70",     "600",    C20, I,  465, {{"Label23", kMaxRatioC20I}, {"a", "0.029265811076425"}, {"asg", "775.193798449612"}, {"Label11", "第一x= 13"}, {"ag", "600"}, {"p", "1.10015503875969"}}},
    // M below M′: a negative αs and x = −12.04…, floored to −13 with no blank before it.
    BeamCase{kCaseTwo, "500", "250", "35", "35", "40",     "600",    C20, I,  465, {{"Label23", kMaxRatioC20I}, {"a", "-0.0262319343276679"}, {"asg", "442.96788482835"}, {"Label11", "第一x=-13"}, {"ag", "600"}, {"p", "0.83437430786268"}}},
    // The given steel is not enough: designed afresh, the 600 plays no part.
    BeamCase{kCaseTwo, "500", "250", "35", "35", "350",    "600",    C20, I,  465, doublyWorked("0.547244768181293", "1487", "4553", "4.832")},
    // An empty given area counts as 0 and is copied as the empty text.
    BeamCase{kCaseTwo, "500", "250", "35", "35", "70",     "",       C20, I,  465, {{"Label23", kMaxRatioC20I}, {"a", "0.129494739276217"}, {"asg", "775.193798449612"}, {"Label11", "第一x= 64"}, {"ag", ""}, {"p", "0.62015503875969"}}},
    // The given area is copied character for character; the ratio reads its leading number.
    BeamCase{kCaseTwo, "500", "250", "35", "35", "70",     "600mm2", C20, I,  465, {{"Label23", kMaxRatioC20I}, {"a", "0.029265811076425"}, {"asg", "775.193798449612"}, {"Label11", "第一x= 13"}, {"ag", "600mm2"}, {"p", "1.10015503875969"}}},
    BeamCase{kCaseTwo, "600", "300", "40", "40", "180",    "400",    C25, II, 560, {{"Label23", "2.23387096774194"}, {"a", "0.0982312925170068"}, {"asg", "1116.6253101737"}, {"Label11", "第一x= 58"}, {"ag", "400"}, {"p", "0.842569616763167"}}},
    // αs exactly 0.399 is not above the limit: the x path, x = 220.2…, at least twice the cover.
    BeamCase{kCaseTwo, "435", "250", "35", "35", "159.6",  "",       C20, I,  400, {{"Label23", kMaxRatioC20I}, {"a", "0.399"}, {"rs", "0.724722050542442"}, {"asg", "2621.69475673865"}, {"Label11", "第二x= 220"}, {"ag", ""}, {"p", "2.41075379929991"}}},
    BeamCase{kCaseTwo, "435", "250", "35", "35", "159.61", "",       C20, I,  400, {{"Label23", kMaxRatioC20I}, {"a", "0.399025"}, {"mmax", "159.6"}, {"ag", "0"}, {"asg", "2638"}, {"Label11", "双筋计算"}, {"p", "2.42574712643678"}}}
));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(LoadCaseTwoFaults, BeamExamples, testing::Values(
    //       case      h        b        ass   asss  m          at     fc     fy     h0              writes in order, fault, control blamed
    // The maximum ratio: no steel class picked.
    BeamCase{kCaseTwo, "500",   "250",   "35", "35", "200",     "600", C20,   kNone, kPreviousDepth, {}, FaultKind::DivisionByZero, "C2"},
    // αs: no concrete grade, no width, h0 = 0.
    BeamCase{kCaseTwo, "500",   "250",   "35", "35", "200",     "600", kNone, I,     465,            {{"Label23", "0"}}, FaultKind::DivisionByZero, "C1"},
    BeamCase{kCaseTwo, "500",   "",      "35", "35", "200",     "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}}, FaultKind::DivisionByZero, "b"},
    BeamCase{kCaseTwo, "35",    "250",   "35", "35", "200",     "600", C20,   I,     0,              {{"Label23", kMaxRatioC20I}}, FaultKind::DivisionByZero},
    // Above the limit, the doubly reinforced design fails at its limit moment and its compression steel.
    BeamCase{kCaseTwo, "500",   "250mm", "35", "35", "350",     "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.547244768181293"}}, FaultKind::TypeMismatch, "b"},
    BeamCase{kCaseTwo, "500",   "250",   "",   "35", "350",     "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.539086599606891"}, {"mmax", "215.6844375"}}, FaultKind::TypeMismatch, "ass"},
    // The depth x: the empty top cover counted as 0 in M′, then read strictly by the test on x.
    BeamCase{kCaseTwo, "500",   "250",   "",   "35", "70",      "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.0211076425020233"}}, FaultKind::TypeMismatch, "ass"},
    // The tension steel of the first x path: the moment read strictly.
    BeamCase{kCaseTwo, "500",   "250",   "35", "35", "70kN.m",  "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.029265811076425"}}, FaultKind::TypeMismatch, "m"},
    // The ratio of the first x path: width and height read strictly.
    BeamCase{kCaseTwo, "500",   "250mm", "35", "35", "70",      "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.029265811076425"}, {"asg", "775.193798449612"}, {"Label11", "第一x= 13"}, {"ag", "600"}}, FaultKind::TypeMismatch, "b"},
    BeamCase{kCaseTwo, "500mm", "250",   "35", "35", "70",      "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.029265811076425"}, {"asg", "775.193798449612"}, {"Label11", "第一x= 13"}, {"ag", "600"}}, FaultKind::TypeMismatch, "h"},
    // The second x path: the moment read strictly.
    BeamCase{kCaseTwo, "500",   "250",   "35", "35", "200kN.m", "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.269756041160828"}, {"rs", "0.839296300332889"}}, FaultKind::TypeMismatch, "m"},
    // The ratio of the second x path: the width read strictly.
    BeamCase{kCaseTwo, "500",   "250mm", "35", "35", "200",     "600", C20,   I,     465,            {{"Label23", kMaxRatioC20I}, {"a", "0.269756041160828"}, {"rs", "0.839296300332889"}, {"asg", "2379.21953202873"}, {"Label11", "第二x= 149"}, {"ag", "600"}}, FaultKind::TypeMismatch, "b"}
));
// clang-format on

// With a comma for the decimal separator the beam gives the same numbers: the results it reads
// back (αs for γs, the steel areas for the ratio) are read as displayed, "0,8393" as 0.8393.
TEST(BeamNumberSettings, ACommaUserGetsTheSameResults)
{
    struct Beam {
        int loadCase;
        const char* m;
        const char* at;
    };
    // On the worked section h 500, b 250, covers 35, C20, Ⅰ: every design path of both load cases.
    const Beam beams[] = {{kCaseOne, "100", ""},   {kCaseOne, "250", ""},    {kCaseTwo, "200", "600"},
                          {kCaseTwo, "70", "600"}, {kCaseTwo, "350", "600"}, {kCaseTwo, "70", ""}};
    const auto run = [](const Beam& beam, NumberSettings settings) {
        setNumberSettings(settings);
        beam::State state;
        beam::pickConcreteGrade(state, C20);
        beam::pickSteelGrade(state, I);
        MemoryFields fields(
            {{"h", "500"}, {"b", "250"}, {"ass", "35"}, {"asss", "35"}, {"m", beam.m}, {"at", beam.at}});
        if (beam.loadCase == kCaseOne)
            beam::designLoadCaseOne(state, fields);
        else
            beam::designLoadCaseTwo(state, fields);
        setNumberSettings({});
        std::map<std::string, std::string> shown;
        for (const char* output : kOutputs)
            shown[output] = fields.text(output);
        return shown;
    };
    for (const Beam& beam : beams) {
        const auto withPeriod = run(beam, {".", ","});
        const auto withComma = run(beam, {",", "."});
        for (const auto& [control, text] : withPeriod) {
            std::string expected = text;
            if (control != "Label11") // the caption prints x the same way for everyone
                std::replace(expected.begin(), expected.end(), '.', ',');
            EXPECT_EQ(withComma.at(control), expected) << control << " with M " << beam.m << " and A's " << beam.at;
        }
    }
}

TEST(BeamPicks, ListsSetStrengthsAndIgnoreIndexesTheyDoNotHave)
{
    beam::State state;
    beam::pickConcreteGrade(state, C25);
    beam::pickSteelGrade(state, III);
    EXPECT_EQ(state.fc, 12.5f);
    EXPECT_EQ(state.fy, 360.0f);

    beam::pickConcreteGrade(state, -1);
    beam::pickConcreteGrade(state, 4);
    beam::pickSteelGrade(state, -1);
    beam::pickSteelGrade(state, 3);
    EXPECT_EQ(state.fc, 12.5f);
    EXPECT_EQ(state.fy, 360.0f);
}

TEST(BeamClearing, EmptiesTheTwelveTextBoxesInOrderAndNothingElse)
{
    MemoryFields fields({{"Label11", "双筋计算"}, {"Label23", kMaxRatioC20I}, {"C1", "C25"}, {"C2", "\u2161"}});
    beam::clearData(fields);
    const std::vector<std::string> order{"h", "b", "ass", "asss", "m", "a", "rs", "mmax", "ag", "asg", "p", "at"};
    EXPECT_EQ(fields.written(), order);
    for (const std::string& box : order)
        EXPECT_EQ(fields.text(box), "") << box;
    EXPECT_EQ(fields.text("Label11"), "双筋计算");
    EXPECT_EQ(fields.text("Label23"), kMaxRatioC20I);
}

} // namespace
} // namespace zentorra
