/*
 * Splits a report's text into the pages that Print sends and Export PDF writes.
 */
#include "report/report_pages.h"

namespace vertora {

namespace {
constexpr int kLineFeedsPerPageBreak = 64;
}

std::vector<std::u16string> SplitReportPages(std::u16string_view text) {
  std::vector<std::u16string> pages(1);
  std::u16string_view::size_type pageStart = 0;
  int lineFeeds = 0;
  for (std::u16string_view::size_type i = 0; i < text.size(); ++i) {
    // The count runs over the whole text, so breaks come at line feeds 64, 128 and so on.
    if (text[i] != u'\n' || ++lineFeeds % kLineFeedsPerPageBreak != 0) continue;
    pages.back().assign(text.substr(pageStart, i - pageStart));
    pages.emplace_back();
    pageStart = i;
  }
  pages.back().assign(text.substr(pageStart));
  return pages;
}

}  // namespace vertora
