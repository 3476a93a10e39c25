// The schedule window: a schedule's rows in a table with its totals kept
// apart, and its chart, on two tabs; Save As CSV or text, Export PDF,
// Print, chart export as PNG or SVG, and Copy for spreadsheets.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "forms/schedule.h"
#include "report/report_host.h"
#include "report/schedule_export.h"

class QChartView;
class QMenu;
class QTabWidget;
class QTableView;

namespace vertora {

class ScheduleTableModel;

class ScheduleWindow : public QDialog {
  Q_OBJECT

 public:
  // A resizable window over `owner` (none: a window of its own) showing a
  // copy of `schedule`, not yet shown.
  ScheduleWindow(Schedule schedule, QWidget* owner);
  ~ScheduleWindow() override;

  const Schedule& schedule() const { return schedule_; }
  QTableView* rowsView() const { return rows_; }
  QTableView* totalsView() const { return totals_; }
  // The chart views, built when the chart is first shown.
  const std::vector<QChartView*>& chartViews() const { return chartViews_; }

  ScheduleView view() const;
  void showView(ScheduleView view);

  // The menu's commands.
  void saveAs();
  void exportPdf();
  void exportChart();
  void print();
  void copy();
  void selectAll();
  void showTable();
  void showChart();

  // A command of the form whose schedule this is, in the window's What-if
  // menu. The window closes first; `run` then runs over the form's window,
  // unless `context` has gone by then.
  void addFormCommand(const QString& text, const QKeySequence& keys, QObject* context,
                      std::function<void()> run);

  // What Copy puts on the clipboard: the selected cells of the view with the
  // focus, under their column titles; every row when nothing is selected.
  CellBlock cellsToCopy() const;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenu();
  QWidget* buildTablePage();
  void buildChartPage();
  void fitColumns();
  void spreadColumns();
  void styleCharts();
  // Asks for a path and writes what `content` makes for the type chosen;
  // a failure is told in a message box.
  void saveFile(const QString& caption, const std::vector<FileType>& types,
                const QString& suggestedStem,
                const std::function<QByteArray(std::size_t type)>& content);

  Schedule schedule_;
  QMenu* formMenu_ = nullptr;
  // Declared after the schedule they read, so they go before it; the views
  // over them go first of all, in the destructor.
  std::unique_ptr<ScheduleTableModel> rowsModel_;
  std::unique_ptr<ScheduleTableModel> totalsModel_;
  QTabWidget* tabs_ = nullptr;
  QTableView* rows_ = nullptr;
  QWidget* rowsViewport_ = nullptr;  // rows_'s, watched for its width
  QTableView* totals_ = nullptr;
  QWidget* chartPage_ = nullptr;
  std::vector<QChartView*> chartViews_;
  std::vector<int> fittedWidths_;  // each column's room for its widest text
};

// Shows `schedule` in a modal ScheduleWindow over `owner`, on `view`, and
// returns when the user has closed it.
void ShowScheduleWindow(const Schedule& schedule, QWidget* owner,
                        ScheduleView view = ScheduleView::Table);

}  // namespace vertora
