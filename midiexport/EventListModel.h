#pragma once
// The table model through which the view `Events` shows the tool's event grid. It holds the
// cells as they were at the last Reload (the texts are shared, not copied), so the view never
// sees the grid change under it, and only the rows on screen are ever painted.
#include <QAbstractTableModel>

#include "midiexport/sequence/model/MidiFileModel.h"

class TEventListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TEventListModel(const midiseq::EventGrid& grid, QObject* parent);

  // Shows the grid as it is now.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The grid's own column headers are blank: its row 0 holds the headings.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const midiseq::EventGrid& grid_;
  std::vector<std::array<QString, midiseq::EventGrid::kColumns>> cells_;
};
