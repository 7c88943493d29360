// How a sheet's numbers and symbols are printed: one rounding rule by unit, values the calculation
// cut kept as they are, long working values shortened, subscripts found in formulas and sentences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sheet_print.h"

namespace zentorra {
namespace {

// The cases expect mm and mm² to round to whole numbers (775.5 → 776). They expect % and unitless
// values to keep three significant figures (2.638… → 2.64, 0.0012345 → 0.00123), and short values
// such as "0.25" to stay as they are. Here kN·m keeps every digit, −0.0001 mm prints as an
// unsigned 0, and text that is not a plain decimal (a word, "1e5" or the empty string) passes
// through unchanged.
TEST(PrintedNumber, OneRuleByUnit)
{
    struct Case {
        const char* shown;
        const char* unit;
        const char* printed;
    };
    // clang-format off
    const Case cases[] = {
        {"149.454440690413", "mm",    "149"},
        {"2379.21953202873", "mm²",   "2379"},
        {"775.5",            "mm²",   "776"},
        {"465",              "mm",    "465"},
        {"2.63809523809524", "%",     "2.64"},
        {"0.839296300332889", "",     "0.839"},
        {"0.9128",           "%",     "0.913"},
        {"0.0012345",        "",      "0.00123"},
        {"263.8095",         "%",     "264"},
        {"0.25",             "",      "0.25"},
        {"-0.0001",          "mm",    "0"},
        {"215.6844375",      "kN·m",  "215.6844375"},
        {"单筋计算",          "",      "单筋计算"},
        {"1e5",              "mm",    "1e5"},
        {"",                 "mm",    ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(printedNumber(c.shown, printRuleForUnit(c.unit)), c.printed) << c.shown << " " << c.unit;
}

// Builds a sheet by hand. The αs substitution carries 465.000000001, so the printed step shows
// whether long working numbers are shortened. The last result packs a design type and an x value
// into one text, which printedResults is expected to split into two entries.
Sheet beamWithMoment(const char* moment)
{
    SheetRecorder r;
    r.begin("矩形梁配筋计算书（工况一）", "beam");
    r.input("弯矩设计值", "M", moment, "kN·m");
    r.step("αs", "M×10⁶ / (fc·b·h0²)", "250×10⁶ / (10×250×465.000000001²)", "0.4624", "", "截取四位小数");
    r.step("Mmax", "0.399·fc·b·h0² / 10⁶", "0.399×10×250×465² / 10⁶", "215.6844375", "kN·m");
    r.step("x", "h0 − √(…)", "465 − √(…)", "149.454440690413", "mm");
    r.result("截面抵抗矩系数", "αs", "0.4624", "");
    r.result("单筋截面最大受弯承载力", "Mmax", "215.6844375", "kN·m");
    r.result("设计类型", "", "第二x= 149.454440690413", "");
    return r.sheet();
}

// Mmax follows the precision of the moment typed: "250" prints it as 216 and "250.5" as 215.7.
// fullValue keeps all of its digits.
TEST(PrintedSheet, ForcesFollowTheInputsAndCutValuesStay)
{
    const Sheet whole = beamWithMoment("250");
    const std::vector<PrintedQuantity> results = printedResults(whole);
    ASSERT_EQ(results.size(), 4u);
    // A value the calculation already cut is printed as recorded: 0.4624 under the three-figure
    // rule would become 0.462.
    EXPECT_EQ(results[0].value, "0.4624"); // cut by the calculation: three figures would change it
    EXPECT_EQ(results[1].value, "216");
    EXPECT_EQ(results[1].fullValue, "215.6844375");
    EXPECT_EQ(results[2].value, "双筋（已知 A′s）");
    EXPECT_EQ(results[3].name, "受压区高度");
    EXPECT_EQ(results[3].value, "149");
    EXPECT_EQ(printedResults(beamWithMoment("250.5"))[1].value, "215.7");

    EXPECT_EQ(stepText(printedStep(whole, whole.steps[0])),
              "αs = M×10⁶ / (fc·b·h0²) = 250×10⁶ / (10×250×465²) = 0.4624（截取四位小数）");
    EXPECT_EQ(printedStep(whole, whole.steps[1]).value, "216");
    EXPECT_EQ(printedStep(whole, whole.steps[2]).value, "149");
    // A long working number inside a formula is cut to four significant figures (215.6844375 →
    // 215.7), while short numbers and powers stay.
    EXPECT_EQ(shortenedNumbers("(250 − 215.6844375)×10⁶"), "(250 − 215.7)×10⁶");
}

// Project and member lead the running header, joined to the title by " · ". An unnamed sheet shows
// only its title. clear() followed by begin() keeps the project and the signers.
TEST(PrintedSheet, IdentificationLeadsTheRunningHeaderAndOutlivesARun)
{
    SheetRecorder r;
    r.sheet().project = "某水闸工程";
    r.sheet().member = "闸墩 P-2";
    r.sheet().signers.checkedBy = "李工";
    r.begin("单向板配筋计算书", "slab");
    EXPECT_EQ(runningHeader(r.sheet()), "某水闸工程 · 闸墩 P-2 · 单向板配筋计算书");
    EXPECT_EQ(r.sheet().signers.checkedBy, "李工");
    r.clear();
    r.begin("单向板配筋计算书", "slab");
    EXPECT_EQ(r.sheet().project, "某水闸工程");

    Sheet unnamed;
    unnamed.title = "单向板配筋计算书";
    EXPECT_EQ(runningHeader(unnamed), "单向板配筋计算书");
    const std::vector<std::string> statements = sheetStatements(r.sheet());
    ASSERT_FALSE(statements.empty());
    EXPECT_NE(statements.front().find("SL/T 191-96"), std::string::npos);
    EXPECT_NE(statements.front().find("设计值"), std::string::npos);
}

// Wraps each subscript run in _{…}, so a whole case can be compared as a single string.
std::string marked(std::string_view text)
{
    std::string out;
    for (const TextRun& run : subscriptRuns(text))
        out += run.subscript ? "_{" + run.text + "}" : run.text;
    return out;
}

// The cases expect trailing digits or lowercase letters after a symbol to become a subscript, with
// a prime staying on its base. Units, prose and standard codes are expected to stay untouched.
TEST(Subscripts, SymbolsInFormulasAndSentences)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"h0",                   "h_{0}"},
        {"A′s",                  "A′_{s}"},
        {"ρmax",                 "ρ_{max}"},
        {"fc·b·h0²",             "f_{c}·b·h_{0}²"},
        {"b + 12hf",             "b + 12h_{f}"},
        {"min(bf1, bf2)",        "min(b_{f1}, b_{f2})"},
        {"M = 250 kN·m",         "M = 250 kN·m"},
        {"x < 2a′ = 70，对受压钢筋合力点取矩", "x < 2a′ = 70，对受压钢筋合力点取矩"},
        {"SL/T 191-96",          "SL/T 191-96"},
        {"T形独立梁",             "T形独立梁"},
    };
    // clang-format on
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(marked(text), expected) << text;
}

} // namespace
} // namespace zentorra
