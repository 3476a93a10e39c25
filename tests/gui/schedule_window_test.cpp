// The schedule window on real widgets: the table and its totals, Copy on
// the real clipboard, Save As, Export PDF read back with pdftotext and
// pdftoppm, the chart, the keyboard, and the ways other windows open it.
#include "platform/schedule/schedule_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "finance/decimal_text.h"
#include "finance/depreciation.h"
#include "finance/loan_compare.h"
#include "finance/loan_schedule.h"
#include "forms/number_text.h"
#include "investment/payment_plan.h"
#include "investment/payment_plan_schedule.h"
#include "platform/schedule/schedule_chart.h"
#include "platform/schedule/schedule_pages.h"
#include "platform/shell/qt_report_host.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"
#include "tests/gui/schedule_fixture.h"

namespace vertora::gui_test {
namespace {

// Reads the default display role as text, so a cell whose index is invalid gives an empty string.
QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

// Adds the distances of the red, green and blue channels and ignores alpha. Under 40 counts as the
// same colour, so shades a little off the exact colour still count: (200,0,0) and (215,10,10)
// differ by 35.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <
         40;
}

// Pixels of the picture close to `color`.
int PixelsOf(const QImage& image, QColor color) {
  // Each pixel adds the bool from Near as 0 or 1. The cost grows with width times height, which is
  // about 1.9 million checks for a 1600 by 1200 picture.
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += Near(image.pixelColor(x, y), color);
  }
  return count;
}

// A 360-row dated schedule in its window, shown and active, not modal.
class ScheduleWindowTest : public testing::Test {
 protected:
  // The schedule has 360 periods and no parent. Members are built in declaration order, so the
  // folder exists before the window, and the driver is built last and destroyed first.
  ScheduleWindowTest() : window(DatedLoanSchedule(360), nullptr) { ShowActive(&window); }

