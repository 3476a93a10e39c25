// Input rules, ParseNumber and FormatResult/AppendResult.
//
// Result texts are checked against worked examples and against an independent oracle built on
// glibc's printf, which writes the exact decimal expansion of a double when asked for enough
// digits.
#include "forms/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fuzz/result_oracle.h"

namespace vertora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Each UTF-16 code unit is converted to a char on its own, so only ASCII texts come through
// unchanged. It feeds the std::string_view overloads and makes failure messages printable.
std::string Ascii(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}
// Widens each byte to one code unit. This lets the oracle's ASCII text be compared with
// FormatResult's UTF-16 result.
std::u16string Wide(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// An empty text counts as ASCII, because std::all_of is true on an empty range.
bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// Bitwise, so that -0 and +0 differ.
::testing::AssertionResult SameDouble(double expected, double actual) {
  // Comparing the bit patterns separates -0.0 from 0.0, which == treats as equal. It also lets two
  // NaNs with the same bits match, where == would always fail.
  if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
    return ::testing::AssertionSuccess();
  }
  // The signbit of both values is printed so that a zero of the wrong sign can be read from the
  // message.
  return ::testing::AssertionFailure()
         << "expected " << expected << " (signbit " << std::signbit(expected) << "), got " << actual
         << " (signbit " << std::signbit(actual) << ")";
}

// --- Input rules, and what the texts they accept parse to --------------------------------------

struct RuleCase {
  // One table row: the text, the answer expected from each of the three rule functions, and the
  // parsed value.
  std::u16string text;
  bool natural;
  bool unsigned_real;
  bool signed_real;
  double value;  // ParseNumber, checked when the text is signed-real
};

class InputRules : public ::testing::TestWithParam<RuleCase> {};

// Each row is checked against all three rules. The row's value is compared only when the text is a
// signed real, so rejected rows can carry a dummy 0.
TEST_P(InputRules, ClassifyAndParse) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(IsNaturalText(c.text), c.natural);
  EXPECT_EQ(IsUnsignedRealText(c.text), c.unsigned_real);
  EXPECT_EQ(IsSignedRealText(c.text), c.signed_real);
  if (c.signed_real) {
    EXPECT_TRUE(SameDouble(c.value, ParseNumber(c.text)));
  }
  // The one-pass read of the common texts takes every short unsigned real, and what it takes
  // the rule accepts and parses to the same double.
  for (const bool allowMinus : {false, true}) {
    double value = 0;
    const bool read = ReadPlainNumber(c.text, allowMinus, value);
    // Any unsigned real must be taken by the one-pass reader, whichever sign mode is used. Texts
    // the rule rejects may still be taken only if they pass the check below.
    EXPECT_TRUE(read || !c.unsigned_real) << Ascii(c.text);
    if (read) {
      // What is read without a minus must be an unsigned real; what is read with one allowed must
      // be a signed real. For example, "-3" may only be taken when allowMinus is true.
      EXPECT_TRUE(allowMinus ? c.signed_real : c.unsigned_real) << Ascii(c.text);
      EXPECT_TRUE(SameDouble(ParseNumber(c.text), value)) << Ascii(c.text);
    }
  }
}

