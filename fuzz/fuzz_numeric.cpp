// Text to number and number to text, against references built from the standard library.
//
// Input: the first byte picks the user's number settings; the rest is a field's text. The same
// bytes, taken as a double, a float and a 16-bit integer, feed the formats and the rounding.

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"

namespace zentorra::fuzz {
namespace {

// A conversion's outcome: its value, or the kind of fault it raised.
struct Outcome {
    // A faulted outcome leaves value at 0.0, so the defaulted equality treats two faults of the
    // same kind as equal and compares values only between unfaulted outcomes.
    std::optional<FaultKind> fault;
    double value = 0.0;

    bool operator==(const Outcome&) const = default;
};

template <class Convert> Outcome outcomeOf(Convert&& convert)
{
    Outcome o;
    // The trap is in place before convert runs, so a fault raised inside the call is seen; floats
    // and 16-bit integers widen to double exactly, so the stored value loses nothing.
    const FaultTrap trap;
    const double value = static_cast<double>(convert());
    if (trap.faulted()) {
        require(isNamedKind(trap.kind()), "a conversion fault has a named kind");
        o.fault = trap.kind();
    } else {
        o.value = value;
    }
    return o;
}

bool sameBits(double a, double b)
{
    // Comparing bits tells -0.0 from 0.0, which == holds equal, so a reader that drops the sign of
    // a negative zero fails.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of "[-]digits[.digits]" times ten to `exponent`, by the standard library, with a
// value beyond the double range reported as an overflow and one below it as zero with its sign.
Outcome referenceValue(bool negative, const std::string& integerDigits, const std::string& fractionDigits,
                       long long exponent)
{
    // The parts are rebuilt into one canonical text for from_chars, an empty part written as 0. A
    // minus sign, integer 12, no fraction and exponent -3 give -12.0e-3.
    std::string text = negative ? "-" : "";
    text += integerDigits.empty() ? "0" : integerDigits;
    text += '.';
    text += fractionDigits.empty() ? "0" : fractionDigits;
    text += 'e';
    text += std::to_string(exponent);
    Outcome o;
    const std::string digits = integerDigits + fractionDigits;
    const std::size_t first = digits.find_first_not_of('0');
    // All-zero digits give a zero of the input's sign without parsing, whatever the exponent, so
    // -000.0e999 is -0.0 and not an overflow.
    if (first == std::string::npos) {
        o.value = negative ? -0.0 : 0.0;
        return o;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), o.value);
    if (ec == std::errc())
        return o;
    // The only failure accepted is a value out of range with the whole text consumed.
    require(ec == std::errc::result_out_of_range && ptr == text.data() + text.size(), "the reference reads its text");
    // Power of ten of the leading non-zero digit tells overflow from underflow.
    const long long magnitude =
        static_cast<long long>(integerDigits.size()) - static_cast<long long>(first) - 1 + exponent;
    // magnitude is the power of ten of the leading non-zero digit. For 0012.5e400 the digits are
    // 00125 and first is 2, so 4 - 2 - 1 + 400 = 401, an overflow. For 0.000001e-400 the digits
    // are 0000001 and first is 6, so 1 - 6 - 1 - 400 = -406, a signed zero.
    if (magnitude >= 0)
        o.fault = FaultKind::Overflow;
    else
        o.value = negative ? -0.0 : 0.0;
    return o;
}

// Exponent digits, saturated far beyond anything a double or a fuzz input can reach.
long long readExponentDigits(std::string_view text, std::size_t& i)
{
    // Once the value reaches 100000000, further digits are consumed but not added, so it stays
    // below 10^9 and cannot overflow: 1234567890123 saturates at 123456789.
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (value < 100'000'000)
            value = value * 10 + (text[i] - '0');
    return value;
}

bool startsWithAt(std::string_view text, std::size_t at, std::string_view part)
{
    // An empty part never matches, so an empty separator setting is never found in the text.
    return !part.empty() && text.substr(at, part.size()) == part;
}

// One number and nothing else, blanks around it aside; digit groups only between integer digits.
Outcome referenceStrictReal(std::string_view text, const NumberSettings& settings)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {FaultKind::TypeMismatch};
    // Only blanks and tabs are trimmed, so a line feed at either end is left in the text and ends
    // in a type mismatch.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string integerDigits, fractionDigits;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            integerDigits += text[i++];
            continue;
        }
        const std::string_view group = settings.groupSeparator;
        // A group separator counts only when three things hold: it follows an integer digit, the
        // decimal separator does not begin at the same place, and a digit comes right after it.
        // With group , and decimal . the text 1,234.5 reads integer 1234 and fraction 5. The texts
        // 1,,2, ,1 and 1, all stop at a comma and end in a type mismatch.
        const bool groupBetweenDigits = !integerDigits.empty() && isDigit(text[i - 1]) &&
                                        startsWithAt(text, i, group) &&
                                        !startsWithAt(text, i, settings.decimalSeparator) &&
                                        i + group.size() < text.size() && isDigit(text[i + group.size()]);
        if (!groupBetweenDigits)
            break;
        i += group.size();
    }
    // The decimal separator may stand without digits on one side, so 5. and .5 both read, but the
    // separator alone does not.
    if (startsWithAt(text, i, settings.decimalSeparator)) {
        i += settings.decimalSeparator.size();
        while (i < text.size() && isDigit(text[i]))
            fractionDigits += text[i++];
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return {FaultKind::TypeMismatch};
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        // An exponent mark must be followed by digits, after at most one sign, so 1e and 1e+ are
        // type mismatches here, unlike the lenient reading.
        if (i == text.size() || !isDigit(text[i]))
            return {FaultKind::TypeMismatch};
        exponent = readExponentDigits(text, i);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return {FaultKind::TypeMismatch};
    return referenceValue(negative, integerDigits, fractionDigits, exponent);
}