  // Keys pressed in the window's focused widget, the window active again
  // after any dialog, as shortcuts need.
  void press(const QKeySequence& keys) {
    window.activateWindow();
    // An ASSERT inside this helper returns only from press, so if the window never becomes active
    // the keys go unsent and the test body runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The keys go to whatever widget holds the focus, so shortcuts on the window or its children
    // are reached as typed keys would reach them.
    QTest::keySequence(QApplication::focusWidget(), keys);
  }
  void choose(const QString& menuText) {
    // A text that matches no action is skipped without a crash. The text must include its '&'
    // mnemonic, as in "Save &As...".
    if (QAction* action = MenuItem(&window, menuText)) action->trigger();
  }
  void expectFailure(const QString& caption, const QString& text) {
    // Registers with the fixture's driver a handler for a message box, labelled by its text. It
    // checks the caption, the text and the parent, then presses OK.
    driver.expect(
        QStringLiteral("message box \"%1\"").arg(text),
        [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
        [this, caption, text](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          EXPECT_EQ(box->windowTitle(), caption);
          EXPECT_EQ(box->text(), text);
          // The box must be parented to this window, not shown on its own.
          EXPECT_EQ(box->parentWidget(), &window);
          // Clicking OK closes the box, so the command that raised it can return.
          box->button(QMessageBox::Ok)->click();
        });
  }

  // A fresh temporary directory for each test, for the files the save and export tests write.
  // QTemporaryDir removes it when the fixture is destroyed.
  QTemporaryDir folder;
  ScheduleWindow window;
  ModalDriver driver;
};

TEST_F(ScheduleWindowTest, TheTableHasEveryRowAndTheTotalsApart) {
  const Schedule& schedule = window.schedule();
  const QAbstractItemModel& rows = *window.rowsView()->model();
  // Only the data rows are in this model. The totals have a separate model, so they are not
  // counted among the 360.
  ASSERT_EQ(rows.rowCount(), 360);
  ASSERT_EQ(rows.columnCount(), 6);
  // Samples the first, middle and last rows instead of all 360, and compares every column with the
  // schedule's own strings.
  for (int r : {0, 179, 359}) {
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(Cell(rows, r, c).toStdString(), schedule.rows[r][c]) << r << "," << c;
    }
  }
  // One month after 2027-01-31 lands on February's last day, 2027-02-28.
  EXPECT_EQ(Cell(rows, 0, 1), "2027-01-31");
  EXPECT_EQ(Cell(rows, 1, 1), "2027-02-28");
  // The last row's balance is paid down to exactly zero.
  EXPECT_EQ(Cell(rows, 359, 5), "0.00");
  EXPECT_EQ(rows.headerData(3, Qt::Horizontal).toString(), "Interest");
  // Figures are right-aligned and dates are centred.
  EXPECT_EQ(rows.data(rows.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(rows.data(rows.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignHCenter | Qt::AlignVCenter);

  // The totals reconcile: the capital column adds up to the amount lent,
  // and payments to interest plus capital.
  const QAbstractItemModel& totals = *window.totalsView()->model();
  ASSERT_EQ(totals.rowCount(), 1);
  EXPECT_EQ(Cell(totals, 0, 0), "Total");
  EXPECT_EQ(Cell(totals, 0, 4), "200000.00");
  double capital = 0;
  // Each of the 360 capital cells is rounded to cents, so their sum can drift by up to a cent per
  // row, a tolerance of 3.60.
  for (int r = 0; r < rows.rowCount(); ++r) capital += Cell(rows, r, 4).toDouble();
  EXPECT_NEAR(capital, 200000, 0.01 * 360);
  // The payment total must equal interest plus capital within 0.011, a little over one cent of
  // rounding.
  EXPECT_NEAR(Cell(totals, 0, 2).toDouble(),
              Cell(totals, 0, 3).toDouble() + Cell(totals, 0, 4).toDouble(), 0.011);
  EXPECT_NE(window.totalsView(), window.rowsView()) << "kept apart from the rows";

  QStringList labels;
  // Collects the text of every label under the window, so the row count and the input line are
  // found wherever they sit in the layout.
  for (QLabel* label : window.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("360 rows")) << labels.join(" | ").toStdString();
  EXPECT_TRUE(labels.join(" ").contains("Amount: 200000.00")) << "the inputs head the table";
  EXPECT_FALSE(window.rowsView()->accessibleName().isEmpty());
  EXPECT_FALSE(window.totalsView()->accessibleName().isEmpty());
}

// The columns whose title or some text does not fit, as "Interest: 80 px,
// needs 92"; empty when all fit.
QStringList CutOffColumns(const ScheduleWindow& window) {
  // For each column the width needed is the widest of three things: the title in the header's
  // font, the totals cell in the totals view's font, and every row cell. The margins are added to
  // that. A column fails when its section is narrower than needed, or when the totals view's
  // column is not the same width, which would put the totals out of line with the rows.
  const QHeaderView& header = *window.rowsView()->horizontalHeader();
  const QAbstractItemModel& rows = *window.rowsView()->model();
  const QAbstractItemModel& totals = *window.totalsView()->model();
  const QFontMetrics cells = window.rowsView()->fontMetrics();
  const QFontMetrics bold = window.totalsView()->fontMetrics();
  // For example, a title 84 px wide needs a section of at least 92.
  constexpr int kMargins = 8;  // the cell's own margins
  QStringList faults;
  for (int c = 0; c < rows.columnCount(); ++c) {
    const QString title = rows.headerData(c, Qt::Horizontal).toString();
    int needed = header.fontMetrics().horizontalAdvance(title);
    needed = std::max(needed, bold.horizontalAdvance(Cell(totals, 0, c)));
    // Scans all rows, 360 here, because the widest figure can be in any row.
    for (int r = 0; r < rows.rowCount(); ++r) {
      needed = std::max(needed, cells.horizontalAdvance(Cell(rows, r, c)));
    }
    if (header.sectionSize(c) < needed + kMargins ||
        window.totalsView()->columnWidth(c) != header.sectionSize(c)) {
      faults << QStringLiteral("%1: %2 px, needs %3")
                    .arg(title)
                    .arg(header.sectionSize(c))
                    .arg(needed + kMargins);
    }
  }
  return faults;
}

TEST_F(ScheduleWindowTest, NoColumnTitleOrFigureIsCutOff) {
  EXPECT_EQ(CutOffColumns(window), QStringList());
  // The header's full length must fit the viewport, so no column can be reached only by scrolling.
  EXPECT_GE(window.rowsView()->viewport()->width(), window.rowsView()->horizontalHeader()->length())
      << "every column in view";
}

TEST_F(ScheduleWindowTest, CtrlCCopiesTheWholeTableOrTheSelectionAsTabsAndHtml) {
  // Clearing first makes sure the checks below read what this Ctrl+C put on the clipboard, not an
  // earlier copy.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(window.rowsView(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // SkipEmptyParts drops the empty part after the final line break, which leaves the header plus
  // 360 rows.
  const QStringList lines = copied->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 361);
  EXPECT_EQ(lines[0], "Month\tDate\tPayment\tInterest\tCapital covered\tBalance");
  // Row one's interest is 1000.00, which is 0.5 % of 200000.
  EXPECT_EQ(lines[1], QString::fromStdString(window.schedule().rows[0][0] + "\t2027-01-31\t" +
                                             window.schedule().rows[0][2] + "\t1000.00\t" +
                                             window.schedule().rows[0][4] + "\t" +
                                             window.schedule().rows[0][5]));
  // Row 360 is 359 months after 2027-01-31, which is 2056-12-31.
  EXPECT_TRUE(lines[360].startsWith("360\t2056-12-31\t")) << lines[360].toStdString();
  ASSERT_TRUE(copied->hasHtml());
  EXPECT_TRUE(copied->html().contains("<th>Capital covered</th>"));
  EXPECT_TRUE(copied->html().contains("<td>2056-12-31</td>"));
  // 361 table rows in the HTML: one header row and 360 data rows.
  EXPECT_EQ(copied->html().count("<tr>"), 361);

  const QAbstractItemModel& rows = *window.rowsView()->model();
  // Selects rows 1 to 2 and columns 2 to 3, a 2 by 2 block. The copy then holds just those two
  // headings and four cells.
  window.rowsView()->selectionModel()->select(QItemSelection(rows.index(1, 2), rows.index(2, 3)),
                                              QItemSelectionModel::Select);
  QTest::keyClick(window.rowsView(), Qt::Key_C, Qt::ControlModifier);
  copied = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text(), "Payment\tInterest\n" + Cell(rows, 1, 2) + "\t" + Cell(rows, 1, 3) +
                                "\n" + Cell(rows, 2, 2) + "\t" + Cell(rows, 2, 3) + "\n");
  EXPECT_EQ(copied->html().count("<td>"), 4);

  // The totals copy from their own row when it has the focus.
  const QAbstractItemModel& totals = *window.totalsView()->model();
  // The focus moves to the totals, so Ctrl+C copies from them and not from the rows view, which
  // still holds its selection.
  window.totalsView()->setFocus();
  window.totalsView()->selectionModel()->select(totals.index(0, 2), QItemSelectionModel::Select);
  QTest::keyClick(window.totalsView(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Payment\n" + Cell(totals, 0, 2) + "\n");
}

TEST_F(ScheduleWindowTest, SaveAsWritesCsvThatReadsBackAndText) {
  ASSERT_TRUE(folder.isValid());
  QString offered;
  // Answers are queued in the order the dialogs appear: CSV for the menu command, then text for
  // Ctrl+Shift+S. Each answer is "loan" without a suffix, and the chosen filter supplies the
  // suffix.
  ExpectSaveDialog(driver, "Save As", "CSV files (*.csv)", folder.filePath("loan"), &offered);
  choose("Save &As...");
  ExpectSaveDialog(driver, "Save As", "Text files (*.txt)", folder.filePath("loan"));
  press(QKeySequence("Ctrl+Shift+S"));

  // The offered name comes from the title followed by the input values: amount, rate, periods and
  // first payment date.
  EXPECT_EQ(offered, "loan-schedule_200000_0.5_360_2027-01-31.csv");
  // Hidden files are listed too, so a leftover temporary file would appear here.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"loan.csv", "loan.txt"}))
      << "no temporary file is left";
  // Read back as a spreadsheet would: CR LF records, comma-separated cells.
  QStringList records = ReadFile(folder.filePath("loan.csv")).split("\r\n");
  // 362 parts: the header, 360 records, and the empty string after the final CR LF.
  ASSERT_EQ(records.size(), 362);
  EXPECT_EQ(records.takeLast(), "");
  // The CSV header uses lower-case names with underscores, not the table's titles.
  EXPECT_EQ(records.takeFirst(), "month,date,payment,interest,capital_covered,balance");
  for (int r = 0; r < 360; ++r) {
    std::vector<std::string> cells;
    for (const QString& cell : records[r].split(',')) cells.push_back(cell.toStdString());
    // ASSERT stops at the first bad row instead of reporting hundreds of failures.
    ASSERT_EQ(cells, window.schedule().rows[r]) << "row " << r + 1;
  }
  EXPECT_EQ(ReadFile(folder.filePath("loan.txt")),
            QString::fromStdString(ScheduleText(window.schedule())));
}

TEST_F(ScheduleWindowTest, AFailedSaveSaysWhyAndWritesNothing) {
  ASSERT_TRUE(folder.isValid());
  // The folder "gone" does not exist, so the write fails and the system's reason ends the message.
  ExpectSaveDialog(driver, "Save As", "CSV files (*.csv)", folder.filePath("gone/loan.csv"));
  expectFailure("Save As", "Could not save the schedule: No such file or directory");
  choose("Save &As...");
  // The folder stays empty: no partial or temporary file is left behind.
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ScheduleWindowTest, ExportChartWritesAPictureOrAnSvgDrawing) {
  ASSERT_TRUE(folder.isValid());
  QString offered;
  ExpectSaveDialog(driver, "Export Chart", "PNG images (*.png)", folder.filePath("chart"),
                   &offered);
  // The shortcut takes the PNG answer and the menu command takes the SVG answer, in the order they
  // were queued.
  press(QKeySequence("Ctrl+Shift+E"));
  ExpectSaveDialog(driver, "Export Chart", "SVG images (*.svg)", folder.filePath("chart"));
  choose("Export C&hart...");

  EXPECT_EQ(offered, "loan-schedule_200000_0.5_360_2027-01-31_chart.png");
  const QImage picture(folder.filePath("chart.png"));
  // The exported picture has a fixed 1600 by 1200 size here.
  EXPECT_EQ(picture.size(), QSize(1600, 1200));
  // More than 300 pixels near the paper style's balance colour show that the line was drawn.
  EXPECT_GT(PixelsOf(picture, ChartStyle::ForPaper().balance), 300);
  const QString svg = ReadFile(folder.filePath("chart.svg"));
  EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
  EXPECT_TRUE(svg.contains("<title>Loan schedule</title>"));
  // QColor::name gives "#rrggbb", so the SVG must contain that exact hex text.
  EXPECT_TRUE(svg.contains(ChartStyle::ForPaper().balance.name())) << "the balance line";
  EXPECT_TRUE(svg.contains(ChartStyle::ForPaper().interest.name())) << "the interest bars";
}

// The page of a PDF as a picture; null when pdftoppm fails.
QImage PdfPageImage(const QString& pdf, int page, const QString& folder) {
  // The same page is given as first and last, so only that page is rendered, at 40 dpi. With
  // -singlefile, pdftoppm writes prefix.png with no page suffix, which is why the path can be
  // rebuilt.
  const QString prefix = QDir(folder).filePath("page");
  const int status =
      QProcess::execute("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r",
                                     "40", "-png", "-singlefile", pdf, prefix});
  // Only exit status 0 counts as success.
  return status == 0 ? QImage(prefix + ".png") : QImage();
}

TEST_F(ScheduleWindowTest, ExportPdfRepeatsTheHeaderOnEveryPageAndEndsWithTheChart) {
  // Skips rather than fails when either tool is not on the PATH.
  for (const char* tool : {"pdftotext", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "no " << tool;
  }
  ASSERT_TRUE(folder.isValid());
  ExpectSaveDialog(driver, "Export PDF", "PDF files (*.pdf)", folder.filePath("loan"));
  press(QKeySequence("Ctrl+E"));
  const QString pdf = folder.filePath("loan.pdf");

  const QStringList pages = PdfPageTexts(pdf);
  ASSERT_GE(pages.size(), 6) << "360 rows take several pages, then the chart";
  const qsizetype count = pages.size();
  const QString header = "Month Date Payment Interest Capital covered Balance";
  // Every page but the last, which is the chart page, must repeat the header and show "Page i of
  // count".
  for (qsizetype i = 0; i + 1 < count; ++i) {
    SCOPED_TRACE(i + 1);
    // simplified() collapses runs of whitespace, so cells that are separated by tabs or line
    // breaks compare as single spaces.
    const QString page = pages[i].simplified();
    EXPECT_TRUE(page.contains(header)) << page.left(300).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(count)));
  }
  const Schedule& schedule = window.schedule();
  // Joins a row's cells with single spaces to match the simplified page text.
  const auto row = [&](int r) {
    QStringList cells;
    for (const std::string& cell : schedule.rows[r]) cells << QString::fromStdString(cell);
    return cells.join(' ');
  };
  EXPECT_TRUE(pages[0].simplified().contains("Loan schedule"));
  EXPECT_TRUE(pages[0].simplified().contains("Amount: 200000.00"));
  EXPECT_TRUE(pages[0].simplified().contains(row(0))) << row(0).toStdString();
  // The second-to-last page ends the table: it holds the last row and the totals line.
  const QString lastTable = pages[count - 2].simplified();
  EXPECT_TRUE(lastTable.contains(row(359))) << row(359).toStdString();
  EXPECT_TRUE(lastTable.contains("Total " + QString::fromStdString(schedule.totals[2])));
  EXPECT_FALSE(pages[count - 1].simplified().contains(header)) << "the chart has its own page";
  EXPECT_TRUE(pages[count - 1].contains(QStringLiteral("Page %1 of %1").arg(count)));

  // Page numbers count from 1, so the last page is number count.
  const QImage chart = PdfPageImage(pdf, int(count), folder.path());
  ASSERT_FALSE(chart.isNull());
  const ChartStyle paper = ChartStyle::ForPaper();
  EXPECT_GT(PixelsOf(chart, paper.balance), 50) << "the balance line";
  EXPECT_GT(PixelsOf(chart, paper.interest), 50) << "interest bars";
  EXPECT_GT(PixelsOf(chart, paper.principal), 50) << "principal bars";
}

TEST(ScheduleChartTest, ThePictureHasTheBalanceLineAndBothBars) {
  // Besides the dated fixture, an undated plan of 10000 periods must still show all three colours.
  for (const Schedule& schedule : {DatedLoanSchedule(360), PaymentPlanSchedule({1000, 1, 10000})}) {
    SCOPED_TRACE(schedule.title);
    const QImage picture = ScheduleChartImage(schedule, QSize(900, 700));
    const ChartStyle paper = ChartStyle::ForPaper();
    EXPECT_GT(PixelsOf(picture, paper.balance), 300);
    EXPECT_GT(PixelsOf(picture, paper.interest), 300);
    EXPECT_GT(PixelsOf(picture, paper.principal), 300);
  }
}

TEST_F(ScheduleWindowTest, TheKeyboardReachesEveryCommandAndEscapeCloses) {
  // Every action that has text and no submenu must carry an '&' mnemonic and a shortcut. Submenu
  // entries and actions with empty text are skipped.
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->menu() != nullptr || action->text().isEmpty()) continue;
    EXPECT_TRUE(action->text().contains('&')) << action->text().toStdString();
    EXPECT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
  }
  EXPECT_EQ(window.view(), ScheduleView::Table);
  EXPECT_TRUE(window.chartViews().empty()) << "the chart is built when first shown";
  // Ctrl+2 switches to the chart, which builds its two views: the balance line and the stacked
  // bars.
  QTest::keyClick(window.rowsView(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(window.view(), ScheduleView::Chart);
  ASSERT_EQ(window.chartViews().size(), 2u);
  for (QChartView* view : window.chartViews()) EXPECT_FALSE(view->accessibleName().isEmpty());
  QTest::keyClick(window.chartViews().front(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(window.view(), ScheduleView::Table);
  // Ctrl+1 comes back to the table and gives the focus back to the rows.
  EXPECT_TRUE(window.rowsView()->hasFocus());

  // Tab leaves the table instead of walking its cells.
  QTest::keyClick(window.rowsView(), Qt::Key_Tab);
  EXPECT_FALSE(window.rowsView()->hasFocus());
  // Escape, sent to whichever widget now has the focus, closes the window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ScheduleWindowTest, TheChartFollowsThePalette) {
  // The chart is built before the palette changes, so the new colours must reach views that
  // already exist.
  window.showView(ScheduleView::Chart);
  ASSERT_EQ(window.chartViews().size(), 2u);
  QPalette dark = window.palette();
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x18));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  window.setPalette(dark);
  const ChartStyle style = ChartStyle::FromPalette(dark);
  QChart* balance = window.chartViews()[0]->chart();
  // The chart background follows Base and the title follows Text.
  EXPECT_EQ(balance->backgroundBrush().color(), QColor(0x10, 0x10, 0x18));
  EXPECT_EQ(balance->titleBrush().color(), QColor(0xee, 0xee, 0xee));
  auto* line = qobject_cast<QLineSeries*>(balance->series().front());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->pen().color(), style.balance);
  // On this dark palette, FromPalette picks a balance colour different from paper's.
  EXPECT_NE(style.balance, ChartStyle::ForPaper().balance) << "lighter on a dark ground";
  auto* bars = qobject_cast<QStackedBarSeries*>(window.chartViews()[1]->chart()->series().front());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->count(), 2);
  // The first bar set is interest and the second is principal.
  EXPECT_EQ(bars->barSets()[0]->color(), style.interest);
  EXPECT_EQ(bars->barSets()[1]->color(), style.principal);
}

