#pragma once
// TMultimediaTimer: a component that fires OnTimer periodically from a timer thread of its
// own, for the work that must keep time while a song plays (Zentrillo's step clock, chord
// strums, note entry; Clefwarden's playback progress).
//
// Threads: OnTimer runs on the timer's thread, never on the GUI thread; a handler that
// touches controls hands that work to the GUI thread. The properties may be set from the GUI
// thread and from timer handlers, a handler may disable or restart its own timer, and
// stopping, restarting or destroying a timer waits for a handler running on another thread
// to return. Set OnTimer while the timer is stopped. An exception that leaves
// OnTimer is shown on the GUI thread, as the application shows any handler's exception.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/timer/PeriodicTimer.h"

class TMultimediaTimer : public QObject {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  // Enabled false, Interval 1000, Resolution 100, no timer running.
  explicit TMultimediaTimer(QObject* AOwner = nullptr);
  ~TMultimediaTimer() override;

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds between events. After a start, reads the value the start settled on.
  uint16_t Interval() const { return fInterval; }
  void SetInterval(uint16_t Value);
  // Milliseconds of timer resolution.
  uint16_t Resolution() const { return fResolution; }
  void SetResolution(uint16_t Value);
  // The running timer's id; 0 when none runs.
  int32_t TimerID() const { return fTimerID; }

  TNotifyEvent OnTimer;

  // The smallest and largest period the timers offer; all zeros when they cannot be read.
  static platform::timer::TimeCaps TimerCaps();

  // While a form sets up its components: enabling the timer starts nothing until Loaded.
  void BeginLoading();
  virtual void Loaded();

 protected:
  // Fires OnTimer with this timer as sender, when it is set.
  virtual void DoTimer();

 private:
  static void TimerCallback(TMultimediaTimer* timer) noexcept;
  // Brings the running timer in line with Enabled; called with fLock held.
  void Settle(std::unique_lock<std::mutex>& lock);
  void StartLocked();
  // Kills the running timer, with the lock let go for the kill itself.
  void KillRunning(std::unique_lock<std::mutex>& lock);

  std::atomic<int32_t> fTimerID{0};
  std::atomic<bool> fEnabled{false};
  std::atomic<uint16_t> fInterval{1000};
  std::atomic<uint16_t> fResolution{100};
  bool fLoading = false;
  // Guards every change of the state; never held while waiting for a handler.
  std::mutex fLock;
  std::shared_ptr<platform::timer::TimerService> fService;  // the one that runs the timer
  uint16_t fStartedResolution = 0;
};
