/*
 * Lays a schedule out as pages on any paged paint device, and drives PDF export and printing
 * through that. `LayOutTable` measures the columns once from the rows and totals models, and
 * shrinks the fonts when the columns overflow the page width. `PagePainter` then splits the rows
 * into `TablePage`s and paints the pages in turn: the introduction on the first, a chart page last
 * when there is a chart, and a footer on each. All sizes are taken in device pixels at the
 * device's logical DPI, so the same layout serves a 300-dpi PDF and a printer. Both entry points
 * set A4 with equal margins before painting.
 */
#include "platform/schedule/schedule_pages.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/schedule/schedule_chart.h"
#include "platform/schedule/schedule_model.h"

namespace vertora {
namespace {

constexpr qreal kBodyPoints = 9;
constexpr qreal kTitlePoints = 14;
constexpr qreal kMarginMillimetres = 15;
constexpr qreal kLineSpacing = 1.3;  // line height over font height

// The font starts from the application font, so only the size and the weight are set here.
QFont Font(qreal points, bool bold) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Where the table's columns go on the page, and its fonts.
struct TableLayout {
  QFont body;
  QFont bold;
  std::vector<qreal> left;   // of each column
  std::vector<qreal> width;  // of each column
  qreal tableWidth = 0;
  qreal line = 0;  // height of a table line
};

// Each column as wide as its widest text; the columns spread over the page
// width, or the fonts made smaller until they fit it.
TableLayout LayOutTable(const ScheduleTableModel& rows, const ScheduleTableModel& totals,
                        const Schedule& schedule, const QPaintDevice& device, qreal pageWidth) {
  TableLayout table{Font(kBodyPoints, false), Font(kBodyPoints, true), {}, {}, 0, 0};
  const QFontMetricsF body(table.body, &device);
  const QFontMetricsF bold(table.bold, &device);
  const int columns = rows.columnCount();
  for (int c = 0; c < columns; ++c) {
    qreal widest = bold.horizontalAdvance(QString::fromStdString(schedule.columns[c].title));
    // The totals are painted bold, so their width is measured in the bold font; the "Total" label
    // is counted here too.
    widest = std::max(widest, bold.horizontalAdvance(QString::fromStdString(totals.text(0, c))));
    // Figures differ in width by their length, bar a narrow point or minus.
    std::size_t longest = 0;
    for (int r = 0; r < rows.rowCount(); ++r) longest = std::max(longest, rows.text(r, c).size());
    for (int r = 0; r < rows.rowCount(); ++r) {
      const std::string text = rows.text(r, c);
      // Only texts at most one character shorter than the longest are measured. For example, with
      // a longest text of 9 characters, texts of 8 and 9 are measured and shorter ones are
      // skipped.
      if (text.size() + 1 >= longest) {
        widest = std::max(widest, body.horizontalAdvance(QString::fromStdString(text)));
      }
    }
    table.width.push_back(std::ceil(widest));
  }
  // The least gap between columns is two average character widths of the body font at full size.
  const qreal gap = 2 * body.averageCharWidth();
  qreal sum = 0;
  for (qreal width : table.width) sum += width;
  const qreal needed = sum + gap * std::max(0, columns - 1);
  qreal scale = 1;
  // For example, column widths summing to 900 with 100 of gaps on an 800-wide page give a scale of
  // 0.8. Both fonts become 7.2 points and every width shrinks by 0.8.
  if (needed > pageWidth) {
    scale = pageWidth / needed;
    table.body.setPointSizeF(kBodyPoints * scale);
    table.bold.setPointSizeF(kBodyPoints * scale);
    for (qreal& width : table.width) width *= scale;
  }
  // Spare width is shared among the gaps, but no gap grows beyond three gaps. After shrinking,
  // this works out to the scaled gap, so the table just fills the width.
  const qreal spread =
      columns > 1 ? std::min(3 * gap, (pageWidth - sum * scale) / (columns - 1)) : 0;
  qreal x = 0;
  for (int c = 0; c < columns; ++c) {
    table.left.push_back(x);
    x += table.width[static_cast<std::size_t>(c)] + std::max(spread, gap * scale);
  }
  // The table ends at the last column's right edge; the rules stop there.
  table.tableWidth = columns > 0 ? table.left.back() + table.width.back() : 0;
  // The line height is measured after any shrinking, so the rows shrink with the fonts.
  table.line = QFontMetricsF(table.bold, &device).height() * kLineSpacing;
  return table;
}

// One page's share of the table: rows [first, end), the totals after them
// when `totals`.
struct TablePage {
  int first = 0;
  int end = 0;
  bool totals = false;
};

class PagePainter {
 public:
  // `table_` is laid out from `rows_`, `totals_` and `area_`. The member order constructs all
  // three before it.
  PagePainter(QPainter& painter, QPagedPaintDevice& device, const Schedule& schedule)
      : painter_(painter),
        device_(device),
        schedule_(schedule),
        rows_(schedule, ScheduleTableModel::Part::Rows, nullptr),
        totals_(schedule, ScheduleTableModel::Part::Totals, nullptr),
        area_(QPointF(), device.pageLayout().paintRectPixels(device.logicalDpiX()).size()),
        table_(LayOutTable(rows_, totals_, schedule, device, area_.width())),
        rule_(QColor(0x80, 0x80, 0x80), device.logicalDpiX() / 150.0) {}

