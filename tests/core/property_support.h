#pragma once

// Random field texts for the property tests: mostly numbers an engineer types (in the user's
// number settings, sometimes with blanks, a sign, an exponent or digit groups), sometimes 0, a
// magnitude at the edge of the double range, or text that is not a number at all.

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/calc_fault.h"
#include "core/numeric.h"

namespace zentorra::property {

// The number settings each property holds under: the period, and the comma as decimal separator.
inline std::vector<NumberSettings> settingsUnderTest()
{
    return {{".", ","}, {",", "."}};
}

class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : random_(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    // A list index: mostly an entry of a list of `entries`, sometimes none (-1) or one past it.
    int pick(int entries) { return chance(0.9) ? between(0, entries - 1) : between(-1, entries + 1); }

    // The text of a quantity typically between `low` and `high`.
    std::string quantity(double low, double high)
    {
        const double roll = uniform(0.0, 1.0);
        if (roll < 0.80)
            return typed(uniform(low, high), between(0, 3));
        if (roll < 0.85)
            return typed(0.0, 0);
        if (roll < 0.90)
            return typed(extreme(), -1);
        if (roll < 0.95)
            return junk();
        // Anything a double can be, written exactly.
        std::uint64_t bits = random_();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? typed(value, -1) : "1e999";
    }

    // A text that reads leniently but is no number to the strict conversions, or nothing at all.
    std::string junk()
    {
        static const char* const kJunk[] = {
            "",     " ",  "12a", "abc", "12.5mm", "1..2", "1 2", "--3", "\xef\xbc\x91\xef\xbc\x92",
            "0x10", "1e", "inf", "nan", "5kN",    ".",    "-"};
        return kJunk[between(0, static_cast<int>(std::size(kJunk)) - 1)];
    }

    double extreme()
    {
        static const double kExtremes[] = {
            1e300, -1e300, 1e-300, -1e-300, 1.7e308, -1.7e308, 1e154, -1e154, 5e-324, 1e15, 123456789012345678.0,
            0.1,   1e-5};
        return kExtremes[between(0, static_cast<int>(std::size(kExtremes)) - 1)];
    }

    // `value` as an engineer might type it with `decimals` decimals (-1: every digit it needs).
    std::string typed(double value, int decimals)
    {
        const NumberSettings& settings = numberSettings();
        char digits[400];
        char* end = decimals < 0
                        ? std::to_chars(digits, digits + sizeof digits, value).ptr
                        : std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
        std::string text(digits, end);
        if (const auto point = text.find('.'); point != std::string::npos)
            text.replace(point, 1, settings.decimalSeparator);
        if (chance(0.1) && !text.empty() && text[0] != '-')
            text = "+" + text;
        if (chance(0.1))
            text = " " + text + "\t";
        if (chance(0.05) && decimals >= 0 && text.find('e') == std::string::npos)
            text += "e0";
        return text;
    }

    std::mt19937_64& engine() { return random_; }

private:
    std::mt19937_64 random_;
};

// The value of a strict conversion, or nothing when it faults.
template <class Convert> std::optional<double> unlessFault(Convert&& convert)
{
    const FaultTrap trap;
    const double value = static_cast<double>(convert());
    if (trap.faulted())
        return std::nullopt;
    return value;
}

inline bool namesNoNonNumber(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos;
}

// A calculation by hand, step by step: every step passes through it, and it remembers whether
// any had no finite value (a division by zero, an overflow, the root of a negative number) or a
// text did not convert, and the kind of the first such fault. From then on the handler must have
// stopped, with that fault.
struct Sheet {
    bool failed = false;
    std::optional<FaultKind> kind; // of the first step that failed

    void fail(FaultKind first)
    {
        if (!failed)
            kind = first;
        failed = true;
    }

    // A step of + − × that must stay finite: an infinity is an overflow, a NaN has no value.
    double operator()(double value)
    {
        if (!std::isfinite(value))
            fail(std::isnan(value) ? FaultKind::InvalidOperation : FaultKind::Overflow);
        return value;
    }

    // a / b as checked arithmetic divides: 0 / 0 has no value, anything else over 0 is a division
    // by zero.
    double divide(double a, double b)
    {
        if (b == 0.0 && std::isfinite(a)) {
            fail(a == 0.0 ? FaultKind::InvalidOperation : FaultKind::DivisionByZero);
            return std::nan("");
        }
        return (*this)(a / b);
    }

    // a / b as an untyped intermediate divides: any zero divisor, 0 / 0 too, is a division by zero.
    double untypedDivide(double a, double b)
    {
        if (b == 0.0 && std::isfinite(a)) {
            fail(FaultKind::DivisionByZero);
            return std::nan("");
        }
        return (*this)(a / b);
    }

    // √x: a negative x is no argument for a fractional power.
    double root(double x)
    {
        if (x < 0.0) {
            fail(FaultKind::InvalidArgument);
            return std::nan("");
        }
        return (*this)(std::sqrt(x));
    }

    template <class Convert> double read(Convert&& convert)
    {
        const FaultTrap trap;
        const double value = static_cast<double>(convert());
        if (!trap.faulted())
            return value;
        fail(trap.kind());
        return 0.0;
    }
};

// The strength or area a list pick sets from its material table: the row the index names, or
// `none` (what the window holds before any pick) for an index past the `offered` rows.
template <typename Row, std::size_t N, typename Value>
double pickedFromTable(const std::array<Row, N>& table, int index, Value Row::*value, double none = 0.0,
                       std::size_t offered = N)
{
    if (index < 0 || static_cast<std::size_t>(index) >= offered)
        return none;
    return static_cast<double>(table[static_cast<std::size_t>(index)].*value);
}

// The kind of a fault as a batch names it, or "none".
inline std::string kindName(const std::optional<FaultKind>& kind)
{
    return kind ? std::string(faultKindName(*kind)) : "none";
}

// Each control a handler wrote, with its text, in the order written.
using Writes = std::vector<std::pair<std::string, std::string>>;

} // namespace zentorra::property
