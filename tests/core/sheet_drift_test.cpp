// Every formula step a sheet records says what the calculation did: its substituted side, worked
// out again from the numbers it shows, gives the value recorded, rounded as its note says. A step
// whose formula text drifts from the code (a strength swapped, a factor lost) fails here, on the
// worked examples and on random rows of every calculation the registry offers.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc_fault.h"
#include "core/memory_fields.h"
#include "core/registry.h"
#include "core/sheet.h"

namespace zentorra {
namespace {

// Works out a substituted side as the sheet writes it: numbers, + − × · /, parentheses, √(…),
// the powers ² ³ ⁶ (10⁶), sin with degrees, min(…, …). Nothing else is taken: an unknown sign
// gives no value, which the test reports, so a new notation is added here on purpose.
class Substituted {
public:
    // Holds a view of the text, not a copy, so the text must outlive the reader. The position
    // starts at zero and only moves forward as the parse functions below consume signs.
    explicit Substituted(std::string_view text) : text_(text) {}

    // Parses the whole text as one sum and succeeds only when nothing but blanks is left. "120 ?
    // 20" therefore gives no value even though "120" parses: the sum stops at the unknown sign,
    // and the leftover text fails the end check.
    std::optional<double> value()
    {
        const std::optional<double> result = sum();
        skipBlanks();
        if (!result || at_ != text_.size())
            return std::nullopt;
        return result;
    }

private:
    // Compares byte for byte after skipping blanks, so a multi-byte sign such as × or − must match
    // all of its bytes. On a miss only the blanks are consumed, which is harmless because every
    // parser skips blanks first.
    bool take(std::string_view sign)
    {
        skipBlanks();
        if (text_.substr(at_, sign.size()) != sign)
            return false;
        at_ += sign.size();
        return true;
    }

    void skipBlanks()
    {
        // Only plain ASCII spaces count as blanks; a tab or a full-width space stays in place, and
        // whatever parser comes next fails on it.
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }

