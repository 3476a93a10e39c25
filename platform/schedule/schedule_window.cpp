/*
 * Shows one schedule in a modal dialog, with a table tab and a chart tab that is built only when
 * first shown, plus a menu bar for copying, saving, exporting and printing. The window owns its
 * own copy of the schedule, and two table models read it. `buildTablePage` wires the views, keeps
 * the totals aligned with the rows, and has the column widths measured once. `spreadColumns` then
 * refits them on each resize of the rows' viewport, which the event filter reports. Palette and
 * font changes restyle any charts already built. Every file command goes through `saveFile`, which
 * asks for a path, builds the bytes for the chosen type, writes them and reports any failure in a
 * message box.
 */
#include "platform/schedule/schedule_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "platform/schedule/schedule_chart.h"
#include "platform/schedule/schedule_model.h"
#include "platform/schedule/schedule_pages.h"
#include "platform/shell/qt_files.h"
#include "platform/window/qt_text.h"
#include "platform/window/screen_room.h"
#include "report/report_files.h"

namespace vertora {
namespace {

// The menu: every command has a mnemonic, and a shortcut where one is usual.
struct Command {
  const char* menu;
  const char* text;
  const char* keys;  // QKeySequence::PortableText
  // The command's handler, connected to its action as a pointer to a member of this window.
  void (ScheduleWindow::*run)();
};
// The order here is the order of the items, and each menu appears where its first command is met.
const Command kCommands[] = {
    {"&File", "Save &As...", "Ctrl+Shift+S", &ScheduleWindow::saveAs},
    {"&File", "&Export PDF...", "Ctrl+E", &ScheduleWindow::exportPdf},
    {"&File", "Export C&hart...", "Ctrl+Shift+E", &ScheduleWindow::exportChart},
    {"&File", "&Print...", "Ctrl+P", &ScheduleWindow::print},
    {"&File", "&Close", "Ctrl+W", &ScheduleWindow::reject},
    {"&Edit", "&Copy", "Ctrl+C", &ScheduleWindow::copy},
    {"&Edit", "Select &All", "Ctrl+A", &ScheduleWindow::selectAll},
    {"&View", "&Table", "Ctrl+1", &ScheduleWindow::showTable},
    {"&View", "&Chart", "Ctrl+2", &ScheduleWindow::showChart},
};

// The first type in a list given to `saveFile` sets the extension of the suggested name.
const FileType kCsvFile{u"CSV files", u"csv"};
const FileType kTextFile{u"Text files", u"txt"};
const FileType kPdfFile{u"PDF files", u"pdf"};
const FileType kPngFile{u"PNG images", u"png"};
const FileType kSvgFile{u"SVG images", u"svg"};

constexpr QSize kChartPictureSize(1600, 1200);
constexpr QSize kChartSvgSize(900, 675);
constexpr int kCellPadding = 16;  // pixels beside a cell's widest text
constexpr int kChartLines = 16;   // a chart's least height in lines of text

// "Amount: 100000.00 · Periods: 360"; an input left empty is left out.
QString InputsLine(const Schedule& schedule) {
  QStringList inputs;
  for (const auto& [label, value] : schedule.inputs) {
    if (!value.empty()) inputs << QString::fromStdString(label + ": " + value);
  }
  return inputs.join(QStringLiteral("  \u00b7  "));
}

QString RowCountText(std::size_t rows) {
  return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
}

// The cells of `view` that are selected, in rows and columns of the
// smallest grid that holds them; unselected cells in it stay empty.
CellBlock SelectedCells(const QTableView& view, const ScheduleTableModel& model,
                        const Schedule& schedule) {
  // The selection can be several disjoint ranges. Their rows and columns are gathered as sorted
  // sets so the block keeps the table's order.
  const QItemSelectionModel& selection = *view.selectionModel();
  std::set<int> rows;
  std::set<int> columns;
  for (const QItemSelectionRange& range : selection.selection()) {
    // For example, selecting only cells (0,0) and (2,2) gives rows {0,2} and columns {0,2}. The
    // result is a 2×2 block whose other two cells are empty, and row 1 and column 1 are left out.
    for (int r = range.top(); r <= range.bottom(); ++r) rows.insert(r);
    for (int c = range.left(); c <= range.right(); ++c) columns.insert(c);
  }
  CellBlock block;
  for (int c : columns) block.header.push_back(schedule.columns[std::size_t(c)].title);
  for (int r : rows) {
    std::vector<std::string>& cells = block.rows.emplace_back();
    for (int c : columns) {
      // Each cell is checked on its own, since the grid can hold cells that no range covered.
      cells.push_back(selection.isSelected(model.index(r, c)) ? model.text(r, c) : "");
    }
  }
  return block;
}

}  // namespace

ScheduleWindow::ScheduleWindow(Schedule schedule, QWidget* owner)
    : QDialog(owner), schedule_(std::move(schedule)) {
  // The models read `schedule_`, the window's own copy, so they stay valid for as long as the
  // window does.
  rowsModel_ =
      std::make_unique<ScheduleTableModel>(schedule_, ScheduleTableModel::Part::Rows, nullptr);
  totalsModel_ =
      std::make_unique<ScheduleTableModel>(schedule_, ScheduleTableModel::Part::Totals, nullptr);
  setWindowTitle(QString::fromStdString(schedule_.title));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(buildTablePage(), QStringLiteral("&Table"));
  chartPage_ = new QWidget(tabs_);
  // An empty layout marks the chart page as not yet built; the handler below tests for exactly
  // that.
  new QVBoxLayout(chartPage_);
  tabs_->addTab(chartPage_, QStringLiteral("C&hart"));
  // The chart is built when first shown, so a long schedule opens at once.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Once built, the layout holds the scroll area or the no-chart label, so the chart page is
    // built only once.
    if (tabs_->widget(index) == chartPage_ && chartPage_->layout()->count() == 0) buildChartPage();
  });
  layout->addWidget(tabs_);
  buildMenu();

  const int tableWidth = rows_->horizontalHeader()->length() +
                         rows_->verticalScrollBar()->sizeHint().width() + 4 * rows_->frameWidth();
  const QScreen* display = QApplication::primaryScreen();
  const QSize screen = display != nullptr ? display->availableSize() : QSize(1024, 768);
  // For example, on a 1920×1080 screen with a table 900 wide, the width is `clamp(940, 640, 1728)`
  // = 940 and the height is `clamp(810, 480, 760)` = 760.
  const QSize wanted(std::clamp(tableWidth + 40, 640, std::max(640, screen.width() * 9 / 10)),
                     std::clamp(screen.height() * 3 / 4, 480, 760));
  resize(wanted.boundedTo(AvailableRoom(this)));  // a small screen: never larger than it
  rows_->setFocus();
}

