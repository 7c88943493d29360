/*
 * Turns a recorded Sheet into what a printed sheet shows: numbers rounded by a rule chosen from
 * their unit, long working values in formulas shortened, the window's captions of design type and
 * section class put in the engineer's words, and formula text split into plain and subscript runs.
 * parsePlainNumber underlies every rounding choice by reporting a number's decimals and
 * significant figures as written; a text that is not a plain decimal is printed as it stands.
 * Results and steps also consult the sheet's inputs (printedForce) and its noted steps
 * (truncatedInSteps), so a value keeps the precision the engineer entered or the cut the
 * calculation made.
 */
#include "core/sheet_print.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

// wasm32's libc++ 14 has no std::from_chars for doubles; fast_float reads them as correctly.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include <fast_float/fast_float.h>
#define ZENTORRA_FAST_FLOAT 1
#endif

namespace zentorra {

namespace {

// clang-format off
constexpr std::array<SheetTerm, 29> kSheetGlossary{{
    {"ban",  "h",       "板厚",                     ""},
    {"ban",  "a",       "受拉钢筋合力点至板底距离", ""},
    {"ban",  "m",       "弯矩设计值",               ""},
    {"ban",  "y",       "截面抵抗矩系数",           ""},
    {"ban",  "r",       "内力臂系数",               ""},
    {"ban",  "x",       "受拉钢筋面积",             ""},
    {"lian", "ass",     "受压钢筋合力点至截面顶边距离", ""},
    {"lian", "asss",    "受拉钢筋合力点至截面底边距离", ""},
    {"lian", "m",       "弯矩设计值",               ""},
    {"lian", "at",      "已知受压钢筋面积",         ""},
    {"lian", "a",       "截面抵抗矩系数",           ""},
    {"lian", "rs",      "内力臂系数",               ""},
    {"lian", "mmax",    "单筋截面最大受弯承载力",   ""},
    {"lian", "ag",      "受压钢筋面积",             ""},
    {"lian", "asg",     "受拉钢筋面积",             ""},
    {"lian", "Label11", "设计类型",                 ""},
    {"lian", "Label23", "最大配筋率",               ""},
    {"tt",   "ass",     "受压钢筋合力点至截面顶边距离", ""},
    {"tt",   "asss",    "受拉钢筋合力点至截面底边距离", ""},
    {"tt",   "m",       "弯矩设计值",               ""},
    {"tt",   "ml",      "翼缘承担弯矩",             ""},
    {"tt",   "t",       "T形截面类别",              ""},
    {"tt",   "a",       "截面抵抗矩系数",           ""},
    {"tt",   "rs",      "内力臂系数",               ""},
    {"tt",   "asg",     "受拉钢筋面积",             ""},
    {"tt",   "ag",      "翼缘挑出部分对应的受拉钢筋面积", ""},
    {"tt",   "mu1",     "翼缘挑出部分承担弯矩",     ""},
    {"tt",   "mu2",     "腹板承担弯矩",             ""},
    {"xzm",  "Label20", "截面类别",                 ""},
}};
// clang-format on

struct Number {
    double value = 0.0;
    int decimals = 0;    // digits after the point as written
    int significant = 0; // significant digits as written
};

// A plain decimal: optional minus, digits, optional point and digits; nothing else.
bool parsePlainNumber(std::string_view text, Number& number)
{
    // The counters in `number` only accumulate, so callers pass a fresh Number; only the first
    // point is skipped, and a second one fails the digit test below.
    if (text.empty())
        return false;
    // Only a minus is allowed as a sign; "+" or a space makes the text fail.
    std::size_t i = text[0] == '-' ? 1 : 0;
    int digits = 0;
    int leadingZeros = 0;
    bool seenNonZero = false;
    bool seenPoint = false;
    for (std::size_t k = i; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        ++digits;
        if (seenPoint)
            ++number.decimals;
        // Zeros before the first non-zero digit, after the point too, are not significant:
        // "0.0120" has five digits, two leading zeros, so three significant figures.
        if (c != '0')
            seenNonZero = true;
        else if (!seenNonZero)
            ++leadingZeros;
    }
    // A lone "-" or "." has no digits and is rejected before from_chars sees it.
    if (digits == 0)
        return false;
    // A text of zeros only ("0.000") counts as one significant figure.
    number.significant = seenNonZero ? digits - leadingZeros : 1;
#ifdef ZENTORRA_FAST_FLOAT
    const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), number.value);
#else
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.value);
#endif
    // The whole text must be consumed and in range, so the scan and the parsed value agree.
    return error == std::errc() && end == text.data() + text.size();
}

