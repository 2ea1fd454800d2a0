/*
 * Paints a small round lamp in bright or dark green from one flag, and asks for a repaint only
 * when that flag really changes.
 */
#include "sequencer/audiofile/AudioLed.h"

#include <QPainter>

TAudioLed::TAudioLed(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setFixedSize(sizeHint());
}

void TAudioLed::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

void TAudioLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::darkGray);
  p.setBrush(active_ ? QColor(0, 220, 0) : QColor(0, 70, 0));
  p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}
