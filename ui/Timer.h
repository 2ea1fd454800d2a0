#pragma once
// A window timer on the GUI thread: Enabled, Interval (ms), Tag and OnTimer.
// Enabling a stopped timer, or changing the interval while it runs, starts its period anew;
// enabling a running one changes nothing.
#include <QObject>
#include <QTimer>

#include "ui/Events.h"

namespace ui {

class TTimer : public QObject {
  Q_OBJECT
 public:
  explicit TTimer(QObject* parent = nullptr, const QString& name = {}, int intervalMs = 1000);

  bool Enabled() const { return timer_.isActive(); }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int ms);

  int Tag = 0;
  Handler OnTimer;

 private:
  QTimer timer_;
  int interval_;
};

}  // namespace ui
