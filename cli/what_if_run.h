// `vertora-calc CLASS ... --vary NAME=FROM:TO:STEP|LIST --result NAME[,NAME]`
// and `vertora-calc CLASS ... --seek INPUT --target RESULT=VALUE`.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"

namespace vertora {

// NAME=FROM:TO:STEP or NAME=LIST, as --vary takes it. Throws WhatIfError.
struct VaryArgument {
  std::string input;  // a name or an id
  std::vector<std::string> values;
};
VaryArgument ParseVary(std::string_view argument);

// RESULT=VALUE, as --target takes it; the value is a plain decimal number.
// Throws WhatIfError.
struct TargetArgument {
  std::string result;
  double value = 0;
};
TargetArgument ParseTarget(std::string_view argument);

// Seconds of processor time past which the command line refuses a table: the
// slow forms (a loan of 10,000 payments takes milliseconds a cell) stay
// within it however few figures they ask.
inline constexpr double kWhatIfSecondsAllowed = 30;

struct WhatIfOptions {
  std::vector<std::string> fields;  // NAME=TEXT: the inputs that stay put
  std::vector<std::string> vary;    // one or two NAME=FROM:TO:STEP|LIST
  std::string results;              // NAME[,NAME]
  std::string table;                // "csv", "text" or "" (text)
  bool json = false;
  std::string seek;    // the input goal seek changes
  std::string target;  // RESULT=VALUE
  double secondsAllowed = kWhatIfSecondsAllowed;
};

// The grid as CSV, text or one JSON object. Throws UsageError for a request
// that cannot run, or whose pace shows it would take longer than
// `options.secondsAllowed`. Returns 0, or 1 when `out` failed.
int RunWhatIfTable(const FormSpec& form, const WhatIfOptions& options, std::ostream& out,
                   std::ostream& err);

// What goal seek found: the value for the input, the button of the section
// to press with it, and a note when other values reach the target too.
struct SeekAnswer {
  std::string input;  // its name
  std::string value;
  int button = 0;
  std::string note;
  std::string result;  // what the result then shows
};

// Seeks; where no value reaches the target, says so on `err` (naming the
// nearest result reached) and returns nothing. Throws UsageError for a
// request that cannot run.
std::optional<SeekAnswer> SeekInput(const FormSpec& form, const WhatIfOptions& options,
                                    std::ostream& err);

}  // namespace vertora