ScheduleWindow::~ScheduleWindow() {
  // Members are destroyed before `QObject` deletes the window's children. Without this, the views
  // would outlive `rowsModel_` and `totalsModel_`.
  delete tabs_;  // the views go while the models and the schedule they show are still here
}

void ScheduleWindow::buildMenu() {
  auto* bar = new QMenuBar(this);
  std::map<QString, QMenu*> menus;
  for (const Command& command : kCommands) {
    const QString title = QString::fromLatin1(command.menu);
    // `operator[]` adds a null entry for a new title, so each menu is created once, on its first
    // command.
    QMenu*& menu = menus[title];
    if (menu == nullptr) menu = bar->addMenu(title);
    QAction* action = menu->addAction(QString::fromLatin1(command.text));
    action->setShortcut(QKeySequence(QString::fromLatin1(command.keys)));
    connect(action, &QAction::triggered, this, command.run);
    // Export Chart is greyed out for a schedule without a chart.
    if (command.run == &ScheduleWindow::exportChart) action->setEnabled(HasChart(schedule_));
  }
  layout()->setMenuBar(bar);
}

void ScheduleWindow::addFormCommand(const QString& text, const QKeySequence& keys, QObject* context,
                                    std::function<void()> run) {
  if (formMenu_ == nullptr) {
    // The What-if menu is made on its first command, on the bar `buildMenu` set, so `buildMenu`
    // must have run first.
    formMenu_ = qobject_cast<QMenuBar*>(layout()->menuBar())->addMenu(QStringLiteral("&What-if"));
  }
  QAction* action = formMenu_->addAction(text);
  action->setShortcut(keys);
  // Queued, so that it runs once this window's own event loop has ended.
  connect(action, &QAction::triggered, this, [this, context, run = std::move(run)] {
    // `reject` ends `exec`. If `context` is destroyed before the timer fires, Qt drops the call.
    reject();
    QTimer::singleShot(0, context, run);
  });
}

