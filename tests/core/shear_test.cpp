// The shear window: list picks, the load type's Vcb, the stirrup design step by step with its
// faults, clearing, restoring and the checks on leaving a field.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_fields.h"
#include "core/shear.h"

namespace zentorra {
namespace {

// Passed to a pick where the list was never touched; each pick function leaves the state as it
// was.
constexpr int kNone = -1; // list never picked
// Positions in the concrete grade list, as the picks receive them.
constexpr int C20 = 0, C30 = 2, C35 = 3;
// Positions in the steel grade list used for both bent bars and stirrups.
constexpr int I = 0, II = 1, III = 2;
// Positions in the stirrup diameter list.
constexpr int Phi6 = 0, Phi8 = 1, Phi10 = 2;
constexpr int Distributed = shear::kDistributedLoad, Concentrated = shear::kConcentratedForce;
// Preset in ss and Label20 so a test can tell whether 计算 wrote them.
const char* const kUnwritten = "(previous)"; // the field keeps the text it had before

using Texts = std::map<std::string, std::string, std::less<>>;

// The window as it opens, with the given texts typed over it.
MemoryFields windowWith(const Texts& typed)
{
    // Texts of a freshly opened window: section fields and lists blank, v, asb and a at 0, tr at
    // 1.5.
    Texts texts{{"b", ""},     {"h", ""},    {"hf", ""}, {"ass", ""},        {"v", "0"},
                {"tr", "1.5"}, {"asb", "0"}, {"a", "0"}, {"c1", ""},         {"C2", ""},
                {"C3", ""},    {"c4", ""},   {"c5", ""}, {"ss", kUnwritten}, {"Label20", kUnwritten}};
    // Typed texts replace the defaults key by key; controls not among the defaults are added.
    for (const auto& [control, text] : typed)
        texts[control] = text;
    return MemoryFields(texts);
}

// Runs call under runTrapped and returns the fault it raised, or nothing.
template <class F> std::optional<CalcFault> faultOf(F&& call)
{
    return runTrapped(call);
}

TEST(ShearPicks, ListsSetStrengthsAndStirrupAreaAndIgnoreIndexesTheyDoNotHave)
{
    shear::State state;
    // C30 sets ft 1.5 and fc 15; C35 then replaces both.
    shear::pickConcreteGrade(state, C30);
    EXPECT_EQ(state.ft, 1.5);
    EXPECT_EQ(state.fc, 15.0);
    shear::pickConcreteGrade(state, C35);
    EXPECT_EQ(state.ft, 1.65);
    EXPECT_EQ(state.fc, 17.5);

    // III goes to bent bars and II to stirrups, giving fyb 360 and fyv 310; each grade lands only
    // in its own value.
    shear::pickBentBarGrade(state, III);
    shear::pickStirrupGrade(state, II);
    EXPECT_EQ(state.fyb, 360);
    EXPECT_EQ(state.fyv, 310);

    // Phi8 comes last, so its 101 is the area the ignored picks below must leave.
    for (const auto& [index, area] : {std::pair{Phi6, 57}, {Phi10, 157}, {Phi8, 101}}) {
        shear::pickStirrupDiameter(state, index);
        EXPECT_EQ(state.Asv, area) << index;
    }

    // kNone and indexes past each list's end, 4 for concrete and 3 for the others, change nothing.
    for (const int index : {kNone, 4})
        shear::pickConcreteGrade(state, index);
    for (const int index : {kNone, 3}) {
        shear::pickBentBarGrade(state, index);
        shear::pickStirrupGrade(state, index);
        shear::pickStirrupDiameter(state, index);
    }
    EXPECT_EQ(state.fc, 17.5);
    EXPECT_EQ(state.fyb, 360);
    EXPECT_EQ(state.fyv, 310);
    EXPECT_EQ(state.Asv, 101);
}

TEST(ShearOpening, SetsEveryWorkingValueBackToZeroAndEmptiesTheSectionClass)
{
    // Every working value nonzero and Label20 showing a class, so each reset by load is visible.
    shear::State state{
        .ft = 1.1, .fc = 10, .fyb = 310, .fyv = 210, .Asv = 101, .h0 = 465, .lambda = 2, .Vcb = 89512.5, .s = 204};
    MemoryFields fields({{"Label20", std::string(shear::kOrdinaryBeam)}});
    shear::load(state, fields);
    EXPECT_EQ(state.ft, 0);
    EXPECT_EQ(state.fc, 0);
    EXPECT_EQ(state.fyb, 0);
    EXPECT_EQ(state.fyv, 0);
    EXPECT_EQ(state.Asv, 0);
    EXPECT_EQ(state.h0, 0);
    EXPECT_EQ(state.lambda, 0);
    EXPECT_EQ(state.Vcb, 0);
    EXPECT_EQ(state.s, 0);
    // Label20 is emptied, not set to a class.
    EXPECT_EQ(fields.text("Label20"), "");
}

// ---------------------------------------------------------------------------------------------
// Load type: h0, lambda and Vcb.

constexpr double kLambdaBefore = 9; // lambda left by an earlier pick

struct LoadCase {
    int concrete;
    int bentBars;
    // Entries laid over the base texts; unlisted fields keep the window's opening values.
    Texts typed; // over b 250, h 500, ass 35, asb 0, a 0, tr 1.5
    int loadType;
    // Expected lambda; kLambdaBefore where the pick must not touch it.
    double lambda;
    double Vcb;           // N
    // Tolerance in N for results that are not exact in binary; 0 demands EXPECT_EQ.
    double tolerance = 0; // N; 0: exactly
};

class LoadTypePick : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadTypePick, ComputesEffectiveDepthThenTheShearOfConcreteAndBentBars)
{
    const LoadCase& c = GetParam();
    shear::State state;
    // A value outside the clamp range [1.5, 3], so any write to lambda shows.
    state.lambda = kLambdaBefore;
    shear::pickConcreteGrade(state, c.concrete);
    shear::pickBentBarGrade(state, c.bentBars);
    Texts typed{{"b", "250"}, {"h", "500"}, {"ass", "35"}};
    for (const auto& [control, text] : c.typed)
        typed[control] = text;
    const MemoryFields fields = windowWith(typed);

