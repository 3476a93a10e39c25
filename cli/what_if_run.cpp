/*
 * Turns what-if and goal-seek arguments into requests for the form engine. Fields, varied inputs
 * and result names are looked up by name or id, and unknown ones are refused with the form's own
 * list. RunWhatIfTable hands RunWhatIf a TimeLimit that is called as cells are done and throws to
 * stop a table too slow to finish. It writes the grid as JSON, CSV or text. SeekInput runs
 * GoalSeek and adds the button of the target's section. A WhatIfError from parsing or from the
 * engine becomes a UsageError.
 */
#include "cli/what_if_run.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "cli/form_info.h"
#include "cli/usage_error.h"
#include "forms/goal_seek.h"
#include "forms/section_host.h"
#include "forms/utf.h"
#include "forms/what_if.h"

namespace vertora {
namespace {

// Only spaces are trimmed, not tabs.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Refuses a run whose cells so far show it would take longer than allowed,
// so that a slow form's table ends soon with a message, not in hours. The
// pace is in processor time from the first cell on: a busy machine's wait
// is not the table's work. However the cells' cost grows, a run ends within
// about the time allowed, since its time so far is part of the estimate.
class TimeLimit {
 public:
  explicit TimeLimit(double secondsAllowed) : allowed_(secondsAllowed) {}

  // Returns true or throws. For example, if 500 cells finished in the first 0.25 s of a 10000-cell
  // table, that is 0.0005 s a figure and about 5 s expected. With 3 s allowed, it throws "about 5
  // s at 0.5 ms a figure".
  bool operator()(std::size_t done, std::size_t total) {
    if (calls_++ == 0) {
      start_ = std::clock();
      firstDone_ = done;
      return true;
    }
    // The clock is read only on every 16th call.
    if (calls_ % 16 != 0) return true;  // the clock costs as much as a quick cell
    const double elapsed = static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
    constexpr double kJudgedAfter = 0.25;  // seconds: enough cells to know their pace
    if (elapsed < kJudgedAfter) return true;
    const double perFigure = elapsed / static_cast<double>(done - firstDone_);
    const double expected = perFigure * static_cast<double>(total);
    if (expected > allowed_) {
      throw WhatIfError("the table would take about " + ShortNumber(std::round(expected)) +
                        " s at " + ShortNumber(std::round(perFigure * 1e6) / 1e3) +
                        " ms a figure; at most " + ShortNumber(allowed_) +
                        " s: ask for fewer values");
    }
    return true;
  }

 private:
  double allowed_;
  std::size_t calls_ = 0;
  std::size_t firstDone_ = 0;
  std::clock_t start_ = 0;
};

std::vector<std::pair<int, std::u16string>> FieldsOf(const FormSpec& form,
                                                     const std::vector<std::string>& fields) {
  std::vector<std::pair<int, std::u16string>> texts;
  // Each field becomes an input id with its value as UTF-16. A missing '=' or an unknown key
  // throws before anything runs.
  for (const std::string& field : fields) {
    const auto equals = field.find('=');
    if (equals == std::string::npos) {
      throw UsageError("expected NAME=TEXT or ID=TEXT, got " + Quoted(field));
    }
    const Input* input = InputByKey(form, std::string_view(field).substr(0, equals));
    if (input == nullptr) {
      throw UsageError("field " + Quoted(field.substr(0, equals)) + " is no input of " +
                       std::string(form.className) + "; its inputs are " + InputNames(form));
    }
    texts.emplace_back(input->id, U16(field.substr(equals + 1)));
  }
  return texts;
}

const Input& InputNamed(const FormSpec& form, std::string_view key) {
  const Input* input = InputByKey(form, key);
  if (input == nullptr) {
    throw UsageError(Quoted(key) + " is no input of " + std::string(form.className) +
                     "; its inputs are " + InputNames(form));
  }
  return *input;
}

const Result& ResultNamed(const FormSpec& form, std::string_view key) {
  const Result* result = ResultByKey(form, key);
  if (result == nullptr) {
    throw UsageError(Quoted(key) + " is no result of " + std::string(form.className) +
                     "; its results are " + ResultNames(form));
  }
  return *result;
}

// "columns" is null when only one input is varied, and "note" is null when it is empty.
nlohmann::ordered_json GridJson(const WhatIfGrid& grid) {
  const auto axis = [](const VariedInput& varied) {
    return nlohmann::ordered_json{{"input", std::string(varied.input->name)},
                                  {"values", varied.values}};
  };
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (const Result* result : grid.results) results.push_back(std::string(result->name));
  return {{"form", grid.form},
          {"section", std::string(grid.section->name)},
          {"rows", axis(grid.varied[0])},
          {"columns", grid.varied.size() > 1 ? axis(grid.varied[1]) : nullptr},
          {"results", results},
          {"cells", grid.cells},
          {"note", grid.note.empty() ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json(grid.note)}};
}

}  // namespace

VaryArgument ParseVary(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  // The name is trimmed of spaces, and an empty name is refused, so " =1:2:1" is an error.
  if (equals == std::string_view::npos || Trimmed(argument.substr(0, equals)).empty()) {
    throw WhatIfError("expected NAME=FROM:TO:STEP or NAME=LIST, got " + Quote(argument));
  }
  return {std::string(Trimmed(argument.substr(0, equals))), ValuesOf(argument.substr(equals + 1))};
}

TargetArgument ParseTarget(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos || Trimmed(argument.substr(0, equals)).empty()) {
    throw WhatIfError("expected RESULT=VALUE, got " + Quote(argument));
  }
  return {std::string(Trimmed(argument.substr(0, equals))),
          TargetValue(argument.substr(equals + 1))};
}

