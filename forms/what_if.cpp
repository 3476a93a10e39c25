/*
 * Builds what-if tables. WhatIfSection checks a request and finds the one section that writes
 * every asked result. RunWhatIf runs that section once per cell on a SlotHost, writing each varied
 * value into its input's slot and copying the result slots out as UTF-8. WhatIfSchedule turns the
 * grid into a Schedule for display and export. With one varied input, a row holds one text per
 * asked result; with two, the second input's values become the columns and one result fills each
 * cell.
 */
#include "forms/what_if.h"

#include <algorithm>

#include "forms/section_host.h"
#include "forms/utf.h"

namespace vertora {
namespace {

std::string TooLarge(std::size_t rows, std::size_t columns, std::size_t perCell) {
  std::string size = std::to_string(rows) + " x " + std::to_string(columns) + " cells";
  // With one varied input and several results the size is told as rows by results, such as "2000
  // rows x 600 results".
  if (perCell > 1) size = std::to_string(rows) + " rows x " + std::to_string(perCell) + " results";
  return "the table would have " + size + "; at most 1,000,000 figures";
}

}  // namespace

const Section& WhatIfSection(const WhatIfRequest& request) {
  if (request.form == nullptr) throw WhatIfError("no form");
  const FormSpec& form = *request.form;
  if (request.results.empty()) throw WhatIfError("no result asked");
  if (request.varied.empty() || request.varied.size() > 2) {
    throw WhatIfError("vary one input or two");
  }
  // Two varied inputs already spend the columns on the second input's values.
  if (request.varied.size() == 2 && request.results.size() > 1) {
    throw WhatIfError("with two varied inputs the table shows one result");
  }
  // The first result picks the section, and the loop below holds every other result to it.
  const Section* section = SectionWriting(form, *request.results.front());
  if (section == nullptr) throw WhatIfError("the result is not one of the form's");
  for (auto it = request.results.begin(); it != request.results.end(); ++it) {
    const Result* result = *it;
    // Only the entries before this one are searched, so the second occurrence is the one reported.
    if (std::find(request.results.begin(), it, result) != it) {
      throw WhatIfError(std::string(result->name) + " is asked twice");
    }
    if (SectionWriting(form, *result) != section) {
      throw WhatIfError(std::string(result->name) + " and " +
                        std::string(request.results.front()->name) +
                        " come from different sections of " + std::string(form.className));
    }
  }
  for (std::size_t i = 0; i < request.varied.size(); ++i) {
    const VariedInput& varied = request.varied[i];
    // The null check comes first, because the message then cannot use the input's name.
    if (varied.input == nullptr || !Reads(*section, varied.input->id)) {
      throw WhatIfError(
          (varied.input != nullptr ? std::string(varied.input->name) : std::string("the input")) +
          " is not read by the section of " + std::string(request.results.front()->name) + " (" +
          std::string(section->name) + ")");
    }
    if (varied.values.empty())
      throw WhatIfError(std::string(varied.input->name) + " has no values");
    // There are at most two varied inputs, so comparing the second with the first finds every
    // repeat.
    if (i == 1 && varied.input->id == request.varied[0].input->id) {
      throw WhatIfError(std::string(varied.input->name) + " is varied twice");
    }
  }
  return *section;
}

WhatIfGrid RunWhatIf(const WhatIfRequest& request, const WhatIfProgress& progress) {
  const Section& section = WhatIfSection(request);
  const std::size_t rows = request.varied[0].values.size();
  const std::size_t columns = request.varied.size() == 2 ? request.varied[1].values.size() : 1;
  const std::size_t perCell = columns > 1 ? 1 : request.results.size();
  // Dividing instead of multiplying keeps the check from overflowing; columns and perCell are at
  // least 1, since values and results were checked non-empty. For example, 1000 columns leave room
  // for limit / 1000 rows.
  if (rows > kMaxWhatIfFigures / columns / perCell) {
    throw WhatIfError(TooLarge(rows, columns, perCell));
  }
  // The check above keeps this product within kMaxWhatIfFigures.
  const std::size_t total = rows * columns * perCell;

  WhatIfGrid grid;
  grid.form = request.form->className;
  grid.templateId = request.form->templateId;
  grid.section = &section;
  grid.varied = request.varied;
  grid.results = request.results;

  // The host is seeded with the request's fields, so every input that is not varied keeps its text
  // on each run.
  SlotHost host = SectionHost(section, request.fields);
  // As the form runs it: a worksheet's sections refuse figures beyond a double.
  const FormSpec* worksheet = request.form->isWorksheet() ? request.form : nullptr;
  const std::size_t rowSlot = SlotOf(section, request.varied[0].input->id);
  const std::size_t columnSlot =
      columns > 1 ? SlotOf(section, request.varied[1].input->id) : section.inputs.size();
  std::vector<std::size_t> resultSlots;
  for (const Result* result : request.results) {
    for (std::size_t i = 0; i < section.results.size(); ++i) {
      // A result's slot is the number of inputs plus its place among the results, the layout
      // SectionHost builds, in the order the request asks.
      if (&section.results[i] == result) resultSlots.push_back(section.inputs.size() + i);
    }
  }

  const auto noteOnce = [&](std::size_t row, std::size_t column) {
    // Only the first run that raised a message is noted, named by the values that caused it, such
    // as "rate 0, term 12: ...".
    if (!grid.note.empty() || host.firstMessage().empty()) return;
    grid.note = std::string(request.varied[0].input->name) + " " + request.varied[0].values[row];
    if (columns > 1) {
      grid.note += ", " + std::string(request.varied[1].input->name) + " " +
                   request.varied[1].values[column];
    }
    grid.note += ": " + host.firstMessage();
  };

  grid.cells.resize(rows);
  std::size_t done = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    // A value that is not UTF-8 runs as an empty field rather than as partial text.
    if (!AssignUtf8(host.text(rowSlot), request.varied[0].values[row])) host.text(rowSlot).clear();
    std::vector<std::string>& cells = grid.cells[row];
    cells.resize(columns > 1 ? columns : resultSlots.size());
    for (std::size_t column = 0; column < columns; ++column) {
      if (columns > 1 && !AssignUtf8(host.text(columnSlot), request.varied[1].values[column])) {
        host.text(columnSlot).clear();
      }
      // Clearing before each run makes firstMessage belong to this cell alone.
      host.clearMessages();
      RunSection(section, host, worksheet);
      noteOnce(row, column);
      if (columns > 1) {
        // Each cell string starts empty from the resize above and is appended to once.
        AppendUtf8(cells[column], host.text(resultSlots.front()));
      } else {
        for (std::size_t r = 0; r < resultSlots.size(); ++r) {
          AppendUtf8(cells[r], host.text(resultSlots[r]));
        }
      }
      // Counts figures, so `done` reaches `total` on the last cell; a progress callback returning
      // false ends the run with WhatIfCancelled and no grid.
      done += perCell;
      if (progress && !progress(done, total)) throw WhatIfCancelled("the table was cancelled");
    }
  }
  return grid;
}