TEST_F(ScheduleWindowTest, PrintWithoutADefaultPrinterSaysSoOnce) {
  // The message is only for a missing default printer, so the test skips where one exists.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  expectFailure("Print",
                "There is no default printer. Choose one in the system's printer settings, "
                "or use File > Export PDF.");
  press(QKeySequence("Ctrl+P"));
  // Exactly one box was seen by the driver.
  EXPECT_EQ(driver.seen().size(), 1);
}

// Schedules a form should never make, shown without a fault: nothing at
// all, rows shorter than the columns, chart columns that are not there.
TEST(ScheduleWindowOddSchedulesTest, OpenCopyPrintToPdfAndChartWithoutAFault) {
  Schedule empty;
  Schedule ragged = DatedLoanSchedule(3);
  // Row 1 is cut to two cells, fewer than the six columns.
  ragged.rows[1].resize(2);
  ragged.totals.clear();
  // Chart indexes beyond the columns, one negative index, and zero rows per year.
  ragged.chart = {.balance = 40, .interest = -1, .principal = 99, .date = 7, .rowsPerYear = 0};
  Schedule noChart = DatedLoanSchedule(2);
  // Every chart column index is -1.
  noChart.chart = {-1, -1, -1, -1, 12};
  for (const Schedule* schedule : {&empty, &ragged, &noChart}) {
    SCOPED_TRACE(schedule->rows.size());
    ScheduleWindow window(*schedule, nullptr);
    window.show();
    // Switching views back and forth must not build the chart or its notice more than once.
    window.showView(ScheduleView::Chart);
    window.showView(ScheduleView::Table);
    window.showView(ScheduleView::Chart);
    EXPECT_EQ(window.rowsView()->model()->rowCount(), int(schedule->rows.size()));
    // The totals view is hidden exactly when there are no totals.
    EXPECT_EQ(window.totalsView()->isHidden(), schedule->totals.empty());
    window.copy();
    // The copy has a header line plus one line per row, each ending in a line break, so an empty
    // schedule gives 1.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count('\n'), int(schedule->rows.size()) + 1);
    EXPECT_FALSE(SchedulePdf(*schedule).isEmpty());
    EXPECT_FALSE(ScheduleChartImage(*schedule, QSize(300, 200)).isNull());
    // When a schedule has no chart, no chart views exist, and the notice appears once although the
    // chart was shown twice.
    if (!HasChart(*schedule)) {
      EXPECT_TRUE(window.chartViews().empty());
      const QList<QLabel*> labels = window.findChildren<QLabel*>();
      EXPECT_EQ(std::count_if(
                    labels.begin(), labels.end(),
                    [](QLabel* label) { return label->text() == "This schedule has no chart."; }),
                1)
          << "said once, however often the chart is shown";
    }
  }
}

