#include "checked.h"

#include <cmath>

namespace zentorra {

Checked Checked::checkedResult(double r)
{
    // Operands are always finite (conversions reject anything else), so an infinite result is an
    // overflow and a NaN an operation without a value, such as ∞ − ∞ never reached or 0 × ∞.
    if (std::isnan(r))
        throw CalcFault(FaultKind::InvalidOperation);
    if (std::isinf(r))
        throw CalcFault(FaultKind::Overflow);
    return Checked(r);
}

Checked untypedDivide(Checked a, Checked b)
{
    if (b.value() == 0.0)
        throw CalcFault(FaultKind::DivisionByZero, std::string(b.source()));
    return a / b;
}

} // namespace zentorra
