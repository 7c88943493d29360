// The one-way slab: worked examples, and where each fault stops the calculation.

#include <gtest/gtest.h>

#include <optional>

#include "core/memory_fields.h"
#include "core/slab.h"

namespace zentorra {
namespace {

// As a pick, this index is ignored, so the grade keeps its starting strength; the fault cases show
// that the run then ends in a division by zero blamed on that list.
constexpr int kNone = -1; // list never picked
// Indexes into the concrete list; the picks test shows C25 sets fc to 12.5.
constexpr int C20 = 0, C25 = 1, C30 = 2;
// Indexes into the steel list; II sets fy to 310.
constexpr int I = 0, II = 1;
const char* const kUnwritten = "(previous)"; // the field keeps the text it had before

// One window typed and run: the texts h, a and m, the two picks, the expected texts of αs, γs and
// As, and the fault, if any, with the control it names.
struct SlabCase {
    const char* h;
    const char* a;
    const char* m;
    int concrete;
    int steel;
    const char* y;
    const char* r;
    const char* x;
    std::optional<FaultKind> fault;
    // Left empty for a fault that names no control, as when the cover equals the thickness and h0
    // is zero.
    const char* blamed = ""; // control named by the fault
};

class SlabExamples : public testing::TestWithParam<SlabCase> {};

TEST_P(SlabExamples, ShowsEachResultOrStopsAtTheFailingStep)
{
    const SlabCase& c = GetParam();
    slab::State state;
    slab::pickConcreteGrade(state, c.concrete);
    slab::pickSteelGrade(state, c.steel);
    // Results start as kUnwritten, so a case can tell a field the run wrote from one it left
    // alone.
    MemoryFields fields({{"h", c.h}, {"a", c.a}, {"m", c.m}, {"y", kUnwritten}, {"r", kUnwritten}, {"x", kUnwritten}});

    const std::optional<CalcFault> fault = runTrapped([&] { slab::designReinforcement(state, fields); });

    // The fields are checked before the fault, so a faulting case also pins which results were
    // written before the stop.
    EXPECT_EQ(fields.text("y"), c.y);
    EXPECT_EQ(fields.text("r"), c.r);
    EXPECT_EQ(fields.text("x"), c.x);
    ASSERT_EQ(fault.has_value(), c.fault.has_value());
    if (fault) {
        EXPECT_EQ(fault->kind(), *c.fault);
        EXPECT_EQ(fault->control(), c.blamed);
    }
}

// Traced with C25 (fc 12.5): h0 = 85, k = 8e6/12.5/1000 = 640, αs = floor(640/7225·1000)/1000 =
// 0.088; γs = floor((√0.824+1)·0.5·1000)/1000 = 0.953; As = floor(8e6/0.953/310/85) = 318.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, SlabExamples,
                         testing::Values(SlabCase{"120", "20", "10", C20, I, "0.1", "0.947", "502"},
                                         SlabCase{"100", "15", "8", C25, II, "0.088", "0.953", "318"},
                                         SlabCase{"200", "35", "40", C30, II, "0.097", "0.948", "824"},
                                         SlabCase{"150", "35", "60", C20, I, "0.453", "0.653", "3804"},
                                         SlabCase{"100", "20", "20", C20, I, "0.312", "0.806", "1477"},
                                         SlabCase{"120", "20", "0", C20, I, "0", "1", "0"},
                                         SlabCase{"120", "20", "-10", C20, I, "-0.1", "1.047", "-455"},
                                         // The window's opening texts: thickness 0 under a cover of 35 gives h0 = −35.
                                         SlabCase{"0", "35", "1", C20, I, "0.081", "0.957", "-143"}));

// Each fault stops the run at its step, so only the results before that step show new text.
INSTANTIATE_TEST_SUITE_P(
    Faults, SlabExamples,
    testing::Values(
        SlabCase{"12a", "20", "10", C20, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::TypeMismatch, "h"},
        SlabCase{"120", "", "10", C20, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::TypeMismatch, "a"},
        SlabCase{"120", "20", "", C20, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::TypeMismatch, "m"},
        SlabCase{"120", "20", "10", kNone, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::DivisionByZero, "C1"},
        SlabCase{"120", "120", "10", C20, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::DivisionByZero},
        // αs = 0.604: 1 − 2αs is negative under the root.
        SlabCase{"150", "35", "80", C20, I, "0.604", kUnwritten, kUnwritten, FaultKind::InvalidArgument},
        SlabCase{"120", "20", "10", C20, kNone, "0.1", "0.947", kUnwritten, FaultKind::DivisionByZero, "C2"},
        SlabCase{"1.7e308", "-1.7e308", "10", C20, I, kUnwritten, kUnwritten, kUnwritten, FaultKind::Overflow}));

TEST(SlabPicks, ListsSetStrengthsAndIgnoreIndexesTheyDoNotHave)
{
    slab::State state;
    slab::pickConcreteGrade(state, C25);
    slab::pickSteelGrade(state, II);
    EXPECT_EQ(state.fc, 12.5);
    EXPECT_EQ(state.fy, 310);

    // Nothing picked, or grade III which this list does not offer, changes nothing.
    slab::pickConcreteGrade(state, -1);
    // Index 2 is past this list's end.
    slab::pickSteelGrade(state, 2);
    slab::pickSteelGrade(state, -1);
    // None of the three ignored picks altered either strength.
    EXPECT_EQ(state.fc, 12.5);
    EXPECT_EQ(state.fy, 310);
}

} // namespace
} // namespace zentorra