// Shows a schedule when its OK is pressed, as the loan planner does.
class ShowsASchedule : public Dialog {
 public:
  ShowsASchedule() : Dialog(326) {
    // OK's command opens a 24-row schedule in the table view through the host.
    bindCommand(kOkButton, [](DialogHost& host) {
      host.showSchedule(DatedLoanSchedule(24), ScheduleView::Table);
    });
  }
};

TEST(ScheduleWindowOpeningTest, AFormsScheduleOpensModallyOverTheForm) {
  ShowsASchedule form;
  QtDialogHost host(form, nullptr);
  host.widget()->show();
  ModalDriver driver;
  driver.expect(
      "schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
      [&host](QWidget* w) {
        auto* window = qobject_cast<ScheduleWindow*>(w);
        EXPECT_EQ(window->parentWidget(), host.widget());
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->view(), ScheduleView::Table);
        EXPECT_EQ(window->rowsView()->model()->rowCount(), 24);
        window->close();
      });
  host.runCommand(kOkButton);
}

// Its third value, 360, is the row count the chart test expects.
constexpr MortgagePlanInput kPlan{100000, 1, 360};

TEST(ScheduleWindowOpeningTest, TheReportsViewChartOpensThePlanOnItsChart) {
  QtReportHost platform;
  // The report window needs a report host. It is set here and cleared at the end of the test.
  SetReportHost(&platform);
  // The text builder and the schedule builder are separate, so the chart's schedule does not
  // depend on the text.
  ReportWindow report([] { return BuildPaymentPlanText(kPlan); }, nullptr,
                      [] { return PaymentPlanSchedule(kPlan); });
  QtDialogHost host(report, nullptr);
  report.onInitDialog(host);
  {
    ModalDriver driver;
    host.widget()->show();
    driver.expect(
        "schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
        [](QWidget* w) {
          auto* window = qobject_cast<ScheduleWindow*>(w);
          EXPECT_EQ(window->view(), ScheduleView::Chart);
          EXPECT_EQ(window->chartViews().size(), 2u);
          EXPECT_EQ(window->rowsView()->model()->rowCount(), 360);
          window->close();
        });
    // The "&Chart" menu item opens the schedule on its chart view.
    QAction* chart = MenuItem(host.widget(), "&Chart");
    ASSERT_NE(chart, nullptr);
    chart->trigger();
  }
  // The report's text is unchanged after the schedule window closes.
  EXPECT_EQ(host.itemText(kReportTextArea), BuildPaymentPlanText(kPlan));
  SetReportHost(nullptr);
}