// The rules differ in small cases. "-" and "-.5" are signed reals, but ".5" is not an unsigned
// real. "-" parses to +0.0 while "-0" keeps the sign and gives -0.0.
INSTANTIATE_TEST_SUITE_P(
    Table, InputRules,
    ::testing::Values(
        RuleCase{u"", false, false, false, 0}, RuleCase{u"0", true, true, true, 0},
        RuleCase{u"007", true, true, true, 7}, RuleCase{u"0.5", false, true, true, 0.5},
        RuleCase{u"007.50", false, true, true, 7.5}, RuleCase{u".5", false, false, false, 0},
        RuleCase{u"5.", false, false, false, 0}, RuleCase{u"1.2.3", false, false, false, 0},
        RuleCase{u"-3", false, false, true, -3}, RuleCase{u"3-", false, false, false, 0},
        RuleCase{u"--5", false, false, false, 0}, RuleCase{u"-", false, false, true, 0.0},
        RuleCase{u"-.5", false, false, true, -0.5}, RuleCase{u"-0", false, false, true, -0.0},
        RuleCase{u"-.", false, false, false, 0}, RuleCase{u"+5", false, false, false, 0},
        RuleCase{u"1e5", false, false, false, 0}, RuleCase{u" 5", false, false, false, 0},
        RuleCase{u"5 ", false, false, false, 0}, RuleCase{u"5,5", false, false, false, 0},
        RuleCase{u"1 000", false, false, false, 0}, RuleCase{u"\uFF11", false, false, false, 0},
        RuleCase{u"12\u0663", false, false, false, 0}));

// --- ParseNumber -------------------------------------------------------------------------------

struct ParseCase {
  std::u16string text;
  double value;
};

class ParseNumberTable : public ::testing::TestWithParam<ParseCase> {};

// Both overloads must agree on every ASCII text.
TEST_P(ParseNumberTable, BothOverloads) {
  const ParseCase& c = GetParam();
  // The u16string_view overload sees every text. The std::string_view overload gets only ASCII
  // texts, since Ascii would mangle the others.
  EXPECT_TRUE(SameDouble(c.value, ParseNumber(std::u16string_view(c.text))));
  if (IsAscii(c.text)) {
    EXPECT_TRUE(SameDouble(c.value, ParseNumber(std::string_view(Ascii(c.text)))));
  }
}

// ParseNumber reads the longest number at the front and ignores the rest. It yields +0.0 when no
// digit starts the text: "--5" gives 0.0, "1.2.3" gives 1.2, and in "1e5d3" the exponent stops at
// the d, giving 1e5.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseNumberTable,
    ::testing::Values(
        // White space of the "C" locale only; no-break and wide spaces end the scan.
        ParseCase{u" \t\n\v\f\r42", 42}, ParseCase{u"\u00A042", 0}, ParseCase{u"\u300042", 0},
        // Signs.
        ParseCase{u"+5", 5}, ParseCase{u"-5", -5}, ParseCase{u"-", 0.0}, ParseCase{u"+", 0.0},
        ParseCase{u"-0", -0.0}, ParseCase{u"-0.000", -0.0}, ParseCase{u"--5", 0.0},
        ParseCase{u"- 5", 0.0},
        // Points.
        ParseCase{u".5", 0.5}, ParseCase{u"5.", 5}, ParseCase{u".", 0.0}, ParseCase{u"-.", 0.0},
        ParseCase{u"1.2.3", 1.2},
        // Exponents, d and D included; a letter without digits is left alone.
        ParseCase{u"1e5", 1e5}, ParseCase{u"1E+5", 1e5}, ParseCase{u"25e-1", 2.5},
        ParseCase{u"1d5", 1e5}, ParseCase{u"1D-2", 0.01}, ParseCase{u"-2.5d+1", -25},
        ParseCase{u"1e", 1}, ParseCase{u"1d", 1}, ParseCase{u"1e+", 1}, ParseCase{u"1d-x", 1},
        ParseCase{u"1e5d3", 1e5}, ParseCase{u"1d5e3", 1e5}, ParseCase{u"e5", 0.0},
        ParseCase{u"0e999999999999999999999", 0.0},
        // Trailing text is ignored; nothing but ASCII digits counts.
        ParseCase{u"12abc", 12}, ParseCase{u"5,5", 5}, ParseCase{u"1 000", 1},
        ParseCase{u"\uFF11", 0.0}, ParseCase{u"7\uFF11", 7}, ParseCase{u"abc", 0.0},
        // No hexadecimal, infinity or NaN words.
        ParseCase{u"0x10", 0.0}, ParseCase{u"inf", 0.0}, ParseCase{u"-infinity", 0.0},
        ParseCase{u"nan", 0.0},
        // Range.
        ParseCase{u"1e400", kInf}, ParseCase{u"-1e400", -kInf}, ParseCase{u"1d400", kInf},
        ParseCase{u"1e-400", 0.0}, ParseCase{u"-1e-400", -0.0},
        ParseCase{u"0.000000000000000000001e-310", 0.0},
        ParseCase{u"1000000000000000000000e-440", 0.0}, ParseCase{u"0.001e312", kInf},
        ParseCase{u"1e999999999999999999999", kInf}, ParseCase{u"1e-999999999999999999999", 0.0},
        ParseCase{u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        ParseCase{u"2.2250738585072011e-308", 2.2250738585072011e-308},
        ParseCase{u"1.7976931348623157e308", std::numeric_limits<double>::max()},
        ParseCase{u"1.7976931348623159e308", kInf},
        // Correct rounding at the 2^53 boundary: ties go to even.
        ParseCase{u"9007199254740993", 9007199254740992.0},
        ParseCase{u"9007199254740995", 9007199254740996.0}, ParseCase{u"0.1", 0.1},
        ParseCase{u"2.675", 2.675},
        // Either side of the limits of plain decimals read by one division.
        ParseCase{u"9007199254740992", 9007199254740992.0},
        ParseCase{u"-90071992547.40992", -90071992547.40992},
        ParseCase{u"1234567890123456789", 1234567890123456789.0},
        ParseCase{u"0.0000000000000000000001", 1e-22},
        ParseCase{u"0.00000000000000000000001", 1e-23}, ParseCase{u"00000000000000000000.5", 0.5}));