// A value whose fixed form does not fit the 64-byte buffer comes back as an empty string; negative
// decimals are taken as 0.
std::string fixed(double value, int decimals)
{
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::max(0, decimals));
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
    // A value that rounds to nothing prints as 0, never -0.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Decimals that keep `figures` significant figures of `value`; none for a whole part that has more.
int decimalsFor(double value, int figures)
{
    // log10 has no useful value for zero, NaN or infinity, so these get no decimals.
    if (value == 0.0 || !std::isfinite(value))
        return 0;
    // For 123.456 the magnitude is 2, so three figures need 0 decimals; for 0.01234 it is -2,
    // giving 4 decimals and "0.0123".
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    return std::max(0, figures - 1 - magnitude);
}

std::string roundedTo(const Number& number, std::string_view shown, int decimals)
{
    // A text already no finer than asked stays exactly as shown, trailing zeros included ("1.50"
    // at 2 decimals); only a finer one is reformatted from its parsed value.
    if (number.decimals <= decimals)
        return std::string(shown);
    return fixed(number.value, decimals);
}

bool isLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x391 && c <= 0x3C9);
}

// Reads one UTF-8 sequence at i, its length taken from the lead byte, and moves i past it; a
// sequence cut off by the end of the text gives U+FFFD and moves i to the end.
char32_t decode(std::string_view text, std::size_t& i)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (i + static_cast<std::size_t>(length) > text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    // The lead byte keeps 7 − length payload bits: for two bytes, 0x3F >> 1 keeps its low five.
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    return c;
}

constexpr char32_t kPrime = 0x2032;

// Function names and units that would otherwise read as a letter with a subscript ("min" as m with
// "in") are left as written.
bool isPlainWord(std::string_view token)
{
    for (const std::string_view word : {"min", "max", "mm", "kN", "sin", "cos", "tan", "ln", "lg"})
        if (token == word)
            return true;
    return false;
}

// Merges text into the previous run of the same kind, so runs alternate plain and subscript; empty
// text adds nothing.
void appendRun(std::vector<TextRun>& runs, std::string_view text, bool subscript)
{
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().subscript == subscript)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), subscript});
}

} // namespace

const SheetTerm* findSheetTerm(std::string_view window, std::string_view control)
{
    for (const SheetTerm& term : kSheetGlossary)
        if (term.window == window && term.control == control)
            return &term;
    return nullptr;
}

// Lengths and areas print as whole numbers, coefficients, texts and percentages to three
// significant figures; any other unit (a strength, a force) is left to printedForce by the callers
// below.
PrintRule printRuleForUnit(std::string_view unit)
{
    if (unit == "mm" || unit == "mm²")
        return PrintRule::WholeNumber;
    if (unit.empty() || unit == "%")
        return PrintRule::ThreeSignificant;
    return PrintRule::AsShown;
}

// With WholeNumber "149.45" prints "149"; with ThreeSignificant "0.46238" has five figures,
// decimalsFor gives 3 and it prints "0.462", while "12.5" already has three and stays.
std::string printedNumber(std::string_view shown, PrintRule rule)
{
    Number number;
    if (rule == PrintRule::AsShown || !parsePlainNumber(shown, number))
        return std::string(shown);
    if (rule == PrintRule::WholeNumber)
        return roundedTo(number, shown, 0);
    if (number.significant <= 3)
        return std::string(shown);
    return roundedTo(number, shown, decimalsFor(number.value, 3));
}

// Rounds to the most decimals of any input in the same unit: with M entered as "85.5" kN·m, a
// shown "85.4321" kN·m prints "85.4". With no such input, or a text that is not a plain decimal,
// the value stays as shown.
std::string printedForce(const Sheet& sheet, std::string_view shown, std::string_view unit)
{
    int decimals = -1;
    for (const SheetQuantity& q : sheet.inputs) {
        Number entered;
        if (q.unit == unit && parsePlainNumber(q.value, entered))
            decimals = std::max(decimals, entered.decimals);
    }
    Number number;
    if (decimals < 0 || !parsePlainNumber(shown, number))
        return std::string(shown);
    return roundedTo(number, shown, decimals);
}

// Only runs of digits and points that begin with a digit are candidates, so a sign or a symbol
// stays in place; a run of more than six significant figures is cut to four, "0.46238123" becoming
// "0.4624", and any other run is copied unchanged.
std::string shortenedNumbers(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
            ++end;
        const std::string_view token = text.substr(i, end - i);
        Number number;
        if (parsePlainNumber(token, number) && number.significant > 6) {
            std::string shortened = roundedTo(number, token, decimalsFor(number.value, 4));
            // 465.000000001 is 465, not 465.0.
            if (shortened.find('.') != std::string::npos) {
                shortened.erase(shortened.find_last_not_of('0') + 1);
                if (shortened.back() == '.')
                    shortened.pop_back();
            }
            out += shortened;
        } else
            out += token;
        i = end;
    }
    return out;
}

