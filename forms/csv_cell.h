// Writing one CSV cell as RFC 4180 quotes it: in double quotes, with quotes
// doubled, when it holds a comma, a quote or a line end.
#pragma once

#include <string>
#include <string_view>

namespace vertora {

// Whether a cell holds a comma, a quote, CR or LF.
bool NeedsCsvQuotes(std::string_view cell);
// Appends one cell, quoted when it needs quotes.
void AppendCsvCell(std::string& out, std::string_view cell);

}  // namespace vertora
