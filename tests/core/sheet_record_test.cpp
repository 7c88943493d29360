// What each calculation records on its sheet: on the worked examples, the steps carry the numbers
// the window shows, every branch names its test, and a run that faults stops its steps there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/beam.h"
#include "core/memory_fields.h"
#include "core/shear.h"
#include "core/sheet.h"
#include "core/slab.h"
#include "core/tbeam.h"

namespace zentorra {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// A window in memory that asks for a sheet.
class RecordingFields : public MemoryFields {
public:
    // Takes the typed texts by value and moves them into the base, then attaches this window's own
    // recorder. Copying is deleted for the same reason as in the drift test.
    explicit RecordingFields(Texts texts) : MemoryFields(std::move(texts)) { setSheetRecorder(&recorder); }
    RecordingFields(const RecordingFields&) = delete;
    // Returns a reference into the recorder, valid only while this window lives.
    const Sheet& sheet() const { return recorder.sheet(); }

    mutable SheetRecorder recorder;
};

// The step lines and branch sentences in the order they ran.
std::vector<std::string> lines(const Sheet& sheet)
{
    // Branch sentences and messages are included alongside the formula steps, through stepText.
    std::vector<std::string> out;
    for (const SheetStep& step : sheet.steps)
        out.push_back(stepText(step));
    return out;
}

// The first quantity bound to the control wins. "(none)" marks absence, so a missing value is told
// apart from an empty one.
std::string valueOf(const std::vector<SheetQuantity>& quantities, std::string_view control)
{
    for (const SheetQuantity& q : quantities)
        if (q.control == control)
            return q.value;
    return "(none)";
}

// Every result on the sheet is the text its control shows, and no control was left out.
void expectResultsAsShown(const RecordingFields& fields)
{
    // Catches a result whose value differs from what the window shows.
    for (const SheetQuantity& result : fields.sheet().results)
        EXPECT_EQ(result.value, fields.text(result.control)) << result.control;
    // Catches a control the calculation wrote but left off the results.
    for (const std::string& written : fields.written())
        EXPECT_NE(valueOf(fields.sheet().results, written), "(none)") << written;
}

template <class F> bool faults(F&& call)
{
    // True when runTrapped's optional result holds a value.
    return runTrapped(call).has_value();
}

TEST(SlabSheet, TheWorkedExampleStepByStep)
{
    // Traced: h0 = 120 − 20 = 100; αs = 10×10⁶ / (10×1000×100²) = 0.1; γs = 0.9472 cut to 0.947;
    // As = 10×10⁶ / (0.947×210×100) = 502.84, floored to 502.
    RecordingFields fields({{"h", "120"}, {"a", "20"}, {"m", "10"}, {"C1", "C20"}, {"C2", "I"}});
    slab::State state;
    slab::pickConcreteGrade(state, 0);
    slab::pickSteelGrade(state, 0);
    slab::designReinforcement(state, fields);

    const Sheet& sheet = fields.sheet();
    EXPECT_EQ(sheet.title, "单向板配筋计算书");
    EXPECT_EQ(lines(sheet), (std::vector<std::string>{
                                "h0 = h − a = 120 − 20 = 100 mm",
                                "αs = M×10⁶ / (fc·1000·h0²) = 10×10⁶ / (10×1000×100²) = 0.1（截取三位小数）",
                                "γs = (1 + √(1 − 2αs)) / 2 = (1 + √(1 − 2×0.1)) / 2 = 0.947（截取三位小数）",
                                "As = M×10⁶ / (γs·fy·h0) = 10×10⁶ / (0.947×210×100) = 502 mm²（向下取整，每米板宽）",
                            }));
    EXPECT_EQ(valueOf(sheet.inputs, "h"), "120");
    EXPECT_EQ(valueOf(sheet.inputs, "m"), "10");
    // The grade inputs are listed with the strength they select (fc 10, fy 210) rather than with
    // the typed grade names.
    EXPECT_EQ(valueOf(sheet.inputs, "C1"), "10");
    EXPECT_EQ(valueOf(sheet.inputs, "C2"), "210");
    expectResultsAsShown(fields);
    ASSERT_TRUE(sheet.section);
    // A slab is sketched as a 1000 mm strip, as high as h.
    EXPECT_EQ(sheet.section->width, 1000);
    EXPECT_EQ(sheet.section->height, 120);
}

TEST(SlabSheet, AFaultStopsTheStepsWhereTheCalculationStopped)
{
    // Traced: h0 = 115 and αs = 80×10⁶ / (10×1000×115²) = 0.6049, cut to 0.604. The run faults
    // after αs, so exactly two steps exist, "y" already holds its result, and "r" never gets one.
    RecordingFields fields({{"h", "150"}, {"a", "35"}, {"m", "80"}});
    slab::State state;
    slab::pickConcreteGrade(state, 0);
    slab::pickSteelGrade(state, 0);
    EXPECT_TRUE(faults([&] { slab::designReinforcement(state, fields); }));
    const std::vector<std::string> steps = lines(fields.sheet());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1], "αs = M×10⁶ / (fc·1000·h0²) = 80×10⁶ / (10×1000×115²) = 0.604（截取三位小数）");
    EXPECT_EQ(valueOf(fields.sheet().results, "y"), "0.604");
    EXPECT_EQ(valueOf(fields.sheet().results, "r"), "(none)");
}

