// A ReportHost that records what would have reached the clipboard, the
// printer and the screen, with switches for the platform's failures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/memory_host.h"
#include "report/report_host.h"

namespace vertora {

class MemoryReportHost : public ReportHost {
 public:
  bool copyToClipboard(std::u16string_view text) override;
  bool hasDefaultPrinter() override { return hasDefaultPrinter_; }
  bool printPage(std::u16string_view pageText) override;
  void errorBox(std::u16string_view text, std::u16string_view caption) override;

  // Another program keeps the clipboard open.
  void setClipboardBusy(bool busy) { clipboardBusy_ = busy; }
  void setDefaultPrinter(bool present) { hasDefaultPrinter_ = present; }
  // There is a default printer, but no job reaches it.
  void setPrinterReachable(bool reachable) { printerReachable_ = reachable; }

  // The clipboard text; nullopt until a copy succeeded.
  const std::optional<std::u16string>& clipboard() const { return clipboard_; }
  // One entry per print job, in order.
  const std::vector<std::u16string>& printedPages() const { return printedPages_; }
  const std::vector<ShownMessage>& errorBoxes() const { return errorBoxes_; }

 private:
  bool clipboardBusy_ = false;
  bool hasDefaultPrinter_ = true;
  bool printerReachable_ = true;
  std::optional<std::u16string> clipboard_;
  std::vector<std::u16string> printedPages_;
  std::vector<ShownMessage> errorBoxes_;
};

}  // namespace vertora