namespace {

// Keeps the raw text beside the printed one.
PrintedQuantity printed(const SheetQuantity& q, PrintRule rule)
{
    return {q.name, q.symbol, printedNumber(q.value, rule), q.value, q.unit};
}

// A value the calculation states in a step with a note was truncated or rounded there and is used
// as it stands.
bool truncatedInSteps(const Sheet& sheet, const SheetQuantity& q)
{
    // The first noted Formula step with the same value text, and the same symbol or any symbol
    // when the result has none, decides; a value of more than six significant figures still counts
    // as not cut.
    for (const SheetStep& step : sheet.steps)
        if (step.kind == SheetStep::Kind::Formula && !step.note.empty() && step.value == q.value &&
            (step.symbol == q.symbol || q.symbol.empty())) {
            Number number;
            return !parsePlainNumber(q.value, number) || number.significant <= 6;
        }
    return false;
}

constexpr std::string_view kDepthCaptions[] = {"第一x=", "第二x="};

} // namespace

std::vector<PrintedQuantity> printedInputs(const Sheet& sheet)
{
    std::vector<PrintedQuantity> out;
    for (const SheetQuantity& q : sheet.inputs)
        out.push_back(printed(q, PrintRule::AsShown));
    return out;
}

// Each result gives one row, except a depth caption, which gives two; which rounding applies is
// tried in a fixed order ending at the unit's rule.
std::vector<PrintedQuantity> printedResults(const Sheet& sheet)
{
    std::vector<PrintedQuantity> out;
    for (const SheetQuantity& q : sheet.results) {
        std::string_view value = q.value;
        // The window's captions of the design type ("单筋计算", "第二x= 149.45") and of the
        // section class ("属于一般梁计算") are told in the engineer's words.
        bool depthCaption = false;
        // "第二x= 149.45" becomes a design-type row reading 双筋（已知 A′s） and a row x = 149 mm; both
        // captions give the same wording.
        for (const std::string_view caption : kDepthCaptions)
            if (value.starts_with(caption)) {
                std::string_view depth = value.substr(caption.size());
                while (depth.starts_with(' '))
                    depth.remove_prefix(1);
                out.push_back({q.name, "", "双筋（已知 A′s）", q.value, ""});
                out.push_back(
                    {"受压区高度", "x", printedNumber(depth, PrintRule::WholeNumber), std::string(depth), "mm"});
                depthCaption = true;
            }
        if (depthCaption)
            continue;
        // "单筋计算" prints as "单筋" by dropping its trailing "计算".
        if (value == "单筋计算" || value == "双筋计算") {
            out.push_back({q.name, q.symbol,
                           std::string(value.substr(0, value.size() - std::string_view("计算").size())), q.value,
                           q.unit});
            continue;
        }
        // "属于一般梁计算" prints as "一般梁".
        if (value.starts_with("属于") && value.ends_with("计算")) {
            value.remove_prefix(std::string_view("属于").size());
            value.remove_suffix(std::string_view("计算").size());
            out.push_back({q.name, q.symbol, std::string(value), q.value, q.unit});
            continue;
        }
        // A value the steps cut stays as shown; a unit with no rule of its own follows the entered
        // precision; the rest follow their unit's rule.
        if (truncatedInSteps(sheet, q))
            out.push_back(printed(q, PrintRule::AsShown));
        else if (printRuleForUnit(q.unit) == PrintRule::AsShown)
            out.push_back({q.name, q.symbol, printedForce(sheet, q.value, q.unit), q.value, q.unit});
        else
            out.push_back(printed(q, printRuleForUnit(q.unit)));
    }
    return out;
}

// A formula's value in a unit with no rule of its own, left untouched by printedStep(step), is
// rounded to the decimals the engineer entered in that unit.
SheetStep printedStep(const Sheet& sheet, const SheetStep& step)
{
    SheetStep out = printedStep(step);
    if (step.kind == SheetStep::Kind::Formula && out.value == step.value &&
        printRuleForUnit(step.unit) == PrintRule::AsShown)
        out.value = printedForce(sheet, step.value, step.unit);
    return out;
}

// A Branch or Message only has its sentence's long numbers shortened; a formula has its
// substitution shortened and its value rounded by its unit's rule, unless the calculation cut it.
SheetStep printedStep(const SheetStep& step)
{
    if (step.kind != SheetStep::Kind::Formula) {
        // A branch states its test with the working values: shortened as in a substitution.
        SheetStep out = step;
        out.formula = shortenedNumbers(step.formula);
        return out;
    }
    SheetStep out = step;
    out.substituted = shortenedNumbers(step.substituted);
    // A noted value was cut or rounded by the calculation and stays; one noted only for how the
    // window shows it ("显示取整为 1129") still carries all its digits and is rounded like the rest.
    Number number;
    const bool cut = !step.note.empty() && parsePlainNumber(step.value, number) && number.significant <= 6;
    if (!cut)
        out.value = printedNumber(step.value, printRuleForUnit(step.unit));
    return out;
}

