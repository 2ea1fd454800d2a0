/*
 * Lays an exact floating value over Qt's integer slider. value_ is the true position and the
 * slider shows it rounded: SetValue and SetRange push it down through SyncSlider, while the user's
 * moves come back through valueChanged and replace it.
 */
#include "ui/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "platform/core/Numbers.h"

namespace ui {

TTrackBar::TTrackBar(QWidget* parent, const QString& name, Qt::Orientation orientation)
    : QSlider(orientation, parent) {
  if (!name.isEmpty()) setObjectName(name);
  SyncSlider();
  connect(this, &QSlider::valueChanged, this, [this](int v) {
    if (syncing_) return;
    if (static_cast<double>(v) == value_) return;
    // The slider's rounded range can pass the real one: with a maximum of 9.6 it reaches 10, which
    // is stored as 9.6.
    value_ = std::clamp(static_cast<double>(v), min_, max_);
    FireGuarded(OnChange, this);
  });
}

int TTrackBar::RoundedValue() const {
  return static_cast<int>(platform::Round(value_));
}

void TTrackBar::SetValue(double v) {
  v = std::clamp(v, min_, max_);
  if (v == value_) return;
  value_ = v;
  SyncSlider();
  Fire(OnChange, this);
}

void TTrackBar::SetRange(double min, double max) {
  min_ = min;
  // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
  max_ = std::max(min, max);
  const double clamped = std::clamp(value_, min_, max_);
  SyncSlider();
  if (clamped != value_) {
    value_ = clamped;
    SyncSlider();
    Fire(OnChange, this);
  }
}

void TTrackBar::SyncSlider() {
  // Without the flag, pushing 2.4 would come back as 2 and overwrite value_.
  syncing_ = true;
  setRange(static_cast<int>(platform::Round(min_)), static_cast<int>(platform::Round(max_)));
  setValue(RoundedValue());
  syncing_ = false;
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown) OnKeyDown(this, event->key());
  QSlider::keyPressEvent(event);
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) Fire(OnClick, this);
}

void TTrackBar::wheelEvent(QWheelEvent* event) {
  if (!AcceptsWheel) {
    event->ignore();
    return;
  }
  QSlider::wheelEvent(event);
}

}  // namespace ui
