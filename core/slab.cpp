/*
 * Designs the flexural steel of a one-way slab from the window's fields and the grades held in
 * State. The two list handlers set fc and fy. designReinforcement then works out h0, αs, γs and As
 * in that order. Each of αs, γs and As is written to its field and read back, so each later step
 * uses the truncated figure as displayed. Every step goes onto the sheet before the checks are
 * reported.
 */
#include "core/slab.h"

#include "core/materials.h"
#include "core/sheet.h"
#include "core/units.h"

namespace zentorra::slab {

namespace {
constexpr double kStripWidth = 1000.0; // mm: the slab is designed per metre of width
} // namespace

void pickConcreteGrade(State& state, int listIndex)
{
    pickFromTable(state.fc, kConcreteGrades, listIndex, &ConcreteGrade::fc);
}

void pickSteelGrade(State& state, int listIndex)
{
    // The slab list offers grades I and II only.
    if (listIndex < 2)
        pickFromTable(state.fy, kSteelGrades, listIndex, &SteelGrade::fy);
}

void designReinforcement(const State& state, Fields& fields)
{
    const SheetSteps sheet =
        beginSheet(fields, kSlabSheetTitle, "slab", {{"C1", "fc", state.fc}, {"C2", "fy", state.fy}});
    // fc and fy carry their lists' names, so a fault in a step that uses them can be tied to C1 or
    // C2.
    const Checked fc(state.fc, "C1");
    const Checked fy(state.fy, "C2");

    const Checked thickness = readInput(fields, readStrictValue, "h");
    const Checked cover = readInput(fields, readStrictValue, "a");
    // For example, h = 100 and a = 20 give h0 = 80.
    const Checked effectiveDepth = thickness - cover; // h0, mm
    sheet.sketch(
        {.width = kStripWidth, .height = thickness.value(), .bottomCover = cover.value(), .widthLabel = "1000"});
    sheet.step("h0", "h − a", {{"h", thickness}, {"a", cover}}, effectiveDepth, "mm");

    // Design moment per mm of strip, over fc: N·mm / (N/mm²) / mm = mm².
    const Checked moment = readInput(fields, readStrictValue, "m");
    // With M = 10 kN·m and fc = 10 N/mm², k = 10⁷ / 10 / 1000 = 1000 mm².
    const Checked k = kNewtonMillimetresPerKilonewtonMetre * moment / fc / kStripWidth;

    // k / h0² = 1000 / 6400 = 0.15625, which is cut to 0.156.
    const Checked momentCoefficient = Truncate(untypedDivide(k, Power(effectiveDepth, 2)), 3); // αs
    const std::string shownAlpha = RealText(momentCoefficient.value());
    showResult(fields, "y", shownAlpha);
    sheet.step("αs", "M×10⁶ / (fc·1000·h0²)", {{"M", moment}, {"fc", fc}, {"h0", effectiveDepth}}, shownAlpha, "",
               "截取三位小数");

    // Read back from y so that γs works from the truncated αs as displayed, not from the unrounded
    // quotient.
    const Checked shownCoefficient = readStrictValue(fields, "y");
    const Checked t = 1 - (shownCoefficient + shownCoefficient);
    // 1 − 2 × 0.156 = 0.688, whose root is 0.8295; (1 + 0.8295) / 2 = 0.9147, cut to 0.914.
    const Checked leverArmCoefficient = Truncate((Power(t, 0.5) + 1) * 0.5, 3); // γs
    const std::string shownGamma = RealText(leverArmCoefficient.value());
    showResult(fields, "r", shownGamma);
    sheet.step("γs", "(1 + √(1 − 2αs)) / 2", {{"αs", shownCoefficient}}, shownGamma, "", "截取三位小数");

    const Checked designMoment = readStrictValue(fields, "m");
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * designMoment;
    const Checked shownLeverArm = readStrictValue(fields, "r");
    const Checked q = momentNmm / shownLeverArm / fy;
    // With fy = 210: 10⁷ / 0.914 / 210 / 80 = 651.2, floored to 651 mm² per metre.
    const Checked steelArea = Floor(untypedDivide(q, effectiveDepth)); // As, mm² per metre
    const std::string shownArea = RealText(steelArea.value());
    showResult(fields, "x", shownArea);
    sheet.step("As", "M×10⁶ / (γs·fy·h0)",
               {{"M", designMoment}, {"γs", shownLeverArm}, {"fy", fy}, {"h0", effectiveDepth}}, shownArea, "mm²",
               "向下取整，每米板宽");

    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::kMomentPositive, designMoment.value(), 0.0));
    outcomes.add(checks::judge(checks::kDepthPositive, effectiveDepth.value(), 0.0));
    // αs is judged as displayed, against the shared limiting coefficient.
    outcomes.add(checks::judge(checks::slab::kAlphaLimit, shownCoefficient.value(), checks::kLimitMomentCoefficient));
    reportChecks(fields, outcomes.all());
}

} // namespace zentorra::slab
