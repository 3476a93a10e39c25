// Tab stops that set a report's tab-separated figures in columns: each
// column as far right as the widest text before it needs, and under its
// heading when a heading line names the columns (headings are parted by two
// or more spaces, the last headings over the last columns).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace vertora {

// The width of a text as it will be drawn.
using TextWidth = std::function<double(std::u16string_view text)>;

// The stops, left to right from the line's start, for `text` whose lines
// end in LF or CR LF; `gap` is the least room between two columns. Where
// several tabs part two columns, the stops between fall evenly inside the
// room. Empty when no line has a tab.
std::vector<double> TabStops(std::u16string_view text, const TextWidth& width, double gap);

}  // namespace vertora
