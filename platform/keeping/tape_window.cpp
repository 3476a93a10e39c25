/*
 * Shows the tape as a filterable table whose rows are parsed only when first needed, and lets the
 * user copy, save, export, print, delete or clear entries and reopen one in its form. TapeModel
 * takes the row count from FormKeeper::tape() and caches one parsed TapeEntry per row until
 * reload(). TapeWindow puts a case-insensitive QSortFilterProxyModel over it, so each row it acts
 * on is mapped back to a source row, which is also an index into the keeper's tape. Deleting,
 * clearing, or a reopened form that added entries reloads the model and drops the cache.
 */
#include "platform/keeping/tape_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/catalogue.h"
#include "forms/csv_cell.h"
#include "forms/dialog_template.h"
#include "forms/field_keys.h"
#include "forms/utf.h"
#include "platform/keeping/form_keeper.h"
#include "platform/schedule/schedule_pages.h"
#include "platform/shell/qt_files.h"
#include "platform/window/command_keys.h"
#include "platform/window/qt_dialog_host.h"
#include "platform/window/qt_text.h"
#include "platform/window/screen_room.h"

namespace vertora {
namespace {

// Shared empty entry for rows out of range; its empty form makes cells() show it as no entry.
const TapeEntry& NoEntry() {
  static const TapeEntry none;
  return none;
}

// "Label: text; Label: text", labels as the form shows them.
std::string Labelled(const FormSpec* form, const NamedTexts& texts, bool results) {
  std::string joined;
  for (const auto& [name, text] : texts) {
    // Results are listed even when empty; only empty inputs are left out.
    if (!results && text.empty()) continue;  // an empty input says nothing
    std::string label;
    if (form != nullptr) {
      int id = 0;
      if (results) {
        if (const Result* result = form->resultNamed(name)) id = result->id;
      } else if (const Input* input = InputByKey(*form, name)) {
        id = input->id;
      }
      // A name the form does not know keeps the file's name as its label.
      label = id != 0 ? FieldLabel(*form, id) : std::string();
    }
    if (!joined.empty()) joined += "; ";
    // Inputs named "n" = "12" and "rate" = "5" with labels "Periods" and "Rate" give "Periods: 12;
    // Rate: 5".
    joined += (label.empty() ? name : label) + ": " + text;
  }
  return joined;
}

std::string MessagesText(const NamedTexts& messages) {
  std::string joined;
  for (const auto& [caption, text] : messages) {
    if (!joined.empty()) joined += " | ";
    joined += caption + ": " + text;
  }
  return joined;
}

// What a user reads on the key pressed: the button's text in the form's
// window ("OK", "Solve PMT"); its name when the build lacks the template.
std::string KeyLabel(const FormSpec& form, const std::string& press) {
  const Section* section = SectionByKey(form, press);
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  const ControlTemplate* button =
      section != nullptr && layout != nullptr ? layout->control(section->button) : nullptr;
  if (button == nullptr || button->text.empty()) return press;
  std::string label = button->text;
  // A multi-line button text becomes one line for the table cell.
  std::ranges::replace(label, '\n', ' ');
  return label;
}

// The entry's time as the desktop writes a date and time, in its time
// zone; a time that is no ISO date as the file has it.
std::string LocalTime(const std::string& iso) {
  const QDateTime time = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
  if (!time.isValid()) return iso;
  // Converted to the desktop's time zone and written in the locale's short date and time form.
  return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat).toStdString();
}

// Enter on a row reopens it; the table would otherwise move down a row.
class TapeView : public QTableView {
 public:
  std::function<void()> onEnter;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only while onEnter is set; otherwise Enter keeps the table's usual behaviour.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
      onEnter();
      return;
    }
    QTableView::keyPressEvent(event);
  }
};

}  // namespace

TapeModel::TapeModel(FormKeeper& keeper, QObject* parent)
    : QAbstractTableModel(parent), keeper_(keeper) {
  reload();
}

void TapeModel::reload() {
  beginResetModel();
  // Only the row count is taken here; tape() loads the file on first use and entry() parses lines
  // later.
  rows_ = keeper_.tape().size();
  // Every cached entry is dropped, since a row number may now point at another line.
  parsed_.assign(rows_, std::nullopt);
  endResetModel();
}

int TapeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_);
}

int TapeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

const TapeEntry& TapeModel::entry(int row) const {
  if (row < 0 || std::size_t(row) >= rows_) return NoEntry();
  auto& slot = parsed_[std::size_t(row)];
  // A line that does not parse caches an empty entry, so it is parsed once and shows as "(not a
  // tape entry)".
  if (!slot) slot = ParseTapeLine(keeper_.tape().line(std::size_t(row))).value_or(TapeEntry());
  return *slot;
}

