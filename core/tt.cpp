#include "tt.h"

#include <initializer_list>
#include <string>

#include "materials.h"
#include "units.h"

namespace zentorra::tt {

namespace {

// Flange ratios hf / h0 from which the overhangs of an independent T-beam may total 12, or 6,
// flange thicknesses; the design code's bands include their lower bound.
constexpr double kFullOverhangRatio = 0.1;
constexpr double kHalfOverhangRatio = 0.05;

// Nearest 16-bit integer of a value worked out from one control's text; an overflow names it.
std::int16_t roundNamingControl(Checked value, std::string_view control)
{
    return namingControl(control, [&] { return RoundInt16(value.value()); });
}

// StrictReal of a text read from a control earlier in the handler; a fault names the control.
Checked StrictValueOf(const std::string& text, std::string_view control)
{
    return Checked(namingControl(control, [&] { return StrictReal(text); }), control);
}

// A product used as a divisor, carrying the name of its first zero factor that came from a control,
// so that a zero divisor is blamed on the list never picked or the field left at 0.
Checked blamingZeroFactor(Checked product, std::initializer_list<Checked> factors)
{
    for (const Checked& factor : factors)
        if (factor.value() == 0.0 && !factor.source().empty())
            return Checked(product.value(), factor.source());
    return product;
}

// γs from αs, cut to 4 decimals.
Checked leverArmCoefficientFor(Checked momentCoefficient)
{
    return Truncate((1 + Power(1 - 2 * momentCoefficient, 0.5)) * 0.5, 4);
}

// The total steel area kept for 上组数据 as a whole number of mm²; an area beyond the 16-bit range
// is not kept, so that 上组数据 shows 0 for it as before any calculation rather than a wrong figure.
std::int16_t keptArea(double steelArea)
{
    try {
        return RoundInt16(steelArea);
    } catch (const CalcFault&) {
        return 0;
    }
}

} // namespace

void pickConcreteGrade(State& state, int listIndex)
{
    pickFromTable(state.fc, kConcreteGrades, listIndex, &ConcreteGrade::fc);
}

void pickSteelGrade(State& state, int listIndex)
{
    pickFromTable(state.fy, kSteelGrades, listIndex, &SteelGrade::fy);
}

void computeFlangeWidth(State& state, Fields& fields)
{
    // The inputs are captured before any width is worked out, so a click that fails later still
    // leaves them for 上组数据.
    state.prevH = roundNamingControl(readLeadingValue(fields, "h"), "h");
    state.prevB = readStrictInt16(fields, "b");
    state.prevHf = readStrictInt16(fields, "hf");
    state.prevL = readStrictSingle(fields, "l");
    state.designMoment = readLeadingReal(fields, "m");
    state.prevAss = readStrictInt16(fields, "ass");
    state.prevAsss = readStrictInt16(fields, "asss");

    const Checked height = readLeadingValue(fields, "h");
    const Checked bottomCover = readLeadingValue(fields, "asss");
    state.h0 = (height - bottomCover).value();

    if (fields.isSelected("Option1")) {
        // Independent T-beam: a third of the span, or the web plus overhangs set by the flange ratio.
        state.bfBySpan = roundNamingControl(readLeadingValue(fields, "l") / 3, "l");
        const Checked flangeRatio = readLeadingValue(fields, "hf") / Checked(state.h0); // r
        const Checked webWidth = readLeadingValue(fields, "b");
        const Checked flangeThickness = readLeadingValue(fields, "hf");
        if (flangeRatio >= kFullOverhangRatio)
            state.bfByFlange = RoundInt16((webWidth + 12 * flangeThickness).value());
        else if (flangeRatio >= kHalfOverhangRatio)
            state.bfByFlange = RoundInt16((webWidth + 6 * flangeThickness).value());
        else
            state.bfByFlange = RoundInt16(webWidth.value());
    } else {
        // Inverted-L beam: a sixth of the span, or the web plus five flange thicknesses.
        state.bfBySpan = roundNamingControl(readLeadingValue(fields, "l") / 6, "l");
        state.bfByFlange = RoundInt16((readLeadingValue(fields, "b") + 5 * readLeadingValue(fields, "hf")).value());
    }

    state.flangeWidth = state.bfBySpan < state.bfByFlange ? state.bfBySpan : state.bfByFlange;
    fields.setText("bf", RealText(state.flangeWidth));
}

void designReinforcement(State& state, Fields& fields)
{
    const Checked fc(state.fc, "C1");
    const Checked fy(state.fy, "C2");

    const Checked bottomCover = readLeadingValue(fields, "asss");
    const Checked height = readLeadingValue(fields, "h");
    state.h0 = (height - bottomCover).value();
    const Checked h0 = state.h0;                                    // mm
    const Checked flangeThickness = readLeadingValue(fields, "hf"); // hf, mm
    state.designMoment = readLeadingReal(fields, "m");
    const Checked moment = state.designMoment;                  // M, kN·m
    const Checked flangeWidth = readLeadingValue(fields, "bf"); // bf, mm
    state.flangeWidth = flangeWidth.value();
    // The web width is needed by class two only, and only there must it be a number.
    const std::string webWidthText = fields.text("b");

    // Moment the compressed flange alone carries about the tension steel, kN·m.
    const Checked flangeMoment =
        (fc * flangeWidth) * flangeThickness * (h0 - flangeThickness / 2) / kNewtonMillimetresPerKilonewtonMetre; // Mf
    fields.setText("ml", RealText(flangeMoment.value()));

    // The class follows from Mf as displayed, so a moment equal to the shown figure is class two.
    const bool compressionWithinFlange = readStrictValue(fields, "ml") > moment;

    Checked momentCoefficient;          // αs
    Checked leverArmCoefficient;        // γs
    Checked steelArea;                  // As, mm²
    std::int16_t overhangSteelArea = 0; // Asf as a whole number of mm²
    Checked overhangMoment;             // Mu1, kN·m
    Checked webMoment;                  // Mu2, kN·m
    const char* sectionClass = nullptr;

    if (compressionWithinFlange) {
        // A rectangle of the flange width.
        momentCoefficient =
            Truncate((kNewtonMillimetresPerKilonewtonMetre * moment) / fc / flangeWidth / Power(h0, 2), 4);
        leverArmCoefficient = leverArmCoefficientFor(momentCoefficient);
        steelArea = (kNewtonMillimetresPerKilonewtonMetre * moment) / leverArmCoefficient / fy / h0;
        sectionClass = "一类T形截面";
    } else {
        // The flange overhangs balanced by their own steel, the web designed for the rest.
        const Checked overhangSteel =
            ((fc * flangeThickness) * (flangeWidth - StrictValueOf(webWidthText, "b"))) / fy; // Asf, mm²
        overhangSteelArea = RoundInt16(Floor(overhangSteel).value());
        overhangMoment = ((fy * overhangSteel) * (h0 - flangeThickness / 2)) / kNewtonMillimetresPerKilonewtonMetre;
        webMoment = moment - overhangMoment;

        const Checked webWidth = StrictValueOf(webWidthText, "b");
        const Checked webStiffness = blamingZeroFactor((fc * webWidth) * Power(h0, 2), {fc, webWidth});
        momentCoefficient = Truncate((webMoment / webStiffness) * kNewtonMillimetresPerKilonewtonMetre, 4);
        leverArmCoefficient = leverArmCoefficientFor(momentCoefficient);
        const Checked webSteel =
            (webMoment / ((fy * leverArmCoefficient) * h0)) * kNewtonMillimetresPerKilonewtonMetre; // As2, mm²
        steelArea = Floor(webSteel + overhangSteel);
        sectionClass = "二类T形截面";
    }
    fields.setText("t", sectionClass);

    fields.setText("a", RealText(momentCoefficient.value()));
    fields.setText("rs", RealText(leverArmCoefficient.value()));
    fields.setText("asg", RealText(steelArea.value()));
    fields.setText("ag", IntText(overhangSteelArea));
    fields.setText("mu1", RealText(overhangMoment.value()));
    fields.setText("mu2", RealText(webMoment.value()));

    // The results as displayed are kept for 上组数据; they were just written, so they read back.
    state.prevA = readStrictReal(fields, "a");
    state.prevRs = readStrictReal(fields, "rs");
    state.prevAsg = keptArea(readStrictReal(fields, "asg"));
    state.prevAg = readStrictInt16(fields, "ag");
    state.prevMu1 = readStrictReal(fields, "mu1");
    state.prevMu2 = readStrictReal(fields, "mu2");

    // The inputs are captured last, so a field that is not a number stops only the capture.
    state.prevH = readStrictInt16(fields, "h");
    state.prevB = readStrictInt16(fields, "b");
    state.prevHf = readStrictInt16(fields, "hf");
    state.prevL = readStrictSingle(fields, "l");
    state.designMoment = readStrictReal(fields, "m");
    state.prevAss = readStrictInt16(fields, "ass");
    state.prevAsss = readStrictInt16(fields, "asss");
}

void clearData(Fields& fields)
{
    for (const char* control :
         {"h", "b", "hf", "bf", "l", "ass", "asss", "m", "a", "rs", "mu1", "mu2", "ag", "asg", "C1", "C2", "ml"})
        fields.setText(control, "");
}

void restorePreviousData(const State& state, Fields& fields)
{
    fields.setText("h", IntText(state.prevH));
    fields.setText("b", IntText(state.prevB));
    fields.setText("hf", IntText(state.prevHf));
    fields.setText("l", SingleText(state.prevL));
    fields.setText("bf", RealText(state.flangeWidth));
    fields.setText("m", RealText(state.designMoment));
    fields.setText("a", RealText(state.prevA));
    fields.setText("rs", RealText(state.prevRs));
    fields.setText("asg", IntText(state.prevAsg));
    fields.setText("ag", IntText(state.prevAg));
    fields.setText("mu1", RealText(state.prevMu1));
    fields.setText("mu2", RealText(state.prevMu2));
    fields.setText("ass", IntText(state.prevAss));
    fields.setText("asss", IntText(state.prevAsss));
}

} // namespace zentorra::tt