// Blanks, tabs and line feeds out, then the longest leading number with the period; none is 0.
Outcome referenceLeadingReal(std::string_view original)
{
    // Blanks, tabs and line feeds are removed from anywhere, inside the digits too, so 1 2.5 reads
    // as 12.5. Only the period is a decimal point, and no digit groups are read.
    std::string text;
    for (const char c : original)
        if (c != ' ' && c != '\t' && c != '\n')
            text += c;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string integerDigits, fractionDigits;
    while (i < text.size() && isDigit(text[i]))
        integerDigits += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            fractionDigits += text[i++];
    }
    // Text with no leading digits gives a zero outcome with no fault, so abc reads as 0.
    if (integerDigits.empty() && fractionDigits.empty())
        return {};
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        // An exponent mark without digits is ignored rather than an error, so 2e and 2e+x read as
        // 2. j moves apart from i because nothing after the number matters.
        if (j < text.size() && isDigit(text[j])) {
            exponent = readExponentDigits(text, j);
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    return referenceValue(negative, integerDigits, fractionDigits, exponent);
}

// The double nearest to `value` rounded to `digits` significant digits; nothing past the range.
template <class T> std::optional<T> roundedTo(T value, int digits)
{
    char text[64];
    // Scientific notation with digits - 1 places after the point gives digits significant digits.
    // Reading that text back can leave the double range. The largest double to 15 digits is
    // 1.79769313486232e308, which lies above it, so from_chars reports out of range and nullopt
    // results.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1).ptr;
    double result = 0.0;
    if (std::from_chars(text, end, result).ec != std::errc())
        return std::nullopt;
    return static_cast<T>(result);
}

std::string withPeriod(std::string text, const NumberSettings& settings)
{
    // Only the first occurrence is replaced, which is enough for a number holding one decimal
    // separator.
    if (const std::size_t at = text.find(settings.decimalSeparator); at != std::string::npos)
        text.replace(at, settings.decimalSeparator.size(), ".");
    return text;
}

bool onlyNumberCharacters(std::string_view text, const NumberSettings& settings)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsWithAt(text, i, settings.decimalSeparator)) {
            i += settings.decimalSeparator.size() - 1;
            continue;
        }
        const char c = text[i];
        // Only an upper-case E is allowed, with no digit group, blank or other letter; an empty
        // text fails too.
        if (!isDigit(c) && c != '-' && c != '+' && c != 'E')
            return false;
    }
    return !text.empty();
}