// Builds the long digit runs used below, with n copies of c.
std::u16string Repeat(char16_t c, std::size_t n) {
  return std::u16string(n, c);
}

TEST(ParseNumber, LongDigitStrings) {
  // A tie broken by a digit hundreds of places later.
  EXPECT_EQ(ParseNumber(u"9007199254740993." + Repeat(u'0', 600) + u"1"), 9007199254740994.0);
  // The 600 zeros and e-600 cancel, leaving exactly 9007199254740993. That lies halfway between
  // 2^53 and 2^53 + 2, so the tie goes to the even 9007199254740992.
  EXPECT_EQ(ParseNumber(u"9007199254740993" + Repeat(u'0', 600) + u"e-600"), 9007199254740992.0);
  // The trailing 1, scaled by d-601, lies just above the same tie, so the value rounds up to
  // 9007199254740994.
  EXPECT_EQ(ParseNumber(u"9007199254740993" + Repeat(u'0', 600) + u"1d-601"), 9007199254740994.0);
  // 400 nines are far above the largest double, so the result overflows to infinity, with the sign
  // kept on the next line.
  EXPECT_EQ(ParseNumber(Repeat(u'9', 400)), kInf);
  EXPECT_EQ(ParseNumber(u"-" + Repeat(u'9', 400)), -kInf);
  // 1 followed by 308 zeros is 1e308, which is still finite. One more zero makes 1e309, which
  // overflows.
  EXPECT_EQ(ParseNumber(u"1" + Repeat(u'0', 308)), 1e308);
  EXPECT_EQ(ParseNumber(u"1" + Repeat(u'0', 309)), kInf);
  // The exponent is applied before overflow is judged. 1e309 scaled by d-9 therefore lands on a
  // finite 1e300.
  EXPECT_EQ(ParseNumber(u"1" + Repeat(u'0', 309) + u"d-9"), 1e300);
  // This is 1e-401, below the smallest subnormal, so it becomes +0. The same digits with e400 on
  // the next line give 0.1.
  EXPECT_EQ(ParseNumber(u"0." + Repeat(u'0', 400) + u"1"), 0.0);
  EXPECT_EQ(ParseNumber(u"0." + Repeat(u'0', 400) + u"1e400"), 0.1);
  EXPECT_EQ(ParseNumber(Repeat(u'0', 500) + u"12.5"), 12.5);
  // 5000 threes must round to the same double as 4.0 / 3.0, which IEEE division rounds correctly.
  // Both overloads are checked.
  const std::u16string many = u"1." + Repeat(u'3', 5000);
  EXPECT_EQ(ParseNumber(many), 4.0 / 3.0);
  EXPECT_EQ(ParseNumber(Ascii(many)), 4.0 / 3.0);
}