// Same inputs with and without a recorder. The shown results and the list of written controls must
// match, so recording cannot change what the calculation writes.
TEST(SlabSheet, WithoutARecorderNothingIsRecordedAndTheResultsAreTheSame)
{
    Texts typed{{"h", "120"}, {"a", "20"}, {"m", "10"}};
    RecordingFields recorded(typed);
    MemoryFields plain(typed);
    slab::State state;
    slab::pickConcreteGrade(state, 0);
    slab::pickSteelGrade(state, 0);
    slab::designReinforcement(state, recorded);
    slab::designReinforcement(state, plain);
    for (const char* control : {"y", "r", "x"})
        EXPECT_EQ(recorded.text(control), plain.text(control));
    EXPECT_EQ(recorded.written(), plain.written());
}

// A 250 by 500 beam with both covers at 35. "at" holds the given compression steel and is empty
// unless passed.
Texts beam(const char* moment, const char* given = "")
{
    return {{"h", "500"}, {"b", "250"}, {"ass", "35"}, {"asss", "35"}, {"m", moment}, {"at", given}};
}

struct BeamCase {
    const char* name;
    bool loadCaseTwo;
    Texts typed;
    std::vector<std::string> expected; // lines that must be on the sheet, in this order
};

// Each moment lands in one branch. With b 250 and h0 465, 100 kN·m gives αs = 0.1849, below 0.399,
// and 250 gives 0.4624, above it. With 600 mm² given, M′ = 210×600×430 / 10⁶ = 54.18, and 200, 70
// and 350 reach the deep-zone, shallow-zone and not-enough branches.
const BeamCase kBeamCases[] = {
    {"singly reinforced",
     false,
     beam("100"),
     {"ρmax = ξb·fc / fy × 100 = 0.554×10 / 210 × 100 = 2.63809523809524 %", "h0 = h − a = 500 − 35 = 465 mm",
      "αs = M×10⁶ / (fc·b·h0²) = 100×10⁶ / (10×250×465²) = 0.1849（截取四位小数）",
      "αs = 0.1849 < 0.399，按单筋截面设计",
      "γs = (1 + √(1 − 2αs)) / 2 = (1 + √(1 − 2×0.1849)) / 2 = 0.8969（截取四位小数）",
      "As = M×10⁶ / (γs·fy·h0) = 100×10⁶ / (0.8969×210×465) = 1141 mm²（向下取整）",
      "ρ = As / (b·h) × 100 = 1141 / (250×500) × 100 = 0.9128 %"}},
    {"doubly reinforced",
     false,
     beam("250"),
     {"αs = 0.4624 ≥ 0.399，按双筋截面设计", "Mmax = 0.399·fc·b·h0² / 10⁶ = 0.399×10×250×465² / 10⁶ = 215.6844375 kN·m",
      "A′s = (M − Mmax)×10⁶ / (f′y·(h0 − a′)) = (250 − 215.6844375)×10⁶ / (210×(465 − 35)) = 380 mm²（向下取整）",
      "As = A′s + ξb·fc·b·h0 / fy = 380 + 0.554×10×250×465 / 210 = 3446 mm²（向下取整）",
      "ρ = (As + A′s) / (b·h) × 100 = (3446 + 380) / (250×500) × 100 = 3.0608 %"}},
    {"given steel, deep zone",
     true,
     beam("200", "600"),
     {"M′ = f′y·A′s·(h0 − a′) / 10⁶ = 210×600×(465 − 35) / 10⁶ = 54.18 kN·m",
      "αs = 0.269756041160828 ≤ 0.399，由已知受压钢筋求受压区高度 x", "x = 149.454440690413 ≥ 2a′ = 70",
      "γs = (1 + √(1 − 2αs)) / 2 = (1 + √(1 − 2×0.269756041160828)) / 2 = 0.839296300332889"}},
    {"given steel, shallow zone",
     true,
     beam("70", "600"),
     {"x = 13.8137856715921 < 2a′ = 70，对受压钢筋合力点取矩",
      "As = M×10⁶ / (fy·(h0 − a′)) = 70×10⁶ / (210×(465 − 35)) = 775.193798449612 mm²"}},
    {"given steel not enough",
     true,
     beam("350", "600"),
     {"αs = 0.547244768181293 > 0.399，已知受压钢筋不足，按双筋截面重新设计",
      "A′s = (M − Mmax)×10⁶ / (f′y·(h0 − a′)) = (350 − 215.6844375)×10⁶ / (210×(465 − 35)) = 1487 mm²（向下取整）"}},
};

