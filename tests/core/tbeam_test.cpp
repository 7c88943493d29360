// The T-beam: flange width by each rule, the section classes with every result, where each fault
// stops, and the previous data kept for 上组数据.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_fields.h"
#include "core/tbeam.h"

namespace zentorra {
namespace {

constexpr int kNone = -1; // list never picked
constexpr int C20 = 0, C25 = 1, C35 = 3;
constexpr int I = 0, II = 1, III = 2;
const char* const kUnwritten = "(previous)"; // the field keeps the text it had before
const char* const kU = kUnwritten;
constexpr std::int16_t kUncaptured = -7; // a variable that kept its value from before the click
const char* const kOne = "一类T形截面";
const char* const kTwo = "二类T形截面";

using Texts = std::map<std::string, std::string, std::less<>>;

template <class F> std::optional<CalcFault> faultOf(F&& call)
{
    return runTrapped(call);
}

// A state whose previous data and width candidates all differ from anything a click writes.
tbeam::State stateWithOldCapture()
{
    tbeam::State state;
    state.prevH = state.prevB = state.prevHf = state.prevAss = state.prevAsss = kUncaptured;
    state.prevL = kUncaptured;
    state.designMoment = kUncaptured;
    state.bfBySpan = state.bfByFlange = kUncaptured;
    return state;
}

// The previous data in capture order: h, b, hf, l, m, ass, asss.
std::vector<double> capturedInputs(const tbeam::State& s)
{
    return {double(s.prevH), double(s.prevB),   double(s.prevHf),  double(s.prevL),
            s.designMoment,  double(s.prevAss), double(s.prevAsss)};
}

// ---------------------------------------------------------------------------------------------
// Effective flange width

struct FlangeCase {
    bool independentT; // Option1 "T形独立梁"; otherwise Option2 "倒L形梁"
    const char* h;
    const char* asss;
    const char* b;
    const char* hf;
    const char* l;
    std::int16_t bySpan;
    std::int16_t byFlange;
    const char* bf;
    std::optional<FaultKind> fault = std::nullopt;
    const char* blamed = "";
};

class TBeamFlangeWidth : public testing::TestWithParam<FlangeCase> {};

TEST_P(TBeamFlangeWidth, TakesTheSmallerCandidateOrStopsAtTheFailingStep)
{
    const FlangeCase& c = GetParam();
    tbeam::State state = stateWithOldCapture();
    MemoryFields fields(Texts{{"h", c.h},
                              {"asss", c.asss},
                              {"b", c.b},
                              {"hf", c.hf},
                              {"l", c.l},
                              {"m", "300"},
                              {"ass", "35"},
                              {"bf", kUnwritten}});
    fields.setSelected(c.independentT ? "Option1" : "Option2", true);

    const std::optional<CalcFault> fault = faultOf([&] { tbeam::computeFlangeWidth(state, fields); });

    EXPECT_EQ(state.bfBySpan, c.bySpan);
    EXPECT_EQ(state.bfByFlange, c.byFlange);
    EXPECT_EQ(fields.text("bf"), c.bf);
    ASSERT_EQ(fault.has_value(), c.fault.has_value()) << (fault ? fault->what() : "no fault");
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.blamed);
    } else {
        EXPECT_EQ(state.flangeWidth, std::stod(c.bf));
    }
}

constexpr bool T = true, L = false;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, TBeamFlangeWidth, testing::Values(
    // h0 565 under each flange ratio r = hf / h0.
    FlangeCase{T, "600", "35", "250", "100", "6000", 2000, 1450, "1450"},  // r 0.177: b + 12 hf
    FlangeCase{T, "600", "35", "250", "40", "6000", 2000, 490, "490"},     // r 0.0708: b + 6 hf
    FlangeCase{T, "600", "35", "250", "20", "6000", 2000, 250, "250"},     // r 0.0354: b
    FlangeCase{L, "600", "35", "250", "100", "6000", 1000, 750, "750"},
    FlangeCase{T, "600", "35", "250", "100", "3000", 1000, 1450, "1000"},  // the span governs
    // The sum keeps b's decimals and is rounded once, halves to even; so is the span's third.
    FlangeCase{T, "600", "35", "250.5", "100", "6000", 2000, 1450, "1450"},
    FlangeCase{T, "600", "35", "251.5", "100", "6000", 2000, 1452, "1452"},
    FlangeCase{T, "600", "35", "250", "100", "3001.5", 1000, 1450, "1000"},  // l / 3 = 1000.5
    FlangeCase{T, "600", "35", "250", "100", "3004.5", 1002, 1450, "1002"},  // l / 3 = 1001.5
    // h is read by its leading number: a unit typed after the figure is ignored.
    FlangeCase{T, "600mm", "35", "250", "100", "6000", 2000, 1450, "1450"}));