int RunWhatIfTable(const FormSpec& form, const WhatIfOptions& options, std::ostream& out,
                   std::ostream& err) {
  WhatIfRequest request;
  request.form = &form;
  request.fields = FieldsOf(form, options.fields);
  try {
    for (const std::string& argument : options.vary) {
      VaryArgument vary = ParseVary(argument);
      request.varied.push_back({&InputNamed(form, vary.input), std::move(vary.values)});
    }
    std::string_view names = options.results;
    // "a,b" looks up a, then b. At the last piece comma is npos and substr takes the rest. An
    // empty piece, as in "a,", goes to ResultNamed and is refused there.
    for (std::size_t start = 0;;) {
      const std::size_t comma = names.find(',', start);
      request.results.push_back(&ResultNamed(form, names.substr(start, comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // Each table gets a fresh TimeLimit, so the pace is judged from its own first cell.
    const WhatIfGrid grid = RunWhatIf(request, TimeLimit(options.secondsAllowed));
    if (options.json) {
      out << JsonLine(GridJson(grid)) << '\n';
    } else if (options.table == "csv") {
      // The CSV gets no field list, and its note goes to err so the CSV stays clean for the
      // reader.
      out << ScheduleCsv(WhatIfSchedule(grid, {}));
      if (!grid.note.empty()) err << "vertora-calc: note: " << grid.note << '\n';
    } else {
      out << ScheduleText(WhatIfSchedule(grid, request.fields));
    }
  } catch (const WhatIfError& fault) {
    throw UsageError(fault.what());
  }
  // Status 1 when writing to `out` failed.
  return out ? 0 : 1;
}

std::optional<SeekAnswer> SeekInput(const FormSpec& form, const WhatIfOptions& options,
                                    std::ostream& err) {
  GoalSeekRequest request;
  request.form = &form;
  request.fields = FieldsOf(form, options.fields);
  GoalSeekOutcome outcome;
  try {
    const TargetArgument target = ParseTarget(options.target);
    request.input = &InputNamed(form, options.seek);
    request.result = &ResultNamed(form, target.result);
    request.target = target.value;
    outcome = GoalSeek(request);
  } catch (const WhatIfError& fault) {
    throw UsageError(fault.what());
  }
  // When no value is found, the engine's message goes to err and the seek mode exits with 1.
  if (!outcome.found) {
    err << "vertora-calc: " << outcome.message << '\n';
    return std::nullopt;
  }
  int button = 0;
  // Finds the section that holds the target result; its button becomes the seek mode's press. It
  // stays 0 only when no section holds that result.
  for (const Section& section : form.sections) {
    for (const Result& result : section.results) {
      if (&result == request.result) button = section.button;
    }
  }
  // Fields in order: the input's name, the value found, the button, the engine's message as note,
  // and the result's text.
  return SeekAnswer{std::string(request.input->name), outcome.inputText, button, outcome.message,
                    outcome.resultText};
}

}  // namespace vertora