std::vector<std::string> TapeModel::cells(int row, TimeShown time) const {
  const TapeEntry& shown = entry(row);
  if (shown.form.empty()) return {"", "(not a tape entry)", "", "", ""};
  const FormSpec* form = FindForm(shown.form);
  std::string formText(form != nullptr ? FormCaption(*form) : std::string_view(shown.form));
  // Each pressed key follows the form's caption after an em dash, as the button's text when the
  // form is known.
  for (const std::string& press : shown.press) {
    formText += " \u2014 " + (form != nullptr ? KeyLabel(*form, press) : press);
  }
  // The order is Time, Form, Inputs, Results, Messages, as in titles().
  return {time == TimeShown::Local ? LocalTime(shown.time) : shown.time, formText,
          Labelled(form, shown.fields, false), Labelled(form, shown.results, true),
          MessagesText(shown.messages)};
}

std::vector<std::string> TapeModel::titles() {
  return {"Time", "Form", "Inputs", "Results", "Messages"};
}

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  // Tool tips get the same cut text as the cell.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  // Laying out a cell of megabytes (a list of 100,000 figures) would hold
  // the window up; Copy and Save As still give it whole.
  constexpr qsizetype kShownCharacters = 2000;
  QString text = QString::fromStdString(cells(index.row()).at(std::size_t(index.column())));
  // Past 2000 characters the cell shows the first 2000 and an ellipsis.
  if (text.size() > kShownCharacters) text = text.left(kShownCharacters) + QChar(0x2026);
  return text;
}

QVariant TapeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromStdString(titles().at(std::size_t(section)));
}

TapeWindow::TapeWindow(FormKeeper& keeper, QWidget* owner)
    : QDialog(owner),
      keeper_(keeper),
      model_(new TapeModel(keeper, this)),
      proxy_(new QSortFilterProxyModel(this)),
      view_(new TapeView),
      filter_(new QLineEdit) {
  setWindowTitle(QStringLiteral("Tape"));
  setObjectName(QStringLiteral("tapeWindow"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("F&ilter:"));  // Alt+F is the File menu's
  label->setBuddy(filter_);
  filter_->setAccessibleName(QStringLiteral("Filter"));
  filter_->setPlaceholderText(QStringLiteral("Form, label or figure"));
  filter_->setClearButtonEnabled(true);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(label);
  filterRow->addWidget(filter_);
  layout->addLayout(filterRow);
  layout->addWidget(view_);

  proxy_->setSourceModel(model_);
  // -1 matches the filter against every column's shown text, so local times and labels match, and
  // only the first 2000 characters of a long cell count.
  proxy_->setFilterKeyColumn(-1);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  connect(filter_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
  view_->setModel(proxy_);
  view_->setAccessibleName(QStringLiteral("Tape entries"));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setWordWrap(false);
  view_->setTabKeyNavigation(false);  // Tab leaves the table, as in every other window
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->setStretchLastSection(true);
  const int em = fontMetrics().horizontalAdvance(u'M');
  // Widths are multiples of the font's M width; the last column, Messages, stretches to fill.
  for (const auto& [column, width] : {std::pair{0, 19}, {1, 18}, {2, 30}, {3, 24}}) {
    view_->setColumnWidth(column, width * em);
  }
  // view_ is created as a TapeView, so the cast holds.
  static_cast<TapeView*>(view_)->onEnter = [this] { reopenCurrent(); };
  connect(view_, &QTableView::doubleClicked, this, [this] { reopenCurrent(); });
  buildMenu();
  resize(
      QSize(std::min(110 * em, 1200), 40 * fontMetrics().height()).boundedTo(AvailableRoom(this)));
  // The newest entry is the last row; the window opens with it current and in view.
  if (proxy_->rowCount() > 0) {
    const QModelIndex newest = proxy_->index(proxy_->rowCount() - 1, 0);
    view_->setCurrentIndex(newest);
    view_->scrollTo(newest);
  }
  view_->setFocus();
}

void TapeWindow::buildMenu() {
  auto* bar = new QMenuBar(this);
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                          void (TapeWindow::*slot)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  add(file, QStringLiteral("Save &As..."), kSaveAsKeys, &TapeWindow::saveAs);
  add(file, QStringLiteral("&Export PDF..."), QKeySequence(Qt::CTRL | Qt::Key_E),
      &TapeWindow::exportPdf);
  add(file, QStringLiteral("&Print"), QKeySequence::Print, &TapeWindow::print);
  file->addSeparator();
  // Close ends the dialog through reject().
  add(file, QStringLiteral("&Close"), kCloseKeys, &TapeWindow::reject);
  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  add(edit, QStringLiteral("&Copy"), QKeySequence::Copy, &TapeWindow::copy);
  QAction* all = edit->addAction(QStringLiteral("Select &All"));
  all->setShortcut(QKeySequence::SelectAll);
  connect(all, &QAction::triggered, view_, &QTableView::selectAll);
  QAction* find = edit->addAction(QStringLiteral("&Find"));
  find->setShortcut(kFindKeys);
  connect(find, &QAction::triggered, filter_,
          [this] { filter_->setFocus(Qt::ShortcutFocusReason); });
  edit->addSeparator();
  add(edit, QStringLiteral("&Delete"), QKeySequence::Delete, &TapeWindow::deleteSelection);
  // No shortcut: clearing asks first and is reached only from the menu.
  add(edit, QStringLiteral("C&lear Tape..."), QKeySequence(), &TapeWindow::clearTape);
  QMenu* entry = bar->addMenu(QStringLiteral("E&ntry"));
  add(entry, QStringLiteral("&Open in Its Form"), QKeySequence(), &TapeWindow::reopenCurrent);
  layout()->setMenuBar(bar);
}

std::vector<int> TapeWindow::chosenRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
    rows.push_back(proxy_->mapToSource(index).row());
  }
  // Nothing selected means every row the filter shows, so the command acts on the visible tape.
  if (rows.empty()) {
    for (int row = 0; row < proxy_->rowCount(); ++row) {
      rows.push_back(proxy_->mapToSource(proxy_->index(row, 0)).row());
    }
  }
  // Sorted into tape order, whatever order the rows were selected in.
  std::ranges::sort(rows);
  return rows;
}

