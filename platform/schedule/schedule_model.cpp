/*
 * Serves one schedule's cells to Qt views as a read-only table. The `Part` chosen at construction
 * decides whether the table is every data row or the single totals row. `rowCount` and
 * `columnCount` bound every lookup. `text` gives the cell string, which `data`, `headerData` and
 * the page painter all share. `alignment` follows the column's kind, except for the "Total" label.
 * The model keeps a reference to the schedule, not a copy.
 */
#include "platform/schedule/schedule_model.h"

namespace vertora {
namespace {

constexpr char kTotalLabel[] = "Total";

}  // namespace

ScheduleTableModel::ScheduleTableModel(const Schedule& schedule, Part part, QObject* parent)
    : QAbstractTableModel(parent), schedule_(schedule), part_(part) {}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // The totals part has exactly one row when the schedule has totals and none when they are empty,
  // so its view can be hidden.
  if (part_ == Part::Totals) return schedule_.totals.empty() ? 0 : 1;
  return static_cast<int>(schedule_.rows.size());
}

int ScheduleTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(schedule_.columns.size());
}

std::string ScheduleTableModel::text(int row, int column) const {
  // Any index out of range yields empty text, including the row -1 that `headerData` passes to
  // `alignment`.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  const std::vector<std::string>& cells =
      part_ == Part::Totals ? schedule_.totals : schedule_.rows[static_cast<std::size_t>(row)];
  const auto at = static_cast<std::size_t>(column);
  // A row shorter than the column list gives empty text for the cells it lacks.
  const std::string cell = at < cells.size() ? cells[at] : std::string();
  // The label only fills an empty first cell of the totals row; a first cell that holds a figure
  // is shown as it is.
  if (part_ == Part::Totals && column == 0 && cell.empty()) return kTotalLabel;
  return cell;
}

Qt::Alignment ScheduleTableModel::alignment(int row, int column) const {
  // A header asks with row -1, whose text is empty, so a header never takes the label's left
  // alignment and instead follows its column's kind.
  const bool label = part_ == Part::Totals && column == 0 && text(row, column) == kTotalLabel;
  if (label) return Qt::AlignLeft | Qt::AlignVCenter;
  // Every kind other than Date and Text falls to the default and is aligned right.
  switch (schedule_.columns[static_cast<std::size_t>(column)].kind) {
    case ScheduleColumn::Kind::Date:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case ScheduleColumn::Kind::Text:
      return Qt::AlignLeft | Qt::AlignVCenter;
    default:
      return Qt::AlignRight | Qt::AlignVCenter;
  }
}

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(text(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(alignment(index.row(), index.column()));
  }
  return {};
}

QVariant ScheduleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(schedule_.columns[static_cast<std::size_t>(section)].title);
  }
  // Titles stand over their figures.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment(-1, section));
  return {};
}

}  // namespace vertora