// The plan's figures stand under their headings in every row, the first
// included, and the window opens wide enough for a whole line.
TEST(ReportPlanText, FiguresStandUnderTheirHeadingsInAWideEnoughWindow) {
  // No schedule builder is given: only the text is under test.
  ReportWindow report([] { return BuildPaymentPlanText(kPlan); }, nullptr, nullptr);
  QtDialogHost host(report, nullptr);
  report.onInitDialog(host);
  host.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.widget()));
  auto* area = host.widget()->findChild<QPlainTextEdit*>();
  ASSERT_NE(area, nullptr);
  const QTextDocument& document = *area->document();
  // Where the text at `at` of block `block` starts on screen.
  const auto x = [&](int block, int at) {
    const QTextBlock line = document.findBlockByNumber(block);
    return line.layout()->lineForTextPosition(at).cursorToX(at);
  };
  // Block 2 is the heading line, and each U+2022 in it marks where a heading starts.
  const QString header = document.findBlockByNumber(2).text();
  ASSERT_TRUE(header.contains(u'\u2022')) << header.toStdString();
  QList<int> headings;  // the last three: interest, capital, balance
  for (qsizetype at = header.indexOf(u'\u2022'); at >= 0; at = header.indexOf(u'\u2022', at + 1)) {
    headings << int(at);
  }
  // There are five headings, but only the last three stand over figures that are checked.
  ASSERT_EQ(headings.size(), 5);
  // Blocks 4 and 363 are 360 lines apart, the first and last table lines. Blocks 12 and 13 are two
  // lines in between.
  for (const int row : {4, 12, 13, 363}) {
    const QString text = document.findBlockByNumber(row).text();
    SCOPED_TRACE(text.toStdString());
    QList<int> figures;  // after each run of tabs
    // A figure starts where a non-tab follows a tab, so a run of several tabs counts once.
    for (qsizetype at = 1; at < text.size(); ++at) {
      if (text[at - 1] == u'\t' && text[at] != u'\t') figures << int(at);
    }
    ASSERT_EQ(figures.size(), 3);
    for (int k = 0; k < 3; ++k) {
      // Each figure must start within one pixel of its heading.
      EXPECT_NEAR(x(row, figures[k]), x(2, headings[k + 2]), 1.0) << "column " << k + 2;
    }
    // The first laid-out line must fit the viewport's width, so the window opened wide enough to
    // show it whole.
    EXPECT_LE(document.findBlockByNumber(row).layout()->lineAt(0).naturalTextWidth(),
              area->viewport()->width())
        << "the whole line in view";
  }
}

