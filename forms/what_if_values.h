// The values a what-if table steps an input through (FROM:TO:STEP in exact
// decimal, or a list), and the decimal rounding goal seek writes its value with.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vertora {

// A what-if request that cannot run (unknown names, a bad range, too many
// cells); the message says why, for the user.
class WhatIfError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The most values one input takes.
inline constexpr std::size_t kMaxWhatIfValues = 1'000'000;

// The values one input takes: FROM:TO:STEP stepped in exact decimal (the
// last value is the last one not past TO), or a list separated by commas.
// Throws WhatIfError for a zero or wrong-signed step, a malformed number or
// list, or more than kMaxWhatIfValues values.
std::vector<std::string> ValuesOf(std::string_view text);

// A target as typed: a plain decimal number. Throws WhatIfError otherwise.
double TargetValue(std::string_view text);

// A text in quotes for a message, cut short so that no message grows with the input.
std::string Quote(std::string_view text);

// The decimal the double stands for (its shortest round-trip digits),
// rounded half away from zero to at most `decimals` decimals, without
// trailing zeros: 0.4999993 to 1 decimal is "0.5", 8.896339 to 4 is
// "8.8963", 45 to 2 is "45". Never "-0".
std::string RoundedHalfUp(double value, int decimals);

// How many decimals the shortest round-trip text of the value has (0 for a whole number).
int ShortestDecimals(double value);

}  // namespace vertora