  bool paint() {
    const std::vector<TablePage> pages = paginate();
    // The chart, when there is one, takes one page after all the table pages.
    const int pageCount = static_cast<int>(pages.size()) + (HasChart(schedule_) ? 1 : 0);
    for (int i = 0; i < pageCount; ++i) {
      // Every page but the first needs `newPage`. If it fails, painting stops and the caller sees
      // false.
      if (i > 0 && !device_.newPage()) return false;
      // Only the first page starts below the introduction; every later page starts at the top.
      const qreal top = i == 0 ? paintIntroduction() : 0;
      if (i < static_cast<int>(pages.size())) {
        paintTable(pages[static_cast<std::size_t>(i)], top);
      } else {
        paintChart(top);
      }
      paintFooter(i + 1, pageCount);
    }
    return true;
  }

 private:
  qreal titleHeight() const {
    return QFontMetricsF(Font(kTitlePoints, true), &device_).height() * kLineSpacing;
  }
  qreal introductionHeight() const {
    // This matches what `paintIntroduction` draws: the title, a line per input, a line for any
    // note, and one blank line.
    const std::size_t lines = schedule_.inputs.size() + (schedule_.note.empty() ? 0 : 1);
    return titleHeight() + table_.line * (static_cast<qreal>(lines) + 1);
  }
  qreal footerTop() const { return area_.height() - table_.line; }

  // Rows per page: as many as fit between the column header and the
  // footer; the first page also holds the introduction.
  std::vector<TablePage> paginate() const {
    // One line and a half is kept for the column header and the quarter-line gap under its rule.
    const qreal room = footerTop() - table_.line * 1.5;  // header line and a gap
    const auto capacity = [&](bool first) {
      const qreal height = first ? room - introductionHeight() : room;
      // At least one row goes on each page, so a page too short for any row still advances and the
      // loop ends.
      return std::max(1, static_cast<int>(height / table_.line));
    };
    const int rowCount = rows_.rowCount();
    const bool hasTotals = totals_.rowCount() > 0;
    std::vector<TablePage> pages;
    int next = 0;
    // There is always at least one page, even for a schedule with no rows, and the loop runs until
    // both the rows and the totals are placed.
    while (pages.empty() || next < rowCount || (hasTotals && !pages.back().totals)) {
      const int lines = capacity(pages.empty());
      TablePage page{next, std::min(rowCount, next + lines), false};
      // The totals join a page only when it ends at the last row with a line to spare. Otherwise
      // another page follows. For example, with 40 rows per page and 80 rows, the third page
      // starts and ends at 80 and holds the totals alone.
      page.totals = hasTotals && page.end == rowCount && page.end - page.first < lines;
      next = page.end;
      pages.push_back(page);
    }
    return pages;
  }

  // The title and the inputs; returns where the table starts.
  qreal paintIntroduction() {
    painter_.setFont(Font(kTitlePoints, true));
    painter_.drawText(QRectF(0, 0, area_.width(), titleHeight()), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(schedule_.title));
    qreal y = titleHeight();
    painter_.setFont(table_.body);
    for (const auto& [label, value] : schedule_.inputs) {
      painter_.drawText(QRectF(0, y, area_.width(), table_.line), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::fromStdString(label + ": " + value));
      y += table_.line;
    }
    if (!schedule_.note.empty()) {
      painter_.drawText(QRectF(0, y, area_.width(), table_.line), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::fromStdString(schedule_.note));
      y += table_.line;
    }
    // A blank line separates the introduction from the table.
    return y + table_.line;
  }

