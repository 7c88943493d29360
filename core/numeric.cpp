#include "core/numeric.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/calc_fault.h"
#include "core/inlining.h"

// A C++ library without std::from_chars for doubles (wasm32's libc++ 14) reads decimals with
// fast_float, as correctly rounded.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include <fast_float/fast_float.h>
#define ZENTORRA_FAST_FLOAT 1
#endif

namespace zentorra {

namespace {

NumberSettings& settingsStore()
{
    static NumberSettings settings;
    return settings;
}

// The decimal separator as the plain-decimal readers compare it: its one byte, or kNoByte when it
// is longer, empty, or a byte a number has for another purpose (a digit, a sign, a blank, an
// exponent mark), which would make a plain text mean two things. Kept beside the settings so the
// readers neither take the guarded static nor compare strings.
constexpr int kNoByte = -1;
int decimalByte = '.';

int plainDecimalByte(std::string_view separator)
{
    if (separator.size() != 1)
        return kNoByte;
    const char c = separator[0];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == ' ' || c == '\t' || c == '\n' || c == 'e' || c == 'E')
        return kNoByte;
    return static_cast<unsigned char>(c);
}

// `value` by reference: it is read after the conversion beside it in the call has set it, to 0
// when it faulted.
template <typename T> T valueOrFault(Fault f, const T& value)
{
    if (f)
        raiseFault(*f);
    return value;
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

    Fault toDouble(bool negative, std::int64_t exponent, double& value) const
    {
        value = signedZero(negative);
        if (kept_ == 0)
            return {};
        // Power of ten of the leading digit: it alone tells overflow from underflow when the
        // conversion reports the value out of range, and keeps absurd exponents away from it.
        const std::int64_t magnitude = pointShift_ - 1 + exponent;
        if (magnitude > 400)
            return FaultKind::Overflow;
        if (magnitude < -400)
            return {};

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

        double read = 0.0;
#ifdef ZENTORRA_FAST_FLOAT
        // That reader rounds out of range to an infinity or a zero without saying so; std::from_chars says so.
        std::errc error = fast_float::from_chars(text, p, read).ec;
        if (error == std::errc() && (std::isinf(read) || read == 0.0))
            error = std::errc::result_out_of_range;
#else
        const std::errc error = std::from_chars(text, p, read).ec;
#endif
        if (error == std::errc::result_out_of_range)
            return magnitude >= 0 ? Fault(FaultKind::Overflow) : Fault();
        if (error != std::errc())
            return FaultKind::TypeMismatch;
        value = read;
        return {};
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

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a magnitude rounded to `significant` (at most 15) digits, when one multiplication
// by an exact power of ten proves them and they are written in fixed-point form: the integer
// `digits`, trailing zeros dropped, with `decimals` of them after the point. Most values take
// this way; the rest (the fixed-point range left or nearly left, a power of ten beyond the exact
// ones, a value too near a rounding boundary) go the long way.
//
// With the leading digit's power of ten e, the product x·10^k for k = significant − 1 − e lies in
// [10^(significant−1), 10^significant), below 2^50, where the product as rounded is within 2^-4
// of the exact one; when its fraction is farther than that from one half, rounding it to an
// integer rounds the exact product, and that integer is the value's rounding.
bool roundedFixedDigits(double magnitude, int significant, std::uint64_t& digits, int& decimals)
{
    // Whole numbers of up to `significant` digits, frequent among results, are their own digits.
    if (magnitude < kPowersOfTen[significant]) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            digits = whole;
            decimals = 0;
            return true;
        }
    }
    // The leading digit's power of ten from the binary exponent: floor(e2·log10 2) is it or one less.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int k = significant - 1 - ((binaryExponent * 78913) >> 18);
    const double upper = kPowersOfTen[significant];
    if (k < 0 || k > 22)
        return false;
    double scaled = magnitude * kPowersOfTen[k];
    if (scaled >= upper) {
        if (--k < 0)
            return false;
        scaled = magnitude * kPowersOfTen[k];
    }
    // The leading digit's power, significant − 1 − k, must be one the fixed-point form takes
    // (-4 to 14), and the exact product must lie well inside the range, so that rounding does
    // not carry it out.
    const int leadingPower = significant - 1 - k;
    if (leadingPower < -4 || leadingPower > 14 || scaled < kPowersOfTen[significant - 1] + 1 || scaled >= upper - 1)
        return false;
    const auto whole = static_cast<std::uint64_t>(scaled);       // its floor, as it is positive
    const double fraction = scaled - static_cast<double>(whole); // exact
    if (std::fabs(fraction - 0.5) <= 0.0625)
        return false;
    digits = whole + (fraction > 0.5 ? 1 : 0);
    decimals = k;
    // At most 14 trailing zeros: dropped 8, 4, 2 and 1 at a time, each at most once.
    for (const int zeros : {8, 4, 2, 1}) {
        const auto power = static_cast<std::uint64_t>(kPowersOfTen[zeros]);
        if (decimals >= zeros && digits % power == 0) {
            digits /= power;
            decimals -= zeros;
        }
    }
    return true;
}

// Decimal digits of a finite non-zero value rounded to `significant` digits, trailing zeros
// dropped, and the power of ten of the first of them.
struct RoundedDecimal {
    char digits[20];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// Rounds the shortest digits of `r` to `significant` digits, half away from zero. False when the
// digits cut off are exactly one 5: a tie in the shortest text need not be one in the value.
bool roundShortest(RoundedDecimal& r, int significant)
{
    const char first = r.digits[significant];
    bool tail = false;
    for (int i = significant + 1; i < r.count; ++i)
        tail = tail || r.digits[i] != '0';
    if (first == '5' && !tail)
        return false;
    r.count = significant;
    if (first >= '5') {
        int i = significant - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits[0] = '1';
            r.count = 1;
            ++r.exponent;
        }
    }
    return true;
}

void readScientific(const char* p, const char* end, RoundedDecimal& r)
{
    r.count = 0;
    if (*p == '-') {
        r.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (isDigit(*p))
            r.digits[r.count++] = *p;
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    ++p;
    std::from_chars(p, end, r.exponent);
    if (negativeExponent)
        r.exponent = -r.exponent;
}

RoundedDecimal roundDecimal(double value, int significant)
{
    char text[40];
    RoundedDecimal r;
    // The shortest text that reads back as the value is much cheaper than rounding to a fixed
    // precision, and gives the rounded digits for normal doubles. With at most `significant`
    // digits it already is the rounding: normal doubles lie closer together than 15-digit
    // decimals, so no other such decimal can be nearer. With more digits, rounding them gives the
    // rounding of the value unless they end in a lone 5 after the cut: were a midpoint m of two
    // `significant`-digit decimals to lie between the value and its shortest text, m, having at
    // most one digit more, would read back as the value too, and be shorter than the text or as
    // long and nearer, which the shortest text never is.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    readScientific(text, end, r);
    const bool normal = std::fabs(value) >= std::numeric_limits<double>::min();
    if (!normal || (r.count > significant && !roundShortest(r, significant))) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant - 1).ptr;
        r = RoundedDecimal{};
        readScientific(text, end, r);
    }
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    return r;
}

