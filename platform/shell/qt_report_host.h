// The report window's clipboard, default printer and files on Qt.
#pragma once

#include "report/report_host.h"

namespace vertora {

class QtReportHost : public ReportHost {
 public:
  bool copyToClipboard(std::u16string_view text) override;
  bool hasDefaultPrinter() override;
  bool printPage(std::u16string_view pageText) override;
  void errorBox(std::u16string_view text, std::u16string_view caption) override;
  // A save dialog over the window in front (see AskSavePath).
  std::optional<SaveChoice> askSavePath(std::u16string_view caption,
                                        const std::vector<FileType>& types) override;
  // WriteFileAtomically: a temporary file in the same folder, renamed over
  // the target once everything is written.
  std::u16string writeFileAtomically(std::u16string_view path, std::string_view bytes) override;
  // QPrinter in PDF format into a temporary folder, then stored as
  // writeFileAtomically stores.
  std::u16string exportPdf(const std::vector<std::u16string>& pages,
                           std::u16string_view path) override;
};

}  // namespace vertora
