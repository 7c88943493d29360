#include "core/checked.h"

#include <cmath>
#include <limits>

namespace zentorra {

Checked Checked::nonFinite(double r)
{
    // Operands are always finite (conversions reject anything else), so an infinite result is an
    // overflow and a NaN an operation without a value, such as ∞ − ∞ never reached or 0 × ∞.
    raiseFault(std::isnan(r) ? FaultKind::InvalidOperation : FaultKind::Overflow);
    return Checked(r);
}

Checked Checked::zeroDivisor(FaultKind kind, Checked divisor)
{
    raiseFault(kind, divisor.source_);
    return Checked(std::numeric_limits<double>::quiet_NaN());
}

Checked untypedDivide(Checked a, Checked b)
{
    if (b.value() == 0.0)
        return Checked::zeroDivisor(FaultKind::DivisionByZero, b);
    return a / b;
}

} // namespace zentorra
