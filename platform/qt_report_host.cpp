#include "platform/qt_report_host.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vertora {
namespace {

QString ToQt(std::u16string_view text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

constexpr int kMargin = 100;      // device units from the page's top-left corner
constexpr int kTabStopChars = 8;  // tab stops every eight average character widths

// One line at `baseline`, tab characters moving on to the next tab stop.
void DrawLine(QPainter& painter, const QString& line, int baseline) {
  const QFontMetrics metrics(painter.font(), painter.device());
  const int tabStop = kTabStopChars * metrics.averageCharWidth();
  int x = kMargin;
  const QStringList pieces = line.split(u'\t');
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) x = kMargin + ((x - kMargin) / tabStop + 1) * tabStop;
    painter.drawText(QPoint(x, baseline), pieces[i]);
    x += metrics.horizontalAdvance(pieces[i]);
  }
}

}  // namespace

bool QtReportHost::copyToClipboard(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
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
  const QFontMetrics metrics(painter.font(), painter.device());
  // The text's own line ends break the lines; nothing wraps or clips.
  const QStringList lines = ToQt(pageText).split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    DrawLine(painter, line, kMargin + metrics.ascent() + int(i) * metrics.height());
  }
  return painter.end();
}

void QtReportHost::errorBox(std::u16string_view text, std::u16string_view caption) {
  QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok);
  box.exec();
}

}  // namespace vertora