    // Lowest precedence, associating to the left, so "120 − 20 − 5" works as (120 − 20) − 5. Minus
    // is accepted in its typographic and its ASCII form. A right operand that fails turns the
    // whole sum into no value, which ends the loop.
    std::optional<double> sum()
    {
        std::optional<double> left = product();
        while (left) {
            if (take("+")) {
                const std::optional<double> right = product();
                left = right ? std::optional(*left + *right) : std::nullopt;
            } else if (take("−") || take("-")) {
                const std::optional<double> right = product();
                left = right ? std::optional(*left - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return left;
    }

    // Multiplication by × or the middle dot, and division, bind tighter than + and −. They also
    // associate to the left, so "10×10⁶ / (…)" is (10×10⁶) / (…).
    std::optional<double> product()
    {
        std::optional<double> left = power();
        while (left) {
            if (take("×") || take("·")) {
                const std::optional<double> right = power();
                left = right ? std::optional(*left * *right) : std::nullopt;
            } else if (take("/")) {
                const std::optional<double> right = power();
                left = right ? std::optional(*left / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return left;
    }

    // Applies at most one superscript, directly to the atom: "465²" is 465 squared and "10⁶" is
    // one million. A power after a closing parenthesis applies to the whole bracket. Because unary
    // minus in atom calls power, "−2²" works out as −4.
    std::optional<double> power()
    {
        std::optional<double> base = atom();
        if (!base)
            return base;
        // No blank between a value and its power.
        for (const auto& [sign, exponent] : {std::pair{"²", 2}, std::pair{"³", 3}, std::pair{"⁶", 6}})
            if (text_.substr(at_).starts_with(sign)) {
                // Advances by the superscript's encoded length, which is more than one byte.
                at_ += std::string_view(sign).size();
                return std::pow(*base, exponent);
            }
        return base;
    }

    // Each bracketed form must close with its own ")", or the atom gives no value. A bare number
    // is tried only after every named form has failed to match.
    std::optional<double> atom()
    {
        if (take("(")) {
            const std::optional<double> inner = sum();
            return inner && take(")") ? inner : std::nullopt;
        }
        if (take("√(")) {
            const std::optional<double> inner = sum();
            return inner && take(")") ? std::optional(std::sqrt(*inner)) : std::nullopt;
        }
        // Takes exactly two arguments: "min(2000, 1450)" gives 1450. A third argument fails when
        // the closing parenthesis is looked for.
        if (take("min(")) {
            const std::optional<double> first = sum();
            if (!first || !take(","))
                return std::nullopt;
            const std::optional<double> second = sum();
            return second && take(")") ? std::optional(std::min(*first, *second)) : std::nullopt;
        }
        // The angle must be a bare number followed by the degree sign, as in "sin 30°". A
        // bracketed or symbolic angle gives no value, and the blank after "sin" is part of the
        // match.
        if (take("sin ")) {
            const std::optional<double> degrees = number();
            // Degrees become radians with the five-decimal π the shear window has always used.
            return degrees && take("°") ? std::optional(std::sin(*degrees * 3.14159 / 180)) : std::nullopt;
        }
        // Negates the following power, so "(−3)" and a negative value inside a substitution are
        // read. It is reached only when no bracketed form or sin matched.
        if (take("−") || take("-")) {
            const std::optional<double> negated = power();
            return negated ? std::optional(-*negated) : std::nullopt;
        }
        return number();
    }

    // Scans one literal. Digits and points may appear anywhere; an exponent letter only after the
    // first character; a sign only directly after that letter. So "1e-5" is one number, while in
    // "5-3" the minus is left for sum. The scanned span is then converted by std::stod.
    std::optional<double> number()
    {
        skipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                      ((text_[at_] == 'e' || text_[at_] == 'E') && at_ > start) ||
                                      ((text_[at_] == '-' || text_[at_] == '+') && at_ > start &&
                                       (text_[at_ - 1] == 'e' || text_[at_ - 1] == 'E'))))
            ++at_;
        if (at_ == start)
            return std::nullopt;
        return std::stod(std::string(text_.substr(start, at_ - start)));
    }

    std::string_view text_;
    // Byte offset of the next unread character in the text.
    std::size_t at_ = 0;
};

// The recorded value against the worked-out one, with the rounding the note names; a value shown
// to 15 significant figures, or worked from such values, agrees to a few parts in 10^12.
::testing::AssertionResult agrees(const SheetStep& step, double worked)
{
    // std::stod throws if the recorded text does not start with a number. The tolerance is
    // relative, 1e-9 of the worked value, but never smaller than 1e-9 absolute.
    const double recorded = std::stod(step.value);
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(worked));
    const auto within = [&](double low, double high) {
        return recorded >= low - tolerance && recorded <= high + tolerance;
    };
    bool ok = false;
    // A truncating note lets the recorded value lie up to one unit of the last kept place below
    // the worked one, never above it. γs worked as 0.9472136 under the three-decimal note allows
    // 0.9462136 to 0.9472136, which takes 0.947. The floor note needs an integer between floor − 1
    // and the worked value: 502.84 accepts 501 or 502. The rounding note allows half a unit either
    // way. Without a note, only the tolerance is allowed.
    if (step.note.find("截取三位小数") != std::string::npos)
        ok = within(worked - 0.001, worked);
    else if (step.note.find("截取四位小数") != std::string::npos)
        ok = within(worked - 0.0001, worked);
    else if (step.note.find("向下取整") != std::string::npos)
        ok = within(std::floor(worked) - 1, worked) && recorded == std::floor(recorded);
    else if (step.note.find("四舍五入") != std::string::npos)
        ok = within(worked - 0.5, worked + 0.5);
    else
        ok = std::fabs(recorded - worked) <= 1e-9 * std::max(1.0, std::fabs(worked));
    if (ok)
        return ::testing::AssertionSuccess();
    // stepText prints the whole step line, so a failure shows the formula and its substitution
    // next to the value the reader worked out.
    return ::testing::AssertionFailure() << stepText(step) << " — worked out: " << worked;
}

// A window in memory that records its sheet.
class RecordingFields : public MemoryFields {
public:
    // Forwards any constructor arguments to MemoryFields, then hands the base this object's own
    // recorder. Copying is deleted because a copy would share the address handed to the original's
    // base.
    template <typename... Args> explicit RecordingFields(Args&&... args) : MemoryFields(std::forward<Args>(args)...)
    {
        setSheetRecorder(&recorder);
    }
    RecordingFields(const RecordingFields&) = delete;
    // Mutable, so the sheet can still be recorded into and read through a const window.
    mutable SheetRecorder recorder;
};

// Totals across every calculation and row. The main test requires both to be large, so wiring that
// stops reaching the formulas fails instead of passing on nothing.
struct Seen {
    int steps = 0;
    int sheets = 0;
};

// Runs one row through the window's wiring and checks every formula step of its sheet.
template <typename Variables>
void expectStepsAgree(const registry::WindowEntry& entry, const wiring::Wiring<Variables>& wiring,
                      const registry::CalcEntry& calc, std::mt19937_64& random, bool worked, Seen& seen)
{
    // A fresh window and zero-initialised variables for every row, so nothing carries over from
    // one row to the next.
    RecordingFields fields(entry.def.controls);
    Variables variables{};
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    {
        // Loading, typing, list clicks and the final button click all run within the scope of this
        // trap object; the sheet is read only after it ends.
        const FaultTrap trap;
        // Load is raised before any field is set, so the row's values are typed after anything the
        // load handler writes.
        wiring::raise(wiring, variables, fields, wiring::Event::Load);
        // The worked example is the first row of the calculation's example table.
        if (worked) {
            // The example is comma-separated: a header line of control names, then rows. Only the
            // first data row is used.
            std::string_view table = calc.example;
            const std::string_view header = table.substr(0, table.find('\n'));
            table.remove_prefix(header.size() + 1);
            const std::string_view row = table.substr(0, table.find('\n'));
            std::vector<std::pair<std::string, std::string>> cells;
            // Walks the header and the row together, comma by comma. Header "h,a,m" with row
            // "120,20,10" yields (h,120), (a,20), (m,10). When either index passes its line's end
            // the walk stops, so a short row leaves the later columns untyped.
            for (std::size_t h = 0, r = 0; h <= header.size() && r <= row.size();) {
                const std::size_t he = std::min(header.find(',', h), header.size());
                const std::size_t re = std::min(row.find(',', r), row.size());
                cells.emplace_back(header.substr(h, he - h), row.substr(r, re - r));
                h = he + 1;
                r = re + 1;
            }
            for (const auto& [column, text] : cells) {
                // A column that names an option group is not typed into a text field.
                if (wiring::findOptionGroup(wiring.data, column))
                    continue;
                fields.setText(column, text);
            }
            // For each list the calculation uses, the typed text is matched against the list's
            // entries, and Click is raised with the matching index. The wiring thus sees the same
            // pick as the text; a text matching no entry raises nothing.
            for (const std::string_view list : wiring::findCalculation(wiring.data, calc.button)->lists) {
                const ui::Control* control = ui::findControl(entry.def, list);
                for (std::size_t i = 0; i < control->entries.size(); ++i)
                    if (control->entries[i] == fields.text(list))
                        wiring::raise(wiring, variables, fields, wiring::Event::Click, list, static_cast<int>(i));
            }
        } else {
            // Each field gets a uniform value from a range chosen by its control name, with 25 to
            // 50 for any other name. The value is rounded to one decimal and then typed through
            // std::to_string.
            for (const wiring::Quantity& field : wiring.data.fields) {
                const std::string_view c = field.control;
                const double value = c == "h"     ? between(300, 900)
                                     : c == "b"   ? between(150, 400)
                                     : c == "hf"  ? between(60, 150)
                                     : c == "bf"  ? between(400, 2000)
                                     : c == "l"   ? between(3000, 9000)
                                     : c == "m"   ? between(5, 600)
                                     : c == "v"   ? between(30, 500)
                                     : c == "tr"  ? between(1, 4)
                                     : c == "at"  ? between(0, 1500)
                                     : c == "asb" ? between(0, 800)
                                     : c == "a"   ? between(15, 60)
                                                  : between(25, 50);
                fields.setText(c, std::to_string(std::round(value * 10) / 10));
            }
            // One option of every group is selected at random; the rest keep their current state.
            for (const wiring::OptionGroup& group : wiring.data.optionGroups)
                fields.setSelected(
                    group.options[std::uniform_int_distribution<std::size_t>(0, group.options.size() - 1)(random)],
                    true);
            // A random entry for each list: its text is typed and the same index is clicked, so
            // the text and the click agree.
            for (const std::string_view list : wiring::findCalculation(wiring.data, calc.button)->lists) {
                const ui::Control* control = ui::findControl(entry.def, list);
                const int pick =
                    std::uniform_int_distribution<int>(0, static_cast<int>(control->entries.size()) - 1)(random);
                fields.setText(list, control->entries[static_cast<std::size_t>(pick)]);
                wiring::raise(wiring, variables, fields, wiring::Event::Click, list, pick);
            }
        }
        // The calculation's own button is clicked last, after every input is in place.
        wiring::raise(wiring, variables, fields, wiring::Event::Click, calc.button);
    }
    const Sheet& sheet = fields.recorder.sheet();
    // A row whose click recorded no sheet is skipped and is not counted.
    if (!fields.recorder.hasSheet())
        return;
    ++seen.sheets;
    for (const SheetStep& step : sheet.steps) {
        // Only formula steps with a substitution that differs from the formula are checked; a
        // formula step with no numbers substituted has nothing to work out.
        if (step.kind != SheetStep::Kind::Formula || step.substituted.empty() || step.substituted == step.formula)
            continue;
        const std::optional<double> worked = Substituted(step.substituted).value();
        // A substitution the reader cannot parse fails at once and names the step, rather than
        // being skipped. A new notation therefore has to be taught to Substituted.
        ASSERT_TRUE(worked.has_value()) << "cannot work out: " << stepText(step);
        // A non-finite result, such as one from random inputs dividing by zero, is neither
        // compared nor counted.
        if (!std::isfinite(*worked))
            continue;
        ++seen.steps;
        // ASSERT_TRUE leaves this helper on failure, so the remaining steps of this sheet are not
        // checked.
        ASSERT_TRUE(agrees(step, *worked)) << calc.name;
    }
}

TEST(SheetDrift, EveryFormulaStepGivesItsRecordedValue)
{
    // A fixed seed makes every run draw the same rows, so a failing row can be reproduced.
    std::mt19937_64 random(20261213);
    Seen seen;
    registry::visitWindows([&](const registry::WindowEntry& entry, const auto& wiring) {
        for (const registry::CalcEntry& calc : entry.calcs) {
            SCOPED_TRACE(calc.name);
            // The worked example first, then 10000 random rows per calculation, all from one
            // generator. Adding or removing a calculation therefore changes the rows drawn for
            // every calculation after it.
            expectStepsAgree(entry, wiring, calc, random, true, seen);
            for (int row = 0; row < 10000; ++row)
                expectStepsAgree(entry, wiring, calc, random, false, seen);
        }
    });
    // The rows reach the formulas: a sheet that recorded nothing checks nothing.
    EXPECT_GT(seen.sheets, 50000);
    EXPECT_GT(seen.steps, 100000);
}

TEST(SheetDrift, TheReaderWorksOutTheSheetsNotation)
{
    // clang-format off
    const std::pair<const char*, double> cases[] = {
        {"120 − 20",                                      100},
        {"10×10⁶ / (10×1000×100²)",                       0.1},
        {"(1 + √(1 − 2×0.1)) / 2",                        (1 + std::sqrt(0.8)) / 2},
        {"0.8×0×0×sin 0° + 0.7×1.1×250×465",              89512.5},
        {"sin 30°",                                       std::sin(30 * 3.14159 / 180)},
        {"min(2000, 1450)",                               1450},
        {"10×1450×100×(565 − 100/2) / 10⁶",               746.75},
        {"(250 − 215.6844375)×10⁶ / (210×(465 − 35))",    (250 - 215.6844375) * 1e6 / (210 * 430.0)},
    };
    // clang-format on
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(Substituted(text).value().value_or(NAN), expected) << text;
    // The unknown sign "?" stops the sum with text left over, so value() is empty.
    EXPECT_FALSE(Substituted("120 ? 20").value());
}

// substitutedFormula replaces each symbol by its slot's value and writes the · product as ×,
// including products implied by juxtaposition: "2αs" becomes "2×0.1" and "12hf" becomes "12×100".
TEST(SheetDrift, APatternTakesEachSymbolsOwnValue)
{
    // A slot holds a number, or text as with b. Its optional third field is written directly after
    // the value, giving "sin 30°". The cases expect symbols without a slot, such as γs and a′, to
    // stay as written. They also expect M′, Mmax and f′y to take their own values rather than
    // those of M and fy.
    const StepSlot symbolValues[] = {{"M", 250.0},   {"M′", 54.18}, {"Mmax", 215.5},  {"As", 1141.0},
                                     {"A′s", 380.0}, {"fy", 210.0}, {"f′y", 300.0},   {"h0", 465.0},
                                     {"hf", 100.0},  {"αs", 0.1},   {"α", 30.0, "°"}, {"b", "250"}};
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"(M − M′)×10⁶ / (fy·γs·h0) + A′s", "(250 − 54.18)×10⁶ / (210×γs×465) + 380"},
        {"(M − Mmax)×10⁶ / (f′y·(h0 − a′))", "(250 − 215.5)×10⁶ / (300×(465 − a′))"},
        {"(As + A′s) / (b·h0) × 100",        "(1141 + 380) / (250×465) × 100"},
        {"(1 + √(1 − 2αs)) / 2",             "(1 + √(1 − 2×0.1)) / 2"},
        {"b + 12hf",                         "250 + 12×100"},
        {"0.8·fy·sin α",                     "0.8×210×sin 30°"},
        {"min(h0, hf)",                      "min(465, 100)"},
    };
    // clang-format on
    for (const auto& [pattern, substituted] : cases)
        EXPECT_EQ(substitutedFormula(pattern, symbolValues), substituted) << pattern;
}

} // namespace
} // namespace zentorra
