// A schedule's rows, or its totals row, as a Qt table model: the views ask
// for the cells on show only, so a 10000-row schedule opens at once.
#pragma once

#include <QAbstractTableModel>
#include <string>

#include "forms/schedule.h"

namespace vertora {

class ScheduleTableModel : public QAbstractTableModel {
 public:
  enum class Part { Rows, Totals };

  // The schedule must outlive the model.
  ScheduleTableModel(const Schedule& schedule, Part part, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The text of a cell as shown; empty for a cell the schedule lacks. The
  // totals row shows "Total" in a first cell that adds nothing up.
  std::string text(int row, int column) const;
  // Figures and counts to the right, dates centred, the "Total" label left.
  Qt::Alignment alignment(int row, int column) const;

 private:
  const Schedule& schedule_;
  Part part_;
};

}  // namespace vertora
