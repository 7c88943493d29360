/*
 * Designs the bending steel of a rectangular beam section for two load cases, and puts each result
 * in a window field, in a step on the calculation sheet and in a list of pass/fail checks. Both
 * cases begin with writeMaximumRatioAndEffectiveDepth, which stores h0 in the state that every
 * later step reads. Case one computes αs and hands off to the singly or doubly reinforced design.
 * Case two first credits a given compression steel with a moment M′, then either redesigns the
 * section as doubly reinforced or solves for the compression depth x. Most intermediate results
 * are read back from their fields as shown, so later steps use the printed, rounded numbers.
 */
#include "core/beam.h"

#include <array>
#include <optional>
#include <string>

#include "core/materials.h"
#include "core/sheet.h"
#include "core/units.h"

namespace zentorra::beam {

namespace {

constexpr double kLimitRelativeDepth = 0.554;     // ξb, the same for every grade and class
constexpr double kLimitMomentCoefficient = 0.399; // αs of the singly reinforced limit section
constexpr int kCoefficientDecimals = 4;           // αs and γs of load case one are cut to four decimals
constexpr double kPercent = 100.0;

// The strengths as stored, widened exactly; a division by one never picked names its list.
Checked concreteStrength(const State& state)
{
    return Checked(static_cast<double>(state.fc), "C1");
}
Checked steelStrength(const State& state)
{
    return Checked(static_cast<double>(state.fy), "C2");
}

// Steps shared by both load cases: the maximum reinforcement ratio ξb·fc/fy in percent, then h0.
void writeMaximumRatioAndEffectiveDepth(State& state, Fields& fields, std::string_view title)
{
    // The sheet is begun here with fc and fy as its givens, which is why both load cases call this
    // function before any step of their own.
    const SheetSteps sheet = beginSheet(fields, title, "beam", {{"C1", "fc", state.fc}, {"C2", "fy", state.fy}});
    const Checked fc = concreteStrength(state);
    const Checked fy = steelStrength(state);
    // For example, fc = 14.3 and fy = 300 give 14.3 × 0.554 / 300 × 100 ≈ 2.64 %.
    const Checked maximumRatio = fc * kLimitRelativeDepth / fy * kPercent;
    const std::string shownRatio = RealText(maximumRatio.value());
    showResult(fields, "Label23", shownRatio);
    sheet.step("ρmax", "ξb·fc / fy × 100", {{"ξb", kLimitRelativeDepth}, {"fc", fc}, {"fy", fy}}, shownRatio, "%");

    const Checked height = readInput(fields, readLeadingValue, "h");
    const Checked bottomCover = readInput(fields, readLeadingValue, "asss");
    // keep stores h0 in the state, and every later step reads it from there (e.g. h = 500, a = 35
    // give h0 = 465). Anything that runs before this call would see a stale h0.
    keep(state.h0, (height - bottomCover).value());
    sheet.sketch({.height = height.value(), .bottomCover = bottomCover.value()});
    sheet.step("h0", "h − a", {{"h", height}, {"a", bottomCover}}, state.h0, "mm");
}

// The reinforcement ratio in percent of the gross section b·h, from the steel areas as shown: the
// tension steel, and the compression steel where it counts.
void writeRatio(Fields& fields, Checked tensionSteel, std::optional<Checked> compressionSteel = {})
{
    // Without a compression steel the sheet still lists A′s, with the value 0.
    const Checked steelArea = compressionSteel ? tensionSteel + *compressionSteel : tensionSteel;
    const Checked width = readInput(fields, readStrictValue, "b");
    const Checked perWidth = steelArea / width;
    const Checked height = readInput(fields, readStrictValue, "h");
    const Checked ratio = perWidth / height * kPercent;
    const std::string shownRatio = RealText(ratio.value());
    showResult(fields, "p", shownRatio);
    SheetSteps(fields).step(
        "ρ", compressionSteel ? "(As + A′s) / (b·h) × 100" : "As / (b·h) × 100",
        {{"As", tensionSteel}, {"A′s", compressionSteel.value_or(0.0)}, {"b", width}, {"h", height}}, shownRatio, "%");
}

using FieldReader = Checked (*)(const Fields&, std::string_view);

// Tension steel as just written plus the compression steel, in percent of b·h; `ag` holds either
// this calculation's own result or the user's given area, and is read accordingly.
void writeTotalRatio(Fields& fields, FieldReader readCompressionSteel)
{
    const Checked tensionSteel = readShownValue(fields, "asg");
    // The caller picks the reader: readShownValue where `ag` holds this calculation's own result,
    // readLeadingValue where `ag` holds a copy of the user's `at`.
    const Checked compressionSteel = readCompressionSteel(fields, "ag");
    writeRatio(fields, tensionSteel, compressionSteel);
}

void SinglyReinforcedDesign(const State& state, Fields& fields)
{
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    const SheetSteps sheet(fields);
    // αs is read as case one displayed it, already cut to four decimals. For example, 0.1293 gives
    // √(1 − 0.2586) ≈ 0.86105, so γs ≈ 0.930525, which is cut to 0.9305.
    const Checked shownMomentCoefficient = readStrictValue(fields, "a");
    const Checked leverArmCoefficient =
        Truncate((1 + Power(1 - 2 * shownMomentCoefficient, 0.5)) * 0.5, kCoefficientDecimals); // γs
    const std::string shownGamma = RealText(leverArmCoefficient.value());
    showResult(fields, "rs", shownGamma);
    sheet.step("γs", "(1 + √(1 − 2αs)) / 2", {{"αs", shownMomentCoefficient}}, shownGamma, "", "截取四位小数");

    const Checked moment = readInput(fields, readStrictValue, "m");
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * moment;
    const Checked shownLeverArm = readStrictValue(fields, "rs");
    // Example: M = 100, γs = 0.8872, fy = 300, h0 = 465 give 10⁸ / (0.8872 × 300 × 465) ≈ 807.99,
    // floored to 807 mm².
    const Checked tensionSteel = Floor(momentNmm / shownLeverArm / fy / h0); // As, mm²
    const std::string shownSteel = RealText(tensionSteel.value());
    showResult(fields, "asg", shownSteel);
    sheet.step("As", "M×10⁶ / (γs·fy·h0)", {{"M", moment}, {"γs", shownLeverArm}, {"fy", fy}, {"h0", h0}}, shownSteel,
               "mm²", "向下取整");

    showResult(fields, "Label11", "单筋计算");

    // The ratio is taken from As as `asg` now shows it, that is, after flooring and display.
    writeRatio(fields, readStrictValue(fields, "asg"));
}

// ρ = As/(b·h0) in percent, as the ratio limits define it, from the tension steel as shown.
double limitRatio(const Fields& fields, Checked width, Checked h0)
{
    return shownForChecks(fields, "asg") / (width.value() * h0.value()) * kPercent;
}

// ξb·fc/fy in percent, as Label23 shows it.
double maximumRatioOf(const State& state)
{
    // This is recomputed from the state rather than read back from Label23's text, so the check
    // compares against the unrounded limit.
    return static_cast<double>(state.fc) * kLimitRelativeDepth / static_cast<double>(state.fy) * kPercent;
}

// "第一x=" or "第二x=" with the compression zone depth floored to whole mm.
std::string depthCaption(std::string_view prefix, Checked compressionDepth)
{
    // Example: x = 63.35 gives the prefix followed by the spaced text of 63.
    return std::string(prefix) + SpacedText(Floor(compressionDepth).value());
}

} // namespace

void pickConcreteGrade(State& state, int listIndex)
{
    // The chosen list entry's fc is stored in the state. All later strengths come from there, so a
    // grade must be picked before a design runs.
    pickFromTable(state.fc, kConcreteGrades, listIndex, &ConcreteGrade::fc);
}

void pickSteelGrade(State& state, int listIndex)
{
    pickFromTable(state.fy, kSteelGrades, listIndex, &SteelGrade::fy);
}

void DoublyReinforcedDesign(const State& state, Fields& fields)
{
    const Checked fc = concreteStrength(state);
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    const SheetSteps sheet(fields);
    const Checked width = readInput(fields, readStrictValue, "b");
    sheet.sketch(&SheetSection::width, width.value());
    // Example: b = 250, fc = 14.3, h0 = 465 give 0.399 × 14.3 × 250 × 465² / 10⁶ ≈ 308.43 kN·m.
    const Checked limitMoment =
        width * fc * kLimitMomentCoefficient * Power(h0, 2) / kNewtonMillimetresPerKilonewtonMetre; // kN·m
    const std::string shownLimit = RealText(limitMoment.value());
    showResult(fields, "mmax", shownLimit);
    sheet.step("Mmax", "0.399·fc·b·h0² / 10⁶", {{"fc", fc}, {"b", width}, {"h0", h0}}, shownLimit, "kN·m");

    // The moment beyond the limit section is carried by a steel couple at lever arm h0 − a′.
    const Checked moment = readInput(fields, readStrictValue, "m");
    // The steel couple is computed from Mmax as displayed, so the sheet's A′s follows from the
    // printed figures.
    const Checked shownLimitMoment = readStrictValue(fields, "mmax");
    // The division by fy has already happened here, so this quantity is (M − Mmax)·10⁶ / fy in
    // mm²·mm and only needs the lever arm.
    const Checked excessNmm = (moment - shownLimitMoment) * kNewtonMillimetresPerKilonewtonMetre / fy;
    const Checked topCover = readInput(fields, readStrictValue, "ass");
    sheet.sketch(&SheetSection::topCover, topCover.value());
    // Example: M = 300, Mmax = 250, fy = 300, h0 = 465, a′ = 35 give 166666.7 / 430 ≈ 387.6,
    // floored to 387 mm².
    const Checked compressionSteel = Floor(excessNmm / (h0 - topCover)); // A′s, mm²
    const std::string shownCompression = RealText(compressionSteel.value());
    showResult(fields, "ag", shownCompression);
    sheet.step("A′s", "(M − Mmax)×10⁶ / (f′y·(h0 − a′))",
               {{"M", moment}, {"Mmax", shownLimitMoment}, {"f′y", fy}, {"h0", h0}, {"a′", topCover}}, shownCompression,
               "mm²", "向下取整");

    const Checked shownCompressionSteel = readStrictValue(fields, "ag");
    const Checked widthAgain = readStrictValue(fields, "b");
    // Example: 250 × 14.3 × 0.554 × 465 / 300 ≈ 3069.85 mm². Added to A′s = 387, that gives As =
    // floor(3456.85) = 3456.
    const Checked limitZoneSteel = widthAgain * fc * kLimitRelativeDepth * h0 / fy; // ξb·fc·b·h0/fy, mm²
    const Checked tensionSteel = Floor(shownCompressionSteel + limitZoneSteel);     // As, mm²
    const std::string shownTension = RealText(tensionSteel.value());
    showResult(fields, "asg", shownTension);
    sheet.step("As", "A′s + ξb·fc·b·h0 / fy",
               {{"A′s", shownCompressionSteel},
                {"ξb", kLimitRelativeDepth},
                {"fc", fc},
                {"b", widthAgain},
                {"h0", h0},
                {"fy", fy}},
               shownTension, "mm²", "向下取整");

    showResult(fields, "Label11", kDoublyReinforcedCaption);

    // Here `ag` was written just above by this function, so it is read as a shown result.
    writeTotalRatio(fields, readShownValue);
}

void designLoadCaseOne(State& state, Fields& fields)
{
    writeMaximumRatioAndEffectiveDepth(state, fields, kBeamCaseOneSheetTitle);
    const SheetSteps sheet(fields);
    const Checked fc = concreteStrength(state);
    const Checked h0(state.h0);

    const Checked moment = readInput(fields, readLeadingValue, "m");
    const Checked perStrength = moment * kNewtonMillimetresPerKilonewtonMetre / fc;
    const Checked width = readInput(fields, readLeadingValue, "b");
    sheet.sketch(&SheetSection::width, width.value());
    const Checked perWidth = perStrength / width;
    // Example: M = 100, fc = 14.3, b = 250, h0 = 465 give 10⁸ / 14.3 / 250 / 216225 ≈ 0.12937,
    // which is cut to 0.1293.
    const Checked momentCoefficient = Truncate(perWidth / Power(h0, 2), kCoefficientDecimals); // αs
    const std::string shownAlpha = RealText(momentCoefficient.value());
    showResult(fields, "a", shownAlpha);
    sheet.step("αs", "M×10⁶ / (fc·b·h0²)", {{"M", moment}, {"fc", fc}, {"b", width}, {"h0", h0}}, shownAlpha, "",
               "截取四位小数");

    // The decision uses αs as shown, so 0.39899 shown as 0.3989 stays singly reinforced.
    const Checked shownCoefficient = readStrictValue(fields, "a");
    // The test is strict: αs exactly 0.399 goes to the doubly reinforced design.
    const bool singly = shownCoefficient < kLimitMomentCoefficient;
    if (singly) {
        sheet.branch("αs = {} < 0.399，按单筋截面设计", {shownCoefficient});
        SinglyReinforcedDesign(state, fields);
    } else {
        sheet.branch("αs = {} ≥ 0.399，按双筋截面设计", {shownCoefficient});
        DoublyReinforcedDesign(state, fields);
    }

    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::kMomentPositive, moment.value(), 0.0));
    outcomes.add(checks::judge(checks::kDepthPositive, h0.value(), 0.0));
    outcomes.add(checks::chose(checks::beam::kDesignChoice, shownCoefficient.value(), kLimitMomentCoefficient,
                               singly ? "αs < 0.399，按单筋截面设计" : "αs ≥ 0.399，按双筋截面设计"));
    // The ratio is taken after either design has written `asg`, so it reflects whichever branch
    // ran.
    const double ratio = limitRatio(fields, width, h0);
    outcomes.add(checks::judge(checks::kMinimumRatio, ratio, checks::kMinimumRatioPercent));
    // A doubly reinforced section has its compression zone at the limit by design.
    if (singly)
        outcomes.add(checks::judge(checks::beam::kMaximumRatio, ratio, maximumRatioOf(state)));
    reportChecks(fields, outcomes.all());
}

