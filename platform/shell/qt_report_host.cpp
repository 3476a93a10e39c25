#include "platform/shell/qt_report_host.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "platform/shell/qt_files.h"
#include "platform/window/qt_text.h"
#include "report/tab_stops.h"

namespace vertora {
namespace {

constexpr int kMargin = 100;      // device units from the page's top-left corner
constexpr int kTabStopChars = 8;  // beyond the set stops, every eight average character widths

// The stops that set the text's tab-separated columns under their headings
// (see TabStops), in device units from the margin.
std::vector<double> ColumnStops(const QPainter& painter, std::u16string_view text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  return TabStops(
      text,
      [&metrics](std::u16string_view piece) { return metrics.horizontalAdvance(ToQt(piece)); },
      2 * metrics.averageCharWidth());
}

// One line at `baseline`, tab characters moving on to the next tab stop.
void DrawLine(QPainter& painter, const QString& line, int baseline,
              const std::vector<double>& stops) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const qreal evenStop = kTabStopChars * metrics.averageCharWidth();
  qreal x = 0;
  const QStringList pieces = line.split(u'\t');
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      const auto next = std::upper_bound(stops.begin(), stops.end(), x);
      x = next != stops.end() ? *next : (std::floor(x / evenStop) + 1) * evenStop;
    }
    painter.drawText(QPointF(kMargin + x, baseline), pieces[i]);
    x += metrics.horizontalAdvance(pieces[i]);
  }
}

// One page of a report: the text's own line ends break the lines; nothing
// wraps or clips.
void DrawPage(QPainter& painter, const QString& pageText, const std::vector<double>& stops) {
  const QFontMetrics metrics(painter.font(), painter.device());
  const QStringList lines = pageText.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    DrawLine(painter, line, kMargin + metrics.ascent() + int(i) * metrics.height(), stops);
  }
}

}  // namespace

bool QtReportHost::copyToClipboard(std::u16string_view text) {
  QApplication::clipboard()->setText(ToQt(text));
  return true;
}

bool QtReportHost::hasDefaultPrinter() {
  return !QPrinterInfo::defaultPrinter().isNull();
}

bool QtReportHost::printPage(std::u16string_view pageText) {
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  if (printerInfo.isNull()) return false;
  QPrinter printer(printerInfo);
  printer.setFullPage(true);  // device units count from the sheet's corner
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  DrawPage(painter, ToQt(pageText), ColumnStops(painter, pageText));
  return painter.end();
}

void QtReportHost::errorBox(std::u16string_view text, std::u16string_view caption) {
  QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok);
  box.exec();
}

std::optional<SaveChoice> QtReportHost::askSavePath(std::u16string_view caption,
                                                    const std::vector<FileType>& types) {
  return AskSavePath(QApplication::activeModalWidget(), ToQt(caption), types);
}

std::u16string QtReportHost::writeFileAtomically(std::u16string_view path, std::string_view bytes) {
  return WriteFileAtomically(ToQt(path),
                             QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())))
      .toStdU16String();
}

std::u16string QtReportHost::exportPdf(const std::vector<std::u16string>& pages,
                                       std::u16string_view path) {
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
    // One set of stops for the whole document, so the columns of later
    // pages stand where the first page's headings are.
    std::u16string whole;
    for (const std::u16string& page : pages) whole += page + u"\n";
    const std::vector<double> stops = ColumnStops(painter, whole);
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) printer.newPage();
      DrawPage(painter, ToQt(pages[i]), stops);
    }
    if (!painter.end()) return u"the PDF could not be finished";
  }
  QFile pdf(pdfPath);
  if (!pdf.open(QIODevice::ReadOnly)) return pdf.errorString().toStdU16String();
  const QByteArray bytes = pdf.readAll();
  return writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace vertora