// glibc's strtod is correctly rounded; random decimal texts of up to 25 digits must agree with it
// (this process runs in the "C" locale).
TEST(ParseNumber, MatchesStrtodOnRandomTexts) {
  // A fixed seed makes every failing text reproducible from run to run.
  std::mt19937_64 random(20240615);
  // Exponents of ±330 reach past both ends of the double range, so overflow, underflow and
  // subnormal results all occur.
  std::uniform_int_distribution<int> length(1, 25), digit(0, 9), exponent(-330, 330);
  for (int n = 0; n < 100000; ++n) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int digits = length(random);
    // The point goes before digit number `point`, but only when that is not the first digit. A
    // point drawn as 0 or as `digits` leaves the text without one. For example, 3 digits with
    // point 1 give "d.dd". A leading or trailing point never occurs.
    const int point = static_cast<int>(random() % (digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point && i > 0) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    if (random() % 2 == 0) text += "e" + std::to_string(exponent(random));
    // strtod is the reference here. It reads a point only because this process is in the "C"
    // locale; the decimal-comma fixture restores that locale afterwards.
    const double expected = std::strtod(text.c_str(), nullptr);
    std::string with_d = text;
    // The same text, with its exponent letter turned into D, goes through the UTF-16 overload.
    // This checks that D reads exactly like e.
    std::replace(with_d.begin(), with_d.end(), 'e', 'D');
    ASSERT_TRUE(SameDouble(expected, ParseNumber(text))) << text;
    ASSERT_TRUE(SameDouble(expected, ParseNumber(Wide(with_d)))) << with_d;
  }
}

TEST(ParseNumber, ReadsBackShortestAndLongTexts) {
  std::mt19937_64 random(7);
  for (int n = 0; n < 100000; ++n) {
    // Random bits cover every exponent, subnormals included. Infinities and NaNs are skipped
    // because %.17g would not print a number for them.
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    char text[64];
    // 17 significant digits are enough to name any double uniquely, so reading the text back must
    // give the same bits.
    std::snprintf(text, sizeof text, "%.17g", value);
    ASSERT_TRUE(SameDouble(value, ParseNumber(std::string_view(text)))) << text;
  }
}

// --- FormatResult ------------------------------------------------------------------------------

struct FormatCase {
  ResultFormat format;
  double value;
  std::string text;
};

class FormatResultTable : public ::testing::TestWithParam<FormatCase> {};

// AppendResult must add to the text already there. The "x=" prefix has to survive unchanged in
// front of the figure.
TEST_P(FormatResultTable, FormatAndAppend) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Ascii(FormatResult(c.format, c.value)), c.text);
  std::string out = "x=";
  AppendResult(out, c.format, c.value);
  EXPECT_EQ(out, "x=" + c.text);
}

constexpr ResultFormat k2 = ResultFormat::TwoDecimals;
constexpr ResultFormat k4 = ResultFormat::FourDecimals;
constexpr ResultFormat k6 = ResultFormat::SixDecimals;