void designLoadCaseTwo(State& state, Fields& fields)
{
    writeMaximumRatioAndEffectiveDepth(state, fields, kBeamCaseTwoSheetTitle);
    const SheetSteps sheet(fields);
    const Checked fc = concreteStrength(state);
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    // M′, kN·m: the given compression steel at yield with an equal tension force, lever arm h0 − a′.
    const Checked givenSteel = readInput(fields, readLeadingValue, "at");
    // Example: f′y = 300, A′s = 402, h0 = 465, a′ = 35 give M′ = 300 × 402 × 430 / 10⁶ ≈ 51.86
    // kN·m.
    const Checked givenSteelForce = fy * givenSteel;
    const Checked givenTopCover = readInput(fields, readLeadingValue, "ass");
    const Checked steelCoupleArm = h0 - givenTopCover;
    const Checked givenSteelMoment = givenSteelForce * steelCoupleArm / kNewtonMillimetresPerKilonewtonMetre;
    // The sketch gets a top cover only when a compression steel is actually given.
    if (givenSteel.value() != 0)
        sheet.sketch(&SheetSection::topCover, givenTopCover.value());
    sheet.step("M′", "f′y·A′s·(h0 − a′) / 10⁶", {{"f′y", fy}, {"A′s", givenSteel}, {"h0", h0}, {"a′", givenTopCover}},
               givenSteelMoment, "kN·m");

    const Checked moment = readInput(fields, readLeadingValue, "m");
    const Checked perStrength = (moment - givenSteelMoment) * kNewtonMillimetresPerKilonewtonMetre / fc;
    const Checked width = readInput(fields, readLeadingValue, "b");
    sheet.sketch(&SheetSection::width, width.value());
    const Checked perWidth = perStrength / width;
    // When M′ exceeds M, αs comes out negative. It is still shown, and it falls on the x path
    // below.
    const Checked momentCoefficient = perWidth / Power(h0, 2); // αs, uncut
    const std::string shownAlpha = RealText(momentCoefficient.value());
    showResult(fields, "a", shownAlpha);
    sheet.step("αs", "(M − M′)×10⁶ / (fc·b·h0²)",
               {{"M", moment}, {"M′", givenSteelMoment}, {"fc", fc}, {"b", width}, {"h0", h0}}, shownAlpha, "");

    const Checked shownCoefficient = readStrictValue(fields, "a");
    // The test is strict: αs exactly 0.399 stays on the x path here, while case one sends that
    // value to the doubly reinforced design.
    if (shownCoefficient > kLimitMomentCoefficient) {
        // The given steel is not enough: the section is designed afresh and `at` plays no part.
        sheet.branch("αs = {} > 0.399，已知受压钢筋不足，按双筋截面重新设计", {shownCoefficient});
        DoublyReinforcedDesign(state, fields);
        // This branch never computes x, so its list has no depth checks and no maximum-ratio
        // check.
        checks::Outcomes outcomes;
        outcomes.add(checks::judge(checks::kMomentPositive, moment.value(), 0.0));
        outcomes.add(checks::judge(checks::kDepthPositive, h0.value(), 0.0));
        outcomes.add(checks::chose(checks::beam::kGivenSteelChoice, shownCoefficient.value(), kLimitMomentCoefficient,
                                   "αs > 0.399，已知受压钢筋不足，按双筋截面重新设计"));
        outcomes.add(checks::judge(checks::kMinimumRatio, limitRatio(fields, width, h0), checks::kMinimumRatioPercent));
        reportChecks(fields, outcomes.all());
        return;
    }
    // The checks of the x path, all but the ratio, which needs the steel found below.
    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::kMomentPositive, moment.value(), 0.0));
    outcomes.add(checks::judge(checks::kDepthPositive, h0.value(), 0.0));
    outcomes.add(checks::chose(checks::beam::kGivenSteelChoice, shownCoefficient.value(), kLimitMomentCoefficient,
                               "αs ≤ 0.399，由已知受压钢筋求受压区高度 x"));
    sheet.branch("αs = {} ≤ 0.399，由已知受压钢筋求受压区高度 x", {shownCoefficient});

    // Depth x of the compression zone from fc·b·x·(h0 − x/2) = 10^6·M − fy·A′s·(h0 − a′), the
    // smaller root of its quadratic.
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * readLeadingValue(fields, "m");
    const Checked givenSteelForceAgain = fy * readLeadingValue(fields, "at");
    const Checked coupleArmAgain = h0 - readLeadingValue(fields, "ass");
    const Checked concreteMomentNmm = momentNmm - givenSteelForceAgain * coupleArmAgain;
    const Checked doubledPerStrength = 2 * concreteMomentNmm / fc;
    const Checked effectiveDepthSquared = Power(h0, 2);
    // Example: M = 150 with the M′ above leaves 98.14·10⁶ N·mm for the concrete. That gives 216225
    // − 2 × 98.14·10⁶ / 14.3 / 250 ≈ 161320 mm².
    const Checked discriminant = effectiveDepthSquared - doubledPerStrength / readLeadingValue(fields, "b"); // mm²
    // Continuing the example: x ≈ 465 − 401.65 = 63.35 mm. A negative concrete moment makes the
    // discriminant exceed h0², so x turns negative.
    const Checked compressionDepth = h0 - Power(discriminant, 0.5);                                          // x, mm
    sheet.step(
        "x", "h0 − √(h0² − 2·(M×10⁶ − f′y·A′s·(h0 − a′)) / (fc·b))",
        {{"h0", h0}, {"M", moment}, {"f′y", fy}, {"A′s", givenSteel}, {"a′", givenTopCover}, {"fc", fc}, {"b", width}},
        compressionDepth, "mm");

    const Checked topCover = readInput(fields, readStrictValue, "ass");
    const Checked twiceTopCover = 2 * topCover;
    // x is checked against ξb·h0, e.g. 0.554 × 465 ≈ 257.6 mm.
    outcomes.add(checks::judge(checks::beam::kDepthLimit, compressionDepth.value(), kLimitRelativeDepth * h0.value()));
    outcomes.add(checks::chose(checks::beam::kShallowZone, compressionDepth.value(), twiceTopCover.value(),
                               compressionDepth < twiceTopCover ? "x < 2a′，对受压钢筋合力点取矩求 As"
                                                                : "x ≥ 2a′，由 γs 求 As"));
    // The test is strict: x equal to 2a′ takes the γs path. In the example, 63.35 < 70, so As is
    // found about the compression steel.
    if (compressionDepth < twiceTopCover) {
        // A shallow zone: moments are taken about the compression steel, with the whole moment.
        sheet.branch("x = {} < 2a′ = {}，对受压钢筋合力点取矩", {compressionDepth, twiceTopCover});
        const Checked designMoment = readInput(fields, readStrictValue, "m");
        const Checked designMomentNmm = kNewtonMillimetresPerKilonewtonMetre * designMoment;
        const Checked perSteelStrength = designMomentNmm / fy;
        const Checked leverArm = h0 - readStrictValue(fields, "ass");
        // Example: 150·10⁶ / 300 / 430 ≈ 1162.79 mm². It is shown unrounded, unlike the floored As
        // of case one.
        const Checked tensionSteel = perSteelStrength / leverArm; // As, mm², not rounded
        const std::string shownTension = RealText(tensionSteel.value());
        showResult(fields, "asg", shownTension);
        sheet.step("As", "M×10⁶ / (fy·(h0 − a′))", {{"M", designMoment}, {"fy", fy}, {"h0", h0}, {"a′", topCover}},
                   shownTension, "mm²");
        showResult(fields, "Label11", depthCaption("第一x=", compressionDepth));
        // `ag` is given the user's own `at` text, so the compression steel shown is the given one,
        // not a computed one.
        showResult(fields, "ag", fields.text("at"));
        // The copied text is the user's, so it is read the way `at` was read above.
        writeTotalRatio(fields, readLeadingValue);
        outcomes.add(checks::judge(checks::kMinimumRatio, limitRatio(fields, width, h0), checks::kMinimumRatioPercent));
        reportChecks(fields, outcomes.all());
        return;
    }
    sheet.branch("x = {} ≥ 2a′ = {}", {compressionDepth, twiceTopCover});

    // This reads the uncut αs of case two as shown, so γs has no four-decimal cut either.
    const Checked shownMomentCoefficient = readShownValue(fields, "a");
    const Checked leverArmCoefficient = (1 + Power(1 - 2 * shownMomentCoefficient, 0.5)) * 0.5; // γs, uncut
    const std::string shownGamma = RealText(leverArmCoefficient.value());
    showResult(fields, "rs", shownGamma);
    sheet.step("γs", "(1 + √(1 − 2αs)) / 2", {{"αs", shownMomentCoefficient}}, shownGamma, "");

    const Checked designMoment = readInput(fields, readStrictValue, "m");
    const Checked concretePartNmm = (designMoment - givenSteelMoment) * kNewtonMillimetresPerKilonewtonMetre;
    const Checked perSteelStrength = concretePartNmm / fy;
    const Checked shownLeverArm = readStrictValue(fields, "rs");
    // The concrete-zone share of As uses γs as shown in `rs`. The given A′s is then added back at
    // full value, for the force of the steel couple.
    const Checked concreteZoneSteel = perSteelStrength / shownLeverArm / h0;
    const Checked givenSteelAgain = readLeadingValue(fields, "at");
    const Checked tensionSteel = concreteZoneSteel + givenSteelAgain; // As, mm², not rounded
    const std::string shownTension = RealText(tensionSteel.value());
    showResult(fields, "asg", shownTension);
    sheet.step("As", "(M − M′)×10⁶ / (fy·γs·h0) + A′s",
               {{"M", designMoment},
                {"M′", givenSteelMoment},
                {"fy", fy},
                {"γs", shownLeverArm},
                {"h0", h0},
                {"A′s", givenSteelAgain}},
               shownTension, "mm²");
    showResult(fields, "Label11", depthCaption("第二x=", compressionDepth));
    showResult(fields, "ag", fields.text("at"));
    writeRatio(fields, readStrictValue(fields, "asg"));
    outcomes.add(checks::judge(checks::kMinimumRatio, limitRatio(fields, width, h0), checks::kMinimumRatioPercent));
    reportChecks(fields, outcomes.all());
}

void clearData(Fields& fields)
{
    // These are the inputs and the computed boxes. Label11 and Label23 are not in the list and
    // keep their text.
    static constexpr std::array<std::string_view, 12> kTextBoxes{"h",  "b",    "ass", "asss", "m", "a",
                                                                 "rs", "mmax", "ag",  "asg",  "p", "at"};
    for (std::string_view box : kTextBoxes)
        fields.setText(box, "");
}

} // namespace zentorra::beam
