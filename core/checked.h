#pragma once

// Double arithmetic with the fault test after every operation: a step that divides by zero,
// leaves the double range or has no defined result raises its fault at once, so a handler stops
// at the failing step and never writes a result computed from infinity or NaN. Underflow and
// inexact results are not faults. Under a FaultTrap the step gives the infinity or NaN instead,
// and every step after it does the same.

#include <cmath>
#include <compare>
#include <string_view>

#include "core/calc_fault.h"
#include "core/numeric.h"

namespace zentorra {

class Checked {
public:
    constexpr Checked(double value = 0.0) : value_(value) {} // NOLINT: a plain number is a checked value
    // A value read from a control: a division by it when it is zero names that control in the
    // fault, such as the concrete list "C1" never picked (strength 0) or a width "b" of 0.
    constexpr Checked(double value, std::string_view source) : value_(value), source_(source) {}

    constexpr double value() const { return value_; }
    constexpr std::string_view source() const { return source_; }

    friend Checked operator+(Checked a, Checked b) { return checkedResult(a.value_ + b.value_); }
    friend Checked operator-(Checked a, Checked b) { return checkedResult(a.value_ - b.value_); }
    friend Checked operator*(Checked a, Checked b) { return checkedResult(a.value_ * b.value_); }
    friend Checked operator/(Checked a, Checked b)
    {
        if (b.value_ == 0.0)
            return zeroDivisor(a.value_ == 0.0 ? FaultKind::InvalidOperation : FaultKind::DivisionByZero, b);
        return checkedResult(a.value_ / b.value_);
    }
    Checked operator-() const { return Checked(-value_); }

    friend constexpr std::partial_ordering operator<=>(Checked a, Checked b) { return a.value_ <=> b.value_; }
    friend constexpr bool operator==(Checked a, Checked b) { return a.value_ == b.value_; }

private:
    static Checked checkedResult(double r)
    {
        if (std::isfinite(r)) [[likely]]
            return Checked(r);
        return nonFinite(r);
    }
    // The fault of a result that is no finite number; the result itself when it is trapped.
    static Checked nonFinite(double r);
    friend Checked untypedDivide(Checked a, Checked b);
    // The fault of a division by `divisor`, which is zero; a NaN when it is trapped.
    static Checked zeroDivisor(FaultKind kind, Checked divisor);

    double value_;
    std::string_view source_;
};

// Division as the untyped intermediate values of a handler do it: any zero divisor, 0 / 0 too,
// is a division by zero.
Checked untypedDivide(Checked a, Checked b);

inline Checked Power(Checked base, double exponent)
{
    return Power(base.value(), exponent);
}
inline Checked Floor(Checked x)
{
    return Floor(x.value());
}
inline Checked Truncate(Checked x, int decimals)
{
    return Truncate(x.value(), decimals);
}

} // namespace zentorra
