// What the schedule window writes besides CSV and text: the suggested file
// name, and the tab-separated and HTML forms of copied cells that
// spreadsheets paste as columns.
#pragma once

#include <string>
#include <vector>

#include "forms/schedule.h"

namespace vertora {

// The file name a saved schedule is offered under, without extension: the
// title and then the inputs' values, "mortgage-payment-plan_100000_1_360".
// Letters and digits are kept (ASCII letters lower-cased, other letters as
// they are), and a decimal point; any run of other characters becomes one
// '-'; zeros ending a decimal fraction go. Never empty, at most
// kMaxFileStemBytes bytes.
inline constexpr std::size_t kMaxFileStemBytes = 100;
std::string ScheduleFileStem(const Schedule& schedule);

// Cells to copy: the titles of their columns and the rows under them.
struct CellBlock {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// The column titles and every row of the schedule (not the totals, which a
// spreadsheet adds up itself).
CellBlock WholeTable(const Schedule& schedule);

// The header line, then one line per row; cells separated by tabs, lines
// ended by LF. A tab or line end inside a cell becomes a space.
std::string TabSeparated(const CellBlock& block);

// The same cells as an HTML table (header cells in <th>), text escaped.
std::string HtmlTable(const CellBlock& block);

}  // namespace vertora