INSTANTIATE_TEST_SUITE_P(RatioBoundaries, TBeamFlangeWidth, testing::Values(
    // h0 500: a ratio of exactly 0.1 counts twelve flange thicknesses, exactly 0.05 six.
    FlangeCase{T, "535", "35", "250", "50", "6000", 2000, 850, "850"},
    FlangeCase{T, "535", "35", "250", "49.9", "6000", 2000, 549, "549"},
    FlangeCase{T, "535", "35", "250", "25", "6000", 2000, 400, "400"},
    FlangeCase{T, "535", "35", "250", "24.9", "6000", 2000, 250, "250"}));

INSTANTIATE_TEST_SUITE_P(Faults, TBeamFlangeWidth, testing::Values(
    // The inverted L never forms the ratio, so h equal to asss does no harm there.
    FlangeCase{L, "35", "35", "250", "100", "6000", 1000, 750, "750"},
    // The span candidate is already new when the ratio divides by h0 = 0.
    FlangeCase{T, "35", "35", "250", "100", "6000", 2000, kUncaptured, kU, FaultKind::DivisionByZero},
    FlangeCase{T, "600", "35", "250", "100", "120000", kUncaptured, kUncaptured, kU, FaultKind::Overflow, "l"},
    FlangeCase{L, "600", "35", "250", "100", "300000", kUncaptured, kUncaptured, kU, FaultKind::Overflow, "l"},
    FlangeCase{T, "600", "35", "30000", "1000", "6000", 2000, kUncaptured, kU, FaultKind::Overflow},
    FlangeCase{L, "600", "35", "30000", "1000", "6000", 1000, kUncaptured, kU, FaultKind::Overflow}));
// clang-format on

// How far the capture that opens 计算 got before a field stopped it.
struct CaptureCase {
    const char* control; // the one field changed from the valid inputs
    const char* text;
    int captured; // variables captured, in the order h, b, hf, l, m, ass, asss
    std::optional<FaultKind> fault = std::nullopt;
};

class TBeamFlangeWidthCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(TBeamFlangeWidthCapture, StopsAtTheFirstFieldThatCannotBeCapturedBeforeAnyWidth)
{
    const CaptureCase& c = GetParam();
    tbeam::State state = stateWithOldCapture();
    MemoryFields fields(Texts{{"h", "600"},
                              {"b", "250"},
                              {"hf", "100"},
                              {"l", "6000"},
                              {"m", "300"},
                              {"ass", "30"},
                              {"asss", "35"},
                              {"bf", kUnwritten}});
    fields.setSelected("Option1", true);
    fields.setText(c.control, c.text);

    const std::optional<CalcFault> fault = faultOf([&] { tbeam::computeFlangeWidth(state, fields); });

    ASSERT_EQ(fault.has_value(), c.fault.has_value());
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.control);
        EXPECT_EQ(fields.text("bf"), kUnwritten);
        EXPECT_EQ(state.bfBySpan, kUncaptured);
    }
    const std::vector<double> expected{600, 250, 100, 6000, 300, 30, 35};
    const std::vector<double> actual = capturedInputs(state);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(actual[i], i < c.captured ? expected[i] : kUncaptured) << "capture step " << i + 1;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, TBeamFlangeWidthCapture, testing::Values(
    // h and m are read by their leading number and never stop the capture.
    CaptureCase{"h", "600 mm", 7},
    CaptureCase{"m", "300kN.m", 7},
    CaptureCase{"h", "40000", 0, FaultKind::Overflow},
    CaptureCase{"b", "", 1, FaultKind::TypeMismatch},
    CaptureCase{"hf", "10o", 2, FaultKind::TypeMismatch},
    CaptureCase{"l", "", 3, FaultKind::TypeMismatch},
    CaptureCase{"l", "1e39", 3, FaultKind::Overflow},
    // ass takes no part in the width, yet an empty one stops the click.
    CaptureCase{"ass", "", 5, FaultKind::TypeMismatch},
    CaptureCase{"asss", "40000", 6, FaultKind::Overflow}));
