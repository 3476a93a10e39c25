// Exact decimal reading and writing for scheduled money: amounts become
// whole cents and rates stay the decimal that was typed, so that no binary
// fraction ever decides how a half cent rounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vertora {

// 128-bit products of cents and rate digits (a GCC and Clang extension).
__extension__ typedef __int128 Int128;

// An unsigned-real text (forms/number_text.h: IsUnsignedRealText) in whole
// cents, rounded half up from the exact decimal: "1000.005" is 100001,
// "0.00499" is 0. Nothing when the text breaks the rule or the cents do not
// fit in 64 bits.
std::optional<std::int64_t> ParseCents(std::u16string_view text);

// "1234.56", "-0.05", "0.00"; never "-0.00".
std::string CentsText(std::int64_t cents);

// A decimal as typed: digits / 10^scale. 7.5 is {75, 1}; 6 is {6, 0}.
struct DecimalRate {
  std::int64_t digits = 0;  // >= 0
  int scale = 0;            // 0 to kMaxRateScale
  bool operator==(const DecimalRate&) const = default;
};

// More decimals than any rate needs; keeps balance × digits over
// 100 × 52 × 10^scale inside 128 bits.
inline constexpr int kMaxRateScale = 30;

// An unsigned-real text as a decimal, trailing zeros of the fraction dropped
// ("06.50" is {65, 1}). Nothing when the text breaks the rule, its digits do
// not fit in 64 bits, or it has more than kMaxRateScale decimals.
std::optional<DecimalRate> ParseDecimalRate(std::u16string_view text);

// The rate as a plain decimal text: "7.5", "6", "0.125".
std::string DecimalRateText(const DecimalRate& rate);

// The rate as the nearest double, for the formulas that may be inexact.
double DecimalRateValue(const DecimalRate& rate);

// numerator / denominator rounded half up, for numerator >= 0 and
// denominator > 0, exactly; nothing when the quotient does not fit in
// 64 bits.
std::optional<std::int64_t> DivideHalfUp(Int128 numerator, Int128 denominator);

}  // namespace vertora
