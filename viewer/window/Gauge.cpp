#include "viewer/window/Gauge.h"

#include <QPainter>
#include <algorithm>

namespace clefwarden {

TGauge::TGauge(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setMinimumSize(24, 24);
}

void TGauge::SetProgress(int value) {
  value = std::clamp(value, 0, 100);
  if (value == progress_) return;
  progress_ = value;
  update();
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 4;
  const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  p.setPen(QPen(QColor(0, 255, 255), 2));
  p.setBrush(QColor(192, 192, 192));
  p.drawEllipse(disc);
  if (progress_ > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    // Qt's angles are in 1/16 degree, counter-clockwise from three o'clock.
    p.drawPie(disc.adjusted(2, 2, -2, -2), 90 * 16, -progress_ * 360 * 16 / 100);
  }
}

}  // namespace clefwarden
