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

void TMultimediaTimer::SetEnabled(bool Value) {
  {
    std::lock_guard lock(fLock);
    if (Value == fEnabled) return;
    fEnabled = Value;
  }
  if (Value)
    StartTimer();
  else
    StopTimer();
}

void TMultimediaTimer::SetInterval(uint16_t Value) {
  if (Value == fInterval) return;
  if (fEnabled) StopTimer();
  fInterval = Value;
  if (fEnabled) StartTimer();
}

void TMultimediaTimer::SetResolution(uint16_t Value) {
  if (Value == fResolution) return;
  if (fEnabled) StopTimer();
  fResolution = Value;
  if (fEnabled) StartTimer();
}

void TMultimediaTimer::BeginLoading() {
  fLoading = true;
}

void TMultimediaTimer::Loaded() {
  fLoading = false;
  if (fEnabled) StartTimer();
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

void TMultimediaTimer::StartTimer() {
  std::lock_guard lock(fLock);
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

void TMultimediaTimer::StopTimer() {
  std::shared_ptr<platform::timer::TimerService> service;
  uint32_t id = 0;
  uint16_t resolution = 0;
  {
    std::lock_guard lock(fLock);
    id = static_cast<uint32_t>(fTimerID.exchange(0));
    if (id == 0) return;
    service = std::move(fService);
    resolution = fStartedResolution;
  }
  // Outside the lock: a handler that is running may itself be setting properties.
  service->Kill(id);
  service->EndPeriod(resolution);
}