CellBlock TapeWindow::chosenCells(TapeModel::TimeShown time) const {
  CellBlock block{TapeModel::titles(), {}};
  for (int row : chosenRows()) block.rows.push_back(model_->cells(row, time));
  return block;
}

void TapeWindow::copy() {
  const CellBlock cells = chosenCells();
  std::string plain;
  for (const auto& row : cells.rows) {
    // Each entry takes three or four plain lines: time and form, then the inputs indented, then
    // the results after "= ", then the messages only when there are any.
    plain += row[0] + "  " + row[1] + "\n  " + row[2] + "\n  = " + row[3] + '\n';
    if (!row[4].empty()) plain += "  " + row[4] + '\n';
  }
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(plain));
  // Tab-separated and HTML forms go on the clipboard too, so spreadsheets and rich editors paste a
  // table.
  mime->setData(QStringLiteral("text/tab-separated-values"),
                QByteArray::fromStdString(TabSeparated(cells)));
  mime->setHtml(QString::fromStdString(HtmlTable(cells)));
  QApplication::clipboard()->setMimeData(mime);
}

void TapeWindow::saveAs() {
  const std::vector<FileType> types = {{u"CSV files", u"csv"}, {u"JSON Lines files", u"jsonl"}};
  const auto choice = AskSavePath(this, QStringLiteral("Save Tape"), types, QStringLiteral("tape"));
  if (!choice) return;
  std::string bytes;
  // The JSON Lines choice (index 1) writes the chosen lines as the tape file holds them; otherwise
  // CSV.
  if (choice->typeIndex == 1) {
    for (int row : chosenRows()) (bytes += keeper_.tape().line(std::size_t(row))) += '\n';
  } else {
    // A file for other programs: times as the tape has them, which they read.
    const CellBlock cells = chosenCells(TapeModel::TimeShown::Iso);
    const auto addRow = [&bytes](const std::vector<std::string>& row) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) bytes += ',';
        AppendCsvCell(bytes, row[i]);
      }
      // Rows end in CRLF, and the header row comes first.
      bytes += "\r\n";
    };
    addRow(cells.header);
    for (const auto& row : cells.rows) addRow(row);
  }
  const QString fault = WriteFileAtomically(ToQt(choice->path), QByteArray::fromStdString(bytes));
  if (!fault.isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Save Tape"),
                         QStringLiteral("The tape could not be saved: %1").arg(fault));
  }
}

Schedule TapeWindow::chosenAsSchedule() const {
  Schedule schedule;
  schedule.title = "Calculation tape";
  const CellBlock cells = chosenCells();
  for (const std::string& title : cells.header) {
    schedule.columns.push_back({title, title, ScheduleColumn::Kind::Date});
  }
  schedule.rows = cells.rows;
  // Every column's total is empty.
  schedule.totals.assign(cells.header.size(), "");
  return schedule;
}