// clang-format on

TEST(TBeamFlangeWidthCaptureValues, RoundsToWholeMillimetresAndKeepsTheSpanToSevenDigits)
{
    tbeam::State state;
    MemoryFields fields(Texts{{"h", "600.5"},
                              {"b", "251.5"},
                              {"hf", "99.5"},
                              {"l", "6000.25"},
                              {"m", ""},
                              {"ass", "34.5"},
                              {"asss", "35.5"}});
    fields.setSelected("Option2", true);
    tbeam::computeFlangeWidth(state, fields);

    EXPECT_EQ(state.prevH, 600);
    EXPECT_EQ(state.prevB, 252);
    EXPECT_EQ(state.prevHf, 100);
    EXPECT_EQ(state.prevL, 6000.25f);
    EXPECT_EQ(state.designMoment, 0.0); // an empty moment reads as 0 here
    EXPECT_EQ(state.prevAss, 34);
    EXPECT_EQ(state.prevAsss, 36);
    EXPECT_EQ(state.h0, 565.0);
}

// ---------------------------------------------------------------------------------------------
// Classification and reinforcement

struct SectionCase {
    const char* h;
    const char* asss;
    const char* b;
    const char* hf;
    const char* bf;
    const char* m;
    int concrete;
    int steel;
    const char* ml;
    const char* t;
    const char* a;
    const char* rs;
    const char* asg;
    const char* ag;
    const char* mu1;
    const char* mu2;
    std::optional<FaultKind> fault = std::nullopt;
    const char* blamed = "";
};

class TBeamReinforcement : public testing::TestWithParam<SectionCase> {};

TEST_P(TBeamReinforcement, ShowsEveryResultOrStopsAtTheFailingStep)
{
    const SectionCase& c = GetParam();
    tbeam::State state;
    tbeam::pickConcreteGrade(state, c.concrete);
    tbeam::pickSteelGrade(state, c.steel);
    MemoryFields fields(Texts{{"h", c.h},
                              {"asss", c.asss},
                              {"b", c.b},
                              {"hf", c.hf},
                              {"bf", c.bf},
                              {"m", c.m},
                              {"l", "6000"},
                              {"ass", "35"},
                              {"ml", kU},
                              {"t", kU},
                              {"a", kU},
                              {"rs", kU},
                              {"asg", kU},
                              {"ag", kU},
                              {"mu1", kU},
                              {"mu2", kU}});

    const std::optional<CalcFault> fault = faultOf([&] { tbeam::designReinforcement(state, fields); });

    EXPECT_EQ(fields.text("ml"), c.ml);
    EXPECT_EQ(fields.text("t"), c.t);
    EXPECT_EQ(fields.text("a"), c.a);
    EXPECT_EQ(fields.text("rs"), c.rs);
    EXPECT_EQ(fields.text("asg"), c.asg);
    EXPECT_EQ(fields.text("ag"), c.ag);
    EXPECT_EQ(fields.text("mu1"), c.mu1);
    EXPECT_EQ(fields.text("mu2"), c.mu2);
    ASSERT_EQ(fault.has_value(), c.fault.has_value()) << (fault ? fault->what() : "no fault");
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.blamed);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, TBeamReinforcement, testing::Values(
    //          h      asss  b      hf     bf      m     fc   fy   ml        t     a         rs        asg                 ag      mu1       mu2
    SectionCase{"600", "35", "250", "100", "1450", "300", C20, I,  "746.75", kOne, "0.0648", "0.9664", "2616.35451813029", "0",    "0",      "0"},
    SectionCase{"600", "35", "250", "80",  "600",  "500", C25, II, "315",    kTwo, "0.317",  "0.8024", "3379",             "1129", "183.75", "316.25"},
    // A moment equal to the flange moment as shown is class two.
    SectionCase{"600", "35", "250", "100", "1450", "746.75", C20, I, "746.75", kTwo, "0.1613", "0.9115", "6904", "5714", "618", "128.75"},
    // Mf is 747.7650000000001 before display: compared as shown, it does not exceed M.
    SectionCase{"600.7", "35", "250", "100", "1450", "747.765", C20, I, "747.765", kTwo, "0.1611", "0.9116", "6904", "5714", "618.84", "128.925"},
    SectionCase{"600", "35", "250", "100", "1450", "0",   C20, I,  "746.75", kOne, "0",      "1",      "0",                "0",    "0",      "0"},
    SectionCase{"600", "35", "250", "100", "1450", "300", C35, III, "1306.8125", kOne, "0.037", "0.9811", "1503.33936773756", "0", "0",      "0"},
    // Class one never reads b, and bf is read by its leading number; the closing capture then stops at b.
    SectionCase{"600", "35", "",    "100", "1450 mm", "300", C20, I, "746.75", kOne, "0.0648", "0.9664", "2616.35451813029", "0", "0", "0",
                FaultKind::TypeMismatch, "b"}));

