// "What if" for every form: a grid of a section's results over one or two
// varied inputs (goal seek, which finds the input that gives a result, is in
// goal_seek.h).
//
// The grid runs the form's own section handler on a private in-memory host,
// so a cell is exactly the text the form shows, and a run leaves nothing
// behind (no message boxes, windows or schedules reach a real host).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/schedule.h"
#include "forms/what_if_values.h"

namespace vertora {

// The most figures a table holds, cells times results: about a second of the
// quick forms and some 100 MB from the run to the schedule window.
inline constexpr std::size_t kMaxWhatIfFigures = 1'000'000;

// A run stopped by its progress callback.
class WhatIfCancelled : public WhatIfError {
 public:
  using WhatIfError::WhatIfError;
};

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
  int templateId = 0;  // the form's window, whose labels name the table's columns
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
// WhatIfError when names are unknown, a result is asked twice, the results
// belong to different sections, a varied input is not read by that section,
// an input is varied twice, or with two inputs more than one result is asked.
const Section& WhatIfSection(const WhatIfRequest& request);

// Told after every cell how many figures of the total are done; returning
// false stops the run.
using WhatIfProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Runs the grid; throws WhatIfError for a request that cannot run (above, or
// more than kMaxWhatIfFigures figures), WhatIfCancelled when `progress`
// stops it. `progress` may also throw to stop it.
WhatIfGrid RunWhatIf(const WhatIfRequest& request, const WhatIfProgress& progress = {});

// The grid as a schedule, for the schedule window and --table: the row
// input's values in the first column, then the cells; a chart of one line
// per column against the row input.
Schedule WhatIfSchedule(const WhatIfGrid& grid,
                        const std::vector<std::pair<int, std::u16string>>& fields);

}  // namespace vertora