QWidget* ScheduleWindow::buildTablePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);

  auto* inputs = new QLabel(InputsLine(schedule_), page);
  inputs->setWordWrap(true);
  inputs->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(inputs);
  if (!schedule_.note.empty()) {
    auto* note = new QLabel(QString::fromStdString(schedule_.note), page);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(note);
  }

  rows_ = new QTableView(page);
  totals_ = new QTableView(page);
  const auto setUp = [](QTableView* view, ScheduleTableModel* model) {
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);  // Tab leaves the table
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the same fixed height: the font's height plus 8 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setHighlightSections(false);
  };
  setUp(rows_, rowsModel_.get());
  setUp(totals_, totalsModel_.get());
  rows_->setAlternatingRowColors(true);
  rows_->setAccessibleName(QStringLiteral("Rows of the %1").arg(windowTitle()));
  layout->addWidget(rows_, 1);

  QFont bold = totals_->font();
  bold.setBold(true);
  totals_->setFont(bold);
  totals_->horizontalHeader()->hide();
  // The totals never scroll on their own; the rows' horizontal scroll bar drives them.
  totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->verticalHeader()->setDefaultSectionSize(rows_->verticalHeader()->defaultSectionSize());
  // The totals view is exactly one row high, plus its frame above and below.
  totals_->setFixedHeight(rows_->verticalHeader()->defaultSectionSize() +
                          2 * totals_->frameWidth());
  totals_->setAccessibleName(QStringLiteral("Totals"));
  // With no totals, the totals view is hidden.
  totals_->setVisible(totalsModel_->rowCount() > 0);
  layout->addWidget(totals_);
  // The totals stay under their columns as these are resized or scrolled.
  connect(rows_->horizontalHeader(), &QHeaderView::sectionResized, totals_,
          [this](int column, int, int width) { totals_->setColumnWidth(column, width); });
  connect(rows_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
          &QScrollBar::setValue);

  auto* count = new QLabel(RowCountText(schedule_.rows.size()), page);
  count->setAccessibleName(QStringLiteral("Row count"));
  layout->addWidget(count);
  // The widths are measured before the filter is installed, and `spreadColumns` spreads them over
  // the viewport's width at that moment.
  fitColumns();
  rowsViewport_ = rows_->viewport();
  rowsViewport_->installEventFilter(this);
  return page;
}

// Each column as wide as its title or its longest text. Figures of one
// length are about as wide, so only the longest texts are measured.
void ScheduleWindow::fitColumns() {
  // `fittedWidths_` is only appended to, so this runs once per window, and later resizes reuse the
  // widths from `spreadColumns`.
  const QFontMetrics cells = rows_->fontMetrics();
  const QFontMetrics titles = rows_->horizontalHeader()->fontMetrics();
  const QFontMetrics totals = totals_->fontMetrics();
  for (int c = 0; c < rowsModel_->columnCount(); ++c) {
    std::size_t longest = 0;
    const std::string* longestText = nullptr;
    for (const auto& row : schedule_.rows) {
      // The comparison is strict, so among texts of equal length the first one found is measured.
      if (std::size_t(c) < row.size() && row[std::size_t(c)].size() > longest) {
        longest = row[std::size_t(c)].size();
        longestText = &row[std::size_t(c)];
      }
    }
    int width =
        titles.horizontalAdvance(QString::fromStdString(schedule_.columns[std::size_t(c)].title));
    width =
        std::max(width, totals.horizontalAdvance(QString::fromStdString(totalsModel_->text(0, c))));
    if (longestText != nullptr) {
      // One more digit's room for a figure of the same length with wider digits.
      width = std::max(width, cells.horizontalAdvance(QString::fromStdString(*longestText)) +
                                  cells.horizontalAdvance(u'0'));
    }
    fittedWidths_.push_back(width + kCellPadding);
  }
  spreadColumns();
}

// The fitted columns, widened alike to fill the table's width.
void ScheduleWindow::spreadColumns() {
  const int columns = static_cast<int>(fittedWidths_.size());
  if (columns == 0) return;
  int fitted = 0;
  for (const int width : fittedWidths_) fitted += width;
  // When the fitted widths exceed the viewport, nothing is spare, the columns keep their widths
  // and the table scrolls.
  const int spare = std::max(0, rows_->viewport()->width() - fitted);
  for (int c = 0; c < columns; ++c) {
    // The remainder goes to the first columns, a pixel each.
    const int width =
        fittedWidths_[std::size_t(c)] + spare / columns + (c < spare % columns ? 1 : 0);
    rows_->setColumnWidth(c, width);
    // The totals get the same widths so each total stays under its column.
    totals_->setColumnWidth(c, width);
  }
}