void checkRealText(double value, const NumberSettings& settings)
{
    if (!std::isfinite(value))
        return;
    const std::string text = RealText(value);
    require(onlyNumberCharacters(text, settings), "RealText writes digits, sign, separator, exponent", text);
    require(settings.groupSeparator.empty() || text.find(settings.groupSeparator) == std::string::npos,
            "RealText writes no digit grouping", text);

    const Outcome back = outcomeOf([&] { return StrictReal(text); });
    // The expected value is the 15-significant-digit rounding read back as a double. For example,
    // 0.1 + 0.2, stored as 0.30000000000000004, must come back as the double nearest to 0.3.
    if (const std::optional<double> expected = roundedTo(value, 15)) {
        require(!back.fault && back.value == *expected, "RealText reads back as the value to 15 digits", text);
    } else {
        require(back.fault == FaultKind::Overflow, "RealText of the greatest doubles reads back as an overflow", text);
    }
    require(outcomeOf([&] { return LeadingShownReal(text); }) == back,
            "RealText reads back leniently as a calculation's own result just as strictly", text);

    const std::string spaced = SpacedText(value);
    // A value not below zero gets a leading blank where a minus would stand. If RealText writes
    // 2,5 under a comma separator, SpacedText must write a blank followed by 2.5, and for -2.5 it
    // must write -2.5.
    const std::string sign = value < 0 ? "" : " ";
    require(spaced == sign + withPeriod(text, settings), "SpacedText is RealText with the period and a sign place",
            spaced);
    require(outcomeOf([&] { return LeadingReal(spaced); }) ==
                outcomeOf([&] { return LeadingReal(withPeriod(text, settings)); }),
            "SpacedText reads back leniently as RealText does");
}

void checkSingleText(float value, const NumberSettings& settings)
{
    if (!std::isfinite(value))
        return;
    const std::string text = SingleText(value);
    require(onlyNumberCharacters(text, settings), "SingleText writes digits, sign, separator, exponent", text);
    const std::optional<float> expected = roundedTo(value, 7);
    // Any finite float rounded to 7 digits lies inside the double range, so a missing value here
    // fails the check.
    require(expected.has_value(), "every float has a 7-digit text");
    const Outcome back = outcomeOf([&] { return StrictSingle(text); });
    require(!back.fault && static_cast<float>(back.value) == *expected,
            "SingleText reads back as the value to 7 digits", text);
}

void checkRounding(double value)
{
    const Outcome rounded = outcomeOf([&] { return RoundInt16(value); });
    // nearbyint follows the current rounding mode, which the entry point requires to be to
    // nearest, so 2.5 goes to 2 and 3.5 to 4.
    const double nearest = std::nearbyint(value); // ties to even in the default rounding mode
    // NaN is tested by itself because every comparison with it is false, while infinities fail the
    // range tests. For example, 32767.4 rounds to 32767 and is kept, but 32767.5 rounds to the
    // even 32768 and must fault.
    if (std::isnan(value) || nearest < -32768.0 || nearest > 32767.0) {
        require(rounded.fault == FaultKind::Overflow, "RoundInt16 faults outside its range");
    } else {
        require(!rounded.fault, "RoundInt16 rounds inside its range");
        require(rounded.value == nearest, "RoundInt16 is the nearest integer, halves to even");
        require(rounded.value >= -32768.0 && rounded.value <= 32767.0, "RoundInt16 stays in its range");
    }
    if (std::isfinite(value))
        require(Floor(value) == std::floor(value), "Floor is the floor");
}

