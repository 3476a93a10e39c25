// The report window (ATASKAITA_PASKOLOS): a generated text in a read-only
// text area, with Copy to the clipboard, Print on the default printer, Save
// As and Export PDF to files, and for a report that has one, its schedule in
// the schedule window as a table or a chart.
#pragma once

#include <functional>
#include <string>

#include "forms/dialog.h"
#include "forms/schedule.h"
#include "report/report_files.h"
#include "report/report_host.h"

namespace vertora {

inline constexpr int kReportTemplateId = 367;
inline constexpr int kReportTextArea = 404;
inline constexpr int kPrintCommand = 57607;
inline constexpr int kCopyCommand = 57634;
inline constexpr int kSaveAsCommand = 57604;
inline constexpr int kExportPdfCommand = 57608;
inline constexpr int kViewTableCommand = 32801;
inline constexpr int kViewChartCommand = 32802;
inline constexpr char16_t kPrinterErrorText[] = u"PRINTER ERROR !!!";

// The clipboard, printer and files that every report window uses: the program sets
// its platform host at start-up, tests a MemoryReportHost. With none set,
// the commands do nothing. The host must outlive its use.
void SetReportHost(ReportHost* host);

class ReportWindow : public Dialog {
 public:
  using TextBuilder = std::function<std::u16string()>;
  using ScheduleBuilder = std::function<Schedule()>;

  // `buildText` runs at every opening, so the window always shows a fresh
  // report; its lines end in CR LF. `buildCsv`, when set, makes the same
  // report as CSV for Save As; it runs at each save, while the window is
  // open, so it reads the same inputs as the shown text. `buildSchedule`,
  // when set, makes it as a schedule for View > Table and View > Chart, in
  // the same way.
  explicit ReportWindow(TextBuilder buildText, CsvBuilder buildCsv = nullptr,
                        ScheduleBuilder buildSchedule = nullptr);

  void onInitDialog(DialogHost& host) override;
  std::optional<Schedule> schedule() const override;

 private:
  TextBuilder buildText_;
  CsvBuilder buildCsv_;
  ScheduleBuilder buildSchedule_;
};

}  // namespace vertora
