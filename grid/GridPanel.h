#pragma once
// The painted note grid: one widget that draws the 2048 cells of a TNoteCells with the panels
// around them, and turns mouse clicks on a cell or a box panel into the form's handlers.
//
// A changed colour repaints that cell's rectangle only. A double click arrives as a click on
// the first press and release and a double click on the second press; its release clicks
// nothing. Only the left button clicks.
//
// GUI thread only.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "grid/GridGeometry.h"
#include "grid/NoteCells.h"

class TNoteCells;

class TGridPanel : public QWidget {
 public:
  TGridPanel(QWidget* parent, TNoteCells& cells);
  ~TGridPanel() override;

  std::function<void(int cellTag)> OnCellClick;
  std::function<void(int cellTag)> OnCellDblClick;
  // A click on a box panel outside its cells, with the panel's tag (0..95).
  std::function<void(int boxTag)> OnBoxClick;

  // The label in the top strip of a box panel.
  const QString& BoxLabel(int track, int box) const;
  void SetBoxLabel(int track, int box, const QString& text);

  // How far each track's row (1..12) lies below its place in the grid's plan: the control bars
  // that open under the rows above it push it down. The panel grows by the last row's shift
  // and the bar under it, as the page gives it.
  void SetRowShifts(const std::array<int, grid::kTracks + 1>& shifts);
  int RowShift(int track) const { return shifts_[track]; }
  // Where cell n and what lies under a point are on this panel, with the rows moved.
  QRect CellArea(int n) const;
  grid::GridHit HitAt(QPoint p) const;

  // How many cells the last paint drew.
  int LastPaintedCells() const { return lastPaintedCells_; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  static int LabelIndex(int track, int box) { return grid::BoxTag(track, box); }

  TNoteCells& cells_;
  std::array<QString, 96> labels_;
  std::array<int, grid::kTracks + 1> shifts_{};
  grid::GridHit pressed_;
  Qt::CursorShape cursorShape_ = Qt::ArrowCursor;
  int lastPaintedCells_ = 0;
};
