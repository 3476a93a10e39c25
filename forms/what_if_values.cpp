/*
 * Turns what-if value texts into lists of value strings, parses goal-seek targets and rounds
 * doubles for display. A FROM:TO:STEP range is parsed into exact scaled integers, brought to the
 * largest decimal count of the three, stepped by integer addition and printed back as decimal
 * text. Any other text is split on commas. Rounding works on the shortest round-trip fixed text of
 * a double, not on its binary value. Every refusal is a WhatIfError whose message quotes the input
 * cut short.
 */
#include "forms/what_if_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "forms/number_text.h"

namespace vertora {
namespace {

__extension__ typedef __int128 Wide;

// A decimal number as digits and a count of decimals: exact, so that steps
// of 0.05 land where a person expects them.
struct Decimal {
  // The value is digits / 10^decimals, so "-1.25" is held as -125 with 2 decimals.
  Wide digits = 0;
  int decimals = 0;
};

// Leading zeros before the point are skipped and do not count toward this limit.
constexpr int kMaxDigits = 30;  // well inside the 38 digits a Wide holds
// FROM, TO and STEP with their decimals lined up: small enough that TO − FROM
// and every FROM + k × STEP up to TO stay inside a Wide.
constexpr int kMaxAlignedDigits = 36;

Wide PowerOfTen(int n) {
  Wide power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

// Accepts only an optional leading minus, digits and at most one point. There is no plus sign,
// exponent or inner space. "5." and ".5" pass, but "." and "-" fail the digit check.
std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal number;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int digits = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (digits == 0 && c == '0' && !point) continue;  // leading zeros count for nothing
      if (++digits > kMaxDigits) return std::nullopt;
      number.digits = number.digits * 10 + (c - '0');
      if (point) ++number.decimals;
    } else {
      return std::nullopt;
    }
  }
  const bool hasDigit = text.find_first_of("0123456789") != std::string_view::npos;
  if (!hasDigit) return std::nullopt;
  if (negative) number.digits = -number.digits;
  return number;
}

// Digits are built in reverse and padded until there are decimals+1 of them, so a zero stands
// before the point. For example, 5 with 2 decimals gives "500", then "50.0", reversed to "0.05".
std::string DecimalText(Wide digits, int decimals) {
  const bool negative = digits < 0;
  if (negative) digits = -digits;
  std::string text;
  while (digits > 0 || static_cast<int>(text.size()) <= decimals) {
    text.push_back(static_cast<char>('0' + static_cast<int>(digits % 10)));
    digits /= 10;
  }
  if (decimals > 0) text.insert(text.begin() + decimals, '.');
  if (negative) text.push_back('-');
  std::reverse(text.begin(), text.end());
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::vector<std::string> SteppedValues(std::string_view range) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  for (std::size_t start = 0; count <= parts.size();) {
    const std::size_t colon = range.find(':', start);
    // Reached only when a fourth part follows two colons already seen, so "1:2:3:4" throws here.
    if (count == parts.size()) throw WhatIfError("expected FROM:TO:STEP, got " + Quote(range));
    parts[count++] = Trimmed(range.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count != parts.size()) throw WhatIfError("expected FROM:TO:STEP, got " + Quote(range));
  std::array<Decimal, 3> numbers;
  int decimals = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto number = ParseDecimal(parts[i]);
    if (!number) {
      throw WhatIfError(Quote(parts[i]) + " in " + Quote(range) +
                        " is not a decimal number of at most 30 digits");
    }
    numbers[i] = *number;
    decimals = std::max(decimals, number->decimals);
  }
  // The limit is divided by the scale rather than the number multiplied, so the check itself
  // cannot overflow. For "0:1:0.05" all three are scaled to 2 decimals: 0, 100 and 5.
  const Wide alignedLimit = PowerOfTen(kMaxAlignedDigits);
  for (Decimal& number : numbers) {
    const Wide scale = PowerOfTen(decimals - number.decimals);
    if ((number.digits < 0 ? -number.digits : number.digits) >= alignedLimit / scale) {
      throw WhatIfError("FROM, TO and STEP of " + Quote(range) + " need more than " +
                        std::to_string(kMaxAlignedDigits) + " digits with their decimals lined up");
    }
    number.digits *= scale;
    number.decimals = decimals;
  }
  const auto [from, to, step] = std::array{numbers[0].digits, numbers[1].digits, numbers[2].digits};
  if (step == 0) throw WhatIfError("the step of " + Quote(range) + " is zero");
  // When FROM equals TO, either step sign gives the single value FROM.
  if ((to - from != 0) && ((to - from < 0) != (step < 0))) {
    throw WhatIfError("the step of " + Quote(range) + " leads away from TO");
  }
  // Truncating division drops a partial last step. For "0:1:0.3", 10 / 3 gives 3, so the values
  // are 0, 0.3, 0.6 and 0.9.
  const Wide steps = (to - from) / step;  // the last value is the last one not past TO
  // There are steps + 1 values, so steps of 1,000,000 or more would exceed the limit.
  if (steps >= static_cast<Wide>(kMaxWhatIfValues)) {
    throw WhatIfError(Quote(range) + " gives more than 1,000,000 values");
  }
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(steps) + 1);
  for (Wide k = 0; k <= steps; ++k) values.push_back(DecimalText(from + k * step, decimals));
  return values;
}

