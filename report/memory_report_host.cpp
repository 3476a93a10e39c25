/*
 * Stands in for the platform in tests. Each call either records what it was given or refuses
 * according to a switch set beforehand, and the accessors read the recorded effects back.
 */
#include "report/memory_report_host.h"

namespace vertora {

bool MemoryReportHost::copyToClipboard(std::u16string_view text) {
  // A busy clipboard keeps whatever an earlier successful copy left there.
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

std::optional<SaveChoice> MemoryReportHost::askSavePath(std::u16string_view caption,
                                                        const std::vector<FileType>& types) {
  saveDialogs_.push_back({std::u16string(caption), types});
  // The dialog is recorded even when the answer is a cancel.
  return saveAnswer_;
}

std::u16string MemoryReportHost::writeFileAtomically(std::u16string_view path,
                                                     std::string_view bytes) {
  // One failure switch serves both file writes and PDF exports, and a failing call records
  // nothing.
  if (writeFailure_.empty()) files_[std::u16string(path)] = bytes;
  return writeFailure_;
}

std::u16string MemoryReportHost::exportPdf(const std::vector<std::u16string>& pages,
                                           std::u16string_view path) {
  if (writeFailure_.empty()) pdfs_[std::u16string(path)] = pages;
  return writeFailure_;
}

}  // namespace vertora
