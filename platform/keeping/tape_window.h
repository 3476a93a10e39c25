// The tape window: every calculation pressed, oldest first, newest in
// view, each named by its form's caption and the key pressed, at the
// desktop's local time; a filter, Copy, Save As (CSV, JSON Lines), Export
// PDF and Print on the schedule window's pages, Delete and Clear (each asks
// first), and Enter to reopen an entry's form with its inputs.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <vector>

#include "keep/tape.h"
#include "report/schedule_export.h"

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace vertora {

class FormKeeper;

// The tape's lines as rows; each line is read when first shown.
class TapeModel : public QAbstractTableModel {
 public:
  enum Column { Time, Form, Inputs, Results, Messages, ColumnCount };

  explicit TapeModel(FormKeeper& keeper, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The entry of a row; an empty one (no form) for a line that is none.
  const TapeEntry& entry(int row) const;
  // The time as the desktop shows it, or as the tape file has it (ISO 8601).
  enum class TimeShown { Local, Iso };
  // The texts of a row, as the columns show them.
  std::vector<std::string> cells(int row, TimeShown time = TimeShown::Local) const;
  static std::vector<std::string> titles();
  // Reads the keeper's tape again (after a press, Delete or Clear).
  void reload();

 private:
  FormKeeper& keeper_;
  std::size_t rows_ = 0;
  mutable std::vector<std::optional<TapeEntry>> parsed_;
};

class TapeWindow : public QDialog {
  Q_OBJECT

 public:
  TapeWindow(FormKeeper& keeper, QWidget* owner);

  QTableView* view() const { return view_; }
  QLineEdit* filter() const { return filter_; }
  TapeModel& model() const { return *model_; }

  // The rows selected, by tape row, in tape order; every shown row when
  // none is selected.
  std::vector<int> chosenRows() const;
  CellBlock chosenCells(TapeModel::TimeShown time = TapeModel::TimeShown::Local) const;

  void copy();
  void saveAs();
  void exportPdf();
  void print();
  void deleteSelection();
  void clearTape();
  // Opens the form of the current entry with its inputs.
  void reopenCurrent();

 private:
  void buildMenu();
  Schedule chosenAsSchedule() const;

  FormKeeper& keeper_;
  TapeModel* model_;
  QSortFilterProxyModel* proxy_;
  QTableView* view_;
  QLineEdit* filter_;
};

// Shows the tape window over `owner` and returns when it closes; a tape
// with a line cut short says so once.
void ShowTapeWindow(QWidget* owner);

}  // namespace vertora