// Every text a chart shows that is cut short ("20…") or hidden, and every
// label of its horizontal axis that is not shown, as "Balance: 2030…".
QStringList CutShortChartTexts(QChartView& view) {
  QStringList faults;
  QStringList shown;
  const QString chart = view.chart()->title();
  // Any text containing three dots or an ellipsis counts as cut short. Visible texts are collected
  // so each category label and the axis title can be checked as shown.
  for (QGraphicsItem* item : view.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text == nullptr || text->toPlainText().isEmpty()) continue;
    const QString plain = text->toPlainText();
    if (plain.contains("...") || plain.contains(u'\u2026')) faults << chart + ": " + plain;
    if (text->isVisible()) shown << plain;
  }
  for (QAbstractAxis* axis : view.chart()->axes(Qt::Horizontal)) {
    auto* categories = qobject_cast<QCategoryAxis*>(axis);
    if (categories == nullptr) continue;
    // A category axis with no labels at all is also a fault.
    if (categories->count() < 1) faults << chart + ": no label";
    for (const QString& label : categories->categoriesLabels()) {
      if (!shown.contains(label)) faults << chart + ": " + label + " hidden";
    }
    if (!shown.contains(axis->titleText())) faults << chart + ": axis title";
  }
  return faults;
}

Schedule LongWeeklyLoan(bool dated) {
  // 20000000 cents is 200000. 10000 payments at 52 a year span about 192 years, which is a very
  // long axis to label.
  LoanRequest request{
      .amountCents = 20'000'000, .rate = *ParseDecimalRate(u"6"), .payments = 10000, .perYear = 52};
  // Without a first date the request keeps its default, so the same loan gives both an undated and
  // a dated axis.
  if (dated) request.firstDate = CivilDate{2027, 1, 31};
  return LoanScheduleTable(request, BuildLoanSchedule(request));
}

