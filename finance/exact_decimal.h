// Exact rationals for worksheet figures that are sums, products and
// quotients of decimals: the figure shown is the exact value rounded half
// up, never a binary fraction's neighbour.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vertora {

using ExactNumber = boost::multiprecision::cpp_rational;

// A plain decimal as the number rules accept it ("-12.50", "-.5", "7.",
// "-" for zero); nothing for any other text (an exponent, blanks).
std::optional<ExactNumber> ExactOfDecimalText(std::u16string_view text);

// The shortest decimal that reads back as `value`, which must be finite: a
// figure kept at full precision stands for the decimal it was written from.
ExactNumber ExactOfShortestDecimal(double value);

// A decimal in scientific notation as printed ("-1.25e+03", "7e-2"); nothing for other texts.
std::optional<ExactNumber> ExactOfScientific(std::string_view text);

// The double nearest `value` (infinite beyond the doubles).
double NearestDouble(const ExactNumber& value);

// digits / 10^scale.
ExactNumber ExactOfScaled(std::int64_t digits, int scale);

// `value` rounded half away from zero (a spreadsheet's ROUND) at
// `decimals`, as a plain decimal: "8361.54", "-0.05"; never "-0.00".
std::string RoundedHalfUpText(const ExactNumber& value, int decimals);

// base^exponent exactly, or nothing where the result would pass `maxBits`
// bits in its numerator or denominator (a time and memory bound).
std::optional<ExactNumber> ExactPower(const ExactNumber& base, std::int64_t exponent,
                                      std::size_t maxBits = 1u << 16);

}  // namespace vertora
