// Cutting a report into printed pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vertora {

// The report cut just before every 64th line feed, so a page holds 63 full
// lines and the next line up to its line feed; every later page begins with
// that line feed, which prints as an empty first line. A text with k line
// feeds gives k / 64 + 1 pages; there is always at least one, maybe empty.
std::vector<std::u16string> SplitReportPages(std::u16string_view text);

}  // namespace vertora
