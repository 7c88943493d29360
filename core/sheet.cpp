/*
 * Builds the calculation sheet. SheetSteps turns patterns into substituted formulas and branch
 * sentences and passes them to SheetRecorder. The recorder keeps the current Sheet, plus a carried
 * Sheet that collects inputs and steps made before a calculation begins; begin moves that carried
 * content into the next sheet. Checks become SheetCheck rows, bar checks are appended after them,
 * and the verdict functions derive one-line and full conclusions from the rows. Most recording
 * returns early while FaultTrap::dropsEffects() is true.
 */
#include "core/sheet.h"

#include "core/numeric.h"
#include "core/sheet_print.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>

#ifndef ZENTORRA_VERSION
// Without the macro the version is empty, so sheetProgram returns the name followed only by a
// space.
#define ZENTORRA_VERSION ""
#endif

namespace zentorra {

void nameQuantities(Sheet& sheet, const wiring::WindowData& window)
{
    // For each input and result tied to a control, one of two things happens. A list's label goes
    // before the name already there, which for a pick is the list's shown entry. A plain quantity
    // takes its label and fills the symbol and unit only where they are empty. A SheetTerm for the
    // window, if there is one, then overrides the name and any non-empty symbol.
    for (auto* quantities : {&sheet.inputs, &sheet.results})
        for (SheetQuantity& q : *quantities) {
            if (q.control.empty())
                continue;
            if (const wiring::ListInput* list = wiring::findList(window, q.control)) {
                q.name = q.name.empty() ? std::string(list->label) : std::string(list->label) + " " + q.name;
            } else if (const wiring::Quantity* known = wiring::findQuantity(window, q.control)) {
                q.name = known->label;
                if (q.symbol.empty())
                    q.symbol = known->symbol;
                if (q.unit.empty())
                    q.unit = known->unit;
            }
            if (const SheetTerm* term = findSheetTerm(window.window, q.control)) {
                q.name = term->label;
                if (!term->symbol.empty())
                    q.symbol = term->symbol;
            }
        }
}

std::string faultMessage(const CalcFault& fault, const ui::WindowDef& window)
{
    std::string_view label;
    bool isList = false;
    // When the blamed control is not in the window, the label stays empty and the fault is
    // described as not coming from a list.
    if (const ui::Control* blamed = ui::findControl(window, fault.control())) {
        label = blamed->accessibleName;
        isList = blamed->kind == ui::Kind::List;
    }
    return describeFault(fault, label, isList);
}

std::string sheetProgram()
{
    return std::string("Zentorra ") + ZENTORRA_VERSION;
}

std::string sheetNumber(double value)
{
    return RealText(value);
}

std::string SheetValue::text() const
{
    // size_ equal to kNumber marks a number, which is formatted like every other sheet number;
    // otherwise the first size_ bytes of shown_ are the text.
    return size_ == kNumber ? sheetNumber(number_) : std::string(shown_, size_);
}

namespace {

// A symbol begins with a Latin or Greek letter and goes on with letters, digits and primes:
// "h0", "αs", "f′y", "Mmax", "bf1".
bool isGreekLetterAt(std::string_view text, std::size_t at)
{
    // Needs two bytes from `at`, so a lead byte at the very end is not taken as a letter.
    if (at + 1 >= text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    return (lead == 0xCE && next >= 0x91) || (lead == 0xCF && next <= 0x89); // U+0391 … U+03C9
}

bool isLatinLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr std::string_view kPrime = "′";

// The length of the symbol at `at`, 0 when none begins there.
std::size_t symbolLength(std::string_view text, std::size_t at)
{
    // Digits and primes count only after the first character: "h0" has length 2, while "0h" gives
    // 0. Example: "f′y" is 1 + 3 + 1 = 5 bytes, since ′ takes three bytes in UTF-8.
    std::size_t end = at;
    while (end < text.size()) {
        if (isLatinLetter(text[end]) || (end > at && std::isdigit(static_cast<unsigned char>(text[end]))))
            ++end;
        else if (isGreekLetterAt(text, end))
            end += 2;
        else if (end > at && text.substr(end).starts_with(kPrime))
            end += kPrime.size();
        else
            break;
    }
    return end - at;
}

} // namespace

// Walks the pattern once, taking each longest symbol as a unit. A symbol with a slot becomes that
// slot's text and suffix, and the last matching slot wins; a symbol without one stays as written.
// A digit just before a substituted symbol gets × in between, and each · becomes ×. Example:
// "0.8·fyb·Asb·sin α" with fyb 300, Asb 402 and α 45 (suffix °) gives "0.8×300×402×sin 45°".
std::string substitutedFormula(std::string_view pattern, std::span<const StepSlot> symbolValues)
{
    constexpr std::string_view kDot = "·";
    std::string text;
    text.reserve(pattern.size() + 8 * symbolValues.size());
    for (std::size_t at = 0; at < pattern.size();) {
        if (const std::size_t length = symbolLength(pattern, at)) {
            const std::string_view symbol = pattern.substr(at, length);
            const StepSlot* slot = nullptr;
            for (const StepSlot& candidate : symbolValues)
                if (candidate.symbol == symbol)
                    slot = &candidate;
            if (!slot) {
                text += symbol;
            } else {
                if (at > 0 && std::isdigit(static_cast<unsigned char>(pattern[at - 1])))
                    text += "×";
                text += slot->value.text();
                text += slot->suffix;
            }
            at += length;
        } else if (pattern.substr(at).starts_with(kDot)) {
            text += "×";
            at += kDot.size();
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

void SheetSteps::record(std::string_view symbol, std::string_view formula, std::string_view pattern,
                        std::span<const StepSlot> symbolValues, const SheetValue& value, std::string_view unit,
                        std::string_view note) const
{
    // When effects are dropped, nothing reaches the recorder and the substitution is not even
    // built.
    if (FaultTrap::dropsEffects())
        return;
    recorder_->step(symbol, formula, substitutedFormula(pattern, symbolValues), value.text(), unit, note);
}

void SheetSteps::recordBranch(std::string_view pattern, std::initializer_list<SheetValue> values) const
{
    if (FaultTrap::dropsEffects())
        return;
    // Fills each "{}" with the next value in order. A "{}" left over after the values run out
    // stays literal, and surplus values are ignored.
    std::string sentence;
    const SheetValue* next = values.begin();
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern.substr(at).starts_with("{}") && next != values.end()) {
            sentence += (next++)->text();
            at += 2;
        } else {
            sentence += pattern[at++];
        }
    }
    recorder_->branch(sentence);
}

void SheetSteps::recordInput(std::string_view control, const SheetValue& value) const
{
    if (!FaultTrap::dropsEffects())
        recorder_->input(control, value.text());
}

void SheetSteps::recordSection(const SectionOutline& outline) const
{
    recorder_->section({.shape = outline.shape,
                        .width = outline.width,
                        .height = outline.height,
                        .bottomCover = outline.bottomCover,
                        .widthLabel = std::string(outline.widthLabel)});
}

void SheetSteps::pick(std::initializer_list<SheetPick> picks, const Fields& fields) const
{
    for (const SheetPick& pick : picks)
        recorder_->picked(pick.list, fields.text(pick.list), pick.symbol, pick.value, pick.unit);
}

void SheetSteps::begin(std::string_view title, std::string_view calculation, std::initializer_list<SheetPick> picks,
                       const Fields& fields) const
{
    // begin runs before the picks, so the picks land in the new sheet after any carried inputs,
    // not in the carried sheet.
    recorder_->begin(title, calculation);
    pick(picks, fields);
}

void SheetSteps::beginCarried(std::initializer_list<SheetPick> picks, const Fields& fields) const
{
    recorder_->beginCarried();
    pick(picks, fields);
}

std::string stepText(const SheetStep& step)
{
    if (step.kind != SheetStep::Kind::Formula)
        return step.formula;
    std::string line = step.symbol;
    if (!step.formula.empty())
        line += " = " + step.formula;
    if (!step.substituted.empty() && step.substituted != step.formula)
        line += " = " + step.substituted;
    line += " = " + step.value;
    if (!step.unit.empty())
        line += " " + step.unit;
    if (!step.note.empty())
        line += "（" + step.note + "）";
    return line;
}

namespace {

// Local time to the minute, "2024-05-01 14:03".
std::string now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

// Keeps the row, member, project and signers of the previous sheet; everything else starts fresh
// with the current time. If a carried sheet is open, its inputs, steps and section become the
// start of this one and carrying ends. runs_ counts each begun sheet.
void SheetRecorder::begin(std::string_view title, std::string_view calculation)
{
    if (FaultTrap::dropsEffects())
        return;
    Sheet fresh;
    fresh.program = sheetProgram();
    fresh.dateTime = now();
    fresh.row = sheet_.row;
    fresh.member = std::move(sheet_.member);
    fresh.project = std::move(sheet_.project);
    fresh.signers = std::move(sheet_.signers);
    fresh.title = title;
    fresh.calculation = calculation;
    if (carrying_) {
        fresh.inputs = std::move(carried_.inputs);
        fresh.steps = std::move(carried_.steps);
        fresh.section = std::move(carried_.section);
        carried_ = Sheet{};
        carrying_ = false;
    }
    sheet_ = std::move(fresh);
    started_ = true;
    ++runs_;
}

Sheet& SheetRecorder::target()
{
    // While carrying, inputs, picks, steps, messages and the section go to the carried sheet;
    // results, faults and checks always go to sheet_.
    return carrying_ ? carried_ : sheet_;
}

void SheetRecorder::beginCarried()
{
    if (FaultTrap::dropsEffects())
        return;
    // A second carried start drops the first, so only the steps since the latest start reach the
    // next sheet.
    carried_ = Sheet{};
    carrying_ = true;
}

void SheetRecorder::input(std::string_view name, std::string_view symbol, std::string_view value, std::string_view unit)
{
    if (FaultTrap::dropsEffects())
        return;
    target().inputs.push_back({{}, std::string(name), std::string(symbol), std::string(value), std::string(unit)});
}

void SheetRecorder::input(std::string_view control, std::string_view value)
{
    if (FaultTrap::dropsEffects())
        return;
    // The first value read for a control is the one kept and later reads are ignored, unlike
    // results, where the last text wins.
    for (const SheetQuantity& known : target().inputs)
        if (known.control == control)
            return;
    target().inputs.push_back({std::string(control), {}, {}, std::string(value), {}});
}

// Out of line, so that a read with no sheet to record into stays a few instructions.
void SheetRecorder::input(std::string_view control, double value)
{
    input(control, sheetNumber(value));
}

void SheetRecorder::result(std::string_view control, std::string_view value)
{
    if (FaultTrap::dropsEffects())
        return;
    // A control written twice shows its last text.
    for (SheetQuantity& known : sheet_.results)
        if (known.control == control) {
            known.value = value;
            return;
        }
    sheet_.results.push_back({std::string(control), {}, {}, std::string(value), {}});
}

void SheetRecorder::picked(std::string_view list, std::string_view entry, std::string_view symbol, double value,
                           std::string_view unit)
{
    if (FaultTrap::dropsEffects())
        return;
    target().inputs.push_back(
        {std::string(list), std::string(entry), std::string(symbol), sheetNumber(value), std::string(unit)});
}

void SheetRecorder::step(std::string_view symbol, std::string_view formula, std::string_view substituted,
                         std::string_view value, std::string_view unit, std::string_view note)
{
    if (FaultTrap::dropsEffects())
        return;
    target().steps.push_back({SheetStep::Kind::Formula, std::string(symbol), std::string(formula),
                              std::string(substituted), std::string(value), std::string(unit), std::string(note)});
}

void SheetRecorder::branch(std::string_view sentence)
{
    if (FaultTrap::dropsEffects())
        return;
    SheetStep step;
    step.kind = SheetStep::Kind::Branch;
    step.formula = sentence;
    target().steps.push_back(std::move(step));
}

void SheetRecorder::message(std::string_view text)
{
    if (FaultTrap::dropsEffects())
        return;
    SheetStep step;
    step.kind = SheetStep::Kind::Message;
    step.formula = text;
    target().steps.push_back(std::move(step));
}

void SheetRecorder::result(std::string_view name, std::string_view symbol, std::string_view value,
                           std::string_view unit)
{
    if (FaultTrap::dropsEffects())
        return;
    sheet_.results.push_back({{}, std::string(name), std::string(symbol), std::string(value), std::string(unit)});
}

void SheetRecorder::section(const SheetSection& section)
{
    if (FaultTrap::dropsEffects())
        return;
    target().section = section;
}

void SheetRecorder::sketch(double SheetSection::*dimension, double mm)
{
    // Changes a dimension only when a section has been recorded; with no section, the width or
    // flange thickness is dropped.
    if (target().section)
        (*target().section).*dimension = mm;
}

void SheetRecorder::sketch(std::optional<double> SheetSection::*dimension, double mm)
{
    if (target().section)
        (*target().section).*dimension = mm;
}

void SheetRecorder::fault(std::string_view message)
{
    // Written to sheet_ even while carrying, and not held back by dropped effects.
    sheet_.fault = message;
}

void SheetRecorder::recordChecks(std::span<const checks::Outcome> outcomes)
{
    if (FaultTrap::dropsEffects())
        return;
    // Earlier rows are replaced, then each outcome becomes one row. Example: symbol S, formula F
    // and quantity 0.1128 with no unit give "S = F = 0.1128"; a limit of 0.25 with no symbol or
    // formula is just "0.25". Only a failing row carries the rule's advice.
    Sheet& sheet = sheet_;
    sheet.checks.clear();
    for (const checks::Outcome& outcome : outcomes) {
        const checks::Rule& rule = *outcome.rule;
        const std::string unit = rule.unit.empty() ? std::string() : " " + std::string(rule.unit);
        SheetCheck check;
        check.name = rule.name;
        check.words = rule.words;
        check.quantity = std::string(rule.symbol);
        if (!rule.formula.empty())
            check.quantity += " = " + std::string(rule.formula);
        check.quantity += " = " + sheetNumber(outcome.quantity) + unit;
        if (!rule.limitSymbol.empty())
            check.limit = std::string(rule.limitSymbol) + " = ";
        if (!rule.limitFormula.empty())
            check.limit += std::string(rule.limitFormula) + " = ";
        check.limit += sheetNumber(outcome.limit) + unit;
        check.relation = checks::relation(outcome);
        check.holds = outcome.holds;
        check.branch = outcome.branch;
        if (!outcome.holds)
            check.advice = rule.advice;
        sheet.checks.push_back(std::move(check));
    }
    sheet.judged = true;
    if (const checks::Table* table = checks::findTable(sheet.calculation))
        sheet.notChecked = table->notChecked;
}

void recordBars(Sheet& sheet, const MemberBars& bars)
{
    sheet.bars = bars;
    // Bars are stored in any case, but their check rows are added only after recordChecks has
    // judged the sheet, so a sheet never judged lists no bar checks.
    if (!sheet.judged)
        return;
    for (const BarCheck& bar : barChecks(bars)) {
        SheetCheck check;
        check.name = bar.rule->name;
        check.words = bar.name;
        // The row's last column says 满足 or 不满足: the sentence stops before it.
        std::string_view text = bar.text;
        // The text is cut at the last "，不满足", dropping whatever follows it, or else loses a
        // trailing "，满足"; any other text is kept whole.
        if (const std::size_t fails = text.rfind("，不满足"); fails != std::string_view::npos)
            text = text.substr(0, fails);
        else if (text.ends_with("，满足"))
            text.remove_suffix(std::string_view("，满足").size());
        check.quantity = text;
        check.holds = bar.passes;
        if (!bar.passes)
            check.advice = bar.rule->advice;
        sheet.checks.push_back(std::move(check));
    }
}

void reportChecks(Fields& fields, std::span<const checks::Outcome> outcomes)
{
    // The window gets the outcomes first; the sheet records them only when a recorder is attached.
    fields.checked(outcomes);
    if (SheetRecorder* sheet = fields.recorder())
        sheet->recordChecks(outcomes);
}

double shownForChecks(const Fields& fields, std::string_view control)
{
    double value = 0.0;
    const bool read =
        withText(fields, control, [&](std::string_view text) { return !tryLeadingShownReal(text, value); });
    return read ? value : std::numeric_limits<double>::quiet_NaN();
}

Verdict verdictOf(const Sheet& sheet)
{
    // A fault outranks everything, an unjudged sheet then gives None, and only after that do the
    // rows decide.
    if (!sheet.fault.empty())
        return Verdict::Faulted;
    if (!sheet.judged)
        return Verdict::None;
    return firstFailure(sheet) ? Verdict::Fails : Verdict::Ok;
}

std::string_view verdictWords(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return "满足";
    case Verdict::Fails:
        return "不满足";
    case Verdict::Faulted:
        return "计算中止";
    case Verdict::None:
        break;
    }
    return {};
}

std::string checkText(const SheetCheck& check)
{
    if (check.relation.empty()) // a check of the bars, told in words
        return check.quantity;
    return check.quantity + " " + check.relation + " " + check.limit;
}

std::string checkResultWords(const SheetCheck& check)
{
    if (!check.branch.empty())
        return check.branch;
    return check.holds ? "满足" : "不满足";
}

const SheetCheck* firstFailure(const Sheet& sheet)
{
    for (const SheetCheck& check : sheet.checks)
        if (!check.holds)
            return &check;
    return nullptr;
}

std::string verdictLine(const Sheet& sheet)
{
    const Verdict verdict = verdictOf(sheet);
    std::string line(verdictWords(verdict));
    if (verdict == Verdict::Faulted)
        line += "：" + sheet.fault;
    else if (const SheetCheck* failed = firstFailure(sheet); failed && verdict == Verdict::Fails)
        line += "：" + failed->words;
    return line;
}

std::string conclusionText(const Sheet& sheet)
{
    const Verdict verdict = verdictOf(sheet);
    std::string text(verdictWords(verdict));
    if (verdict == Verdict::Faulted) {
        text += "：" + sheet.fault;
    } else if (verdict == Verdict::Fails) {
        // Example: failing rows A and B give "不满足：A，advice of A；B，advice of B。", while a passing
        // sheet gets only "满足".
        bool first = true;
        for (const SheetCheck& check : sheet.checks) {
            if (check.holds)
                continue;
            text += first ? "：" : "；";
            text += check.words + "，" + check.advice;
            first = false;
        }
        text += "。";
    }
    return text;
}

void SheetRecorder::clear()
{
    // What identifies the member outlives its runs.
    Sheet kept;
    // row is not copied, so it goes back to its default; runs_ is not reset and keeps counting.
    kept.member = std::move(sheet_.member);
    kept.project = std::move(sheet_.project);
    kept.signers = std::move(sheet_.signers);
    sheet_ = std::move(kept);
    carried_ = Sheet{};
    carrying_ = false;
    started_ = false;
}

} // namespace zentorra
