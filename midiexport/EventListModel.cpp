/*
 * Serves a table view from a private copy of the grid's cells, which is empty until the first
 * Reload and follows later grid changes only at the next one.
 */
#include "midiexport/EventListModel.h"

TEventListModel::TEventListModel(const midiseq::EventGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

void TEventListModel::Reload() {
  // The copy is replaced inside the reset because its row count may change; views then drop their
  // old indexes and ask again.
  beginResetModel();
  cells_ = grid_.Cells;
  endResetModel();
}

int TEventListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(cells_.size());
}

int TEventListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : midiseq::EventGrid::kColumns;
}

QVariant TEventListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= cells_.size() ||
      index.column() >= midiseq::EventGrid::kColumns)
    return {};
  return cells_[size_t(index.row())][size_t(index.column())];
}

QVariant TEventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Without this blank text the base class would number the sections 1, 2, 3.
  if (role == Qt::DisplayRole) return QString();
  return QAbstractTableModel::headerData(section, orientation, role);
}
