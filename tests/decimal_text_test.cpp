// Exact decimal amounts and rates, and the half-up division that interest rests on.
#include "finance/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vertora {
namespace {

// ParseCents reads unsigned digits, with an optional point followed by digits, into whole cents,
// rounding from the third decimal half up: "0.015" gives 2, "0.014999" gives 1. An empty string, a
// sign, an exponent, a comma, a missing digit beside the point, a leading blank or a full-width
// digit gives nullopt.
TEST(DecimalText, ReadsCentsExactlyRoundingHalfUp) {
  struct Case {
    std::u16string_view text;
    std::optional<std::int64_t> cents;
  };
  for (const Case& c : {
           Case{u"200000", 20000000},
           Case{u"1000.05", 100005},
           Case{u"1000.005", 100001},  // a binary double of it lies below the half
           Case{u"1000.00499999999999999999", 100000},
           Case{u"0.015", 2},
           Case{u"0.014999", 1},
           Case{u"2.675", 268},  // 2.67499999999999982236431605997495353221893310546875 as a double
           Case{u"007.50", 750},
           Case{u"0", 0},
           Case{u"92233720368547758.07", std::numeric_limits<std::int64_t>::max()},
           Case{u"92233720368547758.08", std::nullopt},
           Case{u"92233720368547758.065", std::numeric_limits<std::int64_t>::max()},
           Case{u"92233720368547758.075", std::nullopt},  // rounds past the largest
           Case{u"100000000000000000000000", std::nullopt},
           Case{u"", std::nullopt},
           Case{u"-5", std::nullopt},
           Case{u"1e3", std::nullopt},
           Case{u"1,5", std::nullopt},
           Case{u".5", std::nullopt},
           Case{u"5.", std::nullopt},
           Case{u" 5", std::nullopt},
           Case{u"\uFF15", std::nullopt},  // full-width digit five
       }) {
    // The failure text narrows each UTF-16 unit to a char, which reads right only for the ASCII
    // cases.
    EXPECT_EQ(ParseCents(c.text), c.cents) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(DecimalText, WritesCentsWithoutNegativeZero) {
  EXPECT_EQ(CentsText(0), "0.00");
  EXPECT_EQ(CentsText(5), "0.05");
  EXPECT_EQ(CentsText(-5), "-0.05");
  EXPECT_EQ(CentsText(123456), "1234.56");
  EXPECT_EQ(CentsText(-100), "-1.00");
  EXPECT_EQ(CentsText(std::numeric_limits<std::int64_t>::max()), "92233720368547758.07");
  // The minimum, one cent larger in magnitude than the maximum, must print in full.
  EXPECT_EQ(CentsText(std::numeric_limits<std::int64_t>::min()), "-92233720368547758.08");
}

// A rate is kept as digits and decimal places, with leading zeros and trailing decimal zeros
// dropped: "06.50" is {65, 1} and "0.000" is {0, 0}. Up to 30 decimals are accepted, and the
// digits must fit 64 bits, so 922337203685477580.8, with digits 9223372036854775808, is refused.
TEST(DecimalText, ReadsRatesAsTyped) {
  struct Case {
    std::u16string_view text;
    std::optional<DecimalRate> rate;
    std::string_view written;
  };
  for (const Case& c : {
           Case{u"6", DecimalRate{6, 0}, "6"},
           Case{u"7.5", DecimalRate{75, 1}, "7.5"},
           Case{u"06.50", DecimalRate{65, 1}, "6.5"},
           Case{u"0.125", DecimalRate{125, 3}, "0.125"},
           Case{u"0.000", DecimalRate{0, 0}, "0"},
           Case{u"6.000000000000000000000000000000000000000", DecimalRate{6, 0}, "6"},
           Case{u"0.000000000000000000000000000001", DecimalRate{1, 30},
                "0.000000000000000000000000000001"},
           Case{u"0.0000000000000000000000000000001", std::nullopt, ""},  // 31 decimals
           Case{u"9223372036854775807", DecimalRate{std::numeric_limits<std::int64_t>::max(), 0},
                "9223372036854775807"},
           Case{u"922337203685477580.8", std::nullopt, ""},
           Case{u"", std::nullopt, ""},
           Case{u"5%", std::nullopt, ""},
           Case{u"-1", std::nullopt, ""},
       }) {
    const std::string text(c.text.begin(), c.text.end());
    EXPECT_EQ(ParseDecimalRate(c.text), c.rate) << text;
    if (c.rate) {
      // DecimalRateText writes the kept form back, so "06.50" reads out as "6.5".
      EXPECT_EQ(DecimalRateText(*c.rate), c.written) << text;
    }
  }
  EXPECT_EQ(DecimalRateValue({75, 1}), 7.5);
}

TEST(DecimalText, DividesRoundingHalfUp) {
  // DivideHalfUp rounds an Int128 quotient half up into 64 bits: 10532/100 is 105.32 and gives
  // 105, 105/10 is 10.5 and gives 11.
  EXPECT_EQ(DivideHalfUp(10532, 100), 105);
  EXPECT_EQ(DivideHalfUp(105315, 1000), 105);
  EXPECT_EQ(DivideHalfUp(105, 10), 11);
  EXPECT_EQ(DivideHalfUp(104, 10), 10);
  EXPECT_EQ(DivideHalfUp(0, 7), 0);
  EXPECT_EQ(DivideHalfUp(100005, 2), 50003);  // 1000.05 / 2 is 500.025
  const Int128 largest = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(DivideHalfUp(largest * 10 + 4, 10), std::numeric_limits<std::int64_t>::max());
  // largest + 0.5 rounds up to one past the 64-bit maximum, so there is no result.
  EXPECT_EQ(DivideHalfUp(largest * 10 + 5, 10), std::nullopt);
  EXPECT_EQ(DivideHalfUp(largest + 1, 1), std::nullopt);  // fits 64 bits unsigned, not signed
  EXPECT_EQ(DivideHalfUp(largest * 2 + 1, 2), std::nullopt);
}

}  // namespace
}  // namespace vertora