  void paintCells(const ScheduleTableModel& model, int row, qreal y) {
    for (int c = 0; c < model.columnCount(); ++c) {
      const auto at = static_cast<std::size_t>(c);
      painter_.drawText(QRectF(table_.left[at], y, table_.width[at], table_.line),
                        model.alignment(row, c), QString::fromStdString(model.text(row, c)));
    }
  }

  void paintRule(qreal y) {
    painter_.setPen(rule_);
    painter_.drawLine(QPointF(0, y), QPointF(table_.tableWidth, y));
    // The pen goes back to black so that text drawn afterwards is not grey.
    painter_.setPen(Qt::black);
  }

  void paintTable(const TablePage& page, qreal y) {
    painter_.setPen(Qt::black);
    painter_.setFont(table_.bold);
    for (int c = 0; c < rows_.columnCount(); ++c) {
      const auto at = static_cast<std::size_t>(c);
      painter_.drawText(QRectF(table_.left[at], y, table_.width[at], table_.line),
                        rows_.alignment(-1, c),
                        QString::fromStdString(schedule_.columns[at].title));
    }
    y += table_.line;
    // The rule sits under the column header, and a quarter line separates it from the first row.
    paintRule(y);
    y += table_.line * 0.25;
    painter_.setFont(table_.body);
    for (int r = page.first; r < page.end; ++r, y += table_.line) paintCells(rows_, r, y);
    if (page.totals) {
      // After the loop, `y` is just below the last row, so the rule and the totals follow it
      // directly.
      paintRule(y);
      painter_.setFont(table_.bold);
      paintCells(totals_, 0, y);
    }
  }

  void paintChart(qreal y) {
    painter_.setFont(Font(kTitlePoints, true));
    painter_.drawText(QRectF(0, y, area_.width(), titleHeight()), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(schedule_.title));
    y += titleHeight();
    // The chart takes the room left above the footer, less a line, but no more than 1.3 times the
    // page width.
    const qreal height = std::min(footerTop() - table_.line - y, area_.width() * 1.3);
    RenderScheduleChart(painter_, QRectF(0, y, area_.width(), height), schedule_,
                        ChartStyle::ForPaper());
  }

  void paintFooter(int page, int pageCount) {
    painter_.setPen(Qt::black);
    painter_.setFont(table_.body);
    const QRectF footer(0, footerTop(), area_.width(), table_.line);
    painter_.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(schedule_.title));
    // Both texts share one rectangle: the title at the left, the page count at the right.
    painter_.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Page %1 of %2").arg(page).arg(pageCount));
  }

  QPainter& painter_;
  QPagedPaintDevice& device_;
  const Schedule& schedule_;
  ScheduleTableModel rows_;
  ScheduleTableModel totals_;
  QRectF area_;
  TableLayout table_;
  QPen rule_;
};

void UseA4(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), QPageLayout::Portrait,
      QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
      QPageLayout::Millimeter));
}

}  // namespace

bool PaintSchedulePages(QPagedPaintDevice& device, const Schedule& schedule) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  const bool painted = PagePainter(painter, device, schedule).paint();
  // `end` runs even when painting failed, and both must succeed for true.
  return painter.end() && painted;
}

QByteArray SchedulePdf(const Schedule& schedule) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QString::fromStdString(schedule.title));
    pdf.setCreator(QStringLiteral("Vertora"));
    // This resolution is the logical DPI that the layout and the rule width are measured in.
    pdf.setResolution(300);
    UseA4(pdf);
    // An empty array reports failure; the window's save treats it as a document that could not be
    // made.
    if (!PaintSchedulePages(pdf, schedule)) return {};
  }
  return buffer.data();
}

PrintOutcome PrintSchedule(const Schedule& schedule) {
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  // Without a default printer no job is started.
  if (printerInfo.isNull()) return PrintOutcome::NoDefaultPrinter;
  QPrinter printer(printerInfo);
  printer.setDocName(QString::fromStdString(schedule.title));
  UseA4(printer);
  return PaintSchedulePages(printer, schedule) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace vertora