Schedule DepreciationPlan() {
  const DepreciationRequest request{.cost = 250000, .salvage = 10000, .life = 40};
  // std::get takes the vector alternative of BuildDepreciation's result and would throw
  // std::bad_variant_access if it held the other alternative.
  return DepreciationScheduleTable(
      request, std::get<std::vector<DepreciationYear>>(BuildDepreciation(request)));
}

// Two dated loans side by side: a line each, named in a legend.
Schedule ComparedLoans() {
  const FormSpec& planner = LoanPlannerForm();
  // Input ids are looked up by name on the planner form, so each scenario fills the fields the
  // form defines.
  const auto loan = [&](std::string name, std::u16string rate, std::u16string payments) {
    return LoanScenario{std::move(name),
                        {{planner.inputNamed("amount")->id, u"200000"},
                         {planner.inputNamed("rate")->id, std::move(rate)},
                         {planner.inputNamed("payments")->id, std::move(payments)},
                         {planner.inputNamed("first_date")->id, u"2027-01-31"}}};
  };
  // Thirty years at 6 % and fifteen years at 5 %, both 200000 from 2027-01-31.
  return CompareLoans({{loan("Thirty years", u"6", u"360"), loan("Fifteen years", u"5", u"180")}});
}

// At the desktop's font and scale (ctest runs this again at 16 pt and at
// twice the scale), in the window as it opens and made small.
TEST(ChartLabels, NoneIsCutShort) {
  // Six schedules are checked: dated, undated, depreciation, the long weekly loan in both forms,
  // and a comparison.
  const Schedule schedules[] = {DatedLoanSchedule(360), PaymentPlanSchedule({200000, 0.5, 360}),
                                DepreciationPlan(),     LongWeeklyLoan(false),
                                LongWeeklyLoan(true),   ComparedLoans()};
  for (const Schedule& schedule : schedules) {
    SCOPED_TRACE(schedule.title + ", " + std::to_string(schedule.rows.size()) + " rows");
    ScheduleWindow window(schedule, nullptr);
    window.show();
    window.showView(ScheduleView::Chart);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each chart is checked at the window's opening size and again at 560 by 460.
    for (const QSize size : {window.size(), QSize(560, 460)}) {
      window.resize(size);
      QTest::qWait(50);  // the labels are chosen as the plot is laid out
      for (QChartView* view : window.chartViews()) {
        // The faults are joined and compared with an empty string, so a failure lists them all.
        EXPECT_EQ(CutShortChartTexts(*view).join(" | ").toStdString(), "")
            << size.width() << "x" << size.height();
      }
    }
  }
}

// Pictures of the window for README, into $VERTORA_SCREENSHOT_DIR when set;
// scripts/screenshots.sh runs it on a virtual X display.
TEST(ScheduleScreenshot, TableAndChartOfA360RowDatedSchedule) {
  ScheduleWindow window(DatedLoanSchedule(360), nullptr);
  // A fixed 820 by 620 size for the pictures.
  window.resize(820, 620);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The columns must fit at this size too before the pictures are taken.
  EXPECT_EQ(CutOffColumns(window), QStringList());
  SaveTableAndChart(window, "schedule-table.png", "schedule-chart.png");
}

}  // namespace
}  // namespace vertora::gui_test
