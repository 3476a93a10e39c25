#include "report/report_window.h"

#include <utility>

#include "report/report_pages.h"

namespace vertora {
namespace {

ReportHost* g_reportHost = nullptr;

// One print job per page. A failed page does not stop the others, and the
// user hears of a printer fault once per command, not once per page.
void PrintReport(const std::u16string& text, ReportHost& platform) {
  if (!platform.hasDefaultPrinter()) {
    platform.errorBox(kPrinterErrorText, kErrorCaption);
    return;
  }
  bool everyPagePrinted = true;
  for (const std::u16string& page : SplitReportPages(text)) {
    everyPagePrinted = platform.printPage(page) && everyPagePrinted;
  }
  if (!everyPagePrinted) platform.errorBox(kPrinterErrorText, kErrorCaption);
}

}  // namespace

void SetReportHost(ReportHost* host) {
  g_reportHost = host;
}

ReportWindow::ReportWindow(TextBuilder buildText, CsvBuilder buildCsv,
                           ScheduleBuilder buildSchedule)
    : Dialog(kReportTemplateId),
      buildText_(std::move(buildText)),
      buildCsv_(std::move(buildCsv)),
      buildSchedule_(std::move(buildSchedule)) {
  // The commands read the text area back, so they act on exactly what is
  // shown. Copy takes the whole text, whatever is selected; a busy clipboard is
  // skipped without a word.
  bindCommand(kCopyCommand, [](DialogHost& host) {
    if (g_reportHost != nullptr) g_reportHost->copyToClipboard(host.itemText(kReportTextArea));
  });
  bindCommand(kPrintCommand, [](DialogHost& host) {
    if (g_reportHost != nullptr) PrintReport(host.itemText(kReportTextArea), *g_reportHost);
  });
  bindCommand(kSaveAsCommand, [this](DialogHost& host) {
    if (g_reportHost != nullptr) {
      SaveReportAs(host.itemText(kReportTextArea), buildCsv_, *g_reportHost);
    }
  });
  bindCommand(kExportPdfCommand, [](DialogHost& host) {
    if (g_reportHost != nullptr) ExportReportPdf(host.itemText(kReportTextArea), *g_reportHost);
  });
  for (const auto& [command, shownView] : {std::pair{kViewTableCommand, ScheduleView::Table},
                                           std::pair{kViewChartCommand, ScheduleView::Chart}}) {
    // A copy: clang does not capture structured bindings.
    const ScheduleView view = shownView;
    bindCommand(command, [this, view](DialogHost& host) {
      if (buildSchedule_) host.showSchedule(buildSchedule_(), view);
    });
  }
}

void ReportWindow::onInitDialog(DialogHost& host) {
  host.setItemText(kReportTextArea, buildText_());
}

std::optional<Schedule> ReportWindow::schedule() const {
  if (!buildSchedule_) return std::nullopt;
  return buildSchedule_();
}

}  // namespace vertora