// 2.675 is stored just below itself, so its 17-digit form is 2.6749999999999998 and it cuts to
// 2.67. 1000000000000000.125 has 17 digits at 1000000000000000.1, so the second decimal shows as
// 0. 1e300 shows 17 significant digits followed by 284 zeros.
INSTANTIATE_TEST_SUITE_P(
    Finite, FormatResultTable,
    ::testing::Values(
        FormatCase{k2, 0.0, "0.00"}, FormatCase{k2, -0.0, "-0.00"}, FormatCase{k6, 0.0, "0.000000"},
        FormatCase{k4, -0.0, "-0.0000"}, FormatCase{k2, -0.001, "-0.00"},
        FormatCase{k2, 1.0 / 8, "0.13"}, FormatCase{k2, -0.125, "-0.13"},
        // Rounded first to 17 significant digits, then half up at the cut.
        FormatCase{k2, 2.675, "2.67"}, FormatCase{k2, 0.105, "0.11"}, FormatCase{k2, 5.335, "5.34"},
        FormatCase{k2, 983501.625, "983501.63"}, FormatCase{k2, 0.995, "1.00"},
        FormatCase{k2, 9.999, "10.00"}, FormatCase{k2, -99.999, "-100.00"},
        FormatCase{k2, 0.005, "0.01"}, FormatCase{k2, 0.0049999999999999999, "0.01"},
        FormatCase{k2, 0.004999999, "0.00"},
        FormatCase{k2, 1000000000000000.125, "1000000000000000.10"},
        FormatCase{k2, 1234567890123456.25, "1234567890123456.30"},
        FormatCase{k2, 1e20, "100000000000000000000.00"},
        FormatCase{k2, 1e300, "10000000000000001" + std::string(284, '0') + ".00"},
        FormatCase{k2, -1e-300, "-0.00"}, FormatCase{k6, 1e-300, "0.000000"},
        FormatCase{k6, 1.0 / 3, "0.333333"}, FormatCase{k6, 18.25, "18.250000"},
        FormatCase{k6, 0.0000015, "0.000002"}, FormatCase{k6, 0.0000005, "0.000000"},
        FormatCase{k6, 0.00000049, "0.000000"}, FormatCase{k4, 2.0 / 3, "0.6667"},
        FormatCase{k4, 1234.5678, "1234.5678"}, FormatCase{k4, 0.00005, "0.0001"},
        // Around the fast path's limits (2^64 and 2^-12) and far past them.
        FormatCase{k2, 18446744073709549568.0, "18446744073709550000.00"},
        FormatCase{k2, 18446744073709551616.0, "18446744073709552000.00"},
        FormatCase{k6, 0.000244140625, "0.000244"}, FormatCase{k6, 0.0001220703125, "0.000122"},
        FormatCase{k6, std::numeric_limits<double>::denorm_min(), "0.000000"},
        FormatCase{k6, -std::numeric_limits<double>::denorm_min(), "-0.000000"},
        FormatCase{k2, std::numeric_limits<double>::max(),
                   "17976931348623157" + std::string(292, '0') + ".00"}));

double FromBits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

INSTANTIATE_TEST_SUITE_P(
    NonFinite, FormatResultTable,
    ::testing::Values(FormatCase{k6, kInf, "1.#INF00"}, FormatCase{k2, kInf, "1.#J"},
                      FormatCase{k4, kInf, "1.#INF"}, FormatCase{k6, -kInf, "-1.#INF00"},
                      FormatCase{k2, -kInf, "-1.#J"}, FormatCase{k4, -kInf, "-1.#INF"},
                      FormatCase{k6, FromBits(0xFFF8000000000000), "-1.#IND00"},
                      FormatCase{k2, FromBits(0xFFF8000000000000), "-1.#J"},
                      FormatCase{k4, FromBits(0xFFF8000000000000), "-1.#IND"},
                      FormatCase{k6, FromBits(0x7FF8000000000000), "1.#QNAN0"},
                      FormatCase{k2, FromBits(0x7FF8000000000000), "1.#R"},
                      FormatCase{k4, FromBits(0x7FF8000000000000), "1.#QNB"},
                      FormatCase{k6, FromBits(0xFFF8000000000001), "-1.#QNAN0"},
                      FormatCase{k4, FromBits(0x7FF0000000000001), "1.#QNB"}));