// Empty for a stopped sheet; otherwise results whose name mentions steel area, spacing or flange
// width, with a symbol and value, joined by "；" as "As = 628 mm²".
std::string keyResults(const Sheet& sheet)
{
    std::string out;
    if (!sheet.fault.empty())
        return out;
    for (const PrintedQuantity& q : printedResults(sheet)) {
        const bool key = q.name.find("钢筋面积") != std::string::npos || q.name.find("间距") != std::string::npos ||
                         q.name.find("翼缘计算宽度") != std::string::npos;
        if (!key || q.symbol.empty() || q.value.empty())
            continue;
        if (!out.empty())
            out += "；";
        out += q.symbol + " = " + q.value + (q.unit.empty() ? "" : " " + q.unit);
    }
    return out;
}

// The basis line names V for the shear sheet, no load for the flange width sheet and M for the
// others; beam and T-beam sheets also state the constants they use, and the rounding statement
// always comes last.
std::vector<std::string> sheetStatements(const Sheet& sheet)
{
    std::vector<std::string> lines;
    std::string basis = "计算依据：" + std::string(kDesignBasis);
    if (sheet.calculation == "shear")
        basis += "；剪力 V 为设计值，按输入直接采用，程序不再乘任何系数";
    else if (sheet.calculation != "flange")
        basis += "；弯矩 M 为设计值，按输入直接采用，程序不再乘任何系数";
    lines.push_back(basis + "。");
    if (sheet.calculation == "beam" || sheet.calculation == "tbeam")
        lines.push_back(
            "采用常数：相对界限受压区高度 ξb = 0.554，单筋截面抵抗矩系数限值 αsmax = 0.399，取自上述规范。");
    // What the design checks leave to the engineer is said here once, not again under 验算.
    if (!sheet.notChecked.empty())
        lines.push_back(sheet.notChecked);
    lines.push_back(std::string(kPrintRuleStatement));
    return lines;
}

// Joins project, member and title with " · ", skipping empty parts: a sheet with no project gives
// "member · title".
std::string runningHeader(const Sheet& sheet)
{
    std::string header;
    for (const std::string* part : {&sheet.project, &sheet.member, &sheet.title}) {
        if (part->empty())
            continue;
        if (!header.empty())
            header += " · ";
        header += *part;
    }
    return header;
}

// A symbol is a letter, an optional prime, and a tail of letters and digits; the tail becomes a
// subscript run, so "h0" gives plain "h" and subscript "0", and "A′s" gives "A′" and "s".
std::vector<TextRun> subscriptRuns(std::string_view text)
{
    std::vector<TextRun> runs;
    std::size_t i = 0;
    std::size_t plainFrom = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = decode(text, i);
        // A number is skipped whole, so "120" or "0.399" never becomes a subscript.
        if (c >= '0' && c <= '9') {
            while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
                ++i;
            continue;
        }
        // Operators, spaces and Chinese text stay in the current plain run.
        if (!isLetter(c))
            continue;
        // A symbol: one letter, a prime perhaps, then its subscript of lower-case letters and digits.
        std::size_t baseEnd = i;
        std::size_t tokenEnd = i;
        bool upperInRest = false;
        bool first = true;
        while (tokenEnd < text.size()) {
            std::size_t next = tokenEnd;
            const char32_t d = decode(text, next);
            if (d == kPrime && first) {
                baseEnd = next;
            } else if (isLetter(d) || (d >= '0' && d <= '9')) {
                upperInRest = upperInRest || (d >= 'A' && d <= 'Z');
            } else {
                break;
            }
            first = false;
            tokenEnd = next;
        }
        const std::string_view token = text.substr(start, tokenEnd - start);
        i = tokenEnd;
        // A single letter, a tail holding an upper-case letter ("kN") or a plain word is not split
        // and stays in the plain run.
        if (baseEnd == tokenEnd || upperInRest || isPlainWord(token))
            continue;
        appendRun(runs, text.substr(plainFrom, baseEnd - plainFrom), false);
        appendRun(runs, text.substr(baseEnd, tokenEnd - baseEnd), true);
        plainFrom = tokenEnd;
    }
    // The text after the last symbol closes the runs.
    appendRun(runs, text.substr(plainFrom), false);
    return runs;
}

} // namespace zentorra