// numberText of a value the fixed-point digits do not prove: from the value's shortest digits,
// in either form. Out of line, so that the common way needs no room for these.
ZENTORRA_OUT_OF_LINE std::string roundedText(double value, int significant, std::string_view separator,
                                             char positiveMark)
{
    char text[48];
    char* p = text;
    char* point = nullptr; // where the decimal separator goes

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

// "00" to "99" in turn: digits are written two for each division by 100, the usual trick of fast
// integer printers, which halves the divisions of a fifteen-digit result.
constexpr char kDigitPairs[] = "0001020304050607080910111213141516171819"
                               "2021222324252627282930313233343536373839"
                               "4041424344454647484950515253545556575859"
                               "6061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Writes the lowest `count` decimal digits of `digits` just before `end` (zeros where it runs
// out), takes them off `digits`, and returns where they begin.
char* putLowDigits(char* end, std::uint64_t& digits, int count)
{
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(digits % 100);
        digits /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return end;
}

// The text of a value in the house format. `positiveMark` is written before zero and positive
// values ('\0' for nothing). Only the string returned is allocated, and not even that when it
// fits the string's own buffer.
std::string numberText(double value, int significant, std::string_view separator, char positiveMark)
{
    char text[48];
    char* p = text;

    // Infinity and NaN never reach a field (every step faults first); they must not crash here.
    if (value == 0.0 || !std::isfinite(value)) {
        if (positiveMark)
            *p++ = positiveMark;
        *p++ = '0';
        return std::string(text, p);
    }

    const double magnitude = std::fabs(value);
    std::uint64_t fixedDigits = 0;
    int decimals = 0;
    // Written from the end of `text` backwards, which a separator of up to 12 bytes fits: 15
    // digits and a sign, or a sign, "0", the separator and 18 decimals.
    if (separator.size() <= 12 && roundedFixedDigits(magnitude, significant, fixedDigits, decimals)) {
        char* const end = text + sizeof text;
        // The decimals, zeros before the digits where they are fewer: the digits run out as 0.
        char* q = putLowDigits(end, fixedDigits, decimals);
        if (decimals > 0) {
            if (separator.size() == 1) {
                *--q = separator.front();
            } else {
                q -= separator.size();
                std::copy(separator.begin(), separator.end(), q);
            }
        }
        // The whole part, "0" when there is none.
        while (fixedDigits >= 100)
            q = putLowDigits(q, fixedDigits, 2);
        q = putLowDigits(q, fixedDigits, fixedDigits >= 10 ? 2 : 1);
        if (value < 0)
            *--q = '-';
        else if (positiveMark)
            *--q = positiveMark;
        return std::string(q, end);
    }
    return roundedText(value, significant, separator, positiveMark);
}

// A plain decimal's digits as one integer; small enough to come back in registers.
struct PlainDecimal {
    std::uint64_t digits = 0;
    int fractionDigits = 0;
    bool negative = false;
    bool read = false; // the text was one

    double value() const
    {
        // Without a fraction the integer is the value: dividing by 1 would change nothing.
        const double whole = static_cast<double>(static_cast<std::int64_t>(digits));
        const double magnitude = fractionDigits == 0 ? whole : whole / kPowersOfTen[fractionDigits];
        return negative ? -magnitude : magnitude;
    }
};

template <bool newlineIsBlank> bool isPlainBlank(char c)
{
    return c == ' ' || c == '\t' || (newlineIsBlank && c == '\n');
}

// Adds the digits from `p` on to `digits`, and leaves `p` at the first other character.
ZENTORRA_IN_LINE void addDigits(const char*& p, const char* end, std::uint64_t& digits)
{
    for (unsigned digit = 0; p != end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
        digits = digits * 10 + digit;
}

// "[blanks][sign]digits[separator digits][blanks]", read by Clinger's fast path: at most 19
// digits whose integer is at most 2^53, so that the integer and the power of ten of its decimals
// are exact doubles and their one correctly rounded quotient is the correctly rounded value. Any
// other text, even one the readers accept, is left to them, which give the same value for these;
// this one pass only spares the common short field the trimming, the settings and the string
// compares. `newlineIsBlank` for the leading readers, which drop line feeds too.
template <bool newlineIsBlank>
ZENTORRA_IN_LINE PlainDecimal readPlainDecimal(std::string_view text, int separator, int otherSeparator)
{
    PlainDecimal plain;
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* first = p;
    std::uint64_t digits = 0;
    // Most fields are digits alone: they are read before looking for anything else.
    addDigits(p, end, digits);
    if (p == first) {
        while (p != end && isPlainBlank<newlineIsBlank>(*p))
            ++p;
        if (p != end && (*p == '+' || *p == '-'))
            plain.negative = *p++ == '-';
        first = p;
        addDigits(p, end, digits);
    }
    std::ptrdiff_t count = p - first;
    if (p != end) {
        if (static_cast<unsigned char>(*p) == separator || static_cast<unsigned char>(*p) == otherSeparator) {
            const char* const fraction = ++p;
            addDigits(p, end, digits);
            plain.fractionDigits = static_cast<int>(std::min<std::ptrdiff_t>(p - fraction, 20));
            count += p - fraction;
        }
        while (p != end && isPlainBlank<newlineIsBlank>(*p))
            ++p;
    }
    plain.digits = digits;
    plain.read = p == end && count != 0 && count <= 19 && digits <= (std::uint64_t{1} << 53);
    return plain;
}

} // namespace

const NumberSettings& numberSettings()
{
    return settingsStore();
}

void setNumberSettings(NumberSettings settings)
{
    decimalByte = plainDecimalByte(settings.decimalSeparator);
    settingsStore() = std::move(settings);
}

namespace {

// The readers' way for any text but a plain decimal, kept out of line so that the plain way
// carries neither its digit buffer nor its saved registers.
ZENTORRA_COLD Fault strictRealInFull(std::string_view text, double& value)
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
    value = 0.0;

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
        return FaultKind::TypeMismatch;

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == text.size() || !isDigit(text[i]))
            return FaultKind::TypeMismatch;
        while (i < text.size() && isDigit(text[i]))
            addExponentDigit(exponent, text[i++]);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return FaultKind::TypeMismatch;
    return digits.toDouble(negative, exponent, value);
}

} // namespace