TEST(FormatResult, IndefiniteIsWhatInvalidArithmeticGives) {
  // volatile stops the compiler from folding the operations. The NaNs therefore come from the
  // processor's own invalid arithmetic, which is expected to print as the negative indefinite.
  // quiet_NaN is positive and prints as QNAN.
  volatile double zero = 0.0;
  volatile double infinity = kInf;
  EXPECT_EQ(FormatResult(k6, zero / zero), u"-1.#IND00");
  EXPECT_EQ(FormatResult(k6, infinity - infinity), u"-1.#IND00");
  EXPECT_EQ(FormatResult(k6, std::numeric_limits<double>::quiet_NaN()), u"1.#QNAN0");
}

TEST(FormatResult, DecimalsOf) {
  // DecimalsOf gives the decimal count that ExpectMatchesOracle passes to the oracle for each
  // format.
  EXPECT_EQ(DecimalsOf(k2), 2);
  EXPECT_EQ(DecimalsOf(k6), 6);
  EXPECT_EQ(DecimalsOf(k4), 4);
}

// Each value is checked in all three formats, both through AppendResult into an empty string and
// through FormatResult widened. A failed ASSERT only leaves this helper, so the calling test
// carries on with the next value. std::hexfloat prints the exact double.
void ExpectMatchesOracle(double value) {
  for (ResultFormat format : {k2, k4, k6}) {
    const std::string expected = ResultOracle(value, DecimalsOf(format));
    std::string appended;
    AppendResult(appended, format, value);
    ASSERT_EQ(appended, expected) << std::hexfloat << value;
    ASSERT_EQ(FormatResult(format, value), Wide(expected)) << std::hexfloat << value;
  }
}

// The oracle is itself checked against hand-worked examples before the random sweep relies on it.
TEST(FormatResult, OracleAgreesOnWorkedExamples) {
  EXPECT_EQ(ResultOracle(2.675, 2), "2.67");
  EXPECT_EQ(ResultOracle(0.105, 2), "0.11");
  EXPECT_EQ(ResultOracle(1234567890123456.25, 2), "1234567890123456.30");
  EXPECT_EQ(ResultOracle(0.995, 2), "1.00");
  EXPECT_EQ(ResultOracle(0.005, 2), "0.01");
  EXPECT_EQ(ResultOracle(-0.001, 2), "-0.00");
}

// Random bit patterns (every magnitude, so mostly the exact path), business-sized amounts (the
// fast path), and decimal ties where both roundings matter.
TEST(FormatResult, MatchesOracleOnRandomValues) {
  std::mt19937_64 random(1234);
  for (int n = 0; n < 20000; ++n) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) ExpectMatchesOracle(value);
  }
  // Magnitudes from 1e-16 to 1e22 of either sign, spread across the decades.
  std::uniform_int_distribution<int> decade(-16, 22);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int n = 0; n < 30000; ++n) {
    ExpectMatchesOracle(unit(random) * std::pow(10.0, decade(random)));
  }
  // The cent range reaches ±1e9 in units. The first call gives exact two-decimal amounts, as a
  // form would show them.
  std::uniform_int_distribution<std::int64_t> cents(-100'000'000'000, 100'000'000'000);
  for (int n = 0; n < 30000; ++n) {
    const double amount = static_cast<double>(cents(random));
    ExpectMatchesOracle(amount / 100);
    ExpectMatchesOracle(amount / 1000 + 0.0005);   // ties at the cut of "%0.2lf"
    // For example, an amount of 1 gives 0.0000015, halfway between 0.000001 and 0.000002.
    ExpectMatchesOracle((amount * 10 + 5) / 1e7);  // ties at the cut of "%f"
  }
  // Small ties, where digits far past the first significant one decide the rounding.
  for (int k = 0; k < 3000; ++k) {
    // With k = 0 the first call gives 5e-7, a six-decimal tie. The second gives ties two places
    // further down.
    ExpectMatchesOracle((2 * k + 1) / 2e6);
    ExpectMatchesOracle((2 * k + 1) / 2e8);
  }
  // Ties below one, where the first significant digit moves the 17-digit cut.
  for (int k = 0; k < 5000; ++k) {
    // Every k gives a six-decimal tie here; for example, k = 3 gives 0.0000305.
    ExpectMatchesOracle(k / 1e5 + 5e-7);
    ExpectMatchesOracle(k / 1e3 + 0.005);
    ExpectMatchesOracle(k / 1e7 + 5e-5);
  }
  // Integers and near-integers on both sides of the fast path's bounds.
  for (int shift = 50; shift <= 70; ++shift) {
    // Powers of two from 2^50 to 2^70 and their neighbours straddle the 2^64 bound. Their
    // reciprocals reach down to 2^-70, well below the 2^-12 bound.
    const double base = std::ldexp(1.0, shift);
    for (double v : {base, std::nextafter(base, 0.0), std::nextafter(base, kInf)}) {
      ExpectMatchesOracle(v);
      ExpectMatchesOracle(1 / v);
    }
  }
}