INSTANTIATE_TEST_SUITE_P(Faults, TBeamReinforcement, testing::Values(
    // Strengths never picked: fc 0 makes Mf 0, so a positive moment is class two and stops at fc × b, a
    // negative one class one and stops at its division by fc.
    SectionCase{"600", "35", "250", "100", "1450", "300", kNone, I, "0", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "C1"},
    SectionCase{"600", "35", "250", "100", "1450", "-10", kNone, I, "0", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "C1"},
    SectionCase{"600", "35", "250", "100", "1450", "300", C20, kNone, "746.75", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "C2"},
    SectionCase{"600", "35", "250", "80", "600", "500", C25, kNone, "315", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "C2"},
    // Class one with no flange width, or no effective depth.
    SectionCase{"600", "35", "250", "100", "", "-10", C20, I, "0", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "bf"},
    SectionCase{"35", "35", "250", "100", "1450", "-10", C20, I, "-72.5", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero},
    // Class two needs b as a number at its first use, and non-zero under αs.
    SectionCase{"600", "35", "", "80", "600", "500", C25, II, "315", kU, kU, kU, kU, kU, kU, kU, FaultKind::TypeMismatch, "b"},
    SectionCase{"600", "35", "25O", "80", "600", "500", C25, II, "315", kU, kU, kU, kU, kU, kU, kU, FaultKind::TypeMismatch, "b"},
    SectionCase{"600", "35", "0", "80", "600", "500", C25, II, "315", kU, kU, kU, kU, kU, kU, kU, FaultKind::DivisionByZero, "b"},
    // αs 1.3194 > 0.5: no lever arm.
    SectionCase{"600", "35", "250", "80", "600", "1500", C25, II, "315", kU, kU, kU, kU, kU, kU, kU, FaultKind::InvalidArgument},
    // Asf 321774 mm² does not fit a whole-number area.
    SectionCase{"600", "35", "250", "80", "100000", "60000", C25, II, "52500", kU, kU, kU, kU, kU, kU, kU, FaultKind::Overflow},
    SectionCase{"1e200", "0", "250", "100", "1e200", "300", C20, I, kU, kU, kU, kU, kU, kU, kU, kU, FaultKind::Overflow}));
// clang-format on

TEST(TBeamReinforcementState, KeepsDepthWidthAndMomentFromTheStartEvenWhenClassTwoStops)
{
    tbeam::State state = stateWithOldCapture();
    tbeam::pickConcreteGrade(state, C25);
    tbeam::pickSteelGrade(state, II);
    MemoryFields fields(Texts{{"h", "600"},
                              {"asss", "35"},
                              {"b", ""},
                              {"hf", "80"},
                              {"bf", "600"},
                              {"m", "500"},
                              {"l", "6000"},
                              {"ass", "35"}});

    EXPECT_TRUE(faultOf([&] { tbeam::designReinforcement(state, fields); }));

    EXPECT_EQ(state.h0, 565.0);
    EXPECT_EQ(state.flangeWidth, 600.0);
    EXPECT_EQ(state.designMoment, 500.0);
    EXPECT_EQ(state.prevH, kUncaptured); // the closing capture was never reached
    EXPECT_EQ(fields.written(), std::vector<std::string>{"ml"});
}

