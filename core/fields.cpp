#include "core/fields.h"

#include "core/inlining.h"

namespace zentorra {

namespace {

// The text made by fields that cannot lend it, read by `tryRead`: out of line, so that the common
// read of a lent text needs neither the string nor the registers and stack it would take.
template <typename T, typename TryRead>
ZENTORRA_OUT_OF_LINE Fault readMadeText(const Fields& fields, std::string_view control, TryRead tryRead, T& value)
{
    const std::string made = fields.text(control);
    return tryRead(made, value);
}

// A control's text read by `tryRead`; a fault names the control, raised once. The text is viewed
// where the fields hold it, and copied only where they must make it.
template <typename T, typename TryRead> T readControl(const Fields& fields, std::string_view control, TryRead tryRead)
{
    T value{};
    std::string_view text;
    const Fault fault =
        fields.viewText(control, text) ? tryRead(text, value) : readMadeText(fields, control, tryRead, value);
    // Raised where nothing is left to destroy on the way out: an unwinding that stops to clean up
    // a frame costs as much again.
    if (fault)
        raiseFault(*fault, control);
    return value;
}

} // namespace

double readStrictReal(const Fields& fields, std::string_view control)
{
    return readControl<double>(fields, control, tryStrictReal);
}

double readLeadingReal(const Fields& fields, std::string_view control)
{
    return readControl<double>(fields, control, tryLeadingReal);
}

float readStrictSingle(const Fields& fields, std::string_view control)
{
    return readControl<float>(fields, control, tryStrictSingle);
}

std::int16_t readStrictInt16(const Fields& fields, std::string_view control)
{
    return readControl<std::int16_t>(fields, control, tryStrictInt16);
}

Checked readStrictValue(const Fields& fields, std::string_view control)
{
    return Checked(readStrictReal(fields, control), control);
}

Checked readLeadingValue(const Fields& fields, std::string_view control)
{
    return Checked(readLeadingReal(fields, control), control);
}

Checked readShownValue(const Fields& fields, std::string_view control)
{
    return Checked(readControl<double>(fields, control, tryLeadingShownReal), control);
}

} // namespace zentorra