TEST(BeamSheet, EveryBranchNamesItsTestAndCarriesTheShownNumbers)
{
    for (const BeamCase& c : kBeamCases) {
        SCOPED_TRACE(c.name);
        RecordingFields fields(c.typed);
        beam::State state;
        beam::pickConcreteGrade(state, 0);
        beam::pickSteelGrade(state, 0);
        if (c.loadCaseTwo)
            beam::designLoadCaseTwo(state, fields);
        else
            beam::designLoadCaseOne(state, fields);
        const std::vector<std::string> steps = lines(fields.sheet());
        auto at = steps.begin();
        for (const std::string& line : c.expected) {
            // The search restarts from the last match, so expected lines must appear in order,
            // though other lines may sit between them.
            at = std::find(at, steps.end(), line);
            ASSERT_NE(at, steps.end()) << line << "\n in \n" << ::testing::PrintToString(steps);
        }
        expectResultsAsShown(fields);
        EXPECT_EQ(fields.sheet().title, c.loadCaseTwo ? "矩形梁配筋计算书（工况二）" : "矩形梁配筋计算书（工况一）");
    }
}

// Singly reinforced gives no top cover. Doubly reinforced, and case two with steel given, draw a′
// = 35. Case two with "at" empty draws none.
TEST(BeamSheet, TheSketchShowsCompressionSteelOnlyWhereTheDesignHasAny)
{
    const auto topCoverOf = [](const Texts& typed, bool caseTwo) {
        RecordingFields fields(typed);
        beam::State state;
        beam::pickConcreteGrade(state, 0);
        beam::pickSteelGrade(state, 0);
        caseTwo ? beam::designLoadCaseTwo(state, fields) : beam::designLoadCaseOne(state, fields);
        return fields.sheet().section->topCover;
    };
    EXPECT_FALSE(topCoverOf(beam("100"), false));
    EXPECT_EQ(topCoverOf(beam("250"), false), 35.0);
    EXPECT_EQ(topCoverOf(beam("200", "600"), true), 35.0);
    EXPECT_FALSE(topCoverOf(beam("200", ""), true));
}

// A T-beam with h 600 and both covers at 35, so h0 = 565. C1 and C2 are empty here.
Texts tbeam(const char* hf, const char* moment = "300", const char* bf = "")
{
    return {{"h", "600"},  {"asss", "35"}, {"b", "250"}, {"hf", hf}, {"l", "6000"},
            {"ass", "35"}, {"m", moment},  {"bf", bf},   {"C1", ""}, {"C2", ""}};
}

