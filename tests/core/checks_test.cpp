// The design checks of every calculation: rows that pass and rows that fail each check, run through
// the window's wiring as the batch runs them; the sheet recorded on the same row carries the same
// outcomes and verdict; the shown numbers are what they were without checks.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/beam_wiring.h"
#include "core/checks.h"
#include "core/memory_fields.h"
#include "core/shear_wiring.h"
#include "core/sheet.h"
#include "core/slab_wiring.h"
#include "core/tbeam_wiring.h"
#include "forms/beam_controls.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"

namespace zentorra {
namespace {

// What one row leaves behind. It comes from two separate runs of the same row. The first pass,
// with no recorder, fills failed, judged and shown. The second pass, with a recorder, fills sheet.
struct RowRun {
    std::string failed; // the failed checks' names joined by ';', "(fault)" when the run stopped
    std::string judged; // every check judged, joined by ';'
    std::string shown;  // the text of the control the case names
    Sheet sheet;        // the same row with a sheet recorded
};

// Names are joined in the order the outcomes were judged. With failedOnly set, checks that hold
// are skipped. For example, moment-positive failing, rho-min failing and a check that holds give
// "moment-positive;rho-min". If nothing is left, the result is "".
std::string joinedNames(const std::vector<checks::Outcome>& outcomes, bool failedOnly)
{
    std::string names;
    for (const checks::Outcome& outcome : outcomes) {
        if (failedOnly && outcome.holds)
            continue;
        // The ';' goes in only once a name is already there, so the text never starts with a
        // separator.
        names += (names.empty() ? "" : ";") + std::string(outcome.rule->name);
    }
    return names;
}

// `cells`: "h=120 a=20 C1=0": a field's text, or the index picked in a list (lists are picked in
// the window's order, after the fields).
template <typename Variables>
RowRun runRow(const wiring::Wiring<Variables>& wiring, const ui::WindowDef& def, std::string_view button,
              const std::string& cells, std::string_view shownControl)
{
    RowRun run;
    // Each pass builds fresh fields, a fresh recorder and fresh variables. Nothing from the
    // unrecorded pass reaches the recorded one. So the comparison of the sheet's checks with
    // judged checks that two independent runs agree.
    for (const bool recorded : {false, true}) {
        MemoryFields fields(def.controls);
        SheetRecorder recorder;
        // Only the second pass attaches the recorder, so the shown text and outcomes come from a
        // run that records nothing.
        if (recorded)
            fields.setSheetRecorder(&recorder);
        // Value-initialised, so every pass starts from the same zeroed state.
        Variables variables{};
        // faulted is true when the trapped run reports a fault. In that case the steps after the
        // fault inside the lambda still ran, but the run is treated as stopped.
        const bool faulted =
            runTrapped([&] {
                // Load is raised before anything is typed, as when the window opens. Whatever Load
                // writes comes before the row's texts.
                wiring::raise(wiring, variables, fields, wiring::Event::Load);
                std::istringstream words(cells);
                std::string word;
                std::vector<std::pair<std::string, int>> picks;
                // Reading word by word skips extra spaces, so a cells string with trailing blanks
                // gives no empty word. For example, "h=120" splits into name "h" and value "120".
                while (words >> word) {
                    const std::string name = word.substr(0, word.find('='));
                    const std::string value = word.substr(word.find('=') + 1);
                    // A name that matches one of the wiring's lists is kept as a pick and parsed
                    // with stoi. Any other name is typed straight into its field, so all field
                    // texts are in place before any list is picked.
                    if (wiring::findList(wiring.data, name))
                        picks.emplace_back(name, std::stoi(value));
                    else
                        fields.setText(name, value);
                }
                // The outer loop walks the wiring's lists, so picks are raised in the window's
                // list order, whatever their order in cells. Each matching pick raises a Click
                // carrying the list's name and index.
                for (const wiring::ListInput& list : wiring.data.lists)
                    for (const auto& [name, index] : picks)
                        if (name == list.control)
                            wiring::raise(wiring, variables, fields, wiring::Event::Click, name, index);
                // The calculation's button is pressed last, after every field and pick.
                wiring::raise(wiring, variables, fields, wiring::Event::Click, button);
            }).has_value();
        if (recorded) {
            run.sheet = recorder.sheet();
            // The sheet of a stopped run is marked as faulted, so verdictOf can read it as
            // Faulted.
            if (faulted)
                run.sheet.fault = "fault";
        } else {
            // After a fault the failed text is "(fault)" whatever checks were judged before it.
            // judged still lists those checks.
            run.failed = faulted ? "(fault)" : joinedNames(fields.judged(), true);
            run.judged = joinedNames(fields.judged(), false);
            run.shown = fields.text(shownControl);
        }
    }
    return run;
}

// Maps a calculation's name to its wiring, window and button. The beam wiring serves both "beam"
// and "beam-given" through different buttons, and the tbeam wiring serves "flange" and "tbeam".
// Any name not listed, "shear" included, runs the shear window.
RowRun runCalc(std::string_view calc, const std::string& cells, std::string_view shown)
{
    if (calc == "slab")
        return runRow(slab::kWiring, ui::slab::kWindow, "计算", cells, shown);
    if (calc == "beam")
        return runRow(beam::kWiring, ui::beam::kWindow, "gk1", cells, shown);
    if (calc == "beam-given")
        return runRow(beam::kWiring, ui::beam::kWindow, "Command1", cells, shown);
    if (calc == "flange")
        return runRow(tbeam::kWiring, ui::tbeam::kWindow, "Command1", cells, shown);
    if (calc == "tbeam")
        return runRow(tbeam::kWiring, ui::tbeam::kWindow, "Command2", cells, shown);
    return runRow(shear::kWiring, ui::shear::kWindow, "js1", cells, shown);
}

// One table row: the calculation, its inputs in the format runRow parses, the expected failures,
// and one shown control with its expected text.
struct CheckCase {
    const char* calc;
    const char* cells;
    const char* failed;    // the failed checks, or "(fault)"
    const char* shownAt;   // a result the checks must leave as the window defines it
    // The exact text expected in the shownAt control after the button press.
    const char* shownText; //
};

// clang-format off
const CheckCase kCases[]{
    // calc          cells                                                                          failed                          shown
    {"slab",         "h=120 a=20 m=10 C1=0 C2=0",                                                   "",                             "x",   "502"},
    {"slab",         "h=150 a=35 m=60 C1=0 C2=0",                                                   "alpha-limit",                  "x",   "3804"},
    {"slab",         "h=120 a=20 m=0 C1=0 C2=0",                                                    "moment-positive",              "x",   "0"},
    {"slab",         "h=120 a=20 m=-10 C1=0 C2=0",                                                  "moment-positive",              "x",   "-455"},
    {"slab",         "h=20 a=120 m=10 C1=0 C2=0",                                                   "h0-positive",                  "y",   "0.1"},
    {"slab",         "h=150 a=35 m=80 C1=0 C2=0",                                                   "(fault)",                      "y",   "0.604"},
    {"beam",         "h=500 b=250 ass=35 asss=35 m=100 C1=0 C2=0",                                  "",                             "asg", "1141"},
    {"beam",         "h=500 b=250 ass=35 asss=35 m=250 C1=0 C2=0",                                  "",                             "asg", "3446"},
    // ρmax and x ≤ ξb·h0 hold on every path that judges them (the αs limit 0.399 lies inside ξb
    // 0.554); they are judged so that the sheet shows it. αs 0.3988 is such a row.
    {"beam",         "h=500 b=250 ass=35 asss=35 m=215.6 C1=0 C2=0",                                "",                             "Label11", "单筋计算"},
    {"beam",         "h=500 b=250 ass=35 asss=35 m=8 C1=0 C2=0",                                    "rho-min",                      "asg", "82"},
    {"beam",         "h=500 b=250 ass=35 asss=35 m=-12 C1=0 C2=0",                                  "moment-positive;rho-min",      "asg", "-122"},
    {"beam",         "h=500 b=250 ass=35 asss=35 m=215.6 C1=3 C2=0",                                "",                             "Label11", "单筋计算"},
    {"beam-given",   "h=500 b=250 ass=35 asss=35 at=600 m=200 C1=0 C2=0",                           "",                             "Label11", "第二x= 149"},
    {"beam-given",   "h=500 b=250 ass=35 asss=35 at=600 m=70 C1=0 C2=0",                            "",                             "Label11", "第一x= 13"},
    {"beam-given",   "h=500 b=250 ass=35 asss=35 at=600 m=350 C1=0 C2=0",                           "",                             "Label11", "双筋计算"},
    {"beam-given",   "h=500 b=250 ass=35 asss=35 at=0 m=0 C1=0 C2=0",                               "moment-positive;rho-min",      "asg", "0"},
    {"flange",       "h=600 asss=35 b=250 hf=100 l=6000 ass=35 m=300",                              "",                             "bf",  "1450"},
    {"flange",       "h=600 asss=650 b=250 hf=100 l=6000 ass=35 m=300      ",                        "h0-positive",                  "bf",  "250"},
    {"tbeam",        "h=600 asss=35 b=250 hf=100 bf=1450 m=300 l=6000 ass=35 C1=0 C2=0",            "",                             "t",   "一类T形截面"},
    {"tbeam",        "h=600 asss=35 b=250 hf=80 bf=600 m=500 l=6000 ass=35 C1=1 C2=1",              "",                             "asg", "3379"},
    {"tbeam",        "h=600 asss=35 b=250 hf=80 bf=600 m=650 l=6000 ass=35 C1=1 C2=1",              "alpha-limit",                  "t",   "二类T形截面"},
    {"tbeam",        "h=600 asss=35 b=250 hf=100 bf=1450 m=20 l=6000 ass=35 C1=0 C2=0",             "rho-min",                      "t",   "一类T形截面"},
    {"tbeam",        "h=600 asss=35 b=600 hf=500 bf=600 m=880 l=6000 ass=35 C1=0 C2=0",             "alpha-limit",                  "t",   "一类T形截面"},
    {"tbeam",        "h=600 asss=35 b=250 hf=100 bf=1450 m=0 l=6000 ass=35 C1=0 C2=0",              "moment-positive;rho-min",      "asg", "0"},
    {"shear",        "b=250 h=500 hf=0 ass=35 v=150 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",                 "",                             "ss",  "204"},
    {"shear",        "b=250 h=500 hf=0 ass=35 v=80 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",                  "",                             "ss",  "0"},
    {"shear",        "b=250 h=500 hf=0 ass=35 v=300 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",                 "section-size",                 "Label20", "属于一般梁计算"},
    {"shear",        "b=150 h=800 hf=100 ass=40 v=300 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",               "section-size",                 "Label20", "属于适中梁计算"},
    {"shear",        "b=150 h=800 hf=100 ass=40 v=200 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",               "",                             "ss",  "180"},
    {"shear",        "b=100 h=800 hf=100 ass=40 v=160 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",               "section-size",                 "Label20", "属于薄腹梁计算"},
    {"shear",        "b=250 h=500 hf=0 ass=35 v=-10 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",                 "shear-positive",               "ss",  "0"},
    {"shear",        "b=250 h=30 hf=0 ass=35 v=-10 asb=0 a=0 c1=0 C3=0 c5=1 c4=0",                  "shear-positive;h0-positive;section-size", "Label20", "属于一般梁计算"},
};
// clang-format on

TEST(DesignChecks, EachRowPassesOrFailsItsChecksAndLeavesTheNumbersAsDefined)
{
    for (const CheckCase& c : kCases) {
        const RowRun run = runCalc(c.calc, c.cells, c.shownAt);
        EXPECT_EQ(run.failed, c.failed) << c.calc << ": " << c.cells;
        EXPECT_EQ(run.shown, c.shownText) << c.calc << ": " << c.cells;

        // The sheet of the same row carries the same checks and the verdict they give.
        const Verdict want = std::string_view(c.failed) == "(fault)" ? Verdict::Faulted
                             : std::string_view(c.failed).empty()    ? Verdict::Ok
                                                                     : Verdict::Fails;
        // The verdict expected from the failed column: "(fault)" gives Faulted, an empty text
        // gives Ok, and any list of names gives Fails.
        EXPECT_EQ(verdictOf(run.sheet), want) << c.calc << ": " << c.cells;
        // A faulted row has no list of failed names to compare, so its sheet checks are not
        // inspected.
        if (want == Verdict::Faulted)
            continue;
        std::string sheetFailed;
        std::string sheetJudged;
        // The sheet's checks are joined in sheet order, the same way joinedNames joins outcomes.
        // The comparison with run.judged therefore checks order as well as names.
        for (const SheetCheck& check : run.sheet.checks) {
            sheetJudged += (sheetJudged.empty() ? "" : ";") + check.name;
            if (!check.holds) {
                sheetFailed += (sheetFailed.empty() ? "" : ";") + check.name;
                // Every failing check must carry advice, and that advice must appear in the
                // sheet's conclusion.
                EXPECT_FALSE(check.advice.empty()) << check.name;
                EXPECT_NE(conclusionText(run.sheet).find(check.advice), std::string::npos);
            }
        }
        EXPECT_EQ(sheetFailed, c.failed) << c.calc << ": " << c.cells;
        EXPECT_EQ(sheetJudged, run.judged) << c.calc << ": " << c.cells;
        // Every row that ran to the end must still list something as not checked.
        EXPECT_FALSE(run.sheet.notChecked.empty()) << c.calc;
    }
}

// A check that chooses names the path taken; one that compares shows the side it fell on.
TEST(DesignChecks, TheSheetNamesTheBranchAndTheRelation)
{
    // With m=250 this beam's αs is 0.4624, above the 0.399 limit, so it takes the doubly
    // reinforced path. The guard makes sure index 2 exists before the design-choice check is read.
    const RowRun doubly = runCalc("beam", "h=500 b=250 ass=35 asss=35 m=250 C1=0 C2=0", "a");
    ASSERT_GE(doubly.sheet.checks.size(), 3u);
    const SheetCheck& choice = doubly.sheet.checks[2];
    EXPECT_EQ(choice.name, "design-choice");
    EXPECT_EQ(choice.branch, "αs ≥ 0.399，按双筋截面设计");
    // checkText sets out the formula, the computed value, the side it fell on, and the limit.
    EXPECT_EQ(checkText(choice), "αs = M×10⁶ / (fc·b·h0²) = 0.4624 > αsb = 0.399");

    // This is the slab row the table expects to fail alpha-limit. The alpha check is taken as the
    // sheet's last one.
    const RowRun overReinforced = runCalc("slab", "h=150 a=35 m=60 C1=0 C2=0", "y");
    const SheetCheck& alpha = overReinforced.sheet.checks.back();
    // The slab formula uses the fixed width 1000 where the beam uses b.
    EXPECT_EQ(checkText(alpha), "αs = M×10⁶ / (fc·1000·h0²) = 0.453 > αsb = 0.399");
    EXPECT_EQ(conclusionText(overReinforced.sheet),
              "不满足：截面抵抗矩系数不超过限值（不超筋），超筋，应加大板厚或提高混凝土强度等级。");

    // This is the v=80 shear row, which the table expects to leave ss at "0". Its last check must
    // name the nominal-stirrup branch.
    const RowRun nominal = runCalc("shear", "b=250 h=500 hf=0 ass=35 v=80 asb=0 a=0 c1=0 C3=0 c5=1 c4=0", "ss");
    EXPECT_EQ(nominal.sheet.checks.back().branch, checks::shear::kNominalStirrups);
}

// Every rule a calculation judges is in its table, so that --help lists every name it may write.
TEST(DesignChecks, EveryJudgedRuleIsInItsCalculationsTable)
{
    // Each case's calc name, "beam-given" and "flange" included, must find its own table.
    for (const CheckCase& c : kCases) {
        const checks::Table* table = checks::findTable(c.calc);
        ASSERT_NE(table, nullptr) << c.calc;
        // Only the judged names are needed here, so no control's text is asked for.
        std::stringstream judged(runCalc(c.calc, c.cells, "").judged);
        // The joined names are split on ';'. A row that judged nothing gives no names to look up.
        for (std::string name; std::getline(judged, name, ';');) {
            bool listed = false;
            // The table's rules are scanned in full. listed stays true once any rule's name
            // matches.
            for (const checks::Rule* rule : table->rules)
                listed = listed || rule->name == name;
            EXPECT_TRUE(listed) << c.calc << " judged " << name;
        }
    }
}

} // namespace
} // namespace zentorra