TEST(TBeamReinforcementState, ClosingCaptureStopsAfterEveryResultIsShown)
{
    struct Case {
        const char* control;
        const char* text;
        int captured; // h, b, hf, l, m, ass, asss
    };
    // The text changed is read by its leading number in the calculation, which goes through.
    for (const Case& c : {Case{"b", "", 1}, Case{"h", "600.5x", 0}, Case{"l", "", 3}, Case{"m", "300 kN", 4},
                          Case{"ass", "", 5}, Case{"asss", "35 mm", 6}, Case{"hf", "99.5", 7}}) {
        SCOPED_TRACE(c.control);
        tbeam::State state = stateWithOldCapture();
        tbeam::pickConcreteGrade(state, C20);
        tbeam::pickSteelGrade(state, I);
        MemoryFields fields(Texts{{"h", "600"},
                                  {"asss", "35"},
                                  {"b", "250"},
                                  {"hf", "100"},
                                  {"bf", "1450"},
                                  {"m", "300"},
                                  {"l", "6000"},
                                  {"ass", "30"}});
        fields.setText(c.control, c.text);

        const std::optional<CalcFault> fault = faultOf([&] { tbeam::designReinforcement(state, fields); });

        EXPECT_EQ(fields.text("t"), kOne);
        EXPECT_EQ(fields.text("mu2"), "0");
        EXPECT_EQ(fault.has_value(), c.captured < 7);
        if (fault) {
            EXPECT_EQ(fault->kind(), FaultKind::TypeMismatch);
            EXPECT_EQ(fault->control(), c.control);
        }
        // The moment read by its leading number when the calculation started stays until captured.
        const std::vector<double> uncaptured{kUncaptured, kUncaptured, kUncaptured, kUncaptured,
                                             300,         kUncaptured, kUncaptured};
        const std::vector<double> expected{600, 250, 100, 6000, 300, 30, 35};
        const std::vector<double> actual = capturedInputs(state);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(actual[i], i < c.captured ? expected[i] : uncaptured[i]) << "capture step " << i + 1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 清零 and 上组数据

TEST(TBeamClearAndRestore, ClearEmptiesInputsResultsAndListsInOrderButNotTheClass)
{
    MemoryFields fields(Texts{{"t", kOne}});
    tbeam::clearData(fields);
    EXPECT_EQ(fields.written(), (std::vector<std::string>{"h", "b", "hf", "bf", "l", "ass", "asss", "m", "a", "rs",
                                                          "mu1", "mu2", "ag", "asg", "C1", "C2", "ml"}));
    for (const std::string& control : fields.written()) {
        EXPECT_EQ(fields.text(control), "") << control;
    }
    EXPECT_EQ(fields.text("t"), kOne);
}

TEST(TBeamClearAndRestore, AFreshWindowRestoresZerosInItsOwnOrder)
{
    MemoryFields fields(Texts{{"ml", kU}, {"t", kU}, {"C1", kU}});
    tbeam::restorePreviousData(tbeam::State{}, fields);
    EXPECT_EQ(fields.written(), (std::vector<std::string>{"h", "b", "hf", "l", "bf", "m", "a", "rs", "asg", "ag", "mu1",
                                                          "mu2", "ass", "asss"}));
    for (const std::string& control : fields.written()) {
        EXPECT_EQ(fields.text(control), "0") << control;
    }
    EXPECT_EQ(fields.text("ml"), kU);
    EXPECT_EQ(fields.text("t"), kU);
    EXPECT_EQ(fields.text("C1"), kU);
}

struct RestoreCase {
    const char* h;
    const char* b;
    const char* hf;
    const char* bf;
    const char* m;
    const char* l;
    int concrete;
    int steel;
    // What 上组数据 writes after 清零: h, b, hf, l, bf, m, a, rs, asg, ag, mu1, mu2, ass, asss.
    std::vector<std::string> restored;
};

class TBeamRestoreAfterCalculation : public testing::TestWithParam<RestoreCase> {};

TEST_P(TBeamRestoreAfterCalculation, BringsBackTheCapturedInputsAndTheResultsAsShown)
{
    const RestoreCase& c = GetParam();
    tbeam::State state;
    tbeam::pickConcreteGrade(state, c.concrete);
    tbeam::pickSteelGrade(state, c.steel);
    MemoryFields fields(Texts{
        {"h", c.h}, {"asss", "35"}, {"b", c.b}, {"hf", c.hf}, {"bf", c.bf}, {"m", c.m}, {"l", c.l}, {"ass", "30"}});
    tbeam::designReinforcement(state, fields);
    const std::string shownClass = fields.text("t");
    tbeam::clearData(fields);
    tbeam::restorePreviousData(state, fields);

    const char* order[] = {"h", "b", "hf", "l", "bf", "m", "a", "rs", "asg", "ag", "mu1", "mu2", "ass", "asss"};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(fields.text(order[i]), c.restored[i]) << order[i];
    }
    EXPECT_EQ(fields.text("ml"), "");
    EXPECT_EQ(fields.text("t"), shownClass);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, TBeamRestoreAfterCalculation, testing::Values(
    RestoreCase{"600", "250", "100", "1450", "300", "6000", C20, I,
                {"600", "250", "100", "6000", "1450", "300", "0.0648", "0.9664", "2616", "0", "0", "0", "30", "35"}},
    RestoreCase{"600", "250", "80", "600", "500", "6000", C25, II,
                {"600", "250", "80", "6000", "600", "500", "0.317", "0.8024", "3379", "1129", "183.75", "316.25", "30", "35"}},
    // Captured halves go to the even neighbour; the span keeps seven digits.
    RestoreCase{"600.5", "250.5", "99.5", "1450", "300", "6000.25", C20, I,
                {"600", "250", "100", "6000.25", "1450", "300", "0.0646", "0.9665", "2614", "0", "0", "0", "30", "35"}},
    RestoreCase{"601.5", "251.5", "100.5", "1450", "300", "1234.56789", C20, I,
                {"602", "252", "100", "1234.568", "1450", "300", "0.0644", "0.9666", "2609", "0", "0", "0", "30", "35"}},
    // The steel area is kept to the nearest whole mm², and not at all beyond the 16-bit range: 0 then
    // comes back, as before any calculation (As 32330.9 and 65100.9 mm²).
    RestoreCase{"3000", "1000", "500", "10000", "20000", "30000", C35, I,
                {"3000", "1000", "500", "30000", "10000", "20000", "0.0129", "0.9935", "32331", "0", "0", "0", "30", "35"}},
    RestoreCase{"3000", "1000", "500", "10000", "40000", "30000", C35, I,
                {"3000", "1000", "500", "30000", "10000", "40000", "0.0259", "0.9868", "0", "0", "0", "0", "30", "35"}}));
// clang-format on

TEST(TBeamClearAndRestore, AFlangeWidthCaptureIsRestoredWithTheWidthItComputed)
{
    tbeam::State state;
    MemoryFields fields(
        Texts{{"h", "601.5"}, {"asss", "35"}, {"b", "250"}, {"hf", "100"}, {"l", "6000"}, {"m", "300"}, {"ass", "30"}});
    fields.setSelected("Option1", true);
    tbeam::computeFlangeWidth(state, fields);
    tbeam::clearData(fields);
    tbeam::restorePreviousData(state, fields);

    EXPECT_EQ(fields.text("h"), "602");
    EXPECT_EQ(fields.text("bf"), "1450");
    EXPECT_EQ(fields.text("m"), "300");
    EXPECT_EQ(fields.text("l"), "6000");
    EXPECT_EQ(fields.text("ass"), "30");
    EXPECT_EQ(fields.text("asg"), "0"); // no reinforcement calculated yet
}

TEST(TBeamPicks, ListsSetStrengthsAndIgnoreIndexesTheyDoNotHave)
{
    tbeam::State state;
    tbeam::pickConcreteGrade(state, C35);
    tbeam::pickSteelGrade(state, III);
    EXPECT_EQ(state.fc, 17.5);
    EXPECT_EQ(state.fy, 360);

    tbeam::pickConcreteGrade(state, 4);
    tbeam::pickConcreteGrade(state, kNone);
    tbeam::pickSteelGrade(state, 3);
    tbeam::pickSteelGrade(state, kNone);
    EXPECT_EQ(state.fc, 17.5);
    EXPECT_EQ(state.fy, 360);
}

} // namespace
} // namespace zentorra
