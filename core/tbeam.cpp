#include "core/tbeam.h"

#include <array>
#include <initializer_list>
#include <string>

#include "core/materials.h"
#include "core/sheet.h"
#include "core/units.h"

namespace zentorra::tbeam {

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

// The section on the sketch: T or inverted L as the option buttons show.
void drawSection(const SheetSteps& sheet, const Fields& fields, Checked height, Checked bottomCover)
{
    if (sheet)
        sheet.sketch({.shape = fields.isSelected("Option2") ? SectionShape::InvertedL : SectionShape::TBeam,
                      .height = height.value(),
                      .bottomCover = bottomCover.value()});
}

// The total steel area kept for 上组数据 as a whole number of mm²; an area beyond the 16-bit range
// is not kept, so that 上组数据 shows 0 for it as before any calculation rather than a wrong figure.
std::int16_t keptArea(double steelArea)
{
    std::int16_t kept = 0;
    tryRoundInt16(steelArea, kept); // 0 when it does not fit
    return kept;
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
    const SheetSteps sheet = beginSheet(fields, kFlangeWidthSheetTitle, "flange");
    // The inputs are captured before any width is worked out, so a click that fails later still
    // leaves them for 上组数据.
    keep(state.prevH, roundNamingControl(readLeadingValue(fields, "h"), "h"));
    keep(state.prevB, readStrictInt16(fields, "b"));
    keep(state.prevHf, readStrictInt16(fields, "hf"));
    keep(state.prevL, readStrictSingle(fields, "l"));
    keep(state.designMoment, readLeadingReal(fields, "m"));
    keep(state.prevAss, readStrictInt16(fields, "ass"));
    keep(state.prevAsss, readStrictInt16(fields, "asss"));

    const Checked height = readInput(fields, readLeadingValue, "h");
    const Checked bottomCover = readInput(fields, readLeadingValue, "asss");
    keep(state.h0, (height - bottomCover).value());
    drawSection(sheet, fields, height, bottomCover);
    sheet.step("h0", "h − a", {{"h", height}, {"a", bottomCover}}, state.h0, "mm");

    if (fields.isSelected("Option1")) {
        // Independent T-beam: a third of the span, or the web plus overhangs set by the flange ratio.
        sheet.branch("T形独立梁");
        const Checked span = readInput(fields, readLeadingValue, "l");
        keep(state.bfBySpan, roundNamingControl(span / 3, "l"));
        sheet.step("bf1", "l / 3", {{"l", span}}, state.bfBySpan, "mm", "四舍五入取整");
        const Checked flangeRatio = readInput(fields, readLeadingValue, "hf") / Checked(state.h0); // r
        const Checked webWidth = readInput(fields, readLeadingValue, "b");
        const Checked flangeThickness = readLeadingValue(fields, "hf");
        sheet.worked("hf / h0", "hf / h0", {{"hf", flangeThickness}, {"h0", state.h0}}, flangeRatio, "");
        if (flangeRatio >= kFullOverhangRatio) {
            keep(state.bfByFlange, RoundInt16((webWidth + 12 * flangeThickness).value()));
            sheet.branch("hf / h0 = {} ≥ 0.1", {flangeRatio});
            sheet.step("bf2", "b + 12hf", {{"b", webWidth}, {"hf", flangeThickness}}, state.bfByFlange, "mm",
                       "四舍五入取整");
        } else if (flangeRatio >= kHalfOverhangRatio) {
            keep(state.bfByFlange, RoundInt16((webWidth + 6 * flangeThickness).value()));
            sheet.branch("0.05 ≤ hf / h0 = {} < 0.1", {flangeRatio});
            sheet.step("bf2", "b + 6hf", {{"b", webWidth}, {"hf", flangeThickness}}, state.bfByFlange, "mm",
                       "四舍五入取整");
        } else {
            keep(state.bfByFlange, RoundInt16(webWidth.value()));
            sheet.branch("hf / h0 = {} < 0.05", {flangeRatio});
            sheet.step("bf2", "b", {{"b", webWidth}}, state.bfByFlange, "mm", "四舍五入取整");
        }
        sheet.sketch(&SheetSection::width, webWidth.value());
        sheet.sketch(&SheetSection::flangeThickness, flangeThickness.value());
    } else {
        // Inverted-L beam: a sixth of the span, or the web plus five flange thicknesses.
        sheet.branch("倒L形梁");
        const Checked span = readInput(fields, readLeadingValue, "l");
        keep(state.bfBySpan, roundNamingControl(span / 6, "l"));
        sheet.step("bf1", "l / 6", {{"l", span}}, state.bfBySpan, "mm", "四舍五入取整");
        const Checked webWidth = readInput(fields, readLeadingValue, "b");
        const Checked flangeThickness = readInput(fields, readLeadingValue, "hf");
        keep(state.bfByFlange, RoundInt16((webWidth + 5 * flangeThickness).value()));
        sheet.step("bf2", "b + 5hf", {{"b", webWidth}, {"hf", flangeThickness}}, state.bfByFlange, "mm",
                   "四舍五入取整");
        sheet.sketch(&SheetSection::width, webWidth.value());
        sheet.sketch(&SheetSection::flangeThickness, flangeThickness.value());
    }

    keep(state.flangeWidth, state.bfBySpan < state.bfByFlange ? state.bfBySpan : state.bfByFlange);
    const std::string shownWidth = RealText(state.flangeWidth);
    showResult(fields, "bf", shownWidth);
    sheet.step("bf", "min(bf1, bf2)", {{"bf1", state.bfBySpan}, {"bf2", state.bfByFlange}}, shownWidth, "mm");
    sheet.sketch(&SheetSection::flangeWidth, state.flangeWidth);
    const std::array outcomes{checks::judge(checks::kDepthPositive, state.h0, 0.0)};
    reportChecks(fields, outcomes);
}

void designReinforcement(State& state, Fields& fields)
{
    const SheetSteps sheet =
        beginSheet(fields, kTBeamSheetTitle, "tbeam", {{"C1", "fc", state.fc}, {"C2", "fy", state.fy}});
    const Checked fc(state.fc, "C1");
    const Checked fy(state.fy, "C2");

    const Checked bottomCover = readInput(fields, readLeadingValue, "asss");
    const Checked height = readInput(fields, readLeadingValue, "h");
    keep(state.h0, (height - bottomCover).value());
    const Checked h0 = state.h0;                                               // mm
    const Checked flangeThickness = readInput(fields, readLeadingValue, "hf"); // hf, mm
    keep(state.designMoment, readLeadingReal(fields, "m"));
    const Checked moment = state.designMoment;                             // M, kN·m
    const Checked flangeWidth = readInput(fields, readLeadingValue, "bf"); // bf, mm
    keep(state.flangeWidth, flangeWidth.value());
    // The web width is needed by class two only, and only there must it be a number.
    const std::string webWidthText = fields.text("b");
    sheet.input("m", moment);
    drawSection(sheet, fields, height, bottomCover);
    sheet.sketch(&SheetSection::flangeWidth, flangeWidth.value());
    sheet.sketch(&SheetSection::flangeThickness, flangeThickness.value());
    // The web is drawn from the text as the class-two design reads it; a text that is no number
    // leaves the sketch without a web width, and so without a drawing.
    if (double webWidthDrawn = 0.0; sheet)
        sheet.sketch(&SheetSection::width, tryStrictReal(webWidthText, webWidthDrawn) ? 0.0 : webWidthDrawn);
    sheet.step("h0", "h − a", {{"h", height}, {"a", bottomCover}}, h0, "mm");

    // Moment the compressed flange alone carries about the tension steel, kN·m.
    const Checked flangeMoment =
        (fc * flangeWidth) * flangeThickness * (h0 - flangeThickness / 2) / kNewtonMillimetresPerKilonewtonMetre; // Mf
    const std::string shownFlangeMoment = RealText(flangeMoment.value());
    showResult(fields, "ml", shownFlangeMoment);
    sheet.step("Mf", "fc·bf·hf·(h0 − hf/2) / 10⁶",
               {{"fc", fc}, {"bf", flangeWidth}, {"hf", flangeThickness}, {"h0", h0}}, shownFlangeMoment, "kN·m");

    // The class follows from Mf as displayed, so a moment equal to the shown figure is class two.
    const Checked shownFlange = readStrictValue(fields, "ml");
    const bool compressionWithinFlange = shownFlange > moment;

    Checked momentCoefficient;          // αs
    Checked leverArmCoefficient;        // γs
    Checked steelArea;                  // As, mm²
    std::int16_t overhangSteelArea = 0; // Asf as a whole number of mm²
    Checked overhangMoment;             // Mu1, kN·m
    Checked webMoment;                  // Mu2, kN·m
    const char* sectionClass = nullptr;
    const auto gammaStep = [&] {
        sheet.step("γs", "(1 + √(1 − 2αs)) / 2", {{"αs", momentCoefficient}}, leverArmCoefficient, "", "截取四位小数");
    };

    if (compressionWithinFlange) {
        // A rectangle of the flange width.
        sheet.branch("Mf = {} > M = {}，一类T形截面（按宽度为 bf 的矩形截面计算）", {shownFlange, moment});
        momentCoefficient =
            Truncate((kNewtonMillimetresPerKilonewtonMetre * moment) / fc / flangeWidth / Power(h0, 2), 4);
        sheet.step("αs", "M×10⁶ / (fc·bf·h0²)", {{"M", moment}, {"fc", fc}, {"bf", flangeWidth}, {"h0", h0}},
                   momentCoefficient, "", "截取四位小数");
        leverArmCoefficient = leverArmCoefficientFor(momentCoefficient);
        gammaStep();
        steelArea = (kNewtonMillimetresPerKilonewtonMetre * moment) / leverArmCoefficient / fy / h0;
        sheet.step("As", "M×10⁶ / (γs·fy·h0)", {{"M", moment}, {"γs", leverArmCoefficient}, {"fy", fy}, {"h0", h0}},
                   steelArea, "mm²");
        sectionClass = "一类T形截面";
    } else {
        // The flange overhangs balanced by their own steel, the web designed for the rest.
        sheet.branch("Mf = {} ≤ M = {}，二类T形截面", {shownFlange, moment});
        const Checked webWidthFirst = StrictValueOf(webWidthText, "b");
        sheet.input("b", webWidthFirst);
        const Checked overhangSteel = ((fc * flangeThickness) * (flangeWidth - webWidthFirst)) / fy; // Asf, mm²
        overhangSteelArea = RoundInt16(Floor(overhangSteel).value());
        if (sheet)
            sheet.step("Asf", "fc·hf·(bf − b) / fy",
                       {{"fc", fc}, {"hf", flangeThickness}, {"bf", flangeWidth}, {"b", webWidthFirst}, {"fy", fy}},
                       overhangSteel, "mm²", "显示取整为 " + IntText(overhangSteelArea));
        overhangMoment = ((fy * overhangSteel) * (h0 - flangeThickness / 2)) / kNewtonMillimetresPerKilonewtonMetre;
        sheet.step("Mu1", "fy·Asf·(h0 − hf/2) / 10⁶",
                   {{"fy", fy}, {"Asf", overhangSteel}, {"h0", h0}, {"hf", flangeThickness}}, overhangMoment, "kN·m");
        webMoment = moment - overhangMoment;
        sheet.step("Mu2", "M − Mu1", {{"M", moment}, {"Mu1", overhangMoment}}, webMoment, "kN·m");

        const Checked webWidth = StrictValueOf(webWidthText, "b");
        const Checked webStiffness = blamingZeroFactor((fc * webWidth) * Power(h0, 2), {fc, webWidth});
        momentCoefficient = Truncate((webMoment / webStiffness) * kNewtonMillimetresPerKilonewtonMetre, 4);
        sheet.step("αs", "Mu2×10⁶ / (fc·b·h0²)", {{"Mu2", webMoment}, {"fc", fc}, {"b", webWidth}, {"h0", h0}},
                   momentCoefficient, "", "截取四位小数");
        leverArmCoefficient = leverArmCoefficientFor(momentCoefficient);
        gammaStep();
        const Checked webSteel =
            (webMoment / ((fy * leverArmCoefficient) * h0)) * kNewtonMillimetresPerKilonewtonMetre; // As2, mm²
        sheet.step("As2", "Mu2×10⁶ / (fy·γs·h0)",
                   {{"Mu2", webMoment}, {"fy", fy}, {"γs", leverArmCoefficient}, {"h0", h0}}, webSteel, "mm²");
        steelArea = Floor(webSteel + overhangSteel);
        sheet.step("As", "As2 + Asf", {{"As2", webSteel}, {"Asf", overhangSteel}}, steelArea, "mm²", "向下取整");
        sectionClass = "二类T形截面";
    }
    showResult(fields, "t", sectionClass);

    showResult(fields, "a", RealText(momentCoefficient.value()));
    showResult(fields, "rs", RealText(leverArmCoefficient.value()));
    showResult(fields, "asg", RealText(steelArea.value()));
    showResult(fields, "ag", IntText(overhangSteelArea));
    showResult(fields, "mu1", RealText(overhangMoment.value()));
    showResult(fields, "mu2", RealText(webMoment.value()));

    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::kMomentPositive, moment.value(), 0.0));
    outcomes.add(checks::judge(checks::kDepthPositive, h0.value(), 0.0));
    outcomes.add(checks::chose(checks::tbeam::kSectionClass, moment.value(), shownFlange.value(),
                               compressionWithinFlange ? "M < Mf，一类T形截面" : "M ≥ Mf，二类T形截面"));
    outcomes.add(
        checks::judge(compressionWithinFlange ? checks::tbeam::kFlangeAlphaLimit : checks::tbeam::kWebAlphaLimit,
                      momentCoefficient.value(), checks::kLimitMomentCoefficient));
    // The ratio is taken on the web; a web width that is no number stops the capture below anyway.
    if (double webWidthForRatio = 0.0; !tryStrictReal(webWidthText, webWidthForRatio))
        outcomes.add(checks::judge(checks::kMinimumRatio, steelArea.value() / (webWidthForRatio * h0.value()) * 100.0,
                                   checks::kMinimumRatioPercent));
    reportChecks(fields, outcomes.all());

    // The results as displayed are kept for 上组数据; they were just written, so they read back.
    keep(state.prevA, readStrictReal(fields, "a"));
    keep(state.prevRs, readStrictReal(fields, "rs"));
    keep(state.prevAsg, keptArea(readStrictReal(fields, "asg")));
    keep(state.prevAg, readStrictInt16(fields, "ag"));
    keep(state.prevMu1, readStrictReal(fields, "mu1"));
    keep(state.prevMu2, readStrictReal(fields, "mu2"));

    // The inputs are captured last, so a field that is not a number stops only the capture.
    keep(state.prevH, readStrictInt16(fields, "h"));
    keep(state.prevB, readStrictInt16(fields, "b"));
    keep(state.prevHf, readStrictInt16(fields, "hf"));
    keep(state.prevL, readStrictSingle(fields, "l"));
    keep(state.designMoment, readStrictReal(fields, "m"));
    keep(state.prevAss, readStrictInt16(fields, "ass"));
    keep(state.prevAsss, readStrictInt16(fields, "asss"));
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

} // namespace zentorra::tbeam