    shear::pickLoadType(state, c.loadType, fields);

    // 500 − 35 in every case here, whatever the load type.
    EXPECT_EQ(state.h0, 465);
    EXPECT_EQ(state.lambda, c.lambda);
    if (c.tolerance == 0)
        EXPECT_EQ(state.Vcb, c.Vcb);
    else
        EXPECT_NEAR(state.Vcb, c.Vcb, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(ShearSpanLimits, LoadTypePick,
                         testing::Values(
                             // 0.7 × 1.1 × 250 × 465; a distributed load leaves lambda alone.
                             LoadCase{C20, kNone, {}, Distributed, kLambdaBefore, 89512.5},
                             // 1.75 / 2.5 is the same factor 0.7 as for a distributed load.
                             LoadCase{C20, kNone, {{"tr", "1.5"}}, Concentrated, 1.5, 89512.5},
                             LoadCase{C20, kNone, {{"tr", "3"}}, Concentrated, 3, 55945.3125, 1e-9},
                             LoadCase{C20, kNone, {{"tr", "2"}}, Concentrated, 2, 74593.75, 1e-9},
                             LoadCase{C20, kNone, {{"tr", "2.5mm"}}, Concentrated, 2.5, 63937.5},
                             LoadCase{C20, kNone, {{"tr", "5"}}, Concentrated, 3, 55945.3125, 1e-9},
                             LoadCase{C20, kNone, {{"tr", "1"}}, Concentrated, 1.5, 89512.5},
                             LoadCase{C20, kNone, {{"tr", ""}}, Concentrated, 1.5, 89512.5},
                             LoadCase{C20, kNone, {{"tr", "abc"}}, Concentrated, 1.5, 89512.5},
                             // The fields read with LeadingReal: an empty or unreadable text counts as 0.
                             LoadCase{C20, II, {{"asb", "402x"}, {"a", ""}}, Distributed, kLambdaBefore, 89512.5}));

// Grade II bent bars have fyb 310: 0.8 × 310 × 402 × sin 45° ≈ 70495.67 is added to either
// concrete term.
INSTANTIATE_TEST_SUITE_P(
    BentBars, LoadTypePick,
    testing::Values(
        // 74593.75 + 310 × 0.8 × 402 × sin(45 × 3.14159 / 180) = 145089.42.
        LoadCase{C20, II, {{"asb", "402"}, {"a", "45"}, {"tr", "2"}}, Concentrated, 2, 145089.42, 0.005},
        LoadCase{C20, II, {{"asb", "402"}, {"a", "45"}}, Distributed, kLambdaBefore, 89512.5 + 70495.67, 0.005},
        // No grades picked: neither the concrete nor the bent-up bars carry anything.
        LoadCase{kNone, kNone, {{"asb", "402"}, {"a", "45"}}, Distributed, kLambdaBefore, 0}));

TEST(LoadTypePick, ARightAngleGivesASineJustBelowOneFromTheShortenedPi)
{
    shear::State state;
    shear::pickBentBarGrade(state, I);
    const MemoryFields fields = windowWith({{"b", "250"}, {"h", "500"}, {"ass", "35"}, {"asb", "100"}, {"a", "90"}});
    shear::pickLoadType(state, Distributed, fields);
    // 210 × 0.8 × 100 × 0.99999999999912
    EXPECT_LT(state.Vcb, 16800.0);
    EXPECT_NEAR(state.Vcb, 16800.0 * 0.99999999999912, 1e-8);
}

TEST(LoadTypePick, StoresTheEffectiveDepthBeforeAFaultAndIgnoresNoPick)
{
    shear::State state;
    shear::pickConcreteGrade(state, C20);
    state.Vcb = 1234;
    // A width of 1e308 overflows the concrete product after h0 and λ are stored.
    const MemoryFields absurd = windowWith({{"b", "1e308"}, {"h", "500"}, {"ass", "35"}, {"tr", "2"}});
    const auto fault = faultOf([&] { shear::pickLoadType(state, Concentrated, absurd); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind(), FaultKind::Overflow);
    EXPECT_EQ(state.h0, 465);
    EXPECT_EQ(state.lambda, 2);
    // Vcb keeps its old value: the faulting pick writes no new one.
    EXPECT_EQ(state.Vcb, 1234);

    const MemoryFields other = windowWith({{"b", "100"}, {"h", "300"}, {"ass", "30"}});
    // kNone leaves h0 and Vcb alone even with different fields.
    shear::pickLoadType(state, kNone, other);
    EXPECT_EQ(state.h0, 465);
    EXPECT_EQ(state.Vcb, 1234);
}

// ---------------------------------------------------------------------------------------------
// "计算": class, size check, spacing and the saved inputs.

// Saved inputs as an earlier calculation left them; every value differs from what these tests type.
const shear::SavedInputs kEarlier{1, 2, 3, 4, "old", "old", "old", "old", "old", 5, 6, 7, 8};

// Which fields of `saved` no longer hold the earlier values, in the order they are saved.
std::vector<bool> changedFields(const shear::SavedInputs& saved)
{
    // Compares all 13 saved members with kEarlier, in saving order: b, h, hf, ass, the five lists,
    // v, tr, asb, a.
    const shear::SavedInputs& e = kEarlier;
    return {saved.b != e.b,   saved.h != e.h,     saved.hf != e.hf, saved.ass != e.ass, saved.c1 != e.c1,
            saved.C2 != e.C2, saved.C3 != e.C3,   saved.c4 != e.c4, saved.c5 != e.c5,   saved.v != e.v,
            saved.tr != e.tr, saved.asb != e.asb, saved.a != e.a};
}

// The pattern expected when saving stopped after count members: the first count entries true, the
// rest false.
std::vector<bool> firstChanged(int count)
{
    std::vector<bool> changed(13, false);
    for (int i = 0; i < count; ++i)
        changed[static_cast<std::size_t>(i)] = true;
    return changed;
}

// The line the ordinary class prints: h0 and Vcb of the worked example.
const std::string kWorkedLine = "ho= 465 砼截面承载力＝ 89512.5 ";

// One 计算 run: the state's working values, the texts typed, and everything the window should show,
// keep or save afterwards.
struct DesignCase {
    const char* what;
    // Working values as the picks left them; the default is the worked example: C20, stirrups
    // grade I of φ8, load type picked with b 250, h 500, ass 35, asb 0.
    double h0 = 465;
    // 0.7 × 1.1 × 250 × 465, the distributed-load capacity of the worked example.
    double Vcb = 89512.5;
    // fc of C20; 0 makes the section ratio divide by zero, which the window blames on c1.
    double fc = 10;
    // The spacing an earlier calculation left in state.s.
    std::int16_t previousSpacing = 0;
    Texts typed; // over b 250, h 500, hf 0, ass 35, v 150 and the list texts
    // Expected
    const char* sectionClass = kUnwritten;
    // Lines printed to the window; only the ordinary class prints one in these cases.
    std::vector<std::string> printed;
    std::vector<std::string> messages;
    const char* ss = kUnwritten;
    // Expected state.s after the run.
    std::int16_t s = 0;
    // How many leading members of SavedInputs were written: 13 means all, 0 none.
    int savedFields = 13;
    std::optional<FaultKind> fault;
    // Control the fault names; empty when none is named.
    const char* blamed = "";
};

class StirrupDesign : public testing::TestWithParam<DesignCase> {};

TEST_P(StirrupDesign, ClassifiesChecksDesignsAndSavesStepByStep)
{
    const DesignCase& c = GetParam();
    shear::State state{.ft = 1.1,
                       .fc = c.fc,
                       .fyb = 0,
                       .fyv = 210,
                       .Asv = 101,
                       .h0 = c.h0,
                       .lambda = 0,
                       .Vcb = c.Vcb,
                       .s = c.previousSpacing};
    // List texts as the window shows them, so their saved copies can be compared.
    Texts typed{{"b", "250"},  {"h", "500"},  {"hf", "0"},     {"ass", "35"}, {"v", "150"},
                {"c1", "C20"}, {"C3", "  I"}, {"c4", "   是"}, {"c5", "φ8"}};
    for (const auto& [control, text] : c.typed)
        typed[control] = text;
    MemoryFields fields = windowWith(typed);
    // Starting from kEarlier makes each member 计算 wrote show as changed.
    shear::SavedInputs saved = kEarlier;

    // designStirrups may fault part-way; the checks below see what it left in the fields, the
    // state and saved.
    const auto fault = faultOf([&] { shear::designStirrups(state, saved, fields); });

    EXPECT_EQ(fields.text("Label20"), c.sectionClass);
    EXPECT_EQ(fields.printed(), c.printed);
    EXPECT_EQ(fields.messages(), c.messages);
    EXPECT_EQ(fields.text("ss"), c.ss);
    // state.s changes only with a newly computed spacing; nominal, too-small and out-of-range runs
    // keep previousSpacing.
    EXPECT_EQ(state.s, c.s);
    // Saving stops at the first failing field, so only a leading run of members may have changed.
    EXPECT_EQ(changedFields(saved), firstChanged(c.savedFields));
    // ASSERT, so kind and control are read only when both sides fault.
    ASSERT_EQ(fault.has_value(), c.fault.has_value()) << (fault ? fault->what() : "no fault");
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.blamed);
    }
}

// Uses the case's what as the test name.
std::string caseName(const testing::TestParamInfo<DesignCase>& info)
{
    return info.param.what;
}

// Owned copies of the shown texts, whose c_str pointers the cases store for the whole run.
const std::string kOrdinary(shear::kOrdinaryBeam);
const std::string kIntermediate(shear::kIntermediateBeam);
const std::string kThinWeb(shear::kThinWebBeam);
const std::string kTooSmall(shear::kSectionTooSmall);
const std::string kNominal(shear::kNominalStirrups);

// Base ratio 150000/10/250/465 = 0.129. v 300 gives 0.258 > 0.25; v 290.625 gives exactly 0.25 and
// a spacing of 12328312.5/201112.5 = 61.3. v 80 and v 89.5125 are at most Vcb/1000, so ss shows
// the kept spacing. h0 400, b 100 gives hwb 4, ordinary, and 26512.5 × 400/19200 = 552.3. h0 600,
// b 100 gives 6, thin web: v 120 gives ratio 0.2 and equals Vcb, v 121 gives 0.2017.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, StirrupDesign,
    testing::Values(
        // 210 × 1.25 × 101 × 465 / 60487.5 = 203.8.
        DesignCase{
            .what = "OrdinaryBeam", .sectionClass = kOrdinary.c_str(), .printed = {kWorkedLine}, .ss = "204", .s = 204},
        // Section ratio 0.258 > 0.25: the message, and nothing after it.
        DesignCase{.what = "SectionTooSmallStopsWithoutSpacingOrSaving",
                   .previousSpacing = 77,
                   .typed = {{"v", "300"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {kWorkedLine},
                   .messages = {kTooSmall},
                   .s = 77,
                   .savedFields = 0},
        // Exactly 0.25 passes.
        DesignCase{.what = "SectionRatioAtTheLimitPasses",
                   .typed = {{"v", "290.625"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {kWorkedLine},
                   .ss = "61",
                   .s = 61},
        DesignCase{.what = "NominalStirrupsKeepThePreviousSpacing",
                   .previousSpacing = 204,
                   .typed = {{"v", "80"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {kWorkedLine},
                   .messages = {kNominal},
                   .ss = "204",
                   .s = 204},
        DesignCase{.what = "NominalStirrupsInAFreshWindowShowZero",
                   .typed = {{"v", "80"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {kWorkedLine},
                   .messages = {kNominal},
                   .ss = "0"},
        DesignCase{.what = "ShearEqualToTheCapacityIsNominal",
                   .typed = {{"v", "89.5125"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {kWorkedLine},
                   .messages = {kNominal},
                   .ss = "0"},
        // h0 760, hwb (760 − 100) / 150 = 4.4; too small above 0.025 × (14 − 760 / 150) = 0.2233,
        // i.e. above V = 254.6 kN with fc 10. No line is printed for this class.
        DesignCase{.what = "TSectionIntermediate",
                   .h0 = 760,
                   .Vcb = 87780,
                   .typed = {{"b", "150"}, {"h", "800"}, {"hf", "100"}, {"ass", "40"}, {"v", "250"}},
                   .sectionClass = kIntermediate.c_str(),
                   .ss = "124",
                   .s = 124},
        DesignCase{.what = "TSectionIntermediateTooSmall",
                   .h0 = 760,
                   .Vcb = 87780,
                   .typed = {{"b", "150"}, {"h", "800"}, {"hf", "100"}, {"ass", "40"}, {"v", "260"}},
                   .sectionClass = kIntermediate.c_str(),
                   .messages = {kTooSmall},
                   .savedFields = 0},
        // 14 − h0 / b below 0 turns the limit over: any shear passes.
        DesignCase{.what = "IntermediateWithNegativeLimitFactorPasses",
                   .h0 = 1500,
                   .Vcb = 0,
                   .typed = {{"b", "100"}, {"hf", "1000"}, {"v", "1000"}},
                   .sectionClass = kIntermediate.c_str(),
                   .ss = "40",
                   .s = 40},
        // hwb exactly 4 is ordinary, exactly 6 thin-web; a thin web at its limit 0.2 passes.
        DesignCase{.what = "HwbFourIsOrdinary",
                   .h0 = 400,
                   .Vcb = 30800,
                   .typed = {{"b", "100"}, {"v", "50"}},
                   .sectionClass = kOrdinary.c_str(),
                   .printed = {"ho= 400 砼截面承载力＝ 30800 "},
                   .ss = "552",
                   .s = 552},
        DesignCase{.what = "HwbSixIsThinWeb",
                   .h0 = 600,
                   .Vcb = 120000,
                   .typed = {{"b", "100"}, {"v", "120"}},
                   .sectionClass = kThinWeb.c_str(),
                   .messages = {kNominal},
                   .ss = "0"},
        DesignCase{.what = "ThinWebAboveItsLimitIsTooSmall",
                   .h0 = 600,
                   .Vcb = 120000,
                   .typed = {{"b", "100"}, {"v", "121"}},
                   .sectionClass = kThinWeb.c_str(),
                   .messages = {kTooSmall},
                   .savedFields = 0}),
    caseName);

// An empty or zero b faults the hwb division before anything is shown. 15O and 250mm fault on
// their strict reading after the class. fc 0 and h0 0 fault the section ratio, blamed on c1 and
// c4. With h0 1400 and b 100 the limit factor is 0 and no control is named. A Vsv of 0.5 N sends
// the spacing to about 24.7 million. The rest fault while saving, after ss shows 204; an empty hf
// reads as 0 for the class but fails strictly.
INSTANTIATE_TEST_SUITE_P(
    Faults, StirrupDesign,
    testing::Values(DesignCase{.what = "EmptyWidthBeforeAnythingIsShown",
                               .typed = {{"b", ""}},
                               .savedFields = 0,
                               .fault = FaultKind::DivisionByZero,
                               .blamed = "b"},
                    DesignCase{.what = "ZeroWidth",
                               .typed = {{"b", "0"}},
                               .savedFields = 0,
                               .fault = FaultKind::DivisionByZero,
                               .blamed = "b"},
                    DesignCase{.what = "ShearNotANumberAfterTheClass",
                               .typed = {{"v", "15O"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .savedFields = 0,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "v"},
                    DesignCase{.what = "WidthNotStrictlyANumber",
                               .typed = {{"b", "250mm"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .savedFields = 0,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "b"},
                    DesignCase{.what = "ConcreteGradeNeverPicked",
                               .fc = 0,
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .savedFields = 0,
                               .fault = FaultKind::DivisionByZero,
                               .blamed = "c1"},
                    DesignCase{.what = "LoadTypeNeverPicked",
                               .h0 = 0,
                               .Vcb = 0,
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {"ho= 0 砼截面承载力＝ 0 "},
                               .savedFields = 0,
                               .fault = FaultKind::DivisionByZero,
                               .blamed = "c4"},
                    // 14 − 1400 / 100 = 0.
                    DesignCase{.what = "IntermediateLimitFactorZero",
                               .h0 = 1400,
                               .typed = {{"b", "100"}, {"hf", "900"}},
                               .sectionClass = kIntermediate.c_str(),
                               .savedFields = 0,
                               .fault = FaultKind::DivisionByZero},
                    // Vsv = 0.5 N: a spacing far beyond the 16-bit range.
                    DesignCase{.what = "SpacingOutOfRange",
                               .previousSpacing = 99,
                               .typed = {{"v", "89.513"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .s = 99,
                               .savedFields = 0,
                               .fault = FaultKind::Overflow},
                    // Rejected while saving: the spacing is shown, the fields saved before the failing one are new.
                    DesignCase{.what = "WidthBeyondSixteenBits",
                               .typed = {{"b", "40000"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 0,
                               .fault = FaultKind::Overflow,
                               .blamed = "b"},
                    DesignCase{.what = "HeightNotANumber",
                               .typed = {{"h", "5OO"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 1,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "h"},
                    DesignCase{.what = "EmptyFlangeHeight",
                               .typed = {{"hf", ""}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 2,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "hf"},
                    DesignCase{.what = "EmptyCover",
                               .typed = {{"ass", ""}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 3,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "ass"},
                    DesignCase{.what = "ShearSpanNotANumber",
                               .typed = {{"tr", "2x"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 10,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "tr"},
                    DesignCase{.what = "BentBarAreaBeyondSixteenBits",
                               .typed = {{"asb", "40000"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 11,
                               .fault = FaultKind::Overflow,
                               .blamed = "asb"},
                    DesignCase{.what = "AngleNotANumber",
                               .typed = {{"a", "45°"}},
                               .sectionClass = kOrdinary.c_str(),
                               .printed = {kWorkedLine},
                               .ss = "204",
                               .s = 204,
                               .savedFields = 12,
                               .fault = FaultKind::TypeMismatch,
                               .blamed = "a"}),
    caseName);

TEST(StirrupDesign, SavesEveryInputAndFillsAnEmptyShearSpanWithOnePointFive)
{
    // b 250.5, ass 35.5 and an empty tr exercise rounding and the 1.5 fill.
    shear::State state{.ft = 1.1, .fc = 10, .fyb = 310, .fyv = 210, .Asv = 101, .h0 = 465, .Vcb = 89512.5};
    MemoryFields fields = windowWith({{"b", "250.5"},
                                      {"h", "500"},
                                      {"hf", "0"},
                                      {"ass", "35.5"},
                                      {"v", "150"},
                                      {"tr", ""},
                                      {"asb", "402"},
                                      {"a", "45"},
                                      {"c1", "C20"},
                                      {"C2", "  II"},
                                      {"C3", "  I"},
                                      {"c4", "   是"},
                                      {"c5", "φ8"}});
    shear::SavedInputs saved;
    shear::designStirrups(state, saved, fields);

    // The empty shear span is written back into its field as 1.5.
    EXPECT_EQ(fields.text("tr"), "1.5");
    EXPECT_EQ(saved.b, 250); // halves to even
    EXPECT_EQ(saved.h, 500);
    EXPECT_EQ(saved.hf, 0);
    // 35.5 rounds to 36, its even neighbour.
    EXPECT_EQ(saved.ass, 36);
    EXPECT_EQ(saved.c1, "C20");
    EXPECT_EQ(saved.C2, "  II");
    EXPECT_EQ(saved.C3, "  I");
    EXPECT_EQ(saved.c4, "   是");
    EXPECT_EQ(saved.c5, "φ8");
    EXPECT_EQ(saved.v, 150);
    // tr is kept in single precision.
    EXPECT_EQ(saved.tr, 1.5f);
    EXPECT_EQ(saved.asb, 402);
    EXPECT_EQ(saved.a, 45);
}

TEST(StirrupDesign, AnEmptyShearSpanIsFilledEvenWhenALaterFieldFails)
{
    shear::State state{.ft = 1.1, .fc = 10, .fyv = 210, .Asv = 101, .h0 = 465, .Vcb = 89512.5};
    // asb is empty, so saving fails on it after tr has been filled.
    MemoryFields fields =
        windowWith({{"b", "250"}, {"h", "500"}, {"hf", "0"}, {"ass", "35"}, {"v", "150"}, {"tr", ""}, {"asb", ""}});
    shear::SavedInputs saved = kEarlier;
    const auto fault = faultOf([&] { shear::designStirrups(state, saved, fields); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->control(), "asb");
    EXPECT_EQ(fields.text("tr"), "1.5");
    EXPECT_EQ(saved.tr, 1.5f);
    // asb keeps the earlier value because its save failed.
    EXPECT_EQ(saved.asb, kEarlier.asb);
}

TEST(StirrupDesign, PicksThenCalculationUseTheLoadTypeOfItsMomentWithTheWidthOfNow)
{
    shear::State state;
    shear::pickConcreteGrade(state, C20);
    shear::pickStirrupGrade(state, I);
    shear::pickStirrupDiameter(state, Phi8);
    MemoryFields fields = windowWith({{"b", "250"}, {"h", "500"}, {"hf", "0"}, {"ass", "35"}, {"v", "150"}});
    // h0 and Vcb are fixed here, from h 500 and ass 35.
    shear::pickLoadType(state, Distributed, fields);
    shear::SavedInputs saved;
    shear::designStirrups(state, saved, fields);
    EXPECT_EQ(fields.text("ss"), "204");

    // A new height and width without a new load-type pick: h0 and Vcb stay those of 465 mm.
    fields.setText("h", "800");
    fields.setText("b", "200");
    fields.setText("v", "160");
    // The section check uses the new width 200 and v 160, with h0 and Vcb from the pick.
    shear::designStirrups(state, saved, fields);
    EXPECT_EQ(fields.printed().back(), kWorkedLine);
    // 210 × 1.25 × 101 × 465 / (160000 − 89512.5) = 174.9
    EXPECT_EQ(fields.text("ss"), "175");
    // The saved height is the new 800 even though h0 is not.
    EXPECT_EQ(saved.h, 800);
}

// ---------------------------------------------------------------------------------------------
// Clearing, restoring, printing.

TEST(ShearClear, EmptiesInputsListsAndResultsAndErasesThePrintedLines)
{
    MemoryFields fields = windowWith({{"b", "250"},
                                      {"h", "500"},
                                      {"hf", "0"},
                                      {"ass", "35"},
                                      {"c1", "C20"},
                                      {"C2", "  II"},
                                      {"C3", "  I"},
                                      {"c4", "   是"},
                                      {"c5", "φ8"},
                                      {"v", "150"},
                                      {"Label20", "属于一般梁计算"},
                                      {"ss", "204"}});
    // A printed line, which clearing must erase.
    fields.printLine(" 210 ");
    shear::clearInputs(fields);
    // tr, asb and a are emptied too, though the window opened them at 1.5 and 0.
    for (const char* control :
         {"b", "h", "hf", "ass", "c1", "C2", "C3", "c4", "c5", "v", "tr", "asb", "a", "Label20", "ss"})
        EXPECT_EQ(fields.text(control), "") << control;
    EXPECT_TRUE(fields.printed().empty());
}

// Saved inputs to restore and the text each control should then show.
struct RestoreCase {
    shear::SavedInputs saved;
    Texts shown;
};

class ShearRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(ShearRestore, WritesTheSavedInputsBackAndClearsTheRectangularOption)
{
    const RestoreCase& c = GetParam();
    // Texts unlike both cases so each restored field shows a change, and t1 selected so its
    // clearing shows.
    MemoryFields fields = windowWith({{"b", "9"}, {"c1", "C35"}, {"tr", "3"}});
    fields.setSelected("t1", true);
    shear::restoreInputs(c.saved, fields);
    for (const auto& [control, text] : c.shown)
        EXPECT_EQ(fields.text(control), text) << control;
    EXPECT_FALSE(fields.isSelected("t1"));
}

// A default SavedInputs restores 0 into every numeric field and empty lists; the filled case shows
// 150.5 and 22.5 as reals and 2.3f as 2.3.
INSTANTIATE_TEST_SUITE_P(SavedOrNot, ShearRestore,
                         testing::Values(
                             // Nothing computed yet in this run.
                             RestoreCase{{},
                                         {{"b", "0"},
                                          {"h", "0"},
                                          {"hf", "0"},
                                          {"ass", "0"},
                                          {"c1", ""},
                                          {"C2", ""},
                                          {"C3", ""},
                                          {"c4", ""},
                                          {"c5", ""},
                                          {"v", "0"},
                                          {"tr", "0"},
                                          {"asb", "0"},
                                          {"a", "0"}}},
                             RestoreCase{
                                 {250, 500, 0, 36, "C20", "  II", " III", "不,集中力", "φ10", 150.5, 2.3f, 402, 22.5},
                                 {{"b", "250"},
                                  {"h", "500"},
                                  {"hf", "0"},
                                  {"ass", "36"},
                                  {"c1", "C20"},
                                  {"C2", "  II"},
                                  {"C3", " III"},
                                  {"c4", "不,集中力"},
                                  {"c5", "φ10"},
                                  {"v", "150.5"},
                                  {"tr", "2.3"},
                                  {"asb", "402"},
                                  {"a", "22.5"}}}));

TEST(ShearPrint, TheStirrupLabelPrintsItsStrengthOneLineEach)
{
    shear::State state;
    MemoryFields fields;
    shear::printStirrupStrength(state, fields);
    shear::pickStirrupGrade(state, I);
    shear::printStirrupStrength(state, fields);
    // The strength between spaces: 0 before any stirrup pick, 210 after grade I.
    EXPECT_EQ(fields.printed(), (std::vector<std::string>{" 0 ", " 210 "}));
}

// ---------------------------------------------------------------------------------------------
// Checks on leaving a field.

struct LeaveCase {
    const char* field;
    const char* text;
    bool fails;
    // The field's text after the check: emptied on failure, kept otherwise.
    const char* textAfter;
};

class LeavingAField : public testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingAField, TestsTheLengthInCharactersOnly)
{
    const LeaveCase& c = GetParam();
    // Each check reads its field and returns whether the text was too short.
    const std::map<std::string, std::function<bool(Fields&)>> checks{{"h", shear::failsHeightCheck},
                                                                     {"hf", shear::failsFlangeHeightCheck},
                                                                     {"asb", shear::failsBentBarAreaCheck},
                                                                     {"a", shear::failsBentAngleCheck}};
    MemoryFields fields(Texts{{c.field, c.text}});
    EXPECT_EQ(checks.at(c.field)(fields), c.fails);
    EXPECT_EQ(fields.text(c.field), c.textAfter);
    EXPECT_EQ(fields.messages(),
              c.fails ? std::vector<std::string>{std::string(shear::kTooFewCharacters)} : std::vector<std::string>{});
}

// h needs two characters, hf, asb and a one; 高 counts as a single character though it is three
// bytes in UTF-8, and a lone space counts. A failing field is emptied and kTooFewCharacters shown.
INSTANTIATE_TEST_SUITE_P(Checks, LeavingAField,
                         testing::Values(LeaveCase{"h", "5", true, ""}, LeaveCase{"h", "", true, ""},
                                         LeaveCase{"h", "高", true, ""}, // one character, three bytes
                                         LeaveCase{"h", "50", false, "50"}, LeaveCase{"h", "ab", false, "ab"},
                                         LeaveCase{"h", "高度", false, "高度"}, LeaveCase{"hf", "", true, ""},
                                         LeaveCase{"hf", "0", false, "0"}, LeaveCase{"hf", " ", false, " "},
                                         LeaveCase{"asb", "", true, ""}, LeaveCase{"asb", "x", false, "x"},
                                         LeaveCase{"a", "", true, ""}, LeaveCase{"a", "0", false, "0"}));

} // namespace
} // namespace zentorra
