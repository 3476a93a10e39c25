/*
 * Converts between decimal texts, doubles and exact rationals, and from rationals back to rounded
 * decimal text. Texts are read digit by digit into an integer over a power of ten, and doubles are
 * read through their shortest printed form. NearestDouble and RoundedHalfUpText turn an exact
 * result back into a double or a figure to show. ExactPower bounds the size of its result before
 * computing it.
 */
#include "finance/exact_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vertora {
namespace {

using boost::multiprecision::cpp_int;

cpp_int PowerOfTen(unsigned exponent) {
  return boost::multiprecision::pow(cpp_int(10), exponent);
}

// Bit length of the magnitude: for 10 the msb is bit 3, so the length is 4 bits; zero has 0 bits.
std::size_t BitsOf(const cpp_int& value) {
  return value == 0 ? 0 : boost::multiprecision::msb(abs(value)) + 1;
}

}  // namespace

// "-12.50" reads as 1250 over 10^2. A second point or any other character gives nothing, and "-"
// alone reads as 0 over 1.
std::optional<ExactNumber> ExactOfDecimalText(std::u16string_view text) {
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.remove_prefix(1);
  cpp_int digits = 0;
  unsigned scale = 0;
  bool point = false;
  for (char16_t c : text) {
    if (c == u'.' && !point) {
      point = true;
    } else if (c >= u'0' && c <= u'9') {
      digits = digits * 10 + (c - u'0');
      if (point) ++scale;
    } else {
      return std::nullopt;
    }
  }
  ExactNumber value(digits, PowerOfTen(scale));
  return negative ? ExactNumber(-value) : value;
}

std::optional<ExactNumber> ExactOfScientific(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    if (!power.empty() && power.front() == '+') power.remove_prefix(1);
    // from_chars does not accept a leading '+', hence its removal above. The whole rest must be
    // digits, so "1e" and "1e2x" give nothing.
    const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    if (error != std::errc() || end != power.data() + power.size() || power.empty()) {
      return std::nullopt;
    }
  }
  // With no exponent, e is npos, and the mantissa is the whole text.
  const std::string_view mantissa = text.substr(0, e);
  std::optional<ExactNumber> exact =
      ExactOfDecimalText(std::u16string(mantissa.begin(), mantissa.end()));
  if (!exact) return std::nullopt;
  const unsigned size = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  if (exponent >= 0) return *exact * PowerOfTen(size);
  return *exact / PowerOfTen(size);
}

ExactNumber ExactOfShortestDecimal(double value) {
  char buffer[40];
  // Scientific format without a precision prints the shortest digits that read back as the value.
  // For example, 0.1 becomes "1e-01", which is exactly 1/10; 40 characters hold any finite double.
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  return *ExactOfScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

double NearestDouble(const ExactNumber& value) {
  const cpp_int numerator = abs(boost::multiprecision::numerator(value));
  const cpp_int& denominator = boost::multiprecision::denominator(value);
  if (numerator == 0) return 0;
  // A quotient of 64 to 66 bits, converted once, then scaled by its power of two.
  const long shift = static_cast<long>(BitsOf(numerator)) - static_cast<long>(BitsOf(denominator));
  // For 1/3, shift is 1 - 2 = -1 and up is 65, so the quotient is 2^65 / 3, truncated, and ldexp
  // then scales it by 2^-65.
  const long up = 64 - shift;
  const cpp_int quotient = up >= 0
                               ? cpp_int((numerator << static_cast<unsigned>(up)) / denominator)
                               : cpp_int(numerator / (denominator << static_cast<unsigned>(-up)));
  // ldexp gives infinity past the largest double and falls to subnormals or zero below the
  // smallest, so no separate range check is needed.
  const double magnitude = std::ldexp(quotient.convert_to<double>(), static_cast<int>(-up));
  return value < 0 ? -magnitude : magnitude;
}

ExactNumber ExactOfScaled(std::int64_t digits, int scale) {
  return ExactNumber(cpp_int(digits), PowerOfTen(static_cast<unsigned>(scale)));
}

std::string RoundedHalfUpText(const ExactNumber& value, int decimals) {
  const ExactNumber scaled = abs(value) * PowerOfTen(static_cast<unsigned>(decimals));
  const cpp_int& denominator = boost::multiprecision::denominator(scaled);
  cpp_int whole = boost::multiprecision::numerator(scaled) / denominator;
  const cpp_int remainder = boost::multiprecision::numerator(scaled) % denominator;
  // A remainder of at least half the denominator rounds the magnitude up, which is half away from
  // zero for either sign.
  if (2 * remainder >= denominator) ++whole;
  std::string digits = whole.str();
  const auto places = static_cast<std::size_t>(decimals);
  // Padding keeps a digit before the point: -0.049 at 2 decimals gives whole 5, then "005", then
  // "0.05", then "-0.05". A value that rounds to zero gets no minus.
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, 1, '.');
  if (value < 0 && whole != 0) digits.insert(0, 1, '-');
  return digits;
}

std::optional<ExactNumber> ExactPower(const ExactNumber& base, std::int64_t exponent,
                                      std::size_t maxBits) {
  if (base == 0) {
    if (exponent < 0) return std::nullopt;
    return ExactNumber(exponent == 0 ? 1 : 0);
  }
  // A base of 1 or -1 skips the size bound, so any exponent is answered at once: (-1)^3 is -1.
  if (abs(base) == 1) return ExactNumber(base < 0 && exponent % 2 != 0 ? -1 : 1);
  const std::uint64_t count = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                           : static_cast<std::uint64_t>(exponent);
  const std::size_t bits = std::max(BitsOf(boost::multiprecision::numerator(base)),
                                    BitsOf(boost::multiprecision::denominator(base)));
  // The result has about bits times count bits, so this rejects before computing. Base 10 has 4
  // bits, so with the default 65536 the exponent can reach 16384.
  if (count != 0 && bits > maxBits / count) return std::nullopt;
  const auto n = static_cast<unsigned>(count);
  ExactNumber power(boost::multiprecision::pow(boost::multiprecision::numerator(base), n),
                    boost::multiprecision::pow(boost::multiprecision::denominator(base), n));
  // A negative exponent inverts the positive power; base 0 with a negative exponent was refused
  // above.
  return exponent < 0 ? ExactNumber(1 / power) : power;
}

}  // namespace vertora
