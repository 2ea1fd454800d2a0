#include "common/WaveTimer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <exception>

TMultimediaTimer::TMultimediaTimer(QObject* AOwner) : QObject(AOwner) {}

TMultimediaTimer::~TMultimediaTimer() {
  SetEnabled(false);
}

platform::timer::TimeCaps TMultimediaTimer::TimerCaps() {
  platform::timer::TimeCaps caps;
  if (!platform::timer::Timers()->Capabilities(caps)) caps = {};
  return caps;
}

// Every change of the state runs under fLock, and the lock is let go only to kill a timer
// (which waits for a handler running on another thread, and that handler may itself be setting
// properties). After such a kill the state is looked at again, so that an enable that came in
// meanwhile finds no half-stopped timer: it starts a new one, or the kill's caller does.
void TMultimediaTimer::SetEnabled(bool Value) {
  std::unique_lock lock(fLock);
  if (Value == fEnabled) return;
  fEnabled = Value;
  Settle(lock);
}

void TMultimediaTimer::SetInterval(uint16_t Value) {
  std::unique_lock lock(fLock);
  if (Value == fInterval) return;
  if (fEnabled) KillRunning(lock);
  fInterval = Value;
  Settle(lock);
}

void TMultimediaTimer::SetResolution(uint16_t Value) {
  std::unique_lock lock(fLock);
  if (Value == fResolution) return;
  if (fEnabled) KillRunning(lock);
  fResolution = Value;
  Settle(lock);
}

void TMultimediaTimer::BeginLoading() {
  std::lock_guard lock(fLock);
  fLoading = true;
}

void TMultimediaTimer::Loaded() {
  std::unique_lock lock(fLock);
  fLoading = false;
  Settle(lock);
}

void TMultimediaTimer::DoTimer() {
  if (OnTimer) OnTimer(this);
}

void TMultimediaTimer::TimerCallback(TMultimediaTimer* timer) noexcept {
  try {
    timer->DoTimer();
  } catch (...) {
    // Shown where every handler's exception is shown: by the application, on its thread.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app, [e = std::current_exception()] { std::rethrow_exception(e); }, Qt::QueuedConnection);
    }
  }
}

void TMultimediaTimer::Settle(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (fEnabled && fTimerID == 0) {
      StartLocked();
      return;
    }
    if (!fEnabled && fTimerID != 0) {
      KillRunning(lock);
      continue;  // the state may have changed while the lock was let go
    }
    return;
  }
}

void TMultimediaTimer::StartLocked() {
  if (fLoading || fTimerID != 0) return;
  auto service = platform::timer::Timers();
  platform::timer::TimeCaps caps;
  if (!service->Capabilities(caps)) caps = {};
  if (uint32_t{fResolution} < caps.wPeriodMin) fResolution = static_cast<uint16_t>(caps.wPeriodMin);
  if (uint32_t{fResolution} > caps.wPeriodMax) fResolution = static_cast<uint16_t>(caps.wPeriodMax);
  if (fInterval < fResolution) fInterval = fResolution.load();
  if (fInterval == 0) return;
  const uint16_t resolution = fResolution;
  service->BeginPeriod(resolution);
  const uint32_t id =
      service->StartPeriodic(fInterval, resolution, [this] { TimerCallback(this); });
  fTimerID = static_cast<int32_t>(id);
  fEnabled = id != 0;
  if (id == 0) {
    service->EndPeriod(resolution);
    return;
  }
  fService = std::move(service);
  fStartedResolution = resolution;
}

void TMultimediaTimer::KillRunning(std::unique_lock<std::mutex>& lock) {
  const auto id = static_cast<uint32_t>(fTimerID.exchange(0));
  if (id == 0) return;
  std::shared_ptr<platform::timer::TimerService> service = std::move(fService);
  const uint16_t resolution = fStartedResolution;
  lock.unlock();
  service->Kill(id);
  service->EndPeriod(resolution);
  lock.lock();
}
