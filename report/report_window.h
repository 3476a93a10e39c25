// The report window (ATASKAITA_PASKOLOS): a generated text in a read-only
// text area, with Copy to the clipboard and Print on the default printer.
#pragma once

#include <functional>
#include <string>

#include "forms/dialog.h"
#include "report/report_host.h"

namespace vertora {

inline constexpr int kReportTemplateId = 367;
inline constexpr int kReportTextArea = 404;
inline constexpr int kPrintCommand = 57607;
inline constexpr int kCopyCommand = 57634;
inline constexpr char16_t kPrinterErrorText[] = u"PRINTER ERROR !!!";

// The clipboard and printer that every report window uses: the program sets
// its platform host at start-up, tests a MemoryReportHost. With none set,
// Copy and Print do nothing. The host must outlive its use.
void SetReportHost(ReportHost* host);

class ReportWindow : public Dialog {
 public:
  using TextBuilder = std::function<std::u16string()>;

  // `buildText` runs at every opening, so the window always shows a fresh
  // report; its lines end in CR LF.
  explicit ReportWindow(TextBuilder buildText);

  void onInitDialog(DialogHost& host) override;

 private:
  TextBuilder buildText_;
};

}  // namespace vertora
