#include "ban.h"

#include "materials.h"
#include "units.h"

namespace zentorra::ban {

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
    const Checked fc(state.fc, "C1");
    const Checked fy(state.fy, "C2");

    const Checked thickness = readStrictValue(fields, "h");
    const Checked cover = readStrictValue(fields, "a");
    const Checked effectiveDepth = thickness - cover; // h0, mm

    // Design moment per mm of strip, over fc: N·mm / (N/mm²) / mm = mm².
    const Checked moment = readStrictValue(fields, "m");
    const Checked k = kNewtonMillimetresPerKilonewtonMetre * moment / fc / kStripWidth;

    const Checked momentCoefficient = Truncate(untypedDivide(k, Power(effectiveDepth, 2)), 3); // αs
    fields.setText("y", RealText(momentCoefficient.value()));

    const Checked shownCoefficient = readStrictValue(fields, "y");
    const Checked t = 1 - (shownCoefficient + shownCoefficient);
    const Checked leverArmCoefficient = Truncate((Power(t, 0.5) + 1) * 0.5, 3); // γs
    fields.setText("r", RealText(leverArmCoefficient.value()));

    const Checked designMoment = readStrictValue(fields, "m");
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * designMoment;
    const Checked shownLeverArm = readStrictValue(fields, "r");
    const Checked q = momentNmm / shownLeverArm / fy;
    const Checked steelArea = Floor(untypedDivide(q, effectiveDepth)); // As, mm² per metre
    fields.setText("x", RealText(steelArea.value()));
}

} // namespace zentorra::ban
