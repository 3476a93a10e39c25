#include "report/tab_stops.h"

#include <algorithm>

namespace vertora {
namespace {

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  for (;;) {
    const std::size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::u16string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

// Where each heading starts: the runs of text parted by two or more spaces.
std::vector<double> HeadingStarts(std::u16string_view line, const TextWidth& width) {
  std::vector<double> starts;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == u' ') ++i;
    if (i == line.size()) break;
    starts.push_back(width(line.substr(0, i)));
    const std::size_t end = line.find(u"  ", i);
    i = end == std::u16string_view::npos ? line.size() : end;
  }
  return starts;
}

}  // namespace

std::vector<double> TabStops(std::u16string_view text, const TextWidth& width, double gap) {
  std::vector<std::u16string_view> lines = Split(text, u'\n');
  for (std::u16string_view& line : lines) {
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  }
  // The columns are the texts between runs of tabs; `tabs[k]` tabs come
  // before column k + 1.
  std::vector<double> widest;     // per column
  std::vector<std::size_t> tabs;  // per gap between columns
  std::size_t firstTabbed = lines.size();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<std::u16string_view> pieces = Split(lines[l], u'\t');
    if (pieces.size() < 2) continue;
    firstTabbed = std::min(firstTabbed, l);
    std::size_t column = 0;
    std::size_t run = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0) ++run;
      if (pieces[p].empty() && p + 1 < pieces.size()) continue;
      if (p > 0) {
        if (tabs.size() < column) tabs.resize(column, 0);
        tabs[column - 1] = std::max(tabs[column - 1], run);
      }
      if (widest.size() <= column) widest.resize(column + 1, 0);
      widest[column] = std::max(widest[column], width(pieces[p]));
      run = 0;
      ++column;
    }
  }
  if (tabs.empty()) return {};

  // The heading line: the last line above the rows with as many headings
  // as there are columns after the first.
  std::vector<double> headings;
  for (std::size_t l = firstTabbed; l-- > 0;) {
    std::vector<double> starts = HeadingStarts(lines[l], width);
    if (starts.size() >= tabs.size()) {
      headings.assign(starts.end() - static_cast<std::ptrdiff_t>(tabs.size()), starts.end());
      break;
    }
  }

  std::vector<double> stops;
  double columnStart = 0;
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    const double end = columnStart + widest[k];
    double next = end + gap;
    if (!headings.empty()) next = std::max(next, headings[k]);
    for (std::size_t t = 1; t < tabs[k]; ++t) {
      stops.push_back(end + (next - end) * static_cast<double>(t) / static_cast<double>(tabs[k]));
    }
    stops.push_back(next);
    columnStart = next;
  }
  return stops;
}

}  // namespace vertora
