#include "numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "calc_fault.h"

namespace zentorra {

namespace {

NumberSettings& settingsStore()
{
    static NumberSettings settings;
    return settings;
}

[[noreturn]] void fault(FaultKind kind)
{
    throw CalcFault(kind);
}

double signedZero(bool negative)
{
    return negative ? -0.0 : 0.0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of a decimal number as they are read, reduced to what a correctly rounded
// conversion needs: the significant digits and the power of ten of the first of them.
class DecimalDigits {
public:
    void integerDigit(char c)
    {
        ++count_;
        if (kept_ == 0 && c == '0')
            return;
        ++pointShift_;
        keep(c);
    }

    void fractionDigit(char c)
    {
        ++count_;
        if (kept_ == 0 && c == '0') {
            --pointShift_;
            return;
        }
        keep(c);
    }

    bool any() const { return count_ > 0; }

    double toDouble(bool negative, std::int64_t exponent) const
    {
        if (kept_ == 0)
            return signedZero(negative);
        // Power of ten of the leading digit: it alone tells overflow from underflow when the
        // conversion reports the value out of range, and keeps absurd exponents away from it.
        const std::int64_t magnitude = pointShift_ - 1 + exponent;
        if (magnitude > 400)
            fault(FaultKind::Overflow);
        if (magnitude < -400)
            return signedZero(negative);

        char text[1 + kKept + 1 + 1 + 24];
        char* p = text;
        if (negative)
            *p++ = '-';
        p = std::copy(digits_, digits_ + kept_, p);
        std::size_t length = kept_;
        if (sticky_) {
            *p++ = '1';
            ++length;
        }
        *p++ = 'e';
        const std::int64_t lastDigitPower = magnitude - static_cast<std::int64_t>(length) + 1;
        p = std::to_chars(p, text + sizeof text, lastDigitPower).ptr;

        double value = 0.0;
        const std::errc error = std::from_chars(text, p, value).ec;
        if (error == std::errc::result_out_of_range) {
            if (magnitude >= 0)
                fault(FaultKind::Overflow);
            return signedZero(negative);
        }
        if (error != std::errc())
            fault(FaultKind::TypeMismatch);
        return value;
    }

private:
    // Every rounding boundary of a double has fewer than 770 significant digits, so the first
    // 800 digits and one non-zero digit standing for any non-zero rest round exactly as the
    // whole text would, however long it is.
    static constexpr std::size_t kKept = 800;

    void keep(char c)
    {
        if (kept_ < kKept)
            digits_[kept_++] = c;
        else if (c != '0')
            sticky_ = true;
    }

    char digits_[kKept];
    std::size_t kept_ = 0;
    bool sticky_ = false;
    std::int64_t pointShift_ = 0; // digits before the point, counted from the first non-zero one
    std::size_t count_ = 0;
};

// Exponent digits saturate: far beyond any double's range the exact value no longer matters, and
// the sum with the digit count must not overflow.
void addExponentDigit(std::int64_t& exponent, char c)
{
    if (exponent < 1'000'000'000'000'000)
        exponent = exponent * 10 + (c - '0');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool startsWith(std::string_view text, std::size_t at, std::string_view part)
{
    return !part.empty() && text.substr(at, part.size()) == part;
}

constexpr int kRealDigits = 15; // significant digits of a double's text

// Decimal digits of a finite non-zero value rounded to `significant` digits, trailing zeros
// dropped, and the power of ten of the first of them.
struct RoundedDecimal {
    char digits[17];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

RoundedDecimal roundDecimal(double value, int significant)
{
    char text[40];
    // The shortest text that reads back as the value is already the rounded one when it has at
    // most 15 digits: normal doubles lie closer together than 15-digit decimals, so no other
    // 15-digit decimal can be nearer. It is much cheaper than rounding to a fixed precision.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* const begin = text;
    const auto mantissaDigits = std::count_if(begin, std::find(begin, end, 'e'), isDigit);
    const bool normal = std::fabs(value) >= std::numeric_limits<double>::min();
    if (significant != kRealDigits || !normal || mantissaDigits > kRealDigits)
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant - 1).ptr;
    RoundedDecimal r;
    const char* p = text;
    if (*p == '-') {
        r.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (isDigit(*p))
            r.digits[r.count++] = *p;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    ++p;
    std::from_chars(p, end, r.exponent);
    if (negativeExponent)
        r.exponent = -r.exponent;
    return r;
}

// The text of a value in the house format. `positiveMark` is written before zero and positive
// values ('\0' for nothing). Only the string returned is allocated, and not even that when it
// fits the string's own buffer.
std::string numberText(double value, int significant, std::string_view separator, char positiveMark)
{
    char text[48];
    char* p = text;
    char* point = nullptr; // where the decimal separator goes

    // Infinity and NaN never reach a field (every step faults first); they must not crash here.
    if (value == 0.0 || !std::isfinite(value)) {
        if (positiveMark)
            *p++ = positiveMark;
        *p++ = '0';
        return std::string(text, p);
    }

    const RoundedDecimal r = roundDecimal(value, significant);
    if (r.negative)
        *p++ = '-';
    else if (positiveMark)
        *p++ = positiveMark;

    if (r.exponent >= 15 || r.exponent < -4) {
        *p++ = r.digits[0];
        if (r.count > 1) {
            point = p;
            p = std::copy(r.digits + 1, r.digits + r.count, p);
        }
        *p++ = 'E';
        *p++ = r.exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(r.exponent);
        if (magnitude < 10)
            *p++ = '0';
        p = std::to_chars(p, text + sizeof text, magnitude).ptr;
    } else if (r.exponent >= 0) {
        const int whole = r.exponent + 1;
        for (int i = 0; i < whole; ++i)
            *p++ = i < r.count ? r.digits[i] : '0';
        if (r.count > whole) {
            point = p;
            p = std::copy(r.digits + whole, r.digits + r.count, p);
        }
    } else {
        *p++ = '0';
        point = p;
        for (int i = -1; i > r.exponent; --i)
            *p++ = '0';
        p = std::copy(r.digits, r.digits + r.count, p);
    }

    if (!point)
        return std::string(text, p);
    std::string result;
    result.reserve(static_cast<std::size_t>(p - text) + separator.size());
    result.append(text, point);
    result.append(separator);
    result.append(point, p);
    return result;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

const NumberSettings& numberSettings()
{
    return settingsStore();
}

void setNumberSettings(NumberSettings settings)
{
    settingsStore() = std::move(settings);
}

double StrictReal(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);

    const NumberSettings& settings = numberSettings();
    const std::string_view decimal = settings.decimalSeparator;
    const std::string_view group = settings.groupSeparator;

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Should the settings name one character for both, it is read as the decimal separator.
    DecimalDigits digits;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            digits.integerDigit(text[i++]);
        } else if (!startsWith(text, i, decimal) && startsWith(text, i, group) && i > 0 && isDigit(text[i - 1]) &&
                   i + group.size() < text.size() && isDigit(text[i + group.size()])) {
            i += group.size();
        } else {
            break;
        }
    }
    if (startsWith(text, i, decimal)) {
        i += decimal.size();
        while (i < text.size() && isDigit(text[i]))
            digits.fractionDigit(text[i++]);
    }
    if (!digits.any())
        fault(FaultKind::TypeMismatch);

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == text.size() || !isDigit(text[i]))
            fault(FaultKind::TypeMismatch);
        while (i < text.size() && isDigit(text[i]))
            addExponentDigit(exponent, text[i++]);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        fault(FaultKind::TypeMismatch);
    return digits.toDouble(negative, exponent);
}

double LeadingReal(std::string_view text)
{
    // Blanks anywhere are dropped before the number is looked for; skipping them while reading
    // does the same without copying the text.
    std::size_t i = 0;
    const auto next = [&]() -> char {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };

    bool negative = false;
    if (const char c = next(); c == '+' || c == '-') {
        negative = c == '-';
        ++i;
    }
    DecimalDigits digits;
    while (isDigit(next()))
        digits.integerDigit(text[i++]);
    if (next() == '.') {
        ++i;
        while (isDigit(next()))
            digits.fractionDigit(text[i++]);
    }
    if (!digits.any())
        return 0.0;

    // An 'e' without digits after it adds nothing: the exponent stays 0 and the rest is ignored.
    std::int64_t exponent = 0;
    if (const char c = next(); c == 'e' || c == 'E') {
        ++i;
        bool negativeExponent = false;
        if (const char s = next(); s == '+' || s == '-') {
            negativeExponent = s == '-';
            ++i;
        }
        while (isDigit(next()))
            addExponentDigit(exponent, text[i++]);
        if (negativeExponent)
            exponent = -exponent;
    }
    return digits.toDouble(negative, exponent);
}

double LeadingShownReal(std::string_view text)
{
    const std::string& separator = numberSettings().decimalSeparator;
    const std::size_t at = separator == "." ? std::string_view::npos : text.find(separator);
    if (at == std::string_view::npos)
        return LeadingReal(text);
    std::string periodText(text);
    periodText.replace(at, separator.size(), ".");
    return LeadingReal(periodText);
}

float StrictSingle(std::string_view text)
{
    const double value = StrictReal(text);
    // Halfway between the greatest float and 2^128; ties go to the even 2^128, that is infinity.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    if (std::fabs(value) >= kFloatOverflow)
        fault(FaultKind::Overflow);
    return static_cast<float>(value);
}

std::int16_t StrictInt16(std::string_view text)
{
    return RoundInt16(StrictReal(text));
}

std::int16_t RoundInt16(double value)
{
    if (std::isnan(value))
        fault(FaultKind::Overflow);
    // Ties to even by hand, so the result never depends on the floating-point rounding mode.
    // value - floor(value) is exact for every double.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    if (!(whole >= -32768.0 && whole <= 32767.0))
        fault(FaultKind::Overflow);
    return static_cast<std::int16_t>(whole);
}

double Floor(double value)
{
    return std::floor(value);
}

double Truncate(double value, int decimals)
{
    const double scale = decimals >= 0 && decimals <= 22 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Like every other step, a product that leaves the double range is an overflow.
    if (std::isinf(scaled))
        fault(FaultKind::Overflow);
    return std::floor(scaled) / scale;
}

double Power(double base, double exponent)
{
    if (base < 0.0 && std::trunc(exponent) != exponent)
        fault(FaultKind::InvalidArgument);
    // Zero under a negative power is a division of one by zero.
    if (base == 0.0 && exponent < 0.0)
        fault(FaultKind::DivisionByZero);
    // The library's pow is not always correctly rounded and differs between C runtimes; squares
    // and square roots, frequent in the design formulas, must equal the product written out and
    // the exact root on every platform. The root of -0 is 0, not -0.
    double result = 0.0;
    if (exponent == 2.0)
        result = base * base;
    else if (exponent == 0.5)
        result = base == 0.0 ? 0.0 : std::sqrt(base);
    else
        result = std::pow(base, exponent);
    if (std::isinf(result))
        fault(FaultKind::Overflow);
    return result;
}

// The greatest doubles (from 1.797693134862315E+308 up) are written as 1.79769313486232E+308,
// which lies above the double range and so reads back as an overflow: fifteen digits cannot
// name them, and no design value comes near.
std::string RealText(double value)
{
    return numberText(value, kRealDigits, numberSettings().decimalSeparator, '\0');
}

std::string SingleText(float value)
{
    return numberText(static_cast<double>(value), 7, numberSettings().decimalSeparator, '\0');
}

std::string IntText(std::int16_t value)
{
    char text[8];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string SpacedText(double value)
{
    return numberText(value, kRealDigits, ".", ' ');
}

} // namespace zentorra
