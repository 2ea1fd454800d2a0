/*
 * Wraps a QTimer so that its interval is kept while it is stopped.
 */
#include "ui/Timer.h"

namespace ui {

TTimer::TTimer(QObject* parent, const QString& name, int intervalMs)
    : QObject(parent), interval_(intervalMs) {
  if (!name.isEmpty()) setObjectName(name);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { FireGuarded(OnTimer, this); });
}

void TTimer::SetEnabled(bool enabled) {
  if (!enabled) {
    timer_.stop();
    return;
  }
  if (!timer_.isActive() && interval_ > 0) timer_.start(interval_);
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  // Zero or less stops a running timer; a later positive interval does not restart it,
  // SetEnabled(true) does.
  if (timer_.isActive()) {
    if (ms > 0)
      timer_.start(ms);
    else
      timer_.stop();
  }
}

}  // namespace ui