void checkConversions(std::string_view text, const NumberSettings& settings)
{
    const Outcome strict = outcomeOf([&] { return StrictReal(text); });
    require(!strict.fault || *strict.fault == FaultKind::TypeMismatch || *strict.fault == FaultKind::Overflow,
            "StrictReal faults only with type mismatch or overflow");
    require(strict.fault || std::isfinite(strict.value), "StrictReal gives finite numbers");
    const Outcome strictReference = referenceStrictReal(text, settings);
    require(strict.fault == strictReference.fault, "StrictReal faults where the reference does");
    require(strict.fault || sameBits(strict.value, strictReference.value),
            "StrictReal reads the correctly rounded value");

    const Outcome leading = outcomeOf([&] { return LeadingReal(text); });
    require(!leading.fault || *leading.fault == FaultKind::Overflow, "LeadingReal faults only with overflow");
    require(leading.fault || std::isfinite(leading.value), "LeadingReal gives finite numbers");
    const Outcome leadingReference = referenceLeadingReal(text);
    require(leading.fault == leadingReference.fault, "LeadingReal faults where the reference does");
    require(leading.fault || sameBits(leading.value, leadingReference.value),
            "LeadingReal reads the correctly rounded value");
    const Outcome shown = outcomeOf([&] { return LeadingShownReal(text); });
    const Outcome shownReference = referenceLeadingReal(withPeriod(std::string(text), settings));
    require(shown.fault == shownReference.fault && (shown.fault || sameBits(shown.value, shownReference.value)),
            "LeadingShownReal reads as LeadingReal with the user's separator as the period");

    const Outcome single = outcomeOf([&] { return StrictSingle(text); });
    const Outcome int16 = outcomeOf([&] { return StrictInt16(text); });
    if (strict.fault) {
        require(single.fault == strict.fault, "StrictSingle faults as StrictReal does");
        require(int16.fault == strict.fault, "StrictInt16 faults as StrictReal does");
    } else {
        // 0x1.ffffffp127 lies halfway between the largest float and 2^128; from there up, rounding
        // to the nearest float gives infinity, so StrictSingle must fault.
        if (std::fabs(strict.value) >= 0x1.ffffffp127) {
            require(single.fault == FaultKind::Overflow, "StrictSingle faults beyond the float range");
        } else {
            // The expected float is the text read to double first and then rounded to float, so
            // StrictSingle must match that two-step rounding bit for bit.
            require(!single.fault && sameBits(single.value, static_cast<double>(static_cast<float>(strict.value))),
                    "StrictSingle is StrictReal rounded to float");
        }
        const Outcome rounded = outcomeOf([&] { return RoundInt16(strict.value); });
        // Equality of outcomes covers faults too, so StrictInt16 must overflow exactly where
        // RoundInt16 does.
        require(int16 == rounded, "StrictInt16 is RoundInt16 of StrictReal");
    }

    // Each reading that succeeded also feeds the text writers, so every parsed value is written
    // out and read back.
    if (!strict.fault)
        checkRealText(strict.value, settings);
    if (!leading.fault)
        checkRealText(leading.value, settings);
}

} // namespace
} // namespace zentorra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zentorra;
    using namespace zentorra::fuzz;
    if (size == 0)
        return 0;
    // checkRounding's reference uses nearbyint, which follows the current mode, so any other mode
    // would move its halves.
    require(std::fegetround() == FE_TONEAREST, "the rounding mode is to nearest");
    const NumberSettings settings = settingsFor(data[0]);
    // The conversions below take no settings argument, so the settings are made current before any
    // of them runs.
    setNumberSettings(settings);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    checkConversions(text, settings);

    // The first bytes of the field's text are reused as a raw double, a float and an int16, copied
    // by memcpy. A NaN or infinity skips the text check but still reaches checkRounding.
    if (text.size() >= sizeof(double)) {
        double value;
        std::memcpy(&value, text.data(), sizeof value);
        checkRealText(value, settings);
        checkRounding(value);
    }
    if (text.size() >= sizeof(float)) {
        float value;
        std::memcpy(&value, text.data(), sizeof value);
        checkSingleText(value, settings);
        checkRounding(value);
    }
    if (text.size() >= sizeof(std::int16_t)) {
        std::int16_t value;
        std::memcpy(&value, text.data(), sizeof value);
        // Every 16-bit integer, -32768 included, must read back unchanged and without fault.
        const std::string written = IntText(value);
        const Outcome back = outcomeOf([&] { return StrictInt16(written); });
        require(!back.fault && back.value == value, "IntText reads back as the same integer", written);
    }
    return 0;
}