// --- Locale independence -----------------------------------------------------------------------

// Switches to a decimal-comma locale, building one with localedef when none is installed;
// restores "C" afterwards.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A locale name can exist without a comma decimal point, so the point is checked after each
    // setlocale that succeeds.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && IsDecimalComma()) return;
    }
    // The process id keeps test processes that run at the same time from sharing or removing each
    // other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vertora_locale_" + std::to_string(::getpid()));
    // Warnings make localedef exit non-zero, so success is judged by setlocale alone.
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    std::error_code error;
    // create_directories is true only when it made a new directory. If the directory already
    // existed, or creation failed, nothing is built and the test is skipped.
    if (std::filesystem::create_directories(dir, error)) {
      // built_ is set before localedef runs, so TearDown removes the directory even when the build
      // fails.
      built_ = dir;
      (void)std::system(command.c_str());
      ::setenv("LOCPATH", dir.c_str(), 1);
      if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && IsDecimalComma()) return;
    }
    // A skip from SetUp keeps the test body from running.
    GTEST_SKIP() << "no decimal-comma locale available";
  }

  void TearDown() override {
    // The "C" locale is restored because the strtod comparison elsewhere in this file depends on
    // it. LOCPATH is cleared only if this fixture set it.
    std::setlocale(LC_ALL, "C");
    if (!built_.empty()) {
      ::unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(built_, ignored);
    }
  }

  // localeconv reports the decimal point of the locale now in force.
  static bool IsDecimalComma() { return std::string(std::localeconv()->decimal_point) == ","; }

 private:
  std::filesystem::path built_;
};

TEST_F(DecimalCommaLocale, ParseAndFormatKeepThePoint) {
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale really is in force
  EXPECT_EQ(ParseNumber(u"1234.5678"), 1234.5678);
  EXPECT_EQ(ParseNumber(std::string_view("1234.5678")), 1234.5678);
  // The comma ends the scan in any locale, so "1,5" reads as 1.
  EXPECT_EQ(ParseNumber(u"1,5"), 1.0);
  EXPECT_EQ(ParseNumber(u"-2.5d3"), -2500.0);
  EXPECT_EQ(FormatResult(k2, 1234.5678), u"1234.57");
  EXPECT_EQ(FormatResult(k6, -0.5), u"-0.500000");
  std::string out;
  // 1e20 in four decimals shows that the point stays in long results too.
  AppendResult(out, k4, 1e20);
  EXPECT_EQ(out, "100000000000000000000.0000");
}

}  // namespace
}  // namespace vertora
