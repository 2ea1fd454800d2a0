#pragma once
// The painted note grid: one widget that draws the 2048 cells of a TNoteCells with the panels
// around them, and turns mouse clicks on a cell or a box panel into the form's handlers.
//
// While the box clipboard's copy or paste mode is on, a click anywhere on a box, its cells
// included, is a click on its box panel and toggles no cell; the pointer over a box shows the
// mode, and in copy mode the box copied last is outlined. Without either mode a click on a cell
// is the cell's and a click beside the cells does nothing.
//
// A changed colour repaints that cell's rectangle only. A double click arrives as a click on
// the first press and release and a double click on the second press; its release clicks
// nothing. Only the left button clicks.
//
// GUI thread only.
#include <QColor>
#include <QCursor>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "grid/GridGeometry.h"
#include "song/NoteCells.h"

namespace grid {
// The outline of the box copied last: the deep sky blue of the pressed Copy button's caption.
inline constexpr QRgb kCopiedOutline = 0xFF00BFFF;
}  // namespace grid

class TGridPanel : public QWidget {
 public:
  TGridPanel(QWidget* parent, song::TNoteCells& cells);
  ~TGridPanel() override;

  std::function<void(int cellTag)> OnCellClick;
  std::function<void(int cellTag)> OnCellDblClick;
  // A click on a box panel in copy or paste mode, with the panel's tag (0..95).
  std::function<void(int boxTag)> OnBoxClick;

  // The box clipboard's modes, as the form's flags stand.
  void SetBoxModes(bool copy, bool paste);
  bool BoxClicks() const { return copyMode_ || pasteMode_; }
  // The box copied last (its panel's tag), outlined while copy mode lasts; -1 for none.
  void SetCopiedBox(int boxTag);
  int CopiedBox() const { return copiedBox_; }
  bool CopiedBoxOutlined() const { return copyMode_ && copiedBox_ >= 0; }
  // Where the outline of the copied box is drawn, with the rows moved.
  QRect CopiedBoxArea() const;
  // The pointer over a box in copy mode and in paste mode.
  const QCursor& CopyCursor() const { return copyCursor_; }
  const QCursor& PasteCursor() const { return pasteCursor_; }

  // The label in the top strip of a box panel.
  const QString& BoxLabel(int track, int box) const;
  // The font of the labels, 8 units high: 9 pixels and more on the smallest screen.
  QFont LabelFont() const;
  void SetBoxLabel(int track, int box, const QString& text);

  // How far each track's row (1..12) lies below its place in the grid's plan: the control bars
  // that open under the rows above it push it down. The panel grows by the last row's shift
  // and the bar under it, as the page gives it.
  void SetRowShifts(const std::array<int, song::kTracks + 1>& shifts);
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
  void leaveEvent(QEvent* e) override;

 private:
  static int LabelIndex(int track, int box) { return grid::BoxTag(track, box); }
  // What a click at `p` reaches: in copy or paste mode a whole box is its box panel.
  grid::GridHit TargetAt(QPoint p) const;
  void ShowPointer();

  song::TNoteCells& cells_;
  std::array<QString, 96> labels_;
  std::array<int, song::kTracks + 1> shifts_{};
  grid::GridHit pressed_;
  bool copyMode_ = false;
  bool pasteMode_ = false;
  int copiedBox_ = -1;
  QPoint pointer_{-1, -1};  // where the pointer is over the panel; off it (-1, -1)
  QCursor copyCursor_;
  QCursor pasteCursor_;
  enum class Pointer { Arrow, Hand, Copy, Paste } pointerLook_ = Pointer::Arrow;
  int lastPaintedCells_ = 0;
};
