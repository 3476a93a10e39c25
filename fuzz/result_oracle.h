// What FormatResult must write, found independently: the exact decimal
// expansion of the double from glibc's printf (which writes every digit when
// asked for enough), rounded half up at the 17th significant digit by string
// arithmetic, placed in fixed notation, then rounded half up at the cut.
// Slow; shared by the unit tests and the format fuzz target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vertora {

// Adds one to a string of decimal digits; may grow it by a leading '1'.
inline void IncrementDigits(std::string& digits) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i >= 0) {
    ++digits[i];
  } else {
    digits.insert(digits.begin(), '1');
  }
}

inline std::string ResultOracle(double value, int decimals) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0." + std::string(decimals, '0');
  // 766 digits after the first cover every double's exact expansion.
  static char buffer[1000];
  std::snprintf(buffer, sizeof buffer, "%.780e", std::fabs(value));
  const std::string text = buffer;
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int integer_digits = std::atoi(text.c_str() + e + 1) + 1;

  const bool up = digits[17] >= '5';
  digits.resize(17);
  if (up) IncrementDigits(digits);
  if (digits.size() == 18) {
    digits.pop_back();
    ++integer_digits;
  }

  // Every digit up to one past the cut, as one integer string with `integer_digits` before the
  // point.
  const int width = std::max(integer_digits, 1) + decimals + 1;
  std::string fixed;
  if (integer_digits <= 0) {
    fixed = std::string(1 - integer_digits, '0') + digits;
    integer_digits = 1;
  } else {
    fixed = digits;
  }
  fixed.resize(std::max<std::size_t>(fixed.size(), width), '0');
  fixed.resize(width);
  const bool round_up = fixed.back() >= '5';
  fixed.pop_back();
  if (round_up) IncrementDigits(fixed);
  if (static_cast<int>(fixed.size()) > integer_digits + decimals) ++integer_digits;
  return sign + fixed.substr(0, integer_digits) + "." + fixed.substr(integer_digits);
}

}  // namespace vertora