Fault tryStrictReal(std::string_view text, double& value)
{
    if (const PlainDecimal plain = readPlainDecimal<false>(text, decimalByte, decimalByte); plain.read) {
        value = plain.value();
        return {};
    }
    return strictRealInFull(text, value);
}

double StrictReal(std::string_view text)
{
    double value = 0.0;
    return valueOrFault(tryStrictReal(text, value), value);
}

namespace {

ZENTORRA_COLD Fault leadingRealInFull(std::string_view text, double& value)
{
    value = 0.0;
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
        return {};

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
    return digits.toDouble(negative, exponent, value);
}

} // namespace

Fault tryLeadingReal(std::string_view text, double& value)
{
    // The leading number of a plain decimal, blanks around it dropped, is all of it.
    if (const PlainDecimal plain = readPlainDecimal<true>(text, '.', '.'); plain.read) {
        value = plain.value();
        return {};
    }
    return leadingRealInFull(text, value);
}

double LeadingReal(std::string_view text)
{
    double value = 0.0;
    return valueOrFault(tryLeadingReal(text, value), value);
}

namespace {

ZENTORRA_COLD Fault leadingShownRealInFull(std::string_view text, double& value)
{
    const std::string& separator = numberSettings().decimalSeparator;
    const std::size_t at = separator == "." ? std::string_view::npos : text.find(separator);
    if (at == std::string_view::npos)
        return tryLeadingReal(text, value);
    std::string periodText;
    periodText.reserve(text.size());
    periodText.append(text.substr(0, at)).append(".").append(text.substr(at + separator.size()));
    return tryLeadingReal(periodText, value);
}

} // namespace

