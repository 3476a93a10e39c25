/*
 * Renders a Schedule as aligned plain text or as CSV. ScheduleText sizes each column to the widest
 * of its title, row cells and totals, then right-aligns every cell within that width, two spaces
 * apart. ScheduleCsv writes the column names and the rows through AppendCsvCell, leaving out the
 * title, inputs, note and totals.
 */
#include "forms/schedule.h"

#include <algorithm>

#include "forms/csv_cell.h"

namespace vertora {

std::string ScheduleText(const Schedule& schedule) {
  std::string text = schedule.title + "\n";
  for (const auto& [label, value] : schedule.inputs) text += label + ": " + value + "\n";
  if (!schedule.note.empty()) text += schedule.note + "\n";
  text += "\n";

  std::vector<std::size_t> widths;
  for (const ScheduleColumn& column : schedule.columns) widths.push_back(column.title.size());
  const auto widen = [&](const std::vector<std::string>& cells) {
    // Cells past the column count are ignored, so a long row never adds a column.
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], cells[i].size());
    }
  };
  for (const auto& row : schedule.rows) widen(row);
  widen(schedule.totals);

  const auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // A missing cell prints as blanks, so a short row still lines up.
      const std::string& cell = i < cells.size() ? cells[i] : std::string();
      if (i > 0) out += "  ";
      // Pads on the left: width 7 and cell "12.50" give two spaces; min keeps the subtraction from
      // wrapping.
      out += std::string(widths[i] - std::min(widths[i], cell.size()), ' ') + cell;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::vector<std::string> titles;
  for (const ScheduleColumn& column : schedule.columns) titles.push_back(column.title);
  text += line(titles);
  std::size_t ruleWidth = 0;
  // Each column plus its two-space gap, less the last gap: widths 5 and 7 give 14 - 2 = 12, the
  // width of a full line. With no columns the rule is empty.
  for (std::size_t width : widths) ruleWidth += width + 2;
  const std::string rule(ruleWidth > 2 ? ruleWidth - 2 : 0, '-');
  text += rule + "\n";
  for (const auto& row : schedule.rows) text += line(row);
  if (!schedule.totals.empty()) {
    text += rule + "\n";
    text += line(schedule.totals);
  }
  return text;
}

std::string ScheduleCsv(const Schedule& schedule, bool crlf) {
  const char* end = crlf ? "\r\n" : "\n";
  std::string csv;
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) csv += ',';
      AppendCsvCell(csv, cells[i]);
    }
    csv += end;
  };
  std::vector<std::string> names;
  for (const ScheduleColumn& column : schedule.columns) names.push_back(column.name);
  line(names);
  for (const auto& row : schedule.rows) line(row);
  return csv;
}

}  // namespace vertora
