#include "platform/audio/Engine.h"

#include <pthread.h>

#include <chrono>

#include "platform/audio/Output.h"
#include "platform/audio/OutputStream.h"
#include "platform/timer/RealTime.h"

namespace platform::audio {

Engine::Engine(std::shared_ptr<DeviceBackend> backend, bool renderThread)
    : backend_(std::move(backend)) {
  if (renderThread) renderer_ = std::thread([this] { RenderLoop(); });
}

Engine::~Engine() {
  quit_.store(true);
  WakeRenderer();
  if (renderer_.joinable()) renderer_.join();
}

QStringList Engine::PlaybackDevices() {
  return backend_->DeviceNames(Direction::Playback);
}

QStringList Engine::CaptureDevices() {
  return backend_->DeviceNames(Direction::Capture);
}

void Engine::RenderPass() {
  passes_.fetch_add(1, std::memory_order_seq_cst);
  for (auto& slot : outputs_)
    if (Output* o = slot.load(std::memory_order_seq_cst)) o->Refill();
  passes_.fetch_add(1, std::memory_order_seq_cst);
}

void Engine::WakeRenderer() {
  stirred_.store(true, std::memory_order_release);
  if (!wakePending_.exchange(true, std::memory_order_acq_rel)) wake_.release();
}

bool Engine::AllSettled() const {
  for (const auto& slot : outputs_)
    if (const Output* o = slot.load(std::memory_order_seq_cst); o && o->Enabled() && !o->Settled())
      return false;
  return true;
}

void Engine::SyncWithRenderer() {
  const std::uint64_t seen = passes_.load(std::memory_order_seq_cst);
  if ((seen & 1) == 0) return;
  while (passes_.load(std::memory_order_seq_cst) == seen)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void Engine::RenderLoop() {
  pthread_setname_np(pthread_self(), "zt-audio-render");
  // A hit that the step clock restarts is rendered as soon as the renderer is woken.
  timer::RaiseThisThread(timer::kRenderPriority);
  while (!quit_.load()) {
    // An exchange rather than a store: it sees the waker's flag with what the waker did before.
    wakePending_.exchange(false, std::memory_order_acq_rel);
    if (stirred_.exchange(false, std::memory_order_acq_rel)) {
      passes_.fetch_add(1, std::memory_order_seq_cst);
      for (auto& slot : outputs_)
        if (Output* o = slot.load(std::memory_order_seq_cst)) o->Stir();
      passes_.fetch_add(1, std::memory_order_seq_cst);
    }
    RenderPass();
    if (AllSettled()) {
      // Nothing sounds: sleep until something may.
      resting_.store(true);
      wake_.acquire();
      resting_.store(false);
    } else {
      // Queues hold 100 ms or more; a few milliseconds between passes keep them full.
      (void)wake_.try_acquire_for(std::chrono::milliseconds(3));
    }
  }
}

std::shared_ptr<OutputStream> Engine::AcquireOutputStream(const QString& device, QString* error) {
  // A stream whose device went away is never handed out again.
  if (auto existing = streams_[device].lock(); existing && !existing->Failed(nullptr))
    return existing;
  auto stream = OutputStream::Open(*backend_, device, error);
  if (stream) streams_[device] = stream;
  return stream;
}

bool Engine::AddOutput(Output* output) {
  for (auto& slot : outputs_) {
    Output* expected = nullptr;
    if (slot.compare_exchange_strong(expected, output)) {
      WakeRenderer();
      return true;
    }
  }
  return false;
}

void Engine::RemoveOutput(Output* output) {
  for (auto& slot : outputs_) {
    Output* expected = output;
    slot.compare_exchange_strong(expected, nullptr);
  }
  SyncWithRenderer();
}

}  // namespace platform::audio
