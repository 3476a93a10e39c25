// A ReportHost that records what would have reached the clipboard, the
// printer, the files and the screen, with switches for the platform's
// failures.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/memory_host.h"
#include "forms/schedule.h"
#include "report/report_host.h"

namespace vertora {

class MemoryReportHost : public ReportHost {
 public:
  // A save dialog as it was shown.
  struct SaveDialog {
    std::u16string caption;
    std::vector<FileType> types;
  };

  bool copyToClipboard(std::u16string_view text) override;
  bool hasDefaultPrinter() override { return hasDefaultPrinter_; }
  bool printPage(std::u16string_view pageText) override;
  void errorBox(std::u16string_view text, std::u16string_view caption) override;
  std::optional<SaveChoice> askSavePath(std::u16string_view caption,
                                        const std::vector<FileType>& types) override;
  std::u16string writeFileAtomically(std::u16string_view path, std::string_view bytes) override;
  std::u16string exportPdf(const std::vector<std::u16string>& pages,
                           std::u16string_view path) override;

  // Another program keeps the clipboard open.
  void setClipboardBusy(bool busy) { clipboardBusy_ = busy; }
  void setDefaultPrinter(bool present) { hasDefaultPrinter_ = present; }
  // There is a default printer, but no job reaches it.
  void setPrinterReachable(bool reachable) { printerReachable_ = reachable; }
  // What every save dialog answers; by default the user cancels.
  void setSaveAnswer(std::optional<SaveChoice> answer) { saveAnswer_ = std::move(answer); }
  // Every write fails with this reason and changes nothing; empty: none fails.
  void setWriteFailure(std::u16string reason) { writeFailure_ = std::move(reason); }

  // The clipboard text; nullopt until a copy succeeded.
  const std::optional<std::u16string>& clipboard() const { return clipboard_; }
  // One entry per print job, in order.
  const std::vector<std::u16string>& printedPages() const { return printedPages_; }
  const std::vector<ShownMessage>& errorBoxes() const { return errorBoxes_; }
  const std::vector<SaveDialog>& saveDialogs() const { return saveDialogs_; }
  // The files written, by path: their bytes.
  const std::map<std::u16string, std::string>& files() const { return files_; }
  // The PDFs exported, by path: their pages.
  const std::map<std::u16string, std::vector<std::u16string>>& pdfs() const { return pdfs_; }

 private:
  bool clipboardBusy_ = false;
  bool hasDefaultPrinter_ = true;
  bool printerReachable_ = true;
  std::optional<SaveChoice> saveAnswer_;
  std::u16string writeFailure_;
  std::optional<std::u16string> clipboard_;
  std::vector<std::u16string> printedPages_;
  std::vector<ShownMessage> errorBoxes_;
  std::vector<SaveDialog> saveDialogs_;
  std::map<std::u16string, std::string> files_;
  std::map<std::u16string, std::vector<std::u16string>> pdfs_;
};

}  // namespace vertora
