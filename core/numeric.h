#pragma once

// The numeric conventions every calculation follows: how a field's text becomes a number, how a
// number becomes the text of a field, and the roundings the design steps use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calc_fault.h"

namespace zentorra {

// The user's number settings. The decimal separator and the digit-grouping character come from
// here and nowhere else; program start fills them from the system locale, the batch command keeps
// the period and no grouping. Both are UTF-8 strings (grouping may be a non-breaking space).
struct NumberSettings {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ","; // empty: no grouping character is accepted
};

const NumberSettings& numberSettings();
void setNumberSettings(NumberSettings settings);

// Text to number. The Strict forms fault with CalcFault(TypeMismatch) unless the whole text,
// blanks around it aside, is one number in the user's settings, and with CalcFault(Overflow)
// beyond the range of the result type. A fault a FaultTrap keeps gives 0.
double StrictReal(std::string_view text);
float StrictSingle(std::string_view text);
std::int16_t StrictInt16(std::string_view text); // StrictReal, then RoundInt16

// Blanks, tabs and line feeds are dropped, then the longest leading number (period as separator)
// is read and the rest ignored; no leading number reads as 0. Faults only beyond the double range.
double LeadingReal(std::string_view text);
// LeadingReal of a number a calculation wrote a step earlier with RealText: the user's decimal
// separator counts as the period, so that a comma user's "0,8393" reads back as 0.8393, not 0.
double LeadingShownReal(std::string_view text);

// Number to text. RealText rounds to 15 significant digits, SingleText to 7, and both write
// fixed-point with the user's decimal separator; magnitudes from 1E+15 up and non-zero magnitudes
// below 0.0001 are written in exponent form (1.5E+20, 1E-05), which reads back the same.
std::string RealText(double value);
std::string SingleText(float value);
std::string IntText(std::int16_t value);
// Like RealText with the period always, and a blank in the place of the sign before zero and
// positive values: " 123", "-5", " 0", " 0.5". This is how numbers are printed on a window.
std::string SpacedText(double value);

// Nearest integer, halves to even; CalcFault(Overflow) outside -32768..32767.
std::int16_t RoundInt16(double value);

// The readers and RoundInt16 with the fault they would raise returned instead (nothing on
// success, with the result set), for a caller that raises a fault of its own, such as one naming
// the control: a fault is then raised once, not caught and raised again.
using Fault = std::optional<FaultKind>;
Fault tryStrictReal(std::string_view text, double& value);
Fault tryStrictSingle(std::string_view text, float& value);
Fault tryStrictInt16(std::string_view text, std::int16_t& value);
Fault tryLeadingReal(std::string_view text, double& value);
Fault tryLeadingShownReal(std::string_view text, double& value);
Fault tryRoundInt16(double value, std::int16_t& rounded);
// Greatest integer not above the value.
double Floor(double value);
// Floor(x × 10^k) / 10^k in that order: the truncation the design coefficients are shown with.
// For negative x it moves away from zero (-0.0123 to 3 decimals is -0.013).
double Truncate(double value, int decimals);
// x^y: exact squares and 10^6; CalcFault(InvalidArgument) for a negative base with a fractional
// exponent; CalcFault(Overflow) when the result leaves the double range.
double Power(double base, double exponent);

} // namespace zentorra