// For hf 100, hf/h0 = 100/565 = 0.177, and bf2 = 1450 matches b + 12hf = 250 + 12×100. The thinner
// flanges fall into the lower ratio branches.
TEST(TBeamSheet, FlangeWidthBranches)
{
    struct Case {
        const char* hf;
        bool invertedL;
        const char* branch;
        const char* width;
    } cases[] = {
        {"100", false, "hf / h0 = 0.176991150442478 ≥ 0.1", "bf = min(bf1, bf2) = min(2000, 1450) = 1450 mm"},
        {"40", false, "0.05 ≤ hf / h0 = 0.0707964601769911 < 0.1", "bf = min(bf1, bf2) = min(2000, 490) = 490 mm"},
        {"20", false, "hf / h0 = 0.0353982300884956 < 0.05", "bf = min(bf1, bf2) = min(2000, 250) = 250 mm"},
        {"100", true, "倒L形梁", "bf = min(bf1, bf2) = min(1000, 750) = 750 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        RecordingFields fields(tbeam(c.hf));
        // Per the expected shape, Option1 gives a T section and Option2 an inverted L.
        fields.setSelected(c.invertedL ? "Option2" : "Option1", true);
        tbeam::State state;
        tbeam::computeFlangeWidth(state, fields);
        const std::vector<std::string> steps = lines(fields.sheet());
        EXPECT_NE(std::find(steps.begin(), steps.end(), c.branch), steps.end()) << ::testing::PrintToString(steps);
        EXPECT_EQ(steps.back(), c.width);
        expectResultsAsShown(fields);
        EXPECT_EQ(fields.sheet().section->shape, c.invertedL ? SectionShape::InvertedL : SectionShape::TBeam);
    }
}

TEST(TBeamSheet, ClassOneAndClassTwo)
{
    {
        // Class one: Mf = 10×1450×100×(565 − 50) / 10⁶ = 746.75 exceeds M = 300, so the section is
        // designed as a rectangle of width bf.
        RecordingFields fields(tbeam("100", "300", "1450"));
        tbeam::State state;
        tbeam::pickConcreteGrade(state, 0);
        tbeam::pickSteelGrade(state, 0);
        tbeam::designReinforcement(state, fields);
        const std::vector<std::string> steps = lines(fields.sheet());
        EXPECT_EQ(steps[1], "Mf = fc·bf·hf·(h0 − hf/2) / 10⁶ = 10×1450×100×(565 − 100/2) / 10⁶ = 746.75 kN·m");
        EXPECT_EQ(steps[2], "Mf = 746.75 > M = 300，一类T形截面（按宽度为 bf 的矩形截面计算）");
        EXPECT_EQ(steps.back(), "As = M×10⁶ / (γs·fy·h0) = 300×10⁶ / (0.9664×210×565) = 2616.35451813029 mm²");
        expectResultsAsShown(fields);
    }
    {
        RecordingFields fields(tbeam("80", "500", "600"));
        tbeam::State state;
        // Grade index 1 gives fc 12.5, as the inputs test shows. Mf = 12.5×600×80×(565 − 40) / 10⁶
        // = 315 is at most 500, so the section is class two, and Mu2 = 500 − 183.75.
        tbeam::pickConcreteGrade(state, 1);
        tbeam::pickSteelGrade(state, 1);
        tbeam::designReinforcement(state, fields);
        const std::vector<std::string> steps = lines(fields.sheet());
        EXPECT_EQ(steps[2], "Mf = 315 ≤ M = 500，二类T形截面");
        EXPECT_NE(std::find(steps.begin(), steps.end(), "Mu2 = M − Mu1 = 500 − 183.75 = 316.25 kN·m"), steps.end());
        EXPECT_TRUE(steps.back().starts_with("As = As2 + Asf = ")) << steps.back();
        EXPECT_TRUE(steps.back().ends_with(" = 3379 mm²（向下取整）")) << steps.back();
        expectResultsAsShown(fields);
        EXPECT_EQ(valueOf(fields.sheet().results, "ag"), "1129");
        EXPECT_EQ(valueOf(fields.sheet().results, "t"), "二类T形截面");
    }
}

TEST(ShearSheet, LoadTypeStepsOpenTheSheetAndEachOutcomeIsNamed)
{
    struct Case {
        const char* shear;
        std::vector<std::string> expected;
        std::string message;
    } cases[] = {
        {"150",
         {"h0 = h − a = 500 − 35 = 465 mm", "均布荷载",
          "Vcb = 0.8·fyb·Asb·sin α + 0.7·ft·b·h0 = 0.8×0×0×sin 0° + 0.7×1.1×250×465 = 89512.5 N",
          "hw / b = 1.86 ≤ 4，属于一般梁计算", "V = 150 kN > Vcb = 89.5125 kN，需按计算配置箍筋",
          "s = 1.25·fyv·Asv·h0 / Vsv = 1.25×210×101×465 / 60487.5 = 204 mm（四舍五入取整）"},
         ""},
        {"80", {"V = 80 kN ≤ Vcb = 89.5125 kN", "按构造配筋"}, "按构造配筋"},
        {"300",
         {"V / (fc·b·h0) = 0.258064516129032 > 0.25，截面过小", std::string(shear::kSectionTooSmall)},
         std::string(shear::kSectionTooSmall)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shear);
        RecordingFields fields({{"b", "250"},
                                {"h", "500"},
                                {"hf", "0"},
                                {"ass", "35"},
                                {"asb", "0"},
                                {"a", "0"},
                                {"v", c.shear},
                                {"tr", "1.5"}});
        shear::State state;
        shear::SavedInputs saved;
        shear::pickConcreteGrade(state, 0);
        shear::pickStirrupGrade(state, 0);
        shear::pickStirrupDiameter(state, 1);
        shear::pickLoadType(state, shear::kDistributedLoad, fields);
        shear::designStirrups(state, saved, fields);
        const std::vector<std::string> steps = lines(fields.sheet());
        auto at = steps.begin();
        for (const std::string& line : c.expected) {
            at = std::find(at, steps.end(), line);
            ASSERT_NE(at, steps.end()) << line << "\n in \n" << ::testing::PrintToString(steps);
        }
        if (!c.message.empty()) {
            // An outcome that ends in a message must have that message as its last step.
            EXPECT_EQ(fields.sheet().steps.back().kind, SheetStep::Kind::Message);
        }
        expectResultsAsShown(fields);
        EXPECT_EQ(valueOf(fields.sheet().inputs, "b"), "250");
    }
}

// The inputs a sheet lists, one "control name symbol = value unit" a line, in the order read.
std::vector<std::string> inputLines(const Sheet& sheet)
{
    std::vector<std::string> out;
    for (const SheetQuantity& q : sheet.inputs)
        out.push_back(q.control + " " + q.name + " " + q.symbol + " = " + q.value + " " + q.unit);
    return out;
}

// Every dimension of the sketch in one line, so that a lost or extra one shows.
std::string sketchLine(const Sheet& sheet)
{
    // A sheet without a sketch prints "(none)". topCover goes through std::to_string, giving
    // "35.000000", or prints "none" when absent.
    if (!sheet.section)
        return "(none)";
    const SheetSection& s = *sheet.section;
    const char* shape = s.shape == SectionShape::Rectangle ? "rectangle"
                        : s.shape == SectionShape::TBeam   ? "T"
                                                           : "inverted L";
    std::ostringstream line;
    line << shape << " b=" << s.width << " h=" << s.height << " bf=" << s.flangeWidth << " hf=" << s.flangeThickness
         << " a=" << s.bottomCover << " a′=" << (s.topCover ? std::to_string(*s.topCover) : "none")
         << " label=" << s.widthLabel;
    return line.str();
}

// The worked example of every calculation, its inputs and its sketch compared whole: an input
// listed twice, one lost, or a dimension missing from the drawing fails here.
TEST(WorkedExampleSheets, ListEveryInputOnceAndDrawTheWholeSection)
{
    struct Case {
        const char* name;
        std::function<Sheet(RecordingFields&)> run;
        Texts typed;
        std::vector<std::string> inputs;
        std::string sketch;
    };
    const auto slabRun = [](RecordingFields& fields) {
        slab::State state;
        slab::pickConcreteGrade(state, 0);
        slab::pickSteelGrade(state, 0);
        slab::designReinforcement(state, fields);
        return fields.sheet();
    };
    const auto beamRun = [](bool caseTwo) {
        return [caseTwo](RecordingFields& fields) {
            beam::State state;
            beam::pickConcreteGrade(state, 0);
            beam::pickSteelGrade(state, 0);
            caseTwo ? beam::designLoadCaseTwo(state, fields) : beam::designLoadCaseOne(state, fields);
            return fields.sheet();
        };
    };
    const auto flangeRun = [](RecordingFields& fields) {
        fields.setSelected("Option1", true);
        tbeam::State state;
        tbeam::computeFlangeWidth(state, fields);
        return fields.sheet();
    };
    const auto tbeamRun = [](RecordingFields& fields) {
        tbeam::State state;
        tbeam::pickConcreteGrade(state, 1);
        tbeam::pickSteelGrade(state, 1);
        tbeam::designReinforcement(state, fields);
        return fields.sheet();
    };
    const auto shearRun = [](RecordingFields& fields) {
        shear::State state;
        shear::SavedInputs saved;
        shear::pickConcreteGrade(state, 0);
        shear::pickBentBarGrade(state, 1);
        shear::pickStirrupGrade(state, 0);
        shear::pickStirrupDiameter(state, 1);
        shear::pickLoadType(state, shear::kConcentratedForce, fields);
        shear::designStirrups(state, saved, fields);
        return fields.sheet();
    };
    // The expected list reads c1 twice, once for ft and once for fc, in the order the shear
    // calculation reads them.
    const Texts shearTyped{{"b", "250"}, {"h", "500"}, {"hf", "0"},   {"ass", "35"}, {"asb", "402"}, {"a", "45"},
                           {"v", "200"}, {"tr", "2"},  {"c1", "C20"}, {"C2", "II"},  {"C3", "I"},    {"c5", "φ8"}};
    Texts slabTyped{{"h", "120"}, {"a", "20"}, {"m", "10"}, {"C1", "C20"}, {"C2", "I"}};
    Texts beamTyped = beam("250");
    // insert adds C1 and C2 because beam() does not set them; an existing key would not be
    // overwritten.
    beamTyped.insert({{"C1", "C20"}, {"C2", "Ⅰ"}});
    Texts givenTyped = beam("200", "600");
    givenTyped.insert({{"C1", "C20"}, {"C2", "Ⅰ"}});
    Texts tbeamTyped = tbeam("80", "500", "600");
    // Leading ASCII and full-width blanks are expected to survive in the listed grade names, while
    // fc 12.5 and fy 310 come from the picked index.
    tbeamTyped["C1"] = "  C25";
    tbeamTyped["C2"] = "　　Ⅱ";
    // clang-format off
    const Case cases[] = {
        {"slab", slabRun, slabTyped,
         {"C1 C20 fc = 10 N/mm²", "C2 I fy = 210 N/mm²", "h   = 120 ", "a   = 20 ", "m   = 10 "},
         "rectangle b=1000 h=120 bf=0 hf=0 a=20 a′=none label=1000"},
        {"beam", beamRun(false), beamTyped,
         {"C1 C20 fc = 10 N/mm²", "C2 Ⅰ fy = 210 N/mm²", "h   = 500 ", "asss   = 35 ", "m   = 250 ", "b   = 250 ",
          "ass   = 35 "},
         "rectangle b=250 h=500 bf=0 hf=0 a=35 a′=35.000000 label="},
        {"beam-given", beamRun(true), givenTyped,
         {"C1 C20 fc = 10 N/mm²", "C2 Ⅰ fy = 210 N/mm²", "h   = 500 ", "asss   = 35 ", "at   = 600 ", "ass   = 35 ",
          "m   = 200 ", "b   = 250 "},
         "rectangle b=250 h=500 bf=0 hf=0 a=35 a′=35.000000 label="},
        {"flange", flangeRun, tbeam("100"),
         {"h   = 600 ", "asss   = 35 ", "l   = 6000 ", "hf   = 100 ", "b   = 250 "},
         "T b=250 h=600 bf=1450 hf=100 a=35 a′=none label="},
        {"tbeam", tbeamRun, tbeamTyped,
         {"C1   C25 fc = 12.5 N/mm²", "C2 　　Ⅱ fy = 310 N/mm²", "asss   = 35 ", "h   = 600 ", "hf   = 80 ",
          "bf   = 600 ", "m   = 500 ", "b   = 250 "},
         "T b=250 h=600 bf=600 hf=80 a=35 a′=none label="},
        {"shear", shearRun, shearTyped,
         {"c1 C20 ft = 1.1 N/mm²", "C2 II fyb = 310 N/mm²", "h   = 500 ", "ass   = 35 ", "b   = 250 ", "asb   = 402 ",
          "a   = 45 ", "tr   = 2 ", "c1 C20 fc = 10 N/mm²", "C3 I fyv = 210 N/mm²", "c5 φ8 Asv = 101 mm²", "hf   = 0 ",
          "v   = 200 "},
         "rectangle b=250 h=500 bf=0 hf=0 a=35 a′=none label="},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFields fields(c.typed);
        const Sheet sheet = c.run(fields);
        // Both comparisons cover the whole list or string, so a wrong order, a duplicate or an
        // omission each fails.
        EXPECT_EQ(inputLines(sheet), c.inputs);
        EXPECT_EQ(sketchLine(sheet), c.sketch);
    }
}

} // namespace
} // namespace zentorra
