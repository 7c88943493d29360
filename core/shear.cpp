/*
 * Handlers of the shear window, working on one State of values and the window's Fields. The list
 * picks fill the strengths and the stirrup area from the grade tables. Picking the load type reads
 * h, cover and the bent-bar inputs, then stores h0 and Vcb; it reads ft and fyb from State, so
 * grades picked after it do not reach Vcb until the load type is picked again. designStirrups
 * takes h0, Vcb and the strengths from State, classes the section by hw/b, checks its size against
 * V, works out the spacing s, reports the checks and last copies the inputs into SavedInputs.
 */
#include "core/shear.h"

#include <algorithm>
#include <cmath>

#include "core/materials.h"
#include "core/sheet.h"
#include "core/units.h"

namespace zentorra::shear {

namespace {

constexpr double kShortPi = 3.14159; // the five-decimal π the bend-up angle is converted with

// Shear-span ratios outside 1.5..3 are taken at the nearer end of that range.
constexpr double kLeastShearSpan = 1.5;
constexpr double kGreatestShearSpan = 3.0;

// Set from hw/b in designStirrups: up to 4 is Ordinary, above 4 and below 6 is Intermediate, and 6
// or more is ThinWeb. Each class has its own limit for the size check and its own text for
// Label20.
enum class SectionClass { Ordinary, Intermediate, ThinWeb };

// Characters, not bytes: a Chinese character counts once.
std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character adds
    // one whatever its length: "截面" is six bytes and counts 2, "50" counts 2, and an empty text
    // counts 0.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// A message box, which the sheet shows where it came.
void tell(Fields& fields, std::string_view text)
{
    fields.message(text);
    SheetSteps(fields).message(text);
}

// Returns true, after showing kTooFewCharacters, when the field has fewer than leastCharacters
// characters; the text itself is left for the caller. With leastCharacters 1, only an empty field
// fails.
bool failsLengthCheck(Fields& fields, std::string_view field, std::size_t leastCharacters)
{
    if (characterCount(fields.text(field)) >= leastCharacters)
        return false;
    fields.message(kTooFewCharacters);
    return true;
}

} // namespace

void load(State& state, Fields& fields)
{
    state = State{};
    fields.setText("Label20", "");
}

void pickConcreteGrade(State& state, int listIndex)
{
    // ft and fc come from the same row of kConcreteGrades, so one pick of c1 sets the pair from
    // one grade.
    pickFromTable(state.ft, kConcreteGrades, listIndex, &ConcreteGrade::ft);
    pickFromTable(state.fc, kConcreteGrades, listIndex, &ConcreteGrade::fc);
}

void pickBentBarGrade(State& state, int listIndex)
{
    pickFromTable(state.fyb, kSteelGrades, listIndex, &SteelGrade::fy);
}

void pickStirrupGrade(State& state, int listIndex)
{
    pickFromTable(state.fyv, kSteelGrades, listIndex, &SteelGrade::fy);
}

void pickStirrupDiameter(State& state, int listIndex)
{
    // An index outside kStirrupDiameters, negative or too large, leaves the diameter and Asv
    // unchanged; inside the range, both are set from the same entry, so they match.
    if (listIndex >= 0 && static_cast<std::size_t>(listIndex) < kStirrupDiameters.size()) {
        keep(state.stirrupDiameter, kStirrupDiameters[static_cast<std::size_t>(listIndex)]);
        keep(state.Asv, stirrupArea(kStirrupDiameters[static_cast<std::size_t>(listIndex)]));
    }
}

void pickLoadType(State& state, int listIndex, const Fields& fields)
{
    if (listIndex != kDistributedLoad && listIndex != kConcentratedForce)
        return;

    // The steps of Vcb open the sheet of the next 计算, which works with this pick's values.
    const SheetSteps sheet = carrySheet(fields, {{"c1", "ft", state.ft}, {"C2", "fyb", state.fyb}});
    const Checked height = readInput(fields, readLeadingValue, "h");
    const Checked cover = readInput(fields, readLeadingValue, "ass");
    // Example: h = 500 and cover 35 give h0 = 465 mm; designStirrups later takes h0 from State,
    // not from these fields.
    keep(state.h0, (height - cover).value());
    const Checked effectiveDepth = state.h0;
    sheet.sketch({.height = height.value(), .bottomCover = cover.value()});
    sheet.step("h0", "h − a", {{"h", height}, {"a", cover}}, effectiveDepth, "mm");

    const Checked webWidth = readInput(fields, readLeadingValue, "b");
    const Checked bentBarArea = readInput(fields, readLeadingValue, "asb");
    const Checked bentAngle = readInput(fields, readLeadingValue, "a"); // degrees
    // Example: α = 45 gives 45 × 3.14159 / 180 ≈ 0.785398 rad, and sin α ≈ 0.7071.
    const Checked bentAngleRadians = bentAngle * kShortPi / 180;
    const Checked sine = std::sin(bentAngleRadians.value());

    const Checked ft = state.ft;
    const Checked fyb = state.fyb;
    Checked concreteAndBentBars; // Vcb, N
    if (listIndex == kDistributedLoad) {
        // Example: fyb = 300, Asb = 402, sin α ≈ 0.7071, ft = 1.27, b = 200 and h0 = 465 give 68
        // 222 + 82 677 ≈ 150 899 N.
        concreteAndBentBars = fyb * 0.8 * bentBarArea * sine + ft * 0.7 * webWidth * effectiveDepth;
        sheet.branch("均布荷载");
        sheet.step("Vcb", "0.8·fyb·Asb·sin α + 0.7·ft·b·h0",
                   {{"fyb", fyb},
                    {"Asb", bentBarArea},
                    {"α", bentAngle, "°"},
                    {"ft", ft},
                    {"b", webWidth},
                    {"h0", effectiveDepth}},
                   concreteAndBentBars, "N");
    } else {
        // Example: a typed 1.2 is taken as 1.5, 4 is taken as 3, and 2.4 is kept as it is. The
        // sheet records the typed value as the input and the limited value in the branch sentence.
        const double shearSpan = readLeadingReal(fields, "tr");
        if (shearSpan < kLeastShearSpan)
            keep(state.lambda, kLeastShearSpan);
        else if (shearSpan > kGreatestShearSpan)
            keep(state.lambda, kGreatestShearSpan);
        else
            keep(state.lambda, shearSpan);
        const Checked lambda = state.lambda;
        // The factor 1.75/(λ + 1) runs from 0.7 at λ = 1.5 down to 0.4375 at λ = 3; at λ = 1.5 the
        // concrete term equals the one for a distributed load.
        concreteAndBentBars = 1.75 / (lambda + 1) * ft * webWidth * effectiveDepth + fyb * 0.8 * bentBarArea * sine;
        sheet.input("tr", shearSpan);
        sheet.branch("集中力，剪跨比 λ = {}（取 1.5～3）", {lambda});
        sheet.step("Vcb", "1.75/(λ + 1)·ft·b·h0 + 0.8·fyb·Asb·sin α",
                   {{"λ", lambda},
                    {"ft", ft},
                    {"b", webWidth},
                    {"h0", effectiveDepth},
                    {"fyb", fyb},
                    {"Asb", bentBarArea},
                    {"α", bentAngle, "°"}},
                   concreteAndBentBars, "N");
    }
    keep(state.Vcb, concreteAndBentBars.value());
}

void designStirrups(State& state, SavedInputs& saved, Fields& fields)
{
    // Reset first, so a run that stops at the size check or faults leaves None, and the bars rule
    // of the wiring then chooses no stirrups.
    state.stirrups = State::Outcome::None;
    const SheetSteps sheet =
        beginSheet(fields, kShearSheetTitle, "shear",
                   {{"c1", "fc", state.fc}, {"C3", "fyv", state.fyv}, {"c5", "Asv", state.Asv, "mm²"}});
    // A load type never picked leaves h0 at 0; the section ratio then divides by it.
    const Checked effectiveDepth(state.h0, "c4");

    const Checked flangeHeight = readInput(fields, readLeadingValue, "hf");
    const Checked webWidth = readInput(fields, readLeadingValue, "b");
    sheet.sketch(&SheetSection::width, webWidth.value());
    sheet.sketch(&SheetSection::flangeThickness, flangeHeight.value());
    // Examples: h0 = 465, hf = 0, b = 200 give 2.325 (ordinary); h0 = 1000, hf = 0, b = 200 give 5
    // (intermediate); h0 = 1465, hf = 100, b = 200 give 6.825 (thin web).
    const Checked hwb = (effectiveDepth - flangeHeight) / webWidth; // web height over web width
    sheet.step("hw / b", "(h0 − hf) / b", {{"h0", effectiveDepth}, {"hf", flangeHeight}, {"b", webWidth}}, hwb, "");

    SectionClass sectionClass = SectionClass::Ordinary;
    if (hwb > 4)
        sectionClass = hwb < 6 ? SectionClass::Intermediate : SectionClass::ThinWeb;
    switch (sectionClass) {
    case SectionClass::Ordinary:
        showResult(fields, "Label20", kOrdinaryBeam);
        sheet.branch("hw / b = {} ≤ 4，{}", {hwb, kOrdinaryBeam});
        break;
    case SectionClass::Intermediate:
        showResult(fields, "Label20", kIntermediateBeam);
        sheet.branch("4 < hw / b = {} < 6，{}", {hwb, kIntermediateBeam});
        break;
    case SectionClass::ThinWeb:
        showResult(fields, "Label20", kThinWebBeam);
        sheet.branch("hw / b = {} ≥ 6，{}", {hwb, kThinWebBeam});
        break;
    }

    if (sectionClass == SectionClass::Ordinary) {
        // Joined on the stack: most rows of a table print this line, and its two numbers are a few
        // dozen bytes at most.
        const std::string depth = SpacedText(state.h0);
        const std::string capacity = SpacedText(state.Vcb);
        const std::string_view parts[] = {"ho=", depth, " 砼截面承载力＝", capacity, " "};
        char line[160];
        std::size_t size = 0;
        for (const std::string_view part : parts)
            size += part.size();
        if (size <= sizeof line) {
            char* end = line;
            for (const std::string_view part : parts)
                end = std::copy(part.begin(), part.end(), end);
            fields.printLine(std::string_view(line, size));
        } else {
            std::string joined;
            for (const std::string_view part : parts)
                joined += part;
            fields.printLine(joined);
        }
    }

    // Design shear force over the capacity of the concrete section fc·b·h0.
    const Checked shear = readInput(fields, readStrictValue, "v"); // V, kN
    const Checked width = readStrictValue(fields, "b");            // b, mm
    const Checked fc(state.fc, "c1");
    // Example: V = 150 kN, fc = 14.3, b = 200 and h0 = 465 give 150 000 / 1 329 900 ≈ 0.1128.
    const Checked sectionRatio = kNewtonsPerKilonewton * shear / fc / width / effectiveDepth;
    sheet.worked("V / (fc·b·h0)", "V×1000 / (fc·b·h0)",
                 {{"V", shear}, {"fc", fc}, {"b", width}, {"h0", effectiveDepth}}, sectionRatio, "");
    bool tooSmall = false;
    checks::Outcomes outcomes;
    outcomes.add(checks::judge(checks::shear::kShearPositive, shear.value(), 0.0));
    outcomes.add(checks::judge(checks::shear::kLoadTypeDepth, effectiveDepth.value(), 0.0));
    switch (sectionClass) {
    case SectionClass::Ordinary:
        // A ratio of exactly 0.25 passes; only a larger ratio makes the section too small.
        tooSmall = sectionRatio > 0.25;
        outcomes.add(checks::judge(checks::shear::kOrdinarySection, sectionRatio.value(), 0.25));
        sheet.branch(tooSmall ? "V / (fc·b·h0) = {} > 0.25，截面过小" : "V / (fc·b·h0) = {} ≤ 0.25，截面尺寸满足要求",
                     {sectionRatio});
        break;
    case SectionClass::Intermediate: {
        // Example: h0 = 1000 and b = 200 give 14 − 5 = 9, so a ratio of 0.2 becomes 0.0222, which
        // is within 0.025.
        const Checked limitFactor = 14 - effectiveDepth / width;
        const Checked reduced = sectionRatio / limitFactor;
        tooSmall = reduced > 0.025;
        outcomes.add(checks::judge(checks::shear::kIntermediateSection, reduced.value(), 0.025));
        sheet.branch(tooSmall ? "V / (fc·b·h0) / (14 − h0/b) = {} / {} = {} > 0.025，截面过小"
                              : "V / (fc·b·h0) / (14 − h0/b) = {} / {} = {} ≤ 0.025，截面尺寸满足要求",
                     {sectionRatio, limitFactor, reduced});
        break;
    }
    case SectionClass::ThinWeb:
        tooSmall = sectionRatio > 0.2;
        outcomes.add(checks::judge(checks::shear::kThinWebSection, sectionRatio.value(), 0.2));
        sheet.branch(tooSmall ? "V / (fc·b·h0) = {} > 0.2，截面过小" : "V / (fc·b·h0) = {} ≤ 0.2，截面尺寸满足要求",
                     {sectionRatio});
        break;
    }
    // Stopping here leaves s, ss, stirrups and SavedInputs as they were. The checks are still
    // reported, so the sheet shows which limit failed.
    if (tooSmall) {
        // The engineer enlarges the section and computes again; every window stays open.
        tell(fields, kSectionTooSmall);
        reportChecks(fields, outcomes.all());
        return;
    }

    // Example: Vcb = 150 899 N becomes 150.899 kN. A V equal to this takes the nominal branch;
    // only a larger V computes a spacing.
    const Checked capacity = Checked(state.Vcb) / kNewtonsPerKilonewton; // kN
    outcomes.add(checks::chose(checks::shear::kStirrups, shear.value(), capacity.value(),
                               shear > capacity ? "V > Vcb，按计算配置箍筋" : checks::shear::kNominalStirrups));
    if (shear > capacity) {
        sheet.branch("V = {} kN > Vcb = {} kN，需按计算配置箍筋", {shear, capacity});
        const Checked shearOnStirrups = kNewtonsPerKilonewton * shear - state.Vcb; // Vsv, N
        sheet.step("Vsv", "1000·V − Vcb", {{"V", shear}, {"Vcb", state.Vcb}}, shearOnStirrups, "N");
        // Example: V = 200 kN and Vcb = 150 899 N leave Vsv = 49 101 N. With fyv = 210, Asv = 57
        // and h0 = 465, s = 6 957 562.5 / 49 101 ≈ 141.7, which is rounded to 142 mm.
        const Checked spacing = Checked(state.fyv) * 1.25 * state.Asv * effectiveDepth / shearOnStirrups;
        keep(state.s, RoundInt16(spacing.value()));
        sheet.step("s", "1.25·fyv·Asv·h0 / Vsv",
                   {{"fyv", state.fyv}, {"Asv", state.Asv}, {"h0", effectiveDepth}, {"Vsv", shearOnStirrups}}, state.s,
                   "mm", "四舍五入取整");
    } else {
        sheet.branch("V = {} kN ≤ Vcb = {} kN", {shear, capacity});
        tell(fields, kNominalStirrups);
    }
    // The nominal branch leaves s unchanged, so ss shows the spacing of the last computed run, or
    // 0 when none has been computed since the window opened.
    showResult(fields, "ss", IntText(state.s));
    keep(state.stirrups, shear > capacity ? State::Outcome::Computed : State::Outcome::ByDetailing);
    // Judged before the inputs are saved: a field the saving rejects does not undo the design.
    reportChecks(fields, outcomes.all());

    // Saved field by field, so that a field its conversion rejects leaves the later ones as they were.
    keep(saved.b, readStrictInt16(fields, "b"));
    keep(saved.h, readStrictInt16(fields, "h"));
    keep(saved.hf, readStrictInt16(fields, "hf"));
    keep(saved.ass, readStrictInt16(fields, "ass"));
    if (!FaultTrap::dropsEffects()) {
        copyText(fields, "c1", saved.c1);
        copyText(fields, "C2", saved.C2);
        copyText(fields, "C3", saved.C3);
        copyText(fields, "c4", saved.c4);
        copyText(fields, "c5", saved.c5);
    }
    keep(saved.v, readStrictReal(fields, "v"));
    // An empty tr, which a distributed load leaves unread, is first filled with 1.5. The strict
    // read that follows then gets a number, and restoring later writes 1.5 back.
    if (withText(fields, "tr", [](std::string_view text) { return text.empty(); }))
        showResult(fields, "tr", RealText(kLeastShearSpan));
    keep(saved.tr, readStrictSingle(fields, "tr"));
    keep(saved.asb, readStrictInt16(fields, "asb"));
    keep(saved.a, readStrictReal(fields, "a"));
}

void clearInputs(Fields& fields)
{
    for (const char* field :
         {"b", "h", "hf", "ass", "c1", "C2", "C3", "c4", "c5", "v", "tr", "asb", "a", "Label20", "ss"})
        fields.setText(field, "");
    fields.clearPrinted();
}

void restoreInputs(const SavedInputs& saved, Fields& fields)
{
    fields.setText("b", IntText(saved.b));
    fields.setText("h", IntText(saved.h));
    fields.setText("hf", IntText(saved.hf));
    fields.setText("ass", IntText(saved.ass));
    fields.setText("c1", saved.c1);
    fields.setText("C2", saved.C2);
    fields.setText("C3", saved.C3);
    fields.setText("c4", saved.c4);
    fields.setText("c5", saved.c5);
    fields.setText("v", RealText(saved.v));
    fields.setText("tr", SingleText(saved.tr));
    fields.setText("asb", IntText(saved.asb));
    fields.setText("a", RealText(saved.a));
    fields.setSelected("t1", false);
}

void printStirrupStrength(const State& state, Fields& fields)
{
    fields.printLine(SpacedText(state.fyv) + " ");
}

bool failsHeightCheck(Fields& fields)
{
    // Only h is emptied on failure; the other checks leave the short text for the user to correct.
    // Example: "5" fails and is cleared, while "50" passes.
    if (!failsLengthCheck(fields, "h", 2))
        return false;
    fields.setText("h", "");
    return true;
}

bool failsFlangeHeightCheck(Fields& fields)
{
    return failsLengthCheck(fields, "hf", 1);
}

bool failsBentBarAreaCheck(Fields& fields)
{
    return failsLengthCheck(fields, "asb", 1);
}

bool failsBentAngleCheck(Fields& fields)
{
    return failsLengthCheck(fields, "a", 1);
}

} // namespace zentorra::shear
