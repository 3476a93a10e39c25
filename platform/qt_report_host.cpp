/*
 * Carries out a report's output on the desktop: clipboard, default printer, message boxes, save
 * dialog, atomic file writes, schedule window and PDF export. Printing and PDF export draw plain
 * text pages the same way, each line a fixed margin from the sheet's corner and one font line
 * below the last, with tabs moving to the next stop. A PDF is first drawn into a temporary
 * directory, then read back and written to the chosen path atomically. Printing reports failure as
 * false; file operations return a message string.
 */
#include "platform/qt_report_host.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "platform/qt_files.h"
#include "platform/qt_text.h"
#include "platform/schedule_window.h"

namespace vertora {
namespace {

// Full-page device units follow the printer's resolution, so at 300 dots per inch the margin is a
// third of an inch.
constexpr int kMargin = 100;      // device units from the page's top-left corner
constexpr int kTabStopChars = 8;  // tab stops every eight average character widths

// One line at `baseline`, tab characters moving on to the next tab stop.
void DrawLine(QPainter& painter, const QString& line, int baseline) {
  const QFontMetrics metrics(painter.font(), painter.device());
  // With an average width of 10, stops fall every 80 units past the margin.
  const int tabStop = kTabStopChars * metrics.averageCharWidth();
  int x = kMargin;
  const QStringList pieces = line.split(u'\t');
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    // Moves to the next stop strictly past x: with tabStop 80, a piece ending 85 past the margin
    // puts the next at 160, and one ending exactly at 80 also goes to 160.
    if (i > 0) x = kMargin + ((x - kMargin) / tabStop + 1) * tabStop;
    painter.drawText(QPoint(x, baseline), pieces[i]);
    x += metrics.horizontalAdvance(pieces[i]);
  }
}

// One page of a report: the text's own line ends break the lines; nothing
// wraps or clips.
void DrawPage(QPainter& painter, const QString& pageText) {
  const QFontMetrics metrics(painter.font(), painter.device());
  const QStringList lines = pageText.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // Drops the carriage return of a CRLF line end so it is not drawn.
    if (line.endsWith(u'\r')) line.chop(1);
    // Line i's baseline is margin plus ascent plus i line heights, so the first line's top touches
    // the margin.
    DrawLine(painter, line, kMargin + metrics.ascent() + int(i) * metrics.height());
  }
}

}  // namespace

bool QtReportHost::copyToClipboard(std::u16string_view text) {
  QApplication::clipboard()->setText(ToQt(text));
  // Always reports success.
  return true;
}

bool QtReportHost::hasDefaultPrinter() {
  return !QPrinterInfo::defaultPrinter().isNull();
}

bool QtReportHost::printPage(std::u16string_view pageText) {
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  // Without a default printer nothing is printed and false is returned.
  if (printerInfo.isNull()) return false;
  QPrinter printer(printerInfo);
  printer.setFullPage(true);  // device units count from the sheet's corner
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  DrawPage(painter, ToQt(pageText));
  return painter.end();
}

void QtReportHost::errorBox(std::u16string_view text, std::u16string_view caption) {
  QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok);
  box.exec();
}

std::optional<SaveChoice> QtReportHost::askSavePath(std::u16string_view caption,
                                                    const std::vector<FileType>& types) {
  // Opens over the active modal window, or with no owner when there is none.
  return AskSavePath(QApplication::activeModalWidget(), ToQt(caption), types);
}

std::u16string QtReportHost::writeFileAtomically(std::u16string_view path, std::string_view bytes) {
  // fromRawData does not copy, so bytes must stay alive for the call.
  return WriteFileAtomically(ToQt(path),
                             QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())))
      .toStdU16String();
}

void QtReportHost::showSchedule(const Schedule& schedule, ScheduleView view) {
  ShowScheduleWindow(schedule, QApplication::activeModalWidget(), view);
}

std::u16string QtReportHost::exportPdf(const std::vector<std::u16string>& pages,
                                       std::u16string_view path) {
  // The directory and the scratch PDF are removed when scratch goes out of scope.
  const QTemporaryDir scratch;
  if (!scratch.isValid()) return scratch.errorString().toStdU16String();
  const QString pdfPath = scratch.filePath(QStringLiteral("report.pdf"));
  {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setFullPage(true);  // device units count from the sheet's corner, as on paper
    QPainter painter;
    if (!painter.begin(&printer)) return u"the PDF could not be started";
    for (size_t i = 0; i < pages.size(); ++i) {
      // A new page goes before every page but the first, so each text page becomes one PDF page.
      if (i > 0) printer.newPage();
      DrawPage(painter, ToQt(pages[i]));
    }
    if (!painter.end()) return u"the PDF could not be finished";
  }
  QFile pdf(pdfPath);
  if (!pdf.open(QIODevice::ReadOnly)) return pdf.errorString().toStdU16String();
  const QByteArray bytes = pdf.readAll();
  return writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace vertora
