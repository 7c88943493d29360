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
    SheetRecorder* const sheet = fields.sheetRecorder();
    const auto n = [](Checked v) { return sheetNumber(v.value()); };
    if (sheet) {
        sheet->begin(kSlabSheetTitle, "slab");
        sheet->picked("C1", fields.text("C1"), "fc", state.fc, "N/mm²");
        sheet->picked("C2", fields.text("C2"), "fy", state.fy, "N/mm²");
    }
    const Checked fc(state.fc, "C1");
    const Checked fy(state.fy, "C2");

    const Checked thickness = readStrictValue(fields, "h");
    if (sheet)
        sheet->input("h", n(thickness));
    const Checked cover = readStrictValue(fields, "a");
    if (sheet)
        sheet->input("a", n(cover));
    const Checked effectiveDepth = thickness - cover; // h0, mm
    if (sheet) {
        SheetSection section;
        section.width = kStripWidth;
        section.height = thickness.value();
        section.bottomCover = cover.value();
        section.widthLabel = "1000";
        sheet->section(section);
        sheet->step("h0", "h − a", n(thickness) + " − " + n(cover), n(effectiveDepth), "mm");
    }

    // Design moment per mm of strip, over fc: N·mm / (N/mm²) / mm = mm².
    const Checked moment = readStrictValue(fields, "m");
    if (sheet)
        sheet->input("m", n(moment));
    const Checked k = kNewtonMillimetresPerKilonewtonMetre * moment / fc / kStripWidth;

    const Checked momentCoefficient = Truncate(untypedDivide(k, Power(effectiveDepth, 2)), 3); // αs
    const std::string shownAlpha = RealText(momentCoefficient.value());
    fields.setText("y", shownAlpha);
    if (sheet) {
        sheet->step("αs", "M×10⁶ / (fc·1000·h0²)", n(moment) + "×10⁶ / (" + n(fc) + "×1000×" + n(effectiveDepth) + "²)",
                    shownAlpha, "", "截取三位小数");
        sheet->result("y", shownAlpha);
    }

    const Checked shownCoefficient = readStrictValue(fields, "y");
    const Checked t = 1 - (shownCoefficient + shownCoefficient);
    const Checked leverArmCoefficient = Truncate((Power(t, 0.5) + 1) * 0.5, 3); // γs
    const std::string shownGamma = RealText(leverArmCoefficient.value());
    fields.setText("r", shownGamma);
    if (sheet) {
        sheet->step("γs", "(1 + √(1 − 2αs)) / 2", "(1 + √(1 − 2×" + n(shownCoefficient) + ")) / 2", shownGamma, "",
                    "截取三位小数");
        sheet->result("r", shownGamma);
    }

    const Checked designMoment = readStrictValue(fields, "m");
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * designMoment;
    const Checked shownLeverArm = readStrictValue(fields, "r");
    const Checked q = momentNmm / shownLeverArm / fy;
    const Checked steelArea = Floor(untypedDivide(q, effectiveDepth)); // As, mm² per metre
    const std::string shownArea = RealText(steelArea.value());
    fields.setText("x", shownArea);
    if (sheet) {
        sheet->step("As", "M×10⁶ / (γs·fy·h0)",
                    n(designMoment) + "×10⁶ / (" + n(shownLeverArm) + "×" + n(fy) + "×" + n(effectiveDepth) + ")",
                    shownArea, "mm²", "向下取整，每米板宽");
        sheet->result("x", shownArea);
    }

    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::kMomentPositive, designMoment.value(), 0.0));
    outcomes.add(checks::judge(checks::kDepthPositive, effectiveDepth.value(), 0.0));
    outcomes.add(checks::judge(checks::slab::kAlphaLimit, shownCoefficient.value(), checks::kLimitMomentCoefficient));
    reportChecks(fields, outcomes.all());
}

} // namespace zentorra::slab
