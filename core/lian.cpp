#include "lian.h"

#include <array>
#include <string>

#include "materials.h"
#include "units.h"

namespace zentorra::lian {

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
void writeMaximumRatioAndEffectiveDepth(State& state, Fields& fields)
{
    const Checked maximumRatio = concreteStrength(state) * kLimitRelativeDepth / steelStrength(state) * kPercent;
    fields.setText("Label23", RealText(maximumRatio.value()));

    const Checked height = readLeadingValue(fields, "h");
    const Checked bottomCover = readLeadingValue(fields, "asss");
    state.h0 = (height - bottomCover).value();
}

// The reinforcement ratio in percent of the gross section b·h, from the steel area as shown.
void writeRatio(Checked steelArea, Fields& fields)
{
    const Checked width = readStrictValue(fields, "b");
    const Checked perWidth = steelArea / width;
    const Checked height = readStrictValue(fields, "h");
    const Checked ratio = perWidth / height * kPercent;
    fields.setText("p", RealText(ratio.value()));
}

using FieldReader = Checked (*)(const Fields&, std::string_view);

// Tension steel as just written plus the compression steel, in percent of b·h; `ag` holds either
// this calculation's own result or the user's given area, and is read accordingly.
void writeTotalRatio(Fields& fields, FieldReader readCompressionSteel)
{
    const Checked tensionSteel = readShownValue(fields, "asg");
    const Checked compressionSteel = readCompressionSteel(fields, "ag");
    writeRatio(tensionSteel + compressionSteel, fields);
}

void SinglyReinforcedDesign(const State& state, Fields& fields)
{
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    const Checked shownMomentCoefficient = readStrictValue(fields, "a");
    const Checked leverArmCoefficient =
        Truncate((1 + Power(1 - 2 * shownMomentCoefficient, 0.5)) * 0.5, kCoefficientDecimals); // γs
    fields.setText("rs", RealText(leverArmCoefficient.value()));

    const Checked moment = readStrictValue(fields, "m");
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * moment;
    const Checked shownLeverArm = readStrictValue(fields, "rs");
    const Checked tensionSteel = Floor(momentNmm / shownLeverArm / fy / h0); // As, mm²
    fields.setText("asg", RealText(tensionSteel.value()));

    fields.setText("Label11", "单筋计算");

    writeRatio(readStrictValue(fields, "asg"), fields);
}

// "第一x=" or "第二x=" with the compression zone depth floored to whole mm.
std::string depthCaption(std::string_view prefix, Checked compressionDepth)
{
    return std::string(prefix) + SpacedText(Floor(compressionDepth).value());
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

void DoublyReinforcedDesign(const State& state, Fields& fields)
{
    const Checked fc = concreteStrength(state);
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    const Checked width = readStrictValue(fields, "b");
    const Checked limitMoment =
        width * fc * kLimitMomentCoefficient * Power(h0, 2) / kNewtonMillimetresPerKilonewtonMetre; // kN·m
    fields.setText("mmax", RealText(limitMoment.value()));

    // The moment beyond the limit section is carried by a steel couple at lever arm h0 − a′.
    const Checked moment = readStrictValue(fields, "m");
    const Checked shownLimitMoment = readStrictValue(fields, "mmax");
    const Checked excessNmm = (moment - shownLimitMoment) * kNewtonMillimetresPerKilonewtonMetre / fy;
    const Checked topCover = readStrictValue(fields, "ass");
    const Checked compressionSteel = Floor(excessNmm / (h0 - topCover)); // A′s, mm²
    fields.setText("ag", RealText(compressionSteel.value()));

    const Checked shownCompressionSteel = readStrictValue(fields, "ag");
    const Checked widthAgain = readStrictValue(fields, "b");
    const Checked limitZoneSteel = widthAgain * fc * kLimitRelativeDepth * h0 / fy; // ξb·fc·b·h0/fy, mm²
    const Checked tensionSteel = Floor(shownCompressionSteel + limitZoneSteel);     // As, mm²
    fields.setText("asg", RealText(tensionSteel.value()));

    fields.setText("Label11", "双筋计算");

    writeTotalRatio(fields, readShownValue);
}

void designLoadCaseOne(State& state, Fields& fields)
{
    writeMaximumRatioAndEffectiveDepth(state, fields);
    const Checked fc = concreteStrength(state);
    const Checked h0(state.h0);

    const Checked moment = readLeadingValue(fields, "m");
    const Checked perStrength = moment * kNewtonMillimetresPerKilonewtonMetre / fc;
    const Checked perWidth = perStrength / readLeadingValue(fields, "b");
    const Checked momentCoefficient = Truncate(perWidth / Power(h0, 2), kCoefficientDecimals); // αs
    fields.setText("a", RealText(momentCoefficient.value()));

    // The decision uses αs as shown, so 0.39899 shown as 0.3989 stays singly reinforced.
    if (readStrictValue(fields, "a") < kLimitMomentCoefficient)
        SinglyReinforcedDesign(state, fields);
    else
        DoublyReinforcedDesign(state, fields);
}

void designLoadCaseTwo(State& state, Fields& fields)
{
    writeMaximumRatioAndEffectiveDepth(state, fields);
    const Checked fc = concreteStrength(state);
    const Checked fy = steelStrength(state);
    const Checked h0(state.h0);

    // M′, kN·m: the given compression steel at yield with an equal tension force, lever arm h0 − a′.
    const Checked givenSteelForce = fy * readLeadingValue(fields, "at");
    const Checked steelCoupleArm = h0 - readLeadingValue(fields, "ass");
    const Checked givenSteelMoment = givenSteelForce * steelCoupleArm / kNewtonMillimetresPerKilonewtonMetre;

    const Checked moment = readLeadingValue(fields, "m");
    const Checked perStrength = (moment - givenSteelMoment) * kNewtonMillimetresPerKilonewtonMetre / fc;
    const Checked perWidth = perStrength / readLeadingValue(fields, "b");
    const Checked momentCoefficient = perWidth / Power(h0, 2); // αs, uncut
    fields.setText("a", RealText(momentCoefficient.value()));

    if (readStrictValue(fields, "a") > kLimitMomentCoefficient) {
        // The given steel is not enough: the section is designed afresh and `at` plays no part.
        DoublyReinforcedDesign(state, fields);
        return;
    }

    // Depth x of the compression zone from fc·b·x·(h0 − x/2) = 10^6·M − fy·A′s·(h0 − a′), the
    // smaller root of its quadratic.
    const Checked momentNmm = kNewtonMillimetresPerKilonewtonMetre * readLeadingValue(fields, "m");
    const Checked givenSteelForceAgain = fy * readLeadingValue(fields, "at");
    const Checked coupleArmAgain = h0 - readLeadingValue(fields, "ass");
    const Checked concreteMomentNmm = momentNmm - givenSteelForceAgain * coupleArmAgain;
    const Checked doubledPerStrength = 2 * concreteMomentNmm / fc;
    const Checked effectiveDepthSquared = Power(h0, 2);
    const Checked discriminant = effectiveDepthSquared - doubledPerStrength / readLeadingValue(fields, "b"); // mm²
    const Checked compressionDepth = h0 - Power(discriminant, 0.5);                                          // x, mm

    const Checked topCover = readStrictValue(fields, "ass");
    if (compressionDepth < 2 * topCover) {
        // A shallow zone: moments are taken about the compression steel, with the whole moment.
        const Checked designMomentNmm = kNewtonMillimetresPerKilonewtonMetre * readStrictValue(fields, "m");
        const Checked perSteelStrength = designMomentNmm / fy;
        const Checked leverArm = h0 - readStrictValue(fields, "ass");
        const Checked tensionSteel = perSteelStrength / leverArm; // As, mm², not rounded
        fields.setText("asg", RealText(tensionSteel.value()));
        fields.setText("Label11", depthCaption("第一x=", compressionDepth));
        fields.setText("ag", fields.text("at"));
        // The copied text is the user's, so it is read the way `at` was read above.
        writeTotalRatio(fields, readLeadingValue);
        return;
    }

    const Checked shownMomentCoefficient = readShownValue(fields, "a");
    const Checked leverArmCoefficient = (1 + Power(1 - 2 * shownMomentCoefficient, 0.5)) * 0.5; // γs, uncut
    fields.setText("rs", RealText(leverArmCoefficient.value()));

    const Checked designMoment = readStrictValue(fields, "m");
    const Checked concretePartNmm = (designMoment - givenSteelMoment) * kNewtonMillimetresPerKilonewtonMetre;
    const Checked perSteelStrength = concretePartNmm / fy;
    const Checked shownLeverArm = readStrictValue(fields, "rs");
    const Checked concreteZoneSteel = perSteelStrength / shownLeverArm / h0;
    const Checked tensionSteel = concreteZoneSteel + readLeadingValue(fields, "at"); // As, mm², not rounded
    fields.setText("asg", RealText(tensionSteel.value()));
    fields.setText("Label11", depthCaption("第二x=", compressionDepth));
    fields.setText("ag", fields.text("at"));
    writeRatio(readStrictValue(fields, "asg"), fields);
}

void clearData(Fields& fields)
{
    static constexpr std::array<std::string_view, 12> kTextBoxes{"h",  "b",    "ass", "asss", "m", "a",
                                                                 "rs", "mmax", "ag",  "asg",  "p", "at"};
    for (std::string_view box : kTextBoxes)
        fields.setText(box, "");
}

} // namespace zentorra::lian