void TapeWindow::exportPdf() {
  const auto choice = AskSavePath(this, QStringLiteral("Export PDF"), {{u"PDF files", u"pdf"}},
                                  QStringLiteral("tape"));
  if (!choice) return;
  const QByteArray pdf = SchedulePdf(chosenAsSchedule());
  // An empty PDF counts as a failure, and nothing is written then.
  const QString fault = pdf.isEmpty() ? QStringLiteral("the pages could not be made")
                                      : WriteFileAtomically(ToQt(choice->path), pdf);
  if (!fault.isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Export PDF"),
                         QStringLiteral("The PDF could not be written: %1").arg(fault));
  }
}

void TapeWindow::print() {
  switch (PrintSchedule(chosenAsSchedule())) {
    case PrintOutcome::Printed:
      return;
    case PrintOutcome::NoDefaultPrinter:
      QMessageBox::warning(this, QStringLiteral("Print"),
                           QStringLiteral("There is no default printer. Choose one in the "
                                          "system's printer settings, or use File > Export PDF."));
      return;
    case PrintOutcome::Failed:
      QMessageBox::warning(this, QStringLiteral("Print"),
                           QStringLiteral("The printer did not take the tape."));
      return;
  }
}

void TapeWindow::deleteSelection() {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
    rows.push_back(std::size_t(proxy_->mapToSource(index).row()));
  }
  // Unlike copy, an empty selection does nothing: deleting never falls back to the visible rows.
  if (rows.empty()) return;
  QMessageBox ask(QMessageBox::Question, QStringLiteral("Delete"),
                  rows.size() == 1
                      ? QStringLiteral("Delete the selected entry of the tape? This cannot be "
                                       "undone.")
                      : QStringLiteral("Delete the %1 selected entries of the tape? This cannot "
                                       "be undone.")
                            .arg(rows.size()),
                  QMessageBox::Yes | QMessageBox::Cancel, this);
  // Cancel is the default, so Enter alone does not delete.
  ask.setDefaultButton(QMessageBox::Cancel);
  if (ask.exec() != QMessageBox::Yes) return;
  // The rows are source rows, and so indices into keeper_.tape().
  const QString fault = keeper_.removeFromTape(rows);
  if (!fault.isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Delete"),
                         QStringLiteral("The tape could not be changed: %1").arg(fault));
  }
  // Reloaded even when the write failed, to show what the tape holds now.
  model_->reload();
}

void TapeWindow::clearTape() {
  QMessageBox ask(QMessageBox::Question, QStringLiteral("Clear Tape"),
                  QStringLiteral("Delete every entry of the tape? This cannot be undone."),
                  QMessageBox::Yes | QMessageBox::Cancel, this);
  ask.setDefaultButton(QMessageBox::Cancel);
  if (ask.exec() != QMessageBox::Yes) return;
  // An empty list with `all` set removes every entry.
  const QString fault = keeper_.removeFromTape({}, true);
  if (!fault.isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Clear Tape"),
                         QStringLiteral("The tape could not be cleared: %1").arg(fault));
  }
  model_->reload();
}

void TapeWindow::reopenCurrent() {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return;
  const TapeEntry& chosen = model_->entry(proxy_->mapToSource(current).row());
  const FormSpec* form = FindForm(chosen.form);
  if (form == nullptr) return;
  FormRequest request{form, {}};
  request.run.presses.clear();
  for (const auto& [name, text] : chosen.fields) {
    const Input* input = InputByKey(*form, name);
    auto utf16 = Utf8ToUtf16(text);
    // Fields whose name the form no longer has, or whose text is not valid UTF-8, are dropped; no
    // keys are pressed, so the form opens with the inputs alone.
    if (input != nullptr && utf16) request.run.fields.emplace_back(input->id, std::move(*utf16));
  }
  const std::unique_ptr<Dialog> dialog = CreateDialog(form->className);
  if (dialog == nullptr) return;
  // Taken by the new window's keeping as it opens, in place of its remembered inputs.
  keeper_.setPendingRequest(std::move(request));
  // Presses in the reopened form append to the tape; the revision tells whether the table must
  // reload.
  const std::size_t revision = keeper_.tapeRevision();
  {
    // Scoped so the host is destroyed before the model reloads.
    QtDialogHost host(*dialog, this);
    dialog->onInitDialog(host);
    host.exec();
  }
  if (keeper_.tapeRevision() != revision) {
    model_->reload();
    view_->scrollToBottom();
  }
}

void ShowTapeWindow(QWidget* owner) {
  FormKeeper* keeper = FormKeeper::current();
  if (keeper == nullptr) return;
  TapeWindow window(*keeper, owner);
  // The window is built first, so its model has loaded the tape and any skipped lines are known;
  // the note shows once, before the window.
  if (const QString problem = keeper->takeTapeProblem(); !problem.isEmpty()) {
    QMessageBox::information(owner, QStringLiteral("Tape"), problem);
  }
  window.exec();
}

}  // namespace vertora