bool ScheduleWindow::eventFilter(QObject* watched, QEvent* event) {
  // Compared by the pointer kept: while the table is taken down its viewport
  // still gets events, and the table is no longer one to ask.
  if (event->type() == QEvent::Resize && watched == rowsViewport_) spreadColumns();
  if (event->type() == QEvent::FocusIn) {
    if (auto* view = qobject_cast<QChartView*>(watched)) {
      // A chart view that takes focus, for example by Tab, is scrolled into view within the chart
      // page.
      if (auto* scroller = chartPage_->findChild<QScrollArea*>())
        scroller->ensureWidgetVisible(view);
    }
  }
  // The event is passed on in every case; this filter never consumes one.
  return QDialog::eventFilter(watched, event);
}

void ScheduleWindow::buildChartPage() {
  auto* layout = static_cast<QVBoxLayout*>(chartPage_->layout());
  if (!HasChart(schedule_)) {
    layout->addWidget(new QLabel(QStringLiteral("This schedule has no chart."), chartPage_));
    return;
  }
  std::vector<NamedChart> charts = ScheduleCharts(schedule_, font());
  // In a window too low for both, the charts keep their height and scroll.
  auto* scroller = new QScrollArea(chartPage_);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  // The scroll area takes no focus, so Tab moves straight between the chart views.
  scroller->setFocusPolicy(Qt::NoFocus);
  auto* both = new QWidget(scroller);
  auto* column = new QVBoxLayout(both);
  column->setContentsMargins(0, 0, 0, 0);
  scroller->setWidget(both);
  layout->addWidget(scroller);
  for (auto& [chart, name] : charts) {
    // The view takes the chart; `release` hands it over so it is not deleted twice.
    auto* view = new QChartView(chart.release(), both);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setAccessibleName(name);
    // Assistive technology reads the chart's title as the description under the name from
    // `ScheduleCharts`.
    view->setAccessibleDescription(view->chart()->title());
    // Room for the title, the legend, the axis with its labels and title,
    // and a plot, so that no label is ever cut short.
    view->setMinimumHeight(kChartLines * view->fontMetrics().height());
    column->addWidget(view, 1);  // the two share the height
    chartViews_.push_back(view);
    view->installEventFilter(this);  // scrolled into view when it takes the focus
  }
  // The charts are coloured only after they are in their views, since the colours come from this
  // window's palette.
  styleCharts();
}

void ScheduleWindow::styleCharts() {
  const ChartStyle style = ChartStyle::FromPalette(palette());
  for (QChartView* view : chartViews_) {
    ApplyChartStyle(*view->chart(), style);
    // The view's background matches the chart's, so no different band shows around the plot.
    view->setBackgroundBrush(style.background);
  }
}

void ScheduleWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only charts already built are restyled; a chart built later takes the current palette in
  // `buildChartPage`.
  if (event->type() == QEvent::PaletteChange) styleCharts();
  if (event->type() == QEvent::FontChange) {
    for (QChartView* view : chartViews_) ApplyChartFont(*view->chart(), font());
  }
}

ScheduleView ScheduleWindow::view() const {
  return tabs_->currentWidget() == chartPage_ ? ScheduleView::Chart : ScheduleView::Table;
}

void ScheduleWindow::showView(ScheduleView view) {
  if (view == ScheduleView::Chart) {
    tabs_->setCurrentWidget(chartPage_);
    // With no chart, the page holds only the label and no view takes the focus.
    if (!chartViews_.empty()) chartViews_.front()->setFocus();
  } else {
    tabs_->setCurrentIndex(0);
    rows_->setFocus();
  }
}

CellBlock ScheduleWindow::cellsToCopy() const {
  // The totals' selection counts only while the totals have the focus. The rows' selection counts
  // regardless of focus, and with neither, the whole table is copied.
  if (totals_->hasFocus() && totals_->selectionModel()->hasSelection()) {
    return SelectedCells(*totals_, *totalsModel_, schedule_);
  }
  if (rows_->selectionModel()->hasSelection()) {
    return SelectedCells(*rows_, *rowsModel_, schedule_);
  }
  return WholeTable(schedule_);
}

