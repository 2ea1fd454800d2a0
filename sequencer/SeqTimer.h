#pragma once
// A multimedia timer with the Tag the play routines keep their counters in. The Tag may be
// read and written from the GUI thread and from the timer's own handler.
#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <cstdint>
#include <functional>

#include "common/WaveTimer.h"

class TSeqTimer : public TMultimediaTimer {
  Q_OBJECT
 public:
  using TMultimediaTimer::TMultimediaTimer;
  std::atomic<int32_t> Tag{0};

  // From the timer's handler: runs `work` on the thread the timer belongs to (the GUI
  // thread), ahead of every queued call and repaint of normal priority.
  void PostAhead(std::function<void()> work) {
    QCoreApplication::postEvent(this, new AheadEvent(std::move(work)), Qt::HighEventPriority);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != AheadEvent::Type()) return TMultimediaTimer::event(e);
    static_cast<AheadEvent*>(e)->work();
    return true;
  }

 private:
  struct AheadEvent : QEvent {
    explicit AheadEvent(std::function<void()> w) : QEvent(Type()), work(std::move(w)) {}
    static QEvent::Type Type() {
      static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
      return type;
    }
    std::function<void()> work;
  };
};
