/*
 * Paints the cells, box labels and copied-box outline, and translates mouse events into the
 * callbacks the owner sets. Layout comes from the grid functions in unshifted plan coordinates;
 * shifts_ moves each track's row down, so painting adds the shift and HitAt takes it off. TargetAt
 * then applies the copy and paste modes, and clicks and the pointer shape both go through it. The
 * setters compare with the held state first and ask for a repaint only when something changed.
 */
#include "grid/GridPanel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QToolTip>

#include "song/NoteCells.h"
#include "ui/Events.h"
#include "ui/ScaledLayout.h"

namespace {

const QColor kPanelColor(0x26, 0x2b, 0x30);
const QColor kHidePanelColor(0x2f, 0x35, 0x3b);
const QColor kBoxColor(0x3c, 0x44, 0x4c);
const QColor kHolderColor(0x50, 0x5a, 0x64);
const QColor kLabelColor(0xe4, 0xe7, 0xea);
const QColor kCopiedColor = QColor::fromRgba(grid::kCopiedOutline);

bool SameTarget(const grid::GridHit& a, const grid::GridHit& b) {
  return a.kind == b.kind && a.cell == b.cell && a.boxTag == b.boxTag;
}

// The arrow pointer with a badge for the mode: two sheets for copy, a clipboard for paste.
QCursor ModeCursor(bool paste) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygonF arrow({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {11, 20}, {8, 13}, {13, 13}});
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
  p.setBrush(kCopiedColor);
  p.drawRoundedRect(QRectF(14.5, 14.5, 17, 17), 3, 3);
  p.setBrush(Qt::white);
  if (paste) {
    p.drawRect(QRectF(18.5, 19.5, 10, 10));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(21.5, 17.5, 4, 3));
  } else {
    p.drawRect(QRectF(17.5, 17.5, 8, 8));
    p.drawRect(QRectF(21.5, 21.5, 8, 8));
  }
  // The painter has to let go of the pixmap before the cursor is made from it. The hot spot (1, 1)
  // is the arrow's tip.
  p.end();
  return QCursor(picture, 1, 1);
}

}  // namespace

TGridPanel::TGridPanel(QWidget* parent, song::TNoteCells& cells)
    : QWidget(parent),
      cells_(cells),
      copyCursor_(ModeCursor(false)),
      pasteCursor_(ModeCursor(true)) {
  setObjectName(QStringLiteral("GridPanel"));
  setFixedSize(grid::kPanelWidth, grid::kPanelHeight);
  // Qt then does not clear the background, so paintEvent must fill the whole exposed rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held and the pointer shape would lag.
  setMouseTracking(true);
  // The callback holds this panel, so the destructor takes it off; the cells must outlive the
  // panel.
  cells_.OnColorChange = [this](int n) { update(CellArea(n)); };
}

void TGridPanel::SetBoxModes(bool copy, bool paste) {
  if (copy == copyMode_ && paste == pasteMode_) return;
  const bool outlined = CopiedBoxOutlined();
  copyMode_ = copy;
  pasteMode_ = paste;
  // Going from copy to paste mode removes the outline, so the box is repainted. The pointer is
  // refreshed too, since no mouse move need follow.
  if (outlined != CopiedBoxOutlined()) update(CopiedBoxArea());
  ShowPointer();
}

void TGridPanel::SetCopiedBox(int boxTag) {
  if (boxTag < 0 || boxTag >= song::kTracks * song::kBoxes) boxTag = -1;
  if (boxTag == copiedBox_) return;
  // CopiedBoxArea reads copiedBox_, so the old box is marked for repaint before the number changes
  // and the new one after.
  if (CopiedBoxOutlined()) update(CopiedBoxArea());
  copiedBox_ = boxTag;
  if (CopiedBoxOutlined()) update(CopiedBoxArea());
}

