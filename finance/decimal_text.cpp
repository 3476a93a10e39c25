#include "finance/decimal_text.h"

#include <cmath>
#include <limits>

#include "forms/number_text.h"

namespace vertora {
namespace {

constexpr std::int64_t kMaxInt64 = std::numeric_limits<std::int64_t>::max();

// value * 10 + digit, or nothing past 64 bits.
bool AppendDigit(std::int64_t& value, char16_t digit) {
  return !__builtin_mul_overflow(value, 10, &value) &&
         !__builtin_add_overflow(value, digit - u'0', &value);
}

// The text split at its point; the fraction is empty without one.
struct DecimalParts {
  std::u16string_view whole;
  std::u16string_view fraction;
};

DecimalParts SplitAtPoint(std::u16string_view text) {
  const std::size_t point = text.find(u'.');
  if (point == std::u16string_view::npos) return {text, {}};
  return {text.substr(0, point), text.substr(point + 1)};
}

}  // namespace

std::optional<std::int64_t> ParseCents(std::u16string_view text) {
  if (!IsUnsignedRealText(text)) return std::nullopt;
  const auto [whole, fraction] = SplitAtPoint(text);
  std::int64_t cents = 0;
  for (char16_t c : whole) {
    if (!AppendDigit(cents, c)) return std::nullopt;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    if (!AppendDigit(cents, i < fraction.size() ? fraction[i] : u'0')) return std::nullopt;
  }
  // Half up on the exact decimal: the third decimal alone says whether the rest is half a cent.
  const bool roundsUp = fraction.size() > 2 && fraction[2] >= u'5';
  if (roundsUp && __builtin_add_overflow(cents, 1, &cents)) return std::nullopt;
  return cents;
}

std::string CentsText(std::int64_t cents) {
  // Written backwards into a buffer: most texts fit in a string's own storage, and schedules
  // write tens of thousands of them. The magnitude is unsigned so that the most negative value
  // has one too.
  std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  char buffer[32];
  char* start = buffer + sizeof buffer;
  for (int written = 0; written < 3 || magnitude > 0; ++written) {
    if (written == 2) *--start = '.';
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (cents < 0) *--start = '-';
  return std::string(start, buffer + sizeof buffer);
}

std::optional<DecimalRate> ParseDecimalRate(std::u16string_view text) {
  if (!IsUnsignedRealText(text)) return std::nullopt;
  auto [whole, fraction] = SplitAtPoint(text);
  while (!fraction.empty() && fraction.back() == u'0') fraction.remove_suffix(1);
  if (fraction.size() > static_cast<std::size_t>(kMaxRateScale)) return std::nullopt;
  DecimalRate rate{0, static_cast<int>(fraction.size())};
  for (std::u16string_view part : {whole, fraction}) {
    for (char16_t c : part) {
      if (!AppendDigit(rate.digits, c)) return std::nullopt;
    }
  }
  return rate;
}

std::string DecimalRateText(const DecimalRate& rate) {
  std::string digits = std::to_string(rate.digits);
  if (rate.scale <= 0) return digits;
  const std::size_t scale = static_cast<std::size_t>(rate.scale);
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  digits.insert(digits.size() - scale, 1, '.');
  return digits;
}

double DecimalRateValue(const DecimalRate& rate) {
  return static_cast<double>(rate.digits) / std::pow(10.0, rate.scale);
}

std::optional<std::int64_t> DivideHalfUp(Int128 numerator, Int128 denominator) {
  // Most interest fits in 64 bits, where division is several times quicker.
  constexpr Int128 kMaxUint64 = std::numeric_limits<std::uint64_t>::max();
  if (numerator <= kMaxUint64 && denominator <= kMaxUint64) {
    const auto n = static_cast<std::uint64_t>(numerator);
    const auto d = static_cast<std::uint64_t>(denominator);
    const std::uint64_t quotient = n / d + (n % d >= d - n % d ? 1 : 0);
    if (quotient > static_cast<std::uint64_t>(kMaxInt64)) return std::nullopt;
    return static_cast<std::int64_t>(quotient);
  }
  Int128 quotient = numerator / denominator;
  const Int128 remainder = numerator % denominator;
  // remainder < denominator, so doubling it cannot overflow where the denominator fits.
  if (remainder >= denominator - remainder) ++quotient;
  if (quotient > kMaxInt64) return std::nullopt;
  return static_cast<std::int64_t>(quotient);
}

}  // namespace vertora
