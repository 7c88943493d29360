/*
 * Tests the number readers and writers that calculations use to move between cell texts and
 * doubles, floats and 16-bit integers. StrictReal and its float and int16 forms accept exactly one
 * number and raise a fault otherwise; LeadingReal and LeadingShownReal read a leading number
 * leniently. Separate tests cover the rounding helpers, Power, and the text writers RealText,
 * SingleText and SpacedText. The separators come from process-wide number settings, which the
 * fixture restores before and after each test. Faults are caught either with runTrapped or with a
 * FaultTrap held over the calls. The random round trips use std::to_chars and std::from_chars as
 * the correctly rounded reference.
 */
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/calc_fault.h"

namespace zentorra {
namespace {

// Infinity, NaN and the greatest finite double feed the overflow cases of RoundInt16 and the
// written forms; RealText writes NaN and both infinities as "0".
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// Shortest text that reads back as the same double, sign of zero included.
std::string exact(double value)
{
    // Forty bytes is more than the shortest round-trip text of any double needs, so to_chars
    // cannot run out of room and its .ptr always marks the end of the written text.
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Same double bit for bit, so that 0 and -0 differ.
::testing::AssertionResult sameDouble(double expected, double actual)
{
    // Comparing bit patterns instead of using == tells 0 from -0 and lets a NaN match a NaN with
    // the same bits, where == would call 0.0 and -0.0 equal and every NaN unequal.
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << exact(expected) << ", got " << exact(actual);
}

// The name of the fault a call raises, or "none".
template <class F> std::string faultOf(F&& call)
{
    // runTrapped runs the call and returns the fault it raised, if any; faultKindName turns that
    // fault into the names the tables compare with, such as "overflow" or "type-mismatch".
    const std::optional<CalcFault> fault = runTrapped(call);
    return fault ? std::string(faultKindName(fault->kind())) : std::string("none");
}

// The double nearest to `value` rounded to `digits` significant digits, or nothing when that
// rounding leaves the double range.
std::optional<double> roundedTo(double value, int digits)
{
    char text[64];
    // Scientific form with digits-1 places gives exactly `digits` significant digits, correctly
    // rounded by the library: for 15 digits, 0.1 + 0.2 becomes 3.00000000000000e-01.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1).ptr;
    double result = 0.0;
    // from_chars reports an error when the rounded text lies beyond the double range, as with the
    // greatest double rounded to 15 digits, 1.79769313486232e308; result then stays 0 and is not
    // returned.
    if (std::from_chars(text, end, result).ec != std::errc())
        return std::nullopt;
    return result;
}

// The number settings are shared process-wide state, so resetting them to the defaults on both
// sides of each test keeps a test that switches separators from affecting the next one.
class NumericTest : public ::testing::Test {
protected:
    void SetUp() override { setNumberSettings({}); }
    void TearDown() override { setNumberSettings({}); }
};

using NumericStrictReal = NumericTest;
using NumericLeadingReal = NumericTest;
using NumericStrictSmall = NumericTest;
using NumericText = NumericTest;
using NumericRounding = NumericTest;
using NumericPower = NumericTest;
using NumericSettings = NumericTest;
using NumericRoundTrip = NumericTest;

// A text paired with the exact double that a reader must return, compared bit for bit with
// sameDouble.
struct ReadCase {
    std::string text;
    double expected;
};

// A text paired with the fault name that faultOf must report when the text is read, or "none".
struct FaultCase {
    std::string text;
    std::string fault;
};

// ---- StrictReal ------------------------------------------------------------------------------

TEST_F(NumericStrictReal, ReadsOneNumberWithBlanksAround)
{
    // Blanks may stand on either side of the number. A sign, a missing integer or fraction part,
    // leading zeros, an exponent and grouping between integer digits are all accepted. A zero
    // mantissa keeps its sign even with an exponent far past the range.
    const std::vector<ReadCase> cases = {
        {"0", 0.0},
        {"12", 12.0},
        {"-12", -12.0},
        {"+12", 12.0},
        {"  12.5\t", 12.5},
        {"\t -0.5 \t", -0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"-0", -0.0},
        {"007.50", 7.5},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"25e-1", 2.5},
        {"-1.5e2", -150.0},
        {"0.1", 0.1},
        {"1,500", 1500.0},
        {"-1,500,000.25", -1500000.25},
        {"12,5", 125.0}, // grouping stands between any two integer digits, not only by threes
        {"0e999999999999999999999", 0.0},
        {"-0.0e-999999999999999999999", -0.0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameDouble(c.expected, StrictReal(c.text))) << '"' << c.text << '"';
}

TEST_F(NumericStrictReal, RoundsCorrectlyAtTheEdgesOfTheRange)
{
    // 9007199254740993 is 2^53 + 1, exactly halfway between 2^53 and 2^53 + 2, so ties-to-even
    // gives 2^53. Any non-zero digit after it, even 2000 zeros later, moves the value past the
    // midpoint to 2^53 + 2. The last rows show that the exponent applies to all digits before the
    // range is judged.
    const std::vector<ReadCase> cases = {
        {"1.7976931348623157e308", kMax},
        {"1.7976931348623158e308", kMax}, // below the midpoint to 2^1024
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"2.2250738585072009e-308", 0x0.fffffffffffffp-1022}, // subnormal
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"3e-324", std::numeric_limits<double>::denorm_min()},
        {"2e-324", 0.0}, // underflow is no fault: zero with its sign
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"-1e-99999999999999999999", -0.0},
        // Halfway between two doubles: ties to even, and any later non-zero digit decides.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993.000000000000000000001", 9007199254740994.0},
        {"9007199254740993." + std::string(2000, '0') + "1", 9007199254740994.0},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        // Long mantissas whose exponent brings them back into range.
        {"1" + std::string(400, '0') + "e-400", 1.0},
        {"0." + std::string(500, '0') + "1e501", 1.0},
        {"1" + std::string(1000, '0') + "e-1000", 1.0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameDouble(c.expected, StrictReal(c.text))) << c.text.substr(0, 60);
}

TEST_F(NumericStrictReal, FaultsOnAnythingButOneNumber)
{
    // Anything that is not exactly one number is a type mismatch: a grouping separator at the
    // start or end, doubled, beside the decimal point, after it or in the exponent. Only a value
    // past the greatest double overflows, whether the excess comes from the exponent or from 400
    // integer digits.
    const std::vector<FaultCase> cases = {
        {"", "type-mismatch"},
        {"   ", "type-mismatch"},
        {" \t ", "type-mismatch"},
        {".", "type-mismatch"},
        {"-", "type-mismatch"},
        {"+", "type-mismatch"},
        {"-.", "type-mismatch"},
        {"--1", "type-mismatch"},
        {"+-1", "type-mismatch"},
        {"- 1", "type-mismatch"},
        {"12a", "type-mismatch"},
        {"a12", "type-mismatch"},
        {"1e", "type-mismatch"},
        {"1e+", "type-mismatch"},
        {"1e-", "type-mismatch"},
        {"e5", "type-mismatch"},
        {".e5", "type-mismatch"},
        {"1e5.0", "type-mismatch"},
        {"1..2", "type-mismatch"},
        {"1.2.3", "type-mismatch"},
        {"1 2", "type-mismatch"},
        {"12\n", "type-mismatch"},                     // only spaces and tabs count as blanks here
        {"\xef\xbc\x91\xef\xbc\x92", "type-mismatch"}, // full-width digits
        {"0x10", "type-mismatch"},
        {"$12", "type-mismatch"},
        {"(12)", "type-mismatch"},
        {"12%", "type-mismatch"},
        {"inf", "type-mismatch"},
        {"nan", "type-mismatch"},
        {"1_000", "type-mismatch"},
        {",500", "type-mismatch"},
        {"1,", "type-mismatch"},
        {"1,,000", "type-mismatch"},
        {"1,.5", "type-mismatch"},
        {"-,5", "type-mismatch"},
        {"0.5,5", "type-mismatch"}, // no grouping after the separator
        {"1e1,000", "type-mismatch"},
        {"1e309", "overflow"},
        {"-1e309", "overflow"},
        {"1.7976931348623159e308", "overflow"},
        {"1e99999999999999999999999", "overflow"},
        {"1" + std::string(400, '0'), "overflow"},
        {"0." + std::string(500, '0') + "1e900", "overflow"},
    };
    // The lambda throws the result away; only the fault raised while reading is compared.
    for (const auto& c : cases)
        EXPECT_EQ(faultOf([&] { StrictReal(c.text); }), c.fault) << '"' << c.text.substr(0, 60) << '"';
}

TEST_F(NumericStrictReal, GroupingIsOnlyTheConfiguredCharacter)
{
    // An empty group separator turns grouping off, so the comma becomes a character that cannot
    // appear in a number.
    setNumberSettings({".", ""});
    EXPECT_EQ(faultOf([] { StrictReal("1,500"); }), "type-mismatch");
    EXPECT_EQ(StrictReal("1500.5"), 1500.5);

    setNumberSettings({".", "\xc2\xa0"}); // non-breaking space
    EXPECT_EQ(StrictReal("1\xc2\xa0"
                         "500\xc2\xa0"
                         "000"),
              1500000.0);
    EXPECT_EQ(faultOf([] { StrictReal("1,500"); }), "type-mismatch");
    EXPECT_EQ(faultOf([] {
                  StrictReal("1\xc2"
                             "500");
              }),
              "type-mismatch"); // half a separator

    // With a space as the group separator, one space between digits groups them while spaces at
    // either end are still blanks; two spaces in a row do not count as one grouping.
    setNumberSettings({".", " "});
    EXPECT_EQ(StrictReal(" 1 500 "), 1500.0);
    EXPECT_EQ(faultOf([] { StrictReal("1  500"); }), "type-mismatch");
}

// ---- LeadingReal -----------------------------------------------------------------------------

TEST_F(NumericLeadingReal, ReadsTheLongestLeadingNumber)
{
    // LeadingReal never faults on bad text. It reads as many characters as form a number and gives
    // 0 when none do. Spaces, tabs and newlines are dropped inside it, even around the e and its
    // sign, so "1\te\n-\n3 kN" is 1e-3. An exponent letter without digits is ignored, and the
    // comma ends the number.
    const std::vector<ReadCase> cases = {
        {"abc", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"+.", 0.0},
        {"-.e5", 0.0},
        {"--5", 0.0},
        {"e5", 0.0},
        {"12.5mm", 12.5},
        {" 1 2", 12.0},
        {"1,500", 1.0},
        {"-.5", -0.5},
        {"+5", 5.0},
        {"12a", 12.0},
        {"5.", 5.0},
        {"5.e2", 500.0},
        {"1.2.3", 1.2},
        {"12e", 12.0},
        {"12e+", 12.0},
        {"12e-x", 12.0},
        {"12E3", 12000.0},
        {"1e1e1", 10.0},
        {"1 e 3", 1000.0},
        {"\n\t 7", 7.0},
        {"1\te\n-\n3 kN", 0.001},
        {"1\r2", 1.0}, // a carriage return is not dropped
        {"12e  ", 12.0},
        {"0x1F", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"9007199254740993.000000000000000000001", 9007199254740994.0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameDouble(c.expected, LeadingReal(c.text))) << '"' << c.text << '"';
}

TEST_F(NumericLeadingReal, FaultsOnlyBeyondTheDoubleRange)
{
    // Dropping the blanks, "-1 e 999 mm" reads as -1e999, which overflows; a dangling e or bytes
    // that are not ASCII digits give a number or 0 and no fault.
    EXPECT_EQ(faultOf([] { LeadingReal("1e999"); }), "overflow");
    EXPECT_EQ(faultOf([] { LeadingReal("-1 e 999 mm"); }), "overflow");
    EXPECT_EQ(faultOf([] { LeadingReal("1.8e308"); }), "overflow");
    EXPECT_EQ(faultOf([] { LeadingReal("1e"); }), "none");
    EXPECT_EQ(faultOf([] { LeadingReal("\xef\xbc\x91"); }), "none");
}

TEST_F(NumericLeadingReal, ReadsMegabyteTexts)
{
    const std::size_t megabyte = std::size_t(1) << 20;
    // A megabyte of 7s is a number with over a million digits, far beyond the range, and must
    // overflow rather than fail in some other way.
    EXPECT_EQ(faultOf([&] { LeadingReal(std::string(megabyte, '7')); }), "overflow");
    // A megabyte of 3s after "0." must still round to the double nearest one third, the same
    // double that 1.0 / 3.0 gives.
    EXPECT_EQ(LeadingReal("0." + std::string(megabyte, '3')), 1.0 / 3.0);

    std::string spaced = "0.";
    for (std::size_t i = 0; i < megabyte / 2; ++i)
        spaced += "1 ";
    // Once the blanks are dropped this reads as 0.1111..., whose nearest double is the one 1.0 /
    // 9.0 gives.
    EXPECT_EQ(LeadingReal(spaced), 1.0 / 9.0);

    EXPECT_EQ(LeadingReal(std::string(megabyte, ' ') + "42"), 42.0);
    EXPECT_EQ(LeadingReal("3e" + std::string(megabyte, ' ')), 3.0);
    // A megabyte of leading zeros, and trailing text that stops the reading, leave the value 1.
    EXPECT_EQ(LeadingReal(std::string(megabyte, '0') + "1" + std::string(megabyte, 'x')), 1.0);
}

// ---- StrictSingle, StrictInt16 ---------------------------------------------------------------

TEST_F(NumericStrictSmall, SingleIsTheRealRoundedToFloat)
{
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    EXPECT_EQ(StrictSingle("0.1"), 0.1f);
    EXPECT_EQ(StrictSingle(" -2.5 "), -2.5f);
    EXPECT_EQ(StrictSingle("3.4028235e38"), kFloatMax);
    // The double just below the midpoint between the greatest float and 2^128, then the midpoint.
    constexpr double kMidpoint = 0x1.ffffffp127;
    // Stepping from the midpoint toward zero gives the double just below it, which rounds down to
    // the greatest float. The midpoint itself is a tie, and because the greatest float's mantissa
    // is odd it rounds to 2^128 and overflows. exact() writes each double as its shortest text, so
    // StrictSingle reads that same double.
    EXPECT_EQ(StrictSingle(exact(std::nextafter(kMidpoint, 0.0))), kFloatMax);
    EXPECT_EQ(faultOf([&] { StrictSingle(exact(kMidpoint)); }), "overflow");
    EXPECT_EQ(faultOf([&] { StrictSingle(exact(-kMidpoint)); }), "overflow");
    EXPECT_EQ(faultOf([] { StrictSingle("-3.5e38"); }), "overflow");
    EXPECT_EQ(faultOf([] { StrictSingle("1e309"); }), "overflow");
    // A value too small for a float becomes zero without a fault, as underflow does in StrictReal.
    EXPECT_EQ(faultOf([] { StrictSingle("1e-50"); }), "none");
    // A suffix letter is not part of a number, so the text is a mismatch, not 0.1.
    EXPECT_EQ(faultOf([] { StrictSingle("0.1f"); }), "type-mismatch");
}

TEST_F(NumericStrictSmall, Int16IsTheRealRoundedHalfToEven)
{
    struct Case {
        std::string text;
        int expected;
    };
    // StrictInt16 reads the text as StrictReal does, group separators included, and then rounds
    // halves to even. So 12.5 gives 12, 13.5 gives 14, and -32768.5 gives the even -32768, which
    // fits. 32767.5 rounds to 32768 and overflows.
    const std::vector<Case> cases = {
        {"12.5", 12},       {"13.5", 14},       {"-12.5", -12},       {" 7 ", 7},    {"1,234", 1234},
        {"-32768", -32768}, {"32767.4", 32767}, {"-32768.5", -32768}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrictInt16(c.text), c.expected) << c.text;

    const std::vector<FaultCase> faults = {
        {"40000", "overflow"}, {"32767.5", "overflow"}, {"-32769", "overflow"},
        {"1e309", "overflow"}, {"x", "type-mismatch"},  {"", "type-mismatch"},
    };
    for (const auto& c : faults)
        EXPECT_EQ(faultOf([&] { StrictInt16(c.text); }), c.fault) << c.text;
}

// ---- Rounding --------------------------------------------------------------------------------

TEST_F(NumericRounding, RoundInt16GoesToNearestAndHalvesToEven)
{
    struct Case {
        double value;
        int expected;
    };
    // 0.49999999999999994 is the greatest double below 0.5; adding 0.5 gives exactly 1.0 in double
    // arithmetic, so the rounding must not be done that way.
    const std::vector<Case> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {56.5486668, 57},
        {0.49999999999999994, 0}, // where adding 0.5 and flooring goes wrong
        {-0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {-7.6, -8},
        {32767.0, 32767},
        {32767.49999999999, 32767},
        {-32768.0, -32768},
        {-32768.5, -32768},
        {1e-300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundInt16(c.value), c.expected) << exact(c.value);

    // Any value whose rounding falls outside -32768..32767 overflows, as do NaN and both
    // infinities. 4503599627370497 is 2^52 + 1, a whole number large enough that doubles hold no
    // fraction there, and it too must overflow.
    for (double v :
         {32767.5, 32768.0, -32768.50000000001, -32769.0, 1e300, -1e300, 4503599627370497.0, kInf, -kInf, kNaN})
        EXPECT_EQ(faultOf([&] { RoundInt16(v); }), "overflow") << exact(v);
}

TEST_F(NumericRounding, RoundInt16AgreesWithRoundToNearestEven)
{
    // std::nearbyint follows the current rounding mode and only rounds halves to even under
    // FE_TONEAREST, so the reference holds only when this assertion passes.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> anywhere(-40000.0, 40000.0);
    std::uniform_int_distribution<int> halves(-80000, 80000);
    for (int i = 0; i < 200000; ++i) {
        // Odd i draws any real in ±40000 and even i an exact half k/2, so ties, which random reals
        // almost never hit, make up half the cases.
        const double value = i % 2 ? anywhere(random) : halves(random) / 2.0;
        const double reference = std::nearbyint(value);
        const std::string fault = faultOf([&] { RoundInt16(value); });
        // Overflow is judged on the rounded value: -32768.4 rounds to -32768 and fits, while
        // 32767.6 rounds to 32768 and faults.
        if (reference < -32768.0 || reference > 32767.0) {
            ASSERT_EQ(fault, "overflow") << exact(value);
        } else {
            ASSERT_EQ(fault, "none") << exact(value);
            ASSERT_EQ(RoundInt16(value), static_cast<int>(reference)) << exact(value);
        }
    }
}

TEST_F(NumericRounding, FloorGoesDown)
{
    EXPECT_EQ(Floor(2.7), 2.0);
    EXPECT_EQ(Floor(-2.3), -3.0);
    EXPECT_EQ(Floor(-2.0), -2.0);
    // The greatest double below 1 stays below 1, so its floor is 0.
    EXPECT_EQ(Floor(0.9999999999999999), 0.0);
}

TEST_F(NumericRounding, TruncateMultipliesFloorsThenDivides)
{
    struct Case {
        double value;
        int decimals;
        std::string text;
    };
    // Truncate floors, so negative values go toward minus infinity: -0.0005 times 1000 is -0.5,
    // which floors to -1 and divides back to -0.001. Products that land just below a whole number
    // lose a unit, as the 0.29 and 1.005 rows show.
    const std::vector<Case> cases = {
        {0.1234567, 3, "0.123"},  {-0.0005, 3, "-0.001"},
        {0.0009, 3, "0"},         {-0.0123, 3, "-0.013"},
        {2.71828, 0, "2"},        {-2.5, 0, "-3"},
        {0.29, 2, "0.28"}, // 0.29 × 100 is 28.999999999999996
        {1.005, 2, "1"},   // 1.005 × 100 is 100.49999999999999
        {123.456, 15, "123.456"}, {0.123456789012345678, 15, "0.123456789012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealText(Truncate(c.value, c.decimals)), c.text) << exact(c.value) << " to " << c.decimals;

    // A division by 10^k, not a product with 10^-k (9 × 0.001 is 0.009000000000000001).
    EXPECT_TRUE(sameDouble(0.009, Truncate(0.0091, 3)));
    // 0.35 times 100 rounds to exactly 35.0 in double arithmetic, and 35 / 100 is again the double
    // nearest 0.35, so the value comes back unchanged.
    EXPECT_TRUE(sameDouble(0.35, Truncate(0.35, 2)));
    // 1e300 times 10^15 is past the range, so the intermediate product overflows even though the
    // truncated value itself would fit.
    EXPECT_EQ(faultOf([] { Truncate(1e300, 15); }), "overflow");
}

// ---- Power -----------------------------------------------------------------------------------

TEST_F(NumericPower, ComputesExactlyWhereItMatters)
{
    // Whole exponents give exact products, 0^0 is 1, and a half power is the square root.
    EXPECT_TRUE(sameDouble(1e6, Power(10.0, 6.0)));
    EXPECT_TRUE(sameDouble(1024.0, Power(2.0, 10.0)));
    EXPECT_TRUE(sameDouble(0.0, Power(0.0, 0.5)));
    EXPECT_TRUE(sameDouble(2.0, Power(4.0, 0.5)));
    EXPECT_TRUE(sameDouble(-8.0, Power(-2.0, 3.0)));
    EXPECT_TRUE(sameDouble(4.0, Power(-2.0, 2.0)));
    EXPECT_TRUE(sameDouble(1.0, Power(0.0, 0.0)));
    EXPECT_TRUE(sameDouble(0.0, Power(2.0, -1100.0))); // underflow is no fault

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> values(-1e5, 1e5);
    for (int i = 0; i < 10000; ++i) {
        const double x = values(random);
        // Bit for bit: x^2 must equal x * x, and |x|^0.5 must equal std::sqrt, over 10000 random
        // values.
        ASSERT_TRUE(sameDouble(x * x, Power(x, 2.0))) << exact(x);
        ASSERT_TRUE(sameDouble(std::sqrt(std::abs(x)), Power(std::abs(x), 0.5))) << exact(x);
    }
    // Power gives +0 here, whereas std::sqrt(-0.0) gives -0 under IEEE rules, so the half power is
    // not simply sqrt at negative zero.
    EXPECT_TRUE(sameDouble(0.0, Power(-0.0, 0.5)));
}

TEST_F(NumericPower, FaultsOnFractionalPowersOfNegativesAndOverflow)
{
    struct Case {
        double base;
        double exponent;
        std::string fault;
    };
    // A negative base with a fractional exponent is an invalid argument, even for the cube root of
    // -8. Zero raised to a negative power is a division by zero. A result past the range overflows
    // whatever the sign of the base.
    const std::vector<Case> cases = {
        {-8.0, 1.0 / 3.0, "invalid-argument"},
        {-0.0001, 0.5, "invalid-argument"},
        {-2.0, 2.5, "invalid-argument"},
        {1e200, 2.0, "overflow"},
        {10.0, 309.0, "overflow"},
        {-10.0, 309.0, "overflow"},
        {0.0, -1.0, "division-by-zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultOf([&] { Power(c.base, c.exponent); }), c.fault) << exact(c.base) << " ^ " << exact(c.exponent);
}

// ---- Number to text --------------------------------------------------------------------------

struct TextCase {
    double value;
    std::string text;
};

TEST_F(NumericText, RealTextWritesFifteenDigits)
{
    // RealText writes 15 significant digits with no trailing zeros. It uses fixed point from
    // 0.0001 up to below 1e15, and otherwise an E with a sign and at least two exponent digits.
    // The rounded value picks the form: 999999999999999.9 rounds to 1E+15 and so takes the
    // exponent form, while the double just below 0.0001 rounds up and stays fixed. Zeros of both
    // signs, NaN and both infinities give "0".
    const std::vector<TextCase> cases = {
        {0.123, "0.123"},
        {210.0, "210"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-5.0, "-5"},
        {-0.001, "-0.001"},
        {12345.678, "12345.678"},
        {2616.354518130294, "2616.35451813029"},
        {1.0000000000000002, "1"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {kMax, "1.79769313486232E+308"},
        {0.0001, "0.0001"},
        {std::nextafter(0.0001, 0.0), "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {-2.5e-5, "-2.5E-05"},
        {9.99999999999999e-5, "9.99999999999999E-05"},
        {-1.234e-7, "-1.234E-07"},
        {1e-100, "1E-100"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {kNaN, "0"},
        {kInf, "0"},
        {-kInf, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealText(c.value), c.text) << exact(c.value);
}

TEST_F(NumericText, SingleTextWritesSevenDigits)
{
    struct Case {
        float value;
        std::string text;
    };
    // SingleText keeps seven significant digits but still uses fixed point up to below 1E+15. So
    // 16777216 rounds to 1677722 tens and is written as 16777220, and 123456789 is written as
    // 123456800.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},
        {6000.5f, "6000.5"},
        {1.0f / 3.0f, "0.3333333"},
        {-2.25f, "-2.25"},
        {16777216.0f, "16777220"},
        {123456789.0f, "123456800"},
        {1e15f, "1E+15"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {-0.0f, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleText(c.value), c.text) << exact(c.value);
}

TEST_F(NumericText, IntTextWritesDecimalDigits)
{
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(42), "42");
    EXPECT_EQ(IntText(-5), "-5");
    EXPECT_EQ(IntText(32767), "32767");
    EXPECT_EQ(IntText(-32768), "-32768");
}

TEST_F(NumericText, SpacedTextPutsABlankForThePlusSign)
{
    // A blank takes the place of a plus sign, for zero of either sign too, so positive and
    // negative texts start at the same column.
    const std::vector<TextCase> cases = {
        {123.0, " 123"},  {-5.0, "-5"},      {0.0, " 0"},
        {-0.0, " 0"},     {0.5, " 0.5"},     {-0.5, "-0.5"},
        {1e20, " 1E+20"}, {-1e-5, "-1E-05"}, {1.0 / 3.0, " 0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpacedText(c.value), c.text) << exact(c.value);
}

// ---- Other settings --------------------------------------------------------------------------

TEST_F(NumericSettings, CommaDecimalsReadAndWriteWithTheUsersSeparators)
{
    EXPECT_EQ(numberSettings().decimalSeparator, ".");
    EXPECT_EQ(numberSettings().groupSeparator, ",");
    // The roles swap: a comma marks decimals and a period groups digits.
    setNumberSettings({",", "."});

    EXPECT_EQ(StrictReal("1.500,25"), 1500.25);
    EXPECT_EQ(StrictReal(" -0,5 "), -0.5);
    EXPECT_EQ(StrictReal("1.5"), 15.0); // the period now only groups digits
    EXPECT_EQ(faultOf([] { StrictReal("1,5,0"); }), "type-mismatch");
    EXPECT_EQ(faultOf([] { StrictReal("0.5,5.5"); }), "type-mismatch");
    EXPECT_EQ(StrictSingle("0,1"), 0.1f);
    // 2,5 is 2.5, which rounds half to even to 2.
    EXPECT_EQ(StrictInt16("2,5"), 2);

    EXPECT_EQ(RealText(0.5), "0,5");
    EXPECT_EQ(RealText(1234567.25), "1234567,25"); // never grouped
    EXPECT_EQ(RealText(-1.5e20), "-1,5E+20");
    EXPECT_EQ(SingleText(0.1f), "0,1");
    // SpacedText keeps the period whatever the settings say.
    EXPECT_EQ(SpacedText(0.5), " 0.5");

    // The leading-number reading of what the user typed knows only the period; a result the
    // calculation wrote itself is read with the user's separator.
    EXPECT_EQ(LeadingReal("1,5"), 1.0);
    EXPECT_EQ(LeadingReal("1.500,25"), 1.5);
    // LeadingShownReal reads with the configured decimal separator and stops at a second one, so
    // "1,5,7" gives 1.5 and an empty text gives 0.
    EXPECT_EQ(LeadingShownReal("0,8393"), 0.8393);
    EXPECT_EQ(LeadingShownReal("-2379,21953202873"), -2379.21953202873);
    EXPECT_EQ(LeadingShownReal("-1,5E+20"), -1.5e20);
    EXPECT_EQ(LeadingShownReal("600"), 600.0);
    EXPECT_EQ(LeadingShownReal("1,5,7"), 1.5);
    EXPECT_EQ(LeadingShownReal(""), 0.0);

    setNumberSettings({".", ","});
    // With a period in force again, a comma ends the number, so a text written under one setting
    // does not read back as the same value under another.
    EXPECT_EQ(LeadingShownReal("0,8393"), 0.0);
    EXPECT_EQ(LeadingShownReal("0.8393"), 0.8393);
}

TEST_F(NumericSettings, SeparatorsMayBeSeveralBytes)
{
    setNumberSettings({"\xd9\xab", "\xd9\xac"}); // Arabic decimal and thousands separators
    EXPECT_EQ(StrictReal("1\xd9\xac"
                         "234\xd9\xab"
                         "5"),
              1234.5);
    EXPECT_EQ(RealText(1234.5), "1234\xd9\xab"
                                "5");
    EXPECT_EQ(RealText(1.5e-7), "1\xd9\xab"
                                "5E-07");
    // A period is neither separator now, so it cannot appear in a number.
    EXPECT_EQ(faultOf([] { StrictReal("1.5"); }), "type-mismatch");
    EXPECT_EQ(LeadingShownReal("1234\xd9\xab"
                               "5"),
              1234.5);
}

TEST_F(NumericSettings, OneCharacterForBothIsTheDecimalSeparator)
{
    // When both separators are the same text, the decimal role wins, so a second comma makes the
    // text a mismatch.
    setNumberSettings({",", ","});
    EXPECT_EQ(StrictReal("1,5"), 1.5);
    EXPECT_EQ(faultOf([] { StrictReal("1,500,25"); }), "type-mismatch");
}

// Short plain decimals take a shorter way through every reader than other texts; the texts at its
// edges (digit counts, 2^53, 2^64, blanks, a lone sign or separator) must read as the rest do, in
// every setting. '#' stands for the user's decimal separator, and for the period in LeadingReal.
TEST_F(NumericSettings, PlainDecimalsReadTheSameInEverySetting)
{
    // `strict` is the value that StrictReal, StrictSingle and StrictInt16 must all agree with;
    // `leading` is what both lenient readers give.
    struct Case {
        std::string text;
        std::optional<double> strict; // nothing: a type mismatch
        double leading;
    };
    const std::vector<Case> cases = {
        {"0", 0.0, 0.0},
        {"-0", -0.0, -0.0},
        {"+0#0", 0.0, 0.0},
        {"-0#000", -0.0, -0.0},
        {"600", 600.0, 600.0},
        {" \t6000\t ", 6000.0, 6000.0},
        {"\n35\n", std::nullopt, 35.0},
        {"1#", 1.0, 1.0},
        {"#5", 0.5, 0.5},
        {"-#5", -0.5, -0.5},
        {"+", std::nullopt, 0.0},
        {"-", std::nullopt, 0.0},
        {"#", std::nullopt, 0.0},
        {"-#", std::nullopt, 0.0},
        {"", std::nullopt, 0.0},
        {" \t ", std::nullopt, 0.0},
        {"1\t2", std::nullopt, 12.0},
        {"- 1", std::nullopt, -1.0},
        {"+-1", std::nullopt, 0.0},
        {"1#2#3", std::nullopt, 1.2},
        {"1#5x", std::nullopt, 1.5},
        {"1#5e2", 150.0, 150.0},
        {"123456789012345", 123456789012345.0, 123456789012345.0},
        {"1234567890123456", 1234567890123456.0, 1234567890123456.0},
        {"9007199254740992", 9007199254740992.0, 9007199254740992.0},
        {"9007199254740993", 9007199254740992.0, 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0, 9007199254740996.0},
        {"900719925474099#2", 900719925474099.2, 900719925474099.2},
        {"900719925474099#3", 900719925474099.3, 900719925474099.3},
        {"9999999999999999999", 9999999999999999999.0, 9999999999999999999.0},
        {"18446744073709551616", 18446744073709551616.0, 18446744073709551616.0},
        {"-18446744073709551617#5", -18446744073709551617.5, -18446744073709551617.5},
        {"0000000000000000001", 1.0, 1.0},
        {"00000000000000000001", 1.0, 1.0},
        {"0#000000000000000001", 1e-18, 1e-18},
        {"0#0000000000000000001", 1e-19, 1e-19},
        {"-0#123456789012345678", -0.123456789012345678, -0.123456789012345678},
        {"3#14159265358979", 3.14159265358979, 3.14159265358979},
        {"0#1", 0.1, 0.1},
        {"12#5", 12.5, 12.5},
        {"32767", 32767.0, 32767.0},
        {"32768", 32768.0, 32768.0},
        {"-32768", -32768.0, -32768.0},
        {"-32769", -32769.0, -32769.0},
        {"32767#5", 32767.5, 32767.5},
        {"-32768#5", -32768.5, -32768.5},
        {"1e-3", 0.001, 0.001},
    };
    const std::vector<NumberSettings> settings = {
        {".", ","}, {",", "."}, {",", "\xc2\xa0"}, {".", ""}, {",", ","}, {".", " "}, {"\xd9\xab", "\xd9\xac"},
    };
    // Each '#' is replaced by the separator, and the next search starts just past the inserted
    // bytes, so a separator of several bytes is never scanned again.
    const auto with = [](std::string text, const std::string& separator) {
        for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + separator.size()))
            text.replace(at, 1, separator);
        return text;
    };
    for (const NumberSettings& setting : settings) {
        setNumberSettings(setting);
        for (const Case& c : cases) {
            const std::string text = with(c.text, setting.decimalSeparator);
            SCOPED_TRACE('"' + text + "\" in \"" + setting.decimalSeparator + "\" \"" + setting.groupSeparator + '"');
            if (c.strict) {
                EXPECT_TRUE(sameDouble(*c.strict, StrictReal(text)));
                const float single = StrictSingle(text);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(single),
                          std::bit_cast<std::uint32_t>(static_cast<float>(*c.strict)));
                std::int16_t rounded = 0;
                // Rounding the expected double with tryRoundInt16 is the reference: StrictInt16 of
                // the text must give the same fault and the same value.
                const Fault roundFault = tryRoundInt16(*c.strict, rounded);
                // The output starts at -1, so a reader that leaves it unwritten fails the
                // comparison.
                std::int16_t int16 = -1;
                EXPECT_EQ(tryStrictInt16(text, int16), roundFault);
                EXPECT_EQ(int16, rounded);
            } else {
                // On a type mismatch the try readers must write 0 into their output; starting from
                // -1 shows whether they do.
                double real = -1.0;
                EXPECT_EQ(tryStrictReal(text, real), FaultKind::TypeMismatch);
                EXPECT_TRUE(sameDouble(0.0, real));
                EXPECT_EQ(faultOf([&] { StrictSingle(text); }), "type-mismatch");
                std::int16_t int16 = -1;
                EXPECT_EQ(tryStrictInt16(text, int16), FaultKind::TypeMismatch);
                EXPECT_EQ(int16, 0);
            }
            // LeadingReal gets the text with '#' replaced by a period, since it knows no other
            // decimal separator; LeadingShownReal gets the text in the user's separator.
            EXPECT_TRUE(sameDouble(c.leading, LeadingReal(with(c.text, "."))));
            EXPECT_TRUE(sameDouble(c.leading, LeadingShownReal(text)));
        }
    }
}

// ---- Text and back ---------------------------------------------------------------------------

// Reads back every text written for `count` doubles and compares with the 15-digit rounding.
// Returns the first few disagreements.
template <class Next> std::vector<std::string> realRoundTripFailures(int count, Next next)
{
    std::vector<std::string> failures;
    // The loop stops at five failures, so one systematic fault does not flood the output.
    for (int i = 0; i < count && failures.size() < 5; ++i) {
        const double value = next();
        // NaN and infinities are written as "0" and cannot read back as themselves, so they are
        // skipped.
        if (!std::isfinite(value))
            continue;
        const std::string text = RealText(value);
        const std::optional<double> expected = roundedTo(value, 15);
        // A value whose 15-digit rounding lies past the range counts as a failure here, because
        // its text would overflow when read; random bits almost never hit those few doubles.
        if (!expected) {
            failures.push_back(exact(value) + " rounds beyond the range but was written");
            continue;
        }
        // The trap stays in place across both reads and is checked once after them, so a fault
        // from either reader is reported with the text that caused it.
        const FaultTrap trap;
        const double back = StrictReal(text);
        // A calculation reading back its own result leniently sees the same number.
        const double shown = LeadingShownReal(text);
        if (trap.faulted()) {
            failures.push_back(exact(value) + " -> " + text + " -> " + trap.fault()->what());
            continue;
        }
        // The text must read back as exactly the 15-digit rounding, compared bit for bit so the
        // sign of zero counts.
        if (std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(*expected))
            failures.push_back(exact(value) + " -> " + text + " -> " + exact(back));
        if (std::bit_cast<std::uint64_t>(shown) != std::bit_cast<std::uint64_t>(*expected))
            failures.push_back(exact(value) + " -> " + text + " -> shown " + exact(shown));
    }
    return failures;
}

TEST_F(NumericRoundTrip, RealTextReadsBackAsItsFifteenDigitRounding)
{
    std::mt19937_64 random(0x5eed'2024);
    // Reinterpreting 64 random bits as a double reaches every exponent, subnormals and both zeros.
    const auto anyBits = [&] { return std::bit_cast<double>(random()); };
    auto failures = realRoundTripFailures(300000, anyBits);
    EXPECT_TRUE(failures.empty()) << failures.front();

    // Magnitudes a design works with, where the fixed-point form is written.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> power(-7, 17);
    // Mantissas within ±10 times 10^-7 to 10^17 lie on both sides of the fixed-point limits 0.0001
    // and 1e15.
    const auto designValues = [&] { return mantissa(random) * std::pow(10.0, power(random)); };
    failures = realRoundTripFailures(300000, designValues);
    EXPECT_TRUE(failures.empty()) << failures.front();

    // Under comma decimals RealText writes a comma, which StrictReal and LeadingShownReal must
    // read back as the same value.
    setNumberSettings({",", "."});
    failures = realRoundTripFailures(100000, designValues);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Short plain decimals, the texts of most cells and of every result a calculation reads back, read
// as their correctly rounded value, whichever way the reader takes.
TEST_F(NumericRoundTrip, ShortDecimalsReadAsTheirCorrectlyRoundedValue)
{
    // The edges of the cheap way: the greatest exact integer and one past it, 19 digits and 20,
    // 22 decimals and 23, forms without integer or fraction digits, signs.
    std::vector<std::string> texts{"9007199254740992",
                                   "9007199254740993",
                                   "9007199254740992.5",
                                   "1234567890123456789",
                                   "12345678901234567891",
                                   "0.0000000000000000000001",
                                   "0.00000000000000000000001",
                                   "0.1234567890123456789",
                                   ".5",
                                   "5.",
                                   "-0",
                                   "-0.0",
                                   "-.0",
                                   "000000000000000000000012.5"};
    std::mt19937_64 random(0xdec1'3a15);
    for (int i = 0; i < 200000; ++i) {
        // One text in four gets a minus sign. There are up to 17 integer digits and 23 fraction
        // digits. A text with no integer digits always gets a point and at least one fraction
        // digit, so it is never empty or a lone sign.
        std::string text = random() % 4 == 0 ? "-" : "";
        const int integerDigits = static_cast<int>(random() % 18);
        const int fractionDigits = static_cast<int>(random() % 24);
        for (int k = 0; k < integerDigits; ++k)
            text += static_cast<char>('0' + random() % 10);
        if (fractionDigits > 0 || integerDigits == 0) {
            text += '.';
            for (int k = 0; k < std::max(fractionDigits, 1); ++k)
                text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    const auto check = [&](char separator) {
        std::vector<std::string> failures;
        for (std::string text : texts) {
            double expected = 0.0;
            // from_chars, which rounds correctly, reads the period form of the text as the
            // reference before the separator is swapped in.
            std::from_chars(text.data(), text.data() + text.size(), expected);
            // LeadingReal reads the period form, since the comma setting does not change what it
            // accepts.
            const double leading = LeadingReal(text);
            std::replace(text.begin(), text.end(), '.', separator);
            if (!sameDouble(expected, StrictReal(text)) || !sameDouble(expected, leading))
                failures.push_back(text);
            if (failures.size() == 5)
                break;
        }
        return failures;
    };
    auto failures = check('.');
    EXPECT_TRUE(failures.empty()) << failures.front();
    setNumberSettings({",", "."});
    failures = check(',');
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Where the shortest text of a value ends in a lone 5 after the fifteenth digit, it is no tie of
// the value itself unless the value is exactly that decimal; both round as the value does.
TEST_F(NumericRoundTrip, RealTextRoundsTiesOfTheShortestTextAsTheValue)
{
    // Exact ties (halves to even), and texts that look like ties of values just below them.
    const std::vector<std::pair<double, std::string>> cases{
        {1234567890123455.0, "1.23456789012346E+15"}, {1234567890123445.0, "1.23456789012344E+15"},
        {12345678901234.25, "12345678901234.2"},      {12345678901234.75, "12345678901234.8"},
        {0.1234567890123455, "0.123456789012345"},    {0.9999999999999995, "0.999999999999999"},
    };
    // Each expected text is the 15-digit rounding of its value. 1234567890123455 is an exact tie
    // and rounds to the even 6, and 1234567890123445 rounds to the even 4. The doubles for
    // 0.1234567890123455 and 0.9999999999999995 lie just below those decimals, so they round down.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(RealText(value), text) << exact(value);
        EXPECT_TRUE(sameDouble(*roundedTo(value, 15), StrictReal(RealText(value)))) << exact(value);
    }

    // Fifteen random digits, then a 5 and maybe more digits, at any power of ten.
    std::mt19937_64 random(0x715e'0005);
    std::vector<std::string> failures;
    for (int i = 0; i < 200000 && failures.size() < 5; ++i) {
        // The first digit is 1 to 9, so all fifteen digits are significant; a 5 and up to two more
        // digits follow, and the exponent runs from -30 to 29.
        std::string digits = std::to_string(1 + random() % 9);
        for (int k = 1; k < 15; ++k)
            digits += static_cast<char>('0' + random() % 10);
        digits += '5';
        for (int k = static_cast<int>(random() % 3); k > 0; --k)
            digits += static_cast<char>('0' + random() % 10);
        const std::string text =
            digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        // The double read from the text is rarely that exact decimal, so which side of the tie it
        // lies on decides the rounding; roundedTo gives the reference.
        const double back = StrictReal(RealText(value));
        if (!sameDouble(*roundedTo(value, 15), back))
            failures.push_back(text + " -> " + RealText(value));
    }
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// A decimal of at most fifteen digits in the fixed-point range is written as itself, without
// trailing zeros, whatever its digits and wherever its point.
TEST_F(NumericRoundTrip, ShortDecimalsAreWrittenAsThemselves)
{
    std::mt19937_64 random(0x5407'7e47);
    std::vector<std::string> failures;
    for (int i = 0; i < 300000 && failures.size() < 5; ++i) {
        // The number has one to fifteen significant digits and 0 to 22 decimal places, so the
        // point falls either among the digits or before them with zeros in between.
        std::string digits = std::to_string(1 + random() % 9);
        for (int k = static_cast<int>(random() % 15); k > 0; --k)
            digits += static_cast<char>('0' + random() % 10);
        const int decimals = static_cast<int>(random() % 23);
        std::string text = digits;
        if (decimals > 0) {
            // Zeros are padded in so that at least one digit stands before the point: digits 45
            // with 4 decimals become 00045 and then 0.0045.
            if (static_cast<int>(text.size()) <= decimals)
                text.insert(0, static_cast<std::size_t>(decimals) - text.size() + 1, '0');
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
            // Trailing zeros and a bare point are stripped, since RealText writes neither.
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        // Only the fixed-point range is checked here; values outside it are written in exponent
        // form.
        if (value < 1e-4 || value >= 1e15)
            continue;
        const bool negative = random() % 2 == 0;
        const std::string written = RealText(negative ? -value : value);
        if (written != (negative ? "-" : "") + text)
            failures.push_back(text + " written as " + written);
        // SpacedText of the positive value must be the same digits after a single blank.
        if (SpacedText(value) != " " + text)
            failures.push_back(text + " spaced as " + SpacedText(value));
    }
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The house's fixed-point form of the standard library's rounding of `value` to `digits`
// significant digits, or nothing where the exponent form is written.
std::optional<std::string> fixedFormOfRounding(double value, int digits, const std::string& separator)
{
    char text[64];
    // Scientific form with digits-1 places gives exactly `digits` significant digits, rounded by
    // the library.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1).ptr;
    std::string_view rounded(text, static_cast<std::size_t>(end - text));
    const bool negative = rounded.front() == '-';
    if (negative)
        rounded.remove_prefix(1);
    const std::size_t e = rounded.find('e');
    std::string mantissa;
    for (const char c : rounded.substr(0, e))
        if (c != '.')
            mantissa += c;
    // Trailing zeros of the mantissa are dropped, keeping at least one digit.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int exponent = std::stoi(std::string(rounded.substr(e + 1)));
    // The exponent of the rounded value, not of the original value, picks the form: fixed point
    // from 10^-4 up to below 10^15, the same limits RealText uses.
    if (exponent < -4 || exponent > 14)
        return std::nullopt;
    std::string whole = "0";
    std::string fraction;
    // With exponent 2 and mantissa 12345, whole is 123 and fraction is 45. A mantissa of 5 with
    // exponent 3 is padded to 5000 and has no fraction.
    if (exponent >= 0) {
        mantissa.resize(std::max(mantissa.size(), static_cast<std::size_t>(exponent) + 1), '0');
        whole = mantissa.substr(0, static_cast<std::size_t>(exponent) + 1);
        fraction = mantissa.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        // A negative exponent e puts -e-1 zeros after the point: mantissa 12 with exponent -3
        // gives 0.0012.
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : separator + fraction);
}

// Every digit and the form of the text, not only the value it reads back as: design values of
// any length, powers of ten and their neighbours, with a period and with a longer separator.
TEST_F(NumericRoundTrip, FixedFormTextsAreTheRoundedDigitsWithoutTrailingZeros)
{
    std::mt19937_64 random(0xf1ced'0d19);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> power(-5, 16);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        double value = mantissa(random) * std::pow(10.0, power(random));
        if (i % 4 == 1) // a few decimals, as most design values have
            value = std::round(value * 1000.0) / 1000.0;
        values.push_back(value);
    }
    // The set adds each power of ten and its neighbours below and above, their negatives, and
    // their products with 9.99999999999999 and 9.999999, which sit just under the next power,
    // where rounding can cross into another form.
    for (int k = -5; k <= 16; ++k) {
        const double power = std::pow(10.0, k);
        for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)})
            values.insert(values.end(), {value, -value, value * 9.99999999999999, value * 9.999999});
    }
    for (const std::string separator : {".", "\xd9\xab"}) {
        // Grouping is off, so the decimal separator is the only separator that can appear in the
        // written text.
        setNumberSettings({separator, ""});
        std::vector<std::string> failures;
        for (const double value : values) {
            if (failures.size() == 5)
                break;
            // Values that become zero as a float are skipped too, so neither check sees a zero.
            if (static_cast<float>(value) == 0.0f) // zero is written "0", whatever its sign
                continue;
            const auto real = fixedFormOfRounding(value, 15, separator);
            if (real && RealText(value) != *real)
                failures.push_back(exact(value) + " written as " + RealText(value) + ", not " + *real);
            const auto single = static_cast<float>(value);
            // The float is widened back to double and rounded to seven digits, giving the digits
            // SingleText must write.
            const auto seven = fixedFormOfRounding(single, 7, separator);
            if (seven && SingleText(single) != *seven)
                failures.push_back(exact(single) + " written as " + SingleText(single) + ", not " + *seven);
        }
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
}

TEST_F(NumericRoundTrip, TheGreatestDoublesAreWrittenBeyondTheRange)
{
    // Fifteen digits round these above the greatest double, so their text reads as an overflow.
    for (double value : {kMax, -kMax, std::nextafter(kMax, 0.0)}) {
        // Rounded to 15 digits these become 1.79769313486232e308, which is past the greatest
        // double, so roundedTo returns nothing.
        EXPECT_FALSE(roundedTo(value, 15).has_value());
        EXPECT_EQ(faultOf([&] { StrictReal(RealText(value)); }), "overflow") << exact(value);
    }
    // A 15-digit decimal below the greatest double reads back as itself.
    const double below = 1.79769313486231e308;
    EXPECT_EQ(StrictReal(RealText(below)), below);
}

TEST_F(NumericRoundTrip, SingleTextReadsBackAsItsSevenDigitRounding)
{
    std::mt19937 random(0xf10a7);
    std::vector<std::string> failures;
    for (int i = 0; i < 300000 && failures.size() < 5; ++i) {
        // Any 32-bit pattern is used as a float, subnormals included; NaN and infinities are
        // skipped.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        const std::string text = SingleText(value);
        // The seven-digit decimal of the widened float, converted back to float, is the value
        // StrictSingle must return.
        const float expected = static_cast<float>(*roundedTo(value, 7));
        const FaultTrap trap;
        const float back = StrictSingle(text);
        if (trap.faulted())
            failures.push_back(exact(value) + " -> " + text + " -> " + trap.fault()->what());
        else if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(expected))
            failures.push_back(exact(value) + " -> " + text + " -> " + exact(back));
    }
    EXPECT_TRUE(failures.empty()) << failures.front();
}

} // namespace
} // namespace zentorra
