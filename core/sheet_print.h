#pragma once

// How a recorded sheet reads on paper: the engineer's names for what the windows label by their
// captions (the glossary), numbers rounded by one rule for print, and the statements every sheet
// makes once. The Sheet keeps every value as the window showed it; only the renderers round.

#include <string>
#include <string_view>
#include <vector>

#include "core/sheet.h"

namespace zentorra {

// A window's input or result as the sheet names it, where the window's caption is not the
// engineer's word (a control name, "受压筋" for the flange steel, "Mmax" for Mf).
struct SheetTerm {
    std::string_view window;  // "ban", "lian", "tt", "xzm"
    std::string_view control; // the control it was read from or written to
    std::string_view label;   // "受拉钢筋面积"
    std::string_view symbol;  // "As"; empty: the wiring's symbol
};

const SheetTerm* findSheetTerm(std::string_view window, std::string_view control);

// How a number is printed.
enum class PrintRule {
    AsShown,          // a value the calculation truncated and worked with, or an input as entered
    WholeNumber,      // lengths and areas: whole mm, mm²
    ThreeSignificant, // ratios, coefficients and percentages
};

// The rule by a quantity's unit: mm and mm² whole, a pure number or % three significant figures,
// forces, moments and stresses as shown (their decimals follow the inputs: printedForce).
PrintRule printRuleForUnit(std::string_view unit);

// A force, moment or stress to as many decimals as the sheet's inputs in that unit have at most;
// as shown when no input has the unit.
std::string printedForce(const Sheet& sheet, std::string_view shown, std::string_view unit);

// `shown` rounded by `rule`; a text that is not a plain number, or that already has no more
// digits than the rule keeps, comes back as it is.
std::string printedNumber(std::string_view shown, PrintRule rule);

// Every number of more than six significant figures in a text cut to four: the substituted side
// of a formula, whose working values the step's own result states by the rule.
std::string shortenedNumbers(std::string_view text);

// The one line a sheet states its rounding in.
inline constexpr std::string_view kPrintRuleStatement =
    "数值修约：长度、面积取整；力、应力同输入的小数位；比值、百分数取三位有效数字；计算中截取的值照录；"
    "代入式的中间值取四位有效数字。";

// An input or result as printed: its full value kept beside the rounded one.
struct PrintedQuantity {
    std::string name;
    std::string symbol;
    std::string value;     // rounded by the rule
    std::string fullValue; // as the window showed it
    std::string unit;
};

// The inputs and results of `sheet` for print. A result the calculation also states as a
// truncated step keeps that value; a caption the window wrote ("第二x= 149.45") is told as the
// design type and the depth x.
std::vector<PrintedQuantity> printedInputs(const Sheet& sheet);
std::vector<PrintedQuantity> printedResults(const Sheet& sheet);

// The results a reader of a book's contents looks for, as printed: the steel areas, the stirrup
// spacing or the flange width, "As = 1203 mm²；A′s = 402 mm²"; empty for a calculation that stopped.
std::string keyResults(const Sheet& sheet);

// The step with its value rounded by the rule (a step with a note was truncated or rounded by
// the calculation and stays) and its substituted numbers shortened.
SheetStep printedStep(const SheetStep& step);
SheetStep printedStep(const Sheet& sheet, const SheetStep& step);

// What every sheet states once: the code, the design values, the constants, what is not checked.
std::vector<std::string> sheetStatements(const Sheet& sheet);

// The running header of a sheet's pages: "工程 · 构件 · 计算"; parts that are empty are left out.
std::string runningHeader(const Sheet& sheet);

// A symbol, formula or sentence as pieces of normal and subscript text: "h0" is h with 0 below,
// "A′s" is A′ with s below, "fc·b·h0²" subscripts c and 0. Words (min, max as a whole, kN, mm)
// and Chinese stay as they are.
struct TextRun {
    std::string text;
    bool subscript = false;
};
std::vector<TextRun> subscriptRuns(std::string_view text);

} // namespace zentorra
