#include "grid/GridPanel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "grid/NoteCells.h"
#include "ui/Events.h"

namespace {

const QColor kPanelColor(0x26, 0x2b, 0x30);
const QColor kHidePanelColor(0x2f, 0x35, 0x3b);
const QColor kBoxColor(0x3c, 0x44, 0x4c);
const QColor kHolderColor(0x50, 0x5a, 0x64);
const QColor kLabelColor(0xc8, 0xcd, 0xd2);

bool SameTarget(const grid::GridHit& a, const grid::GridHit& b) {
  return a.kind == b.kind && a.cell == b.cell && a.boxTag == b.boxTag;
}

}  // namespace

TGridPanel::TGridPanel(QWidget* parent, TNoteCells& cells) : QWidget(parent), cells_(cells) {
  setObjectName(QStringLiteral("GridPanel"));
  setFixedSize(grid::kPanelWidth, grid::kPanelHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  cells_.OnColorChange = [this](int n) { update(CellArea(n)); };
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

void TGridPanel::SetRowShifts(const std::array<int, grid::kTracks + 1>& shifts) {
  if (shifts == shifts_) return;
  shifts_ = shifts;
  update();
}

QRect TGridPanel::CellArea(int n) const {
  if (!grid::IsCellNr(n)) return {};
  return grid::CellRect(n).translated(0, shifts_[grid::PlaceOf(n).track]);
}

grid::GridHit TGridPanel::HitAt(QPoint p) const {
  for (int t = 1; t <= grid::kTracks; ++t) {
    const QPoint planned = p - QPoint(0, shifts_[t]);
    if (grid::TrackRowRect(t).contains(planned)) return grid::HitTest(planned);
  }
  return {};
}

void TGridPanel::paintEvent(QPaintEvent* e) {
  using namespace grid;
  QPainter p(this);
  p.fillRect(e->rect(), kPanelColor);
  QFont labelFont = font();
  labelFont.setPixelSize(7);
  p.setFont(labelFont);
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
        if (t <= 4 && HolderRect(n).intersects(dirty)) p.fillRect(HolderRect(n), kHolderColor);
        paintCell(n, dirty);
        if (t >= 5 && t <= 8) paintCell(OffBeatCellNr(t, b, s), dirty);
      }
    }
    p.restore();
  }
  lastPaintedCells_ = painted;
}

void TGridPanel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton ? HitAt(e->position().toPoint()) : grid::GridHit{};
}

void TGridPanel::mouseReleaseEvent(QMouseEvent* e) {
  const grid::GridHit pressed = pressed_;
  pressed_ = {};
  if (e->button() != Qt::LeftButton) return;
  const grid::GridHit hit = HitAt(e->position().toPoint());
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
  const grid::GridHit hit = HitAt(e->position().toPoint());
  if (hit.kind == grid::GridHit::Cell && OnCellDblClick)
    ui::Guard([&] { OnCellDblClick(hit.cell); });
}

void TGridPanel::mouseMoveEvent(QMouseEvent* e) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (HitAt(e->position().toPoint()).kind) {
    case grid::GridHit::Cell:
      shape = Qt::PointingHandCursor;
      break;
    case grid::GridHit::BoxPanel:
      shape = Qt::DragCopyCursor;
      break;
    default:
      break;
  }
  if (shape != cursorShape_) {
    cursorShape_ = shape;
    setCursor(shape);
  }
}

bool TGridPanel::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const grid::GridHit hit = HitAt(help->pos());
  // Only the cells of tracks 1 to 4 carry a note name.
  if (hit.kind == grid::GridHit::Cell && grid::IsNoteCell(hit.cell) &&
      !cells_.Hint(hit.cell).isEmpty()) {
    QToolTip::showText(help->globalPos(), cells_.Hint(hit.cell), this, CellArea(hit.cell));
  } else {
    QToolTip::hideText();
    e->ignore();
  }
  return true;
}