void ScheduleWindow::copy() {
  const CellBlock cells = cellsToCopy();
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(TabSeparated(cells)));
  mime->setHtml(QString::fromStdString(HtmlTable(cells)));
  QApplication::clipboard()->setMimeData(mime);  // the clipboard owns it
}

void ScheduleWindow::showTable() {
  showView(ScheduleView::Table);
}

void ScheduleWindow::showChart() {
  showView(ScheduleView::Chart);
}

void ScheduleWindow::selectAll() {
  showView(ScheduleView::Table);
  // The table tab is shown first so the selection can be seen.
  rows_->selectAll();
}

void ScheduleWindow::saveFile(const QString& caption, const std::vector<FileType>& types,
                              const QString& suggestedStem,
                              const std::function<QByteArray(std::size_t type)>& content) {
  const std::optional<SaveChoice> choice =
      AskSavePath(this, caption, types, suggestedStem + "." + ToQt(types.front().extension));
  // A cancelled dialog or an empty path does nothing.
  if (!choice || choice->path.empty()) return;
  // `typeIndex` indexes `types`, so `content` gets 0 for the first type listed.
  const SaveChoice resolved = ResolveSaveChoice(*choice, types);
  const QByteArray bytes = content(resolved.typeIndex);
  // Empty bytes are never written; they are reported as a document that could not be made.
  const QString failure = bytes.isEmpty() ? QStringLiteral("the document could not be made")
                                          : WriteFileAtomically(ToQt(resolved.path), bytes);
  if (failure.isEmpty()) return;
  QMessageBox box(QMessageBox::Critical, caption,
                  QStringLiteral("Could not save the schedule: %1").arg(failure), QMessageBox::Ok,
                  this);
  box.exec();
}

void ScheduleWindow::saveAs() {
  saveFile(QStringLiteral("Save As"), {kCsvFile, kTextFile},
           QString::fromStdString(ScheduleFileStem(schedule_)), [this](std::size_t type) {
             // Type 0 is CSV with CRLF line ends; type 1 is plain text.
             return QByteArray::fromStdString(type == 0 ? ScheduleCsv(schedule_, /*crlf=*/true)
                                                        : ScheduleText(schedule_));
           });
}

void ScheduleWindow::exportPdf() {
  saveFile(QStringLiteral("Export PDF"), {kPdfFile},
           QString::fromStdString(ScheduleFileStem(schedule_)),
           [this](std::size_t) { return SchedulePdf(schedule_); });
}

void ScheduleWindow::exportChart() {
  saveFile(QStringLiteral("Export Chart"), {kPngFile, kSvgFile},
           QString::fromStdString(ScheduleFileStem(schedule_) + "_chart"),
           [this](std::size_t type) {
             // Index 1 is the SVG type; any other index writes a PNG.
             if (type == 1) return ScheduleChartSvg(schedule_, kChartSvgSize);
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             // The PNG is encoded in memory, so `saveFile` writes it in one piece.
             ScheduleChartImage(schedule_, kChartPictureSize).save(&buffer, "PNG");
             return png;
           });
}

void ScheduleWindow::print() {
  QString problem;
  // Printing that succeeds closes with no message; each failure explains itself.
  switch (PrintSchedule(schedule_)) {
    case PrintOutcome::Printed:
      return;
    case PrintOutcome::NoDefaultPrinter:
      problem = QStringLiteral(
          "There is no default printer. Choose one in the system's printer settings, "
          "or use File > Export PDF.");
      break;
    case PrintOutcome::Failed:
      problem = QStringLiteral("The printer did not take the schedule.");
      break;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Print"), problem, QMessageBox::Ok, this);
  box.exec();
}

void ShowScheduleWindow(const Schedule& schedule, QWidget* owner, ScheduleView view) {
  // The window takes its own copy of the schedule, since the constructor takes it by value.
  ScheduleWindow window(schedule, owner);
  // The view is chosen before `exec`, so choosing Chart builds the chart through `currentChanged`
  // before the window first appears.
  window.showView(view);
  // `exec` blocks until the window closes, and the window is destroyed on return.
  window.exec();
}

}  // namespace vertora