QRect TGridPanel::CopiedBoxArea() const {
  if (copiedBox_ < 0) return {};
  // Undoes BoxTag: tag 14 is track 3 (14 % 12 + 1) and box 2 (14 / 12 + 1).
  const int track = copiedBox_ % song::kTracks + 1;
  const int box = copiedBox_ / song::kTracks + 1;
  return grid::BoxPanelRect(track, box).translated(0, shifts_[track]);
}

TGridPanel::~TGridPanel() {
  cells_.OnColorChange = nullptr;
}

const QString& TGridPanel::BoxLabel(int track, int box) const {
  return labels_[LabelIndex(track, box)];
}

void TGridPanel::SetBoxLabel(int track, int box, const QString& text) {
  QString& label = labels_[LabelIndex(track, box)];
  if (label == text) return;
  label = text;
  update(grid::BoxLabelRect(track, box).translated(0, shifts_[track]));
}

void TGridPanel::SetRowShifts(const std::array<int, song::kTracks + 1>& shifts) {
  if (shifts == shifts_) return;
  shifts_ = shifts;
  update();
}

QRect TGridPanel::CellArea(int n) const {
  if (!song::IsCellNr(n)) return {};
  return grid::CellRect(n).translated(0, shifts_[song::PlaceOf(n).track]);
}

grid::GridHit TGridPanel::HitAt(QPoint p) const {
  for (int t = 1; t <= song::kTracks; ++t) {
    // The shift depends on the row and the row on the shift, so each row is tried with its own:
    // with row 5 moved down 40, y 200 becomes 160, inside its 158 to 183.
    const QPoint planned = p - QPoint(0, shifts_[t]);
    if (grid::TrackRowRect(t).contains(planned)) return grid::HitTest(planned);
  }
  return {};
}

grid::GridHit TGridPanel::TargetAt(QPoint p) const {
  grid::GridHit hit = HitAt(p);
  // A whole box becomes one target with no cell, so a press and release on different cells of it
  // still make a click.
  if (BoxClicks() && hit.boxTag >= 0) return {grid::GridHit::BoxPanel, -1, hit.boxTag};
  // Beside the cells a box panel takes a click only in copy or paste mode.
  if (hit.kind == grid::GridHit::BoxPanel && !BoxClicks()) return {};
  return hit;
}

QFont TGridPanel::LabelFont() const {
  QFont labelFont = font();
  labelFont.setPixelSize(8);
  return labelFont;
}

void TGridPanel::paintEvent(QPaintEvent* e) {
  using namespace grid;
  using namespace song;
  QPainter p(this);
  p.fillRect(e->rect(), kPanelColor);
  p.setFont(LabelFont());
  p.setPen(kLabelColor);

  int painted = 0;
  auto paintCell = [&](int n, const QRect& dirty) {
    const QRect r = CellRect(n);
    if (!r.intersects(dirty)) return;
    p.fillRect(r, QColor::fromRgba(cells_.Color(n)));
    ++painted;
  };
  for (int t = 1; t <= kTracks; ++t) {
    // Each row is drawn at its place in the plan, moved down by its shift.
    const QRect dirty = e->rect().translated(0, -shifts_[t]);
    if (!TrackRowRect(t).intersects(dirty)) continue;
    // Saved and restored for each row, or the shifts would add up from row to row.
    p.save();
    p.translate(0, shifts_[t]);
    p.fillRect(HidePanelRect(t), kHidePanelColor);
    for (int b = 1; b <= kBoxes; ++b) {
      if (!BoxPanelRect(t, b).intersects(dirty)) continue;
      p.fillRect(BoxPanelRect(t, b), kBoxColor);
      const QString& label = labels_[LabelIndex(t, b)];
      if (!label.isEmpty() && BoxLabelRect(t, b).intersects(dirty))
        p.drawText(BoxLabelRect(t, b), Qt::AlignLeft | Qt::AlignVCenter, label);
      for (int s = 1; s <= kSteps; ++s) {
        const int n = MainCellNr(t, b, s);
        // The holder goes down first, as the cell lies on top of it.
        if (t <= 4 && HolderRect(n).intersects(dirty)) p.fillRect(HolderRect(n), kHolderColor);
        paintCell(n, dirty);
        if (t >= 5 && t <= 8) paintCell(OffBeatCellNr(t, b, s), dirty);
      }
    }
    p.restore();
  }
  if (CopiedBoxOutlined() && CopiedBoxArea().intersects(e->rect())) {
    p.setPen(QPen(kCopiedColor, 2));
    p.setBrush(Qt::NoBrush);
    // One unit in, the pen 2 wide stays within the box and so within the area the setters repaint.
    p.drawRect(CopiedBoxArea().adjusted(1, 1, -1, -1));
  }
  lastPaintedCells_ = painted;
}

