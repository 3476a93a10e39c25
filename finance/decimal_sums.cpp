#include "finance/decimal_sums.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vertora {
namespace {

using boost::multiprecision::cpp_int;

// The scales read by multiplying: 10^scale is an exact double.
constexpr int kMaxReadScale = 17;
constexpr double kPowersOfTen[kMaxReadScale + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                    1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// Digits read where the figures that follow are read (DecimalSums::add).
constexpr std::int64_t kFewDigits = std::int64_t{1} << 50;

// Whether value is the double of digits / 10^scale, with digits below 2^53.
bool DigitsAt(double value, int scale, std::int64_t& digits) {
  const double power = kPowersOfTen[scale];
  const double product = value * power;
  // Rounded to a whole number, ties to even as nearbyint does, without the call.
  const double scaled =
      std::abs(product) < 0x1p51 ? (product + 0x1.8p52) - 0x1.8p52 : std::nearbyint(product);
  if (!(std::abs(scaled) < 0x1p53)) return false;
  digits = static_cast<std::int64_t>(scaled);
  return scaled / power == value;
}

// The smallest scale at which value reads back.
bool Search(double value, int& scale, std::int64_t& digits) {
  for (scale = 0; scale <= kMaxReadScale; ++scale) {
    if (DigitsAt(value, scale, digits)) return true;
  }
  return false;
}

// The shortest decimal that reads back, as printed: digits / 10^scale, with
// `width` significant digits (17 at most).
struct Printed {
  std::int64_t digits = 0;
  int width = 0;
  int scale = 0;
};

Printed Print(double value) {
  char buffer[32];
  const char* const end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  Printed printed;
  const char* c = buffer;
  const bool negative = *c == '-';
  if (negative) ++c;
  for (; *c != 'e'; ++c) {
    if (*c == '.') continue;
    printed.digits = printed.digits * 10 + (*c - '0');
    ++printed.width;
  }
  int exponent = 0;
  std::from_chars(c + 2, end, exponent);
  if (c[1] == '-') exponent = -exponent;
  printed.scale = printed.width - 1 - exponent;
  if (negative) printed.digits = -printed.digits;
  return printed;
}

template <typename Unsigned>
cpp_int Wide(Unsigned magnitude) {
  cpp_int wide = static_cast<std::uint64_t>(magnitude >> 64);
  return (wide << 64) + static_cast<std::uint64_t>(magnitude);
}

cpp_int PowerOfTen(std::size_t exponent) {
  return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(exponent));
}

}  // namespace

void DecimalSums::add(std::span<const double> values) {
  std::size_t i = 0;
  while (i < values.size()) {
    // Kept in registers while the figures read at one scale.
    const double power = power_;
    Sums sums;
    for (; i < values.size(); ++i) {
      // Below 2^50 the digits at a scale are within a quarter of value × 10^scale,
      // so they are the shortest decimal's followed by zeros when it is shorter.
      const double product = values[i] * power;
      if (!(std::abs(product) < 0x1p50)) break;
      // Rounded to a whole number, ties to even, as nearbyint does without the call.
      const double digits = (product + 0x1.8p52) - 0x1.8p52;
      if (digits / power != values[i]) break;
      sums.add(static_cast<std::int64_t>(digits));
    }
    current_.add(sums);
    if (i < values.size()) addAtItsScale(values[i++]);
  }
}

void DecimalSums::addAtItsScale(double value) {
  const auto addAt = [&](int scale, std::int64_t digits) {
    sums_[static_cast<std::size_t>(scale)].add(digits);
  };
  const auto addPrinted = [&](const Printed& printed) {
    lastLong_ = true;
    if (printed.scale >= 0 && printed.scale < kScales) return addAt(printed.scale, printed.digits);
    const ExactNumber exact = ExactOfShortestDecimal(value);
    others_ += exact;
    otherSquares_ += exact * exact;
  };
  if (lastLong_) {
    const Printed printed = Print(value);
    // No decimal of fewer digits reads back, so no scale below reads it.
    if (printed.width == 17 || printed.scale > kMaxReadScale) return addPrinted(printed);
  }
  int scale = 0;
  std::int64_t digits = 0;
  if (!Search(value, scale, digits)) return addPrinted(Print(value));
  lastLong_ = false;
  if (std::abs(digits) >= kFewDigits) return addAt(scale, digits);
  // The figures that follow are read at this scale.
  sums_[static_cast<std::size_t>(scale_)].add(current_);
  current_ = Sums();
  scale_ = scale;
  power_ = kPowersOfTen[scale];
  current_.add(digits);
}

std::array<DecimalSums::Sums, DecimalSums::kScales> DecimalSums::byScale() const {
  std::array<Sums, kScales> sums = sums_;
  sums[static_cast<std::size_t>(scale_)].add(current_);
  return sums;
}

ExactNumber DecimalSums::sum() const {
  ExactNumber total = others_;
  const std::array<Sums, kScales> sums = byScale();
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const Int128 sum = sums[k].sum;
    if (sum == 0) continue;
    const cpp_int digits =
        Wide(sum < 0 ? 0 - static_cast<Uint128>(sum) : static_cast<Uint128>(sum));
    total += ExactNumber(sum < 0 ? cpp_int(-digits) : digits, PowerOfTen(k));
  }
  return total;
}

ExactNumber DecimalSums::sumOfSquares() const {
  ExactNumber total = otherSquares_;
  const std::array<Sums, kScales> sums = byScale();
  for (std::size_t k = 0; k < sums.size(); ++k) {
    if (sums[k].squares == 0 && sums[k].carries == 0) continue;
    const cpp_int digits = (cpp_int(sums[k].carries) << 128) + Wide(sums[k].squares);
    total += ExactNumber(digits, PowerOfTen(2 * k));
  }
  return total;
}

}  // namespace vertora
