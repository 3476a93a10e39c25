// "What if" for every form: a grid of a section's results over one or two
// varied inputs, and goal seek, which finds the input that gives a result.
//
// Both run the form's own section handler on a private in-memory host, so a
// cell is exactly the text the form shows, and a run leaves nothing behind
// (no message boxes, windows or schedules reach a real host).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/schedule.h"

namespace vertora {

// A what-if request that cannot run (unknown names, a bad range, too many
// cells); the message says why, for the user.
class WhatIfError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

inline constexpr std::size_t kMaxWhatIfCells = 1'000'000;

// The values one input takes: FROM:TO:STEP stepped in exact decimal (the
// last value is the last one not past TO), or a list separated by commas.
// Throws WhatIfError for a zero or wrong-signed step, a malformed number or
// list, or more than kMaxWhatIfCells values.
std::vector<std::string> ValuesOf(std::string_view text);

// NAME=FROM:TO:STEP or NAME=LIST, as --vary takes it.
struct VaryArgument {
  std::string input;  // a name or an id
  std::vector<std::string> values;
};
VaryArgument ParseVary(std::string_view argument);

// RESULT=VALUE, as --target takes it; the value is a plain decimal number.
struct TargetArgument {
  std::string result;
  double value = 0;
};
TargetArgument ParseTarget(std::string_view argument);

// One varied input, resolved.
struct VariedInput {
  const Input* input = nullptr;
  std::vector<std::string> values;  // UTF-8, as typed
};

struct WhatIfRequest {
  const FormSpec* form = nullptr;
  std::vector<std::pair<int, std::u16string>> fields;  // the other inputs: id, text
  std::vector<VariedInput> varied;                     // one (rows) or two (rows, columns)
  std::vector<const Result*> results;                  // any number with one input; one with two
};

struct WhatIfGrid {
  std::string form;
  const Section* section = nullptr;
  std::vector<VariedInput> varied;
  std::vector<const Result*> results;
  // cells[row][column], UTF-8. With one input a column per result; with two
  // a column per value of the second input.
  std::vector<std::vector<std::string>> cells;
  // The first message any cell showed, prefixed by its inputs; "" if none.
  std::string note;
};

// The section a request runs: the one that writes the results. Throws
// WhatIfError when names are unknown, the results belong to different
// sections, a varied input is not read by that section, an input is varied
// twice, or with two inputs more than one result is asked.
const Section& WhatIfSection(const WhatIfRequest& request);

// Runs the grid; throws WhatIfError for a request that cannot run (above, or
// more than kMaxWhatIfCells cells).
WhatIfGrid RunWhatIf(const WhatIfRequest& request);

// The grid as a schedule, for the schedule window and --table: the row
// input's values in the first column, then the cells; a chart of one line
// per column against the row input.
Schedule WhatIfSchedule(const WhatIfGrid& grid,
                        const std::vector<std::pair<int, std::u16string>>& fields);

// Goal seek: the value of `input` at which `result` shows `target`.
struct GoalSeekRequest {
  const FormSpec* form = nullptr;
  std::vector<std::pair<int, std::u16string>> fields;  // every input's text, the sought one's start
  const Input* input = nullptr;
  const Result* result = nullptr;
  double target = 0;
};

struct GoalSeekOutcome {
  bool found = false;
  std::string inputText;   // the value to write into the input (UTF-8)
  std::string resultText;  // what the result then shows; the nearest reached when not found
  // Found: the other values that reach the target, if any, as a note.
  // Not found: why, naming the nearest result reached.
  std::string message;
  std::vector<double> others;  // other solutions found, ascending
  int evaluations = 0;         // presses of the section, for the work limit
};

inline constexpr int kGoalSeekWorkLimit = 600;

// Brackets the target outward from the input's current value (0 when it is
// empty or rejected) in growing steps on both sides, up to 1e15 in size
// (not below 0 for an unsigned input), then refines each bracket by
// regula falsi kept inside it, with bisection to fall back on. The solution
// nearest the start wins. Throws WhatIfError when the input is not a number
// input of the result's section.
GoalSeekOutcome GoalSeek(const GoalSeekRequest& request);

// Whether goal seek can step the input: a number, or a text whose rule
// reads a number (a loan's amount).
bool IsSeekable(const Input& input);

}  // namespace vertora
