#include "report/memory_report_host.h"

namespace vertora {

bool MemoryReportHost::copyToClipboard(std::u16string_view text) {
  if (clipboardBusy_) return false;
  clipboard_.emplace(text);
  return true;
}

bool MemoryReportHost::printPage(std::u16string_view pageText) {
  if (!printerReachable_) return false;
  printedPages_.emplace_back(pageText);
  return true;
}

void MemoryReportHost::errorBox(std::u16string_view text, std::u16string_view caption) {
  errorBoxes_.push_back({std::u16string(text), std::u16string(caption)});
}

}  // namespace vertora