Fault tryLeadingShownReal(std::string_view text, double& value)
{
    // With a one-byte separator, a plain decimal reads the same with it or with the period (which
    // a text without the separator is read with), and has at most one of them.
    if (decimalByte == kNoByte)
        return leadingShownRealInFull(text, value);
    if (const PlainDecimal plain = readPlainDecimal<true>(text, '.', decimalByte); plain.read) {
        value = plain.value();
        return {};
    }
    return leadingShownRealInFull(text, value);
}

double LeadingShownReal(std::string_view text)
{
    double value = 0.0;
    return valueOrFault(tryLeadingShownReal(text, value), value);
}

Fault tryStrictSingle(std::string_view text, float& value)
{
    double real = 0.0;
    value = 0.0f;
    if (const Fault f = tryStrictReal(text, real))
        return f;
    // Halfway between the greatest float and 2^128; ties go to the even 2^128, that is infinity.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    if (std::fabs(real) >= kFloatOverflow)
        return FaultKind::Overflow;
    value = static_cast<float>(real);
    return {};
}

float StrictSingle(std::string_view text)
{
    float value = 0.0f;
    return valueOrFault(tryStrictSingle(text, value), value);
}

namespace {

// Any text but a plain decimal, read as a real and rounded; out of line, so that the plain way
// needs no stack for the real.
ZENTORRA_COLD Fault strictInt16InFull(std::string_view text, std::int16_t& value)
{
    double real = 0.0;
    value = 0;
    if (const Fault f = tryStrictReal(text, real))
        return f;
    return tryRoundInt16(real, value);
}

} // namespace

Fault tryStrictInt16(std::string_view text, std::int16_t& value)
{
    if (const PlainDecimal plain = readPlainDecimal<false>(text, decimalByte, decimalByte); plain.read) {
        // A whole number in range is its own rounding; "-0" is 0.
        if (plain.fractionDigits == 0 && plain.digits <= (plain.negative ? 32768u : 32767u)) {
            const int magnitude = static_cast<int>(plain.digits);
            value = static_cast<std::int16_t>(plain.negative ? -magnitude : magnitude);
            return {};
        }
        return tryRoundInt16(plain.value(), value);
    }
    return strictInt16InFull(text, value);
}

std::int16_t StrictInt16(std::string_view text)
{
    std::int16_t value = 0;
    return valueOrFault(tryStrictInt16(text, value), value);
}

Fault tryRoundInt16(double value, std::int16_t& rounded)
{
    rounded = 0;
    if (std::isnan(value))
        return FaultKind::Overflow;
    // Ties to even by hand, so the result never depends on the floating-point rounding mode.
    // value - floor(value) is exact for every double. In the range of an int64 the floor is the
    // truncation, one less below zero where that dropped a fraction: cheaper than std::floor
    // without a rounding instruction.
    double whole;
    if (value > -9.0e18 && value < 9.0e18) {
        whole = static_cast<double>(static_cast<std::int64_t>(value));
        if (whole > value)
            whole -= 1.0;
    } else {
        whole = std::floor(value);
    }
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    if (!(whole >= -32768.0 && whole <= 32767.0))
        return FaultKind::Overflow;
    rounded = static_cast<std::int16_t>(whole);
    return {};
}

std::int16_t RoundInt16(double value)
{
    std::int16_t rounded = 0;
    return valueOrFault(tryRoundInt16(value, rounded), rounded);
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
        raiseFault(FaultKind::Overflow);
    return std::floor(scaled) / scale;
}

double Power(double base, double exponent)
{
    if (base < 0.0 && std::trunc(exponent) != exponent) {
        raiseFault(FaultKind::InvalidArgument);
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Zero under a negative power is a division of one by zero.
    if (base == 0.0 && exponent < 0.0) {
        raiseFault(FaultKind::DivisionByZero);
        return std::numeric_limits<double>::infinity();
    }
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
        raiseFault(FaultKind::Overflow);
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