Schedule WhatIfSchedule(const WhatIfGrid& grid,
                        const std::vector<std::pair<int, std::u16string>>& fields) {
  Schedule schedule;
  const bool twoInputs = grid.varied.size() == 2;
  // People read the form's labels ("Payment per period (PMT)"); CSV keeps the field names.
  const auto label = [&](int id, std::string_view name) {
    return Utf16ToUtf8(FieldLabelOf(grid.templateId, name, id));
  };
  const Result& first = *grid.results.front();
  schedule.title = "What-if table: " + label(first.id, first.name);
  // With one varied input the result columns name the results, so the title names none.
  if (!twoInputs) {
    schedule.title = "What-if table";
  }
  schedule.title += " (" + grid.form + ")";
  for (const auto& field : fields) {
    const int id = field.first;
    const std::u16string& text = field.second;
    const bool varied = std::any_of(grid.varied.begin(), grid.varied.end(),
                                    [id](const VariedInput& v) { return v.input->id == id; });
    // Only the inputs the section reads and that are not varied are listed, in the order of
    // `fields`; the varied ones appear in the table itself.
    if (!varied && Reads(*grid.section, id)) {
      for (const Input& input : grid.section->inputs) {
        if (input.id == id) schedule.inputs.emplace_back(label(id, input.name), Utf16ToUtf8(text));
      }
    }
  }
  // The note goes in as an input line, so the text output shows it under the inputs.
  if (!grid.note.empty()) schedule.inputs.emplace_back("Note", grid.note);

  const Input& rowInput = *grid.varied[0].input;
  schedule.columns.push_back(
      {std::string(rowInput.name), label(rowInput.id, rowInput.name), ScheduleColumn::Kind::Count});
  if (twoInputs) {
    const Input& columnInput = *grid.varied[1].input;
    const std::string columnLabel = label(columnInput.id, columnInput.name);
    for (const std::string& value : grid.varied[1].values) {
      // A column is named by the second input's value: label "Rate" and value "5" give the title
      // "Rate 5" and the CSV name "5".
      schedule.columns.push_back({value, columnLabel + " " + value, ScheduleColumn::Kind::Money});
    }
  } else {
    for (const Result* result : grid.results) {
      schedule.columns.push_back(
          {std::string(result->name), label(result->id, result->name), ScheduleColumn::Kind::Money});
    }
  }
  for (std::size_t row = 0; row < grid.cells.size(); ++row) {
    std::vector<std::string> cells;
    cells.reserve(grid.cells[row].size() + 1);
    // Each row begins with the varied value as it was given, then the grid's cells.
    cells.push_back(grid.varied[0].values[row]);
    cells.insert(cells.end(), grid.cells[row].begin(), grid.cells[row].end());
    schedule.rows.push_back(std::move(cells));
  }
  // Draws every column after the first as a line against the first.
  schedule.chart.lines = true;
  return schedule;
}

}  // namespace vertora
