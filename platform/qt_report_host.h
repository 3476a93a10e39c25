// The report window's clipboard and default printer on Qt.
#pragma once

#include "report/report_host.h"

namespace vertora {

class QtReportHost : public ReportHost {
 public:
  bool copyToClipboard(std::u16string_view text) override;
  bool hasDefaultPrinter() override;
  bool printPage(std::u16string_view pageText) override;
  void errorBox(std::u16string_view text, std::u16string_view caption) override;
};

}  // namespace vertora
