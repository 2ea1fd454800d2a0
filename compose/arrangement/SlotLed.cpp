#include "compose/arrangement/SlotLed.h"

#include <QMouseEvent>
#include <QPainter>

#include "song/Song.h"

namespace arrangement {

namespace {

using namespace song;

struct Look {
  QColor fill;
  QColor border;
};

// Thresholds halfway between the four levels, so that any level has a look.
Look LookOf(double level) {
  if (level >= (kLedSelected + kLedPlayed) / 2)
    return {QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x80, 0x00)};
  if (level >= (kLedEmpty + kLedSelected) / 2)
    return {QColor(0xFF, 0x00, 0x00), QColor(0x80, 0x00, 0x00)};
  if (level >= (kLedHoldsBox + kLedEmpty) / 2)
    return {QColor(0x30, 0x30, 0x30), QColor(0x60, 0x60, 0x60)};
  return {QColor(0x00, 0x60, 0x00), QColor(0x00, 0xA0, 0x00)};
}

}  // namespace

TSlotLed::TSlotLed(QWidget* parent, const QString& name, int tag) : QWidget(parent), Tag(tag) {
  setObjectName(name);
  setFixedSize(16, 10);
  setToolTip(QStringLiteral("Slot %1").arg(tag + 1));
}

void TSlotLed::Show(double value) {
  if (value == shown_) return;
  shown_ = value;
  update();
}

void TSlotLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Look look = LookOf(shown_);
  p.setPen(look.border);
  p.setBrush(look.fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 2.5, 2.5);
}

void TSlotLed::mousePressEvent(QMouseEvent* e) {
  e->accept();
}

void TSlotLed::mouseReleaseEvent(QMouseEvent* e) {
  if (afterDoubleClick_) {
    afterDoubleClick_ = false;
    return;
  }
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    ui::FireGuarded(OnClick, this);
}

void TSlotLed::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  afterDoubleClick_ = true;
  ui::FireGuarded(OnDblClick, this);
}

}  // namespace arrangement
