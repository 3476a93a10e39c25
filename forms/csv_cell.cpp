/*
 * Appends one CSV cell to a string, bare when it holds no comma, quote, CR or LF, else wrapped in
 * quotes with inner quotes doubled.
 */
#include "forms/csv_cell.h"

#include <algorithm>

namespace vertora {

bool NeedsCsvQuotes(std::string_view cell) {
  return std::any_of(cell.begin(), cell.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

void AppendCsvCell(std::string& out, std::string_view cell) {
  if (!NeedsCsvQuotes(cell)) {
    out.append(cell);
    return;
  }
  out.push_back('"');
  for (const char c : cell) {
    // Each quote is written twice, so a"b comes out as "a""b".
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace vertora