void TGridPanel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton ? TargetAt(e->position().toPoint()) : grid::GridHit{};
}

void TGridPanel::mouseReleaseEvent(QMouseEvent* e) {
  // Taken and cleared at once, so a press serves one release whatever the handler does.
  const grid::GridHit pressed = pressed_;
  pressed_ = {};
  if (e->button() != Qt::LeftButton) return;
  const grid::GridHit hit = TargetAt(e->position().toPoint());
  // Releasing on another target cancels the click. Two empty hits also match, but their kind calls
  // no handler.
  if (!SameTarget(hit, pressed)) return;
  if (hit.kind == grid::GridHit::Cell && OnCellClick)
    ui::Guard([&] { OnCellClick(hit.cell); });
  else if (hit.kind == grid::GridHit::BoxPanel && OnBoxClick)
    ui::Guard([&] { OnBoxClick(hit.boxTag); });
}

void TGridPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  // The release that follows has no press of its own, so it clicks nothing.
  pressed_ = {};
  if (e->button() != Qt::LeftButton) return;
  const grid::GridHit hit = TargetAt(e->position().toPoint());
  if (hit.kind == grid::GridHit::Cell && OnCellDblClick)
    ui::Guard([&] { OnCellDblClick(hit.cell); });
}

void TGridPanel::mouseMoveEvent(QMouseEvent* e) {
  pointer_ = e->position().toPoint();
  ShowPointer();
}

void TGridPanel::leaveEvent(QEvent* e) {
  // No row contains (-1, -1), so a mode change while the mouse is away picks the arrow.
  pointer_ = {-1, -1};
  QWidget::leaveEvent(e);
}

void TGridPanel::ShowPointer() {
  const grid::GridHit hit = TargetAt(pointer_);
  Pointer look = Pointer::Arrow;
  if (hit.kind == grid::GridHit::BoxPanel)
    look = copyMode_ ? Pointer::Copy : Pointer::Paste;
  else if (hit.kind == grid::GridHit::Cell)
    look = Pointer::Hand;
  if (look == pointerLook_) return;
  pointerLook_ = look;
  switch (look) {
    case Pointer::Hand:
      ui::SetControlCursor(*this, Qt::PointingHandCursor);
      break;
    case Pointer::Copy:
      ui::SetControlCursor(*this, copyCursor_);
      break;
    case Pointer::Paste:
      ui::SetControlCursor(*this, pasteCursor_);
      break;
    default:
      ui::SetControlCursor(*this, Qt::ArrowCursor);
      break;
  }
}

bool TGridPanel::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  // HitAt, not TargetAt: note names stay available in copy and paste mode.
  const grid::GridHit hit = HitAt(help->pos());
  // Only the cells of tracks 1 to 4 carry a note name.
  if (hit.kind == grid::GridHit::Cell && song::IsNoteCell(hit.cell) &&
      !cells_.Hint(hit.cell).isEmpty()) {
    QToolTip::showText(help->globalPos(), cells_.Hint(hit.cell), this, CellArea(hit.cell));
  } else {
    QToolTip::hideText();
    e->ignore();
  }
  return true;
}