// Entries are only trimmed, not parsed. A trailing or doubled comma yields an empty entry and
// throws.
std::vector<std::string> ListedValues(std::string_view list) {
  std::vector<std::string> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view value = Trimmed(list.substr(start, comma - start));
    if (value.empty()) throw WhatIfError("an empty value in the list " + Quote(list));
    if (values.size() == kMaxWhatIfValues) {
      throw WhatIfError("the list " + Quote(list) + " has more than 1,000,000 values");
    }
    values.emplace_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return values;
}

}  // namespace

std::string Quote(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

std::vector<std::string> ValuesOf(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) throw WhatIfError("no values given");
  // Any colon selects range form, so "1,2:3" is treated as a malformed range.
  return text.find(':') != std::string_view::npos ? SteppedValues(text) : ListedValues(text);
}

double TargetValue(std::string_view text) {
  text = Trimmed(text);
  // ParseDecimal only checks the plain-decimal form. ParseNumber does the conversion.
  if (!ParseDecimal(text))
    throw WhatIfError("the target " + Quote(text) + " is not a decimal number");
  return ParseNumber(text);
}

namespace {

// The shortest round-trip digits of a finite value, never in exponent form.
std::string ShortestFixed(double value) {
  // The largest finite double needs a little over 300 characters in fixed form. to_chars without a
  // precision gives the shortest digits that read back the same.
  std::array<char, 400> buffer{};
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
          .ptr;
  return std::string(buffer.data(), end);
}

}  // namespace

int ShortestDecimals(double value) {
  const std::string text = ShortestFixed(value);
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string RoundedHalfUp(double value, int decimals) {
  std::string text = ShortestFixed(value);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  std::size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  // kept is the index of the first dropped character. For 8.896339 to 4 decimals it is 6, which
  // holds '3', so the value is not rounded up and becomes "8.8963".
  const std::size_t kept = std::min(text.size(), point + 1 + static_cast<std::size_t>(decimals));
  const bool up = kept < text.size() && text[kept] >= '5';
  std::string digits = text.substr(0, std::min(kept, text.size()));
  // With 0 decimals the cut leaves a bare trailing point.
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  if (up) {  // add one in the last kept place, carrying leftwards
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      // A carry out of the leading digit adds a new one. For 9.96 to 1 decimal, "9.9" becomes
      // "10.0", which is later trimmed to "10".
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  // Zeros are trimmed only after a point, so "100" keeps its zeros.
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  // For -0.001 to 2 decimals this yields "0", never "-0".
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return negative && !zero ? "-" + digits : digits;
}

}  // namespace vertora
