/*
 * Adds the sound of the attached outputs into one device stream and pauses that stream when all is
 * quiet. Callback does the mixing; outputs come and go through atomic slots, calls_ tells other
 * threads whether a callback is running, and wakes_ and resting_ settle the race between pausing
 * and waking.
 */
#include "platform/audio/OutputStream.h"

#include <chrono>
#include <thread>

#include "platform/audio/Node.h"
#include "platform/audio/Output.h"

namespace platform::audio {

std::shared_ptr<OutputStream> OutputStream::Open(DeviceBackend& backend, const QString& device,
                                                 QString* error) {
  std::shared_ptr<OutputStream> s(new OutputStream);
  StreamRequest request;
  request.direction = Direction::Playback;
  request.deviceName = device;
  request.sampleRate = kChainRate;
  request.callback = &OutputStream::Callback;
  request.user = s.get();
  s->stream_ = backend.Open(request, error);
  if (!s->stream_) return nullptr;
  // The callback may run before Open returns; from here on it may pause the stream.
  s->live_.store(s->stream_.get(), std::memory_order_release);
  return s;
}

OutputStream::~OutputStream() {
  stream_.reset();
}

int OutputStream::SampleRate() const {
  return stream_->SampleRate();
}

bool OutputStream::Attach(Output* output) {
  for (auto& slot : outputs_) {
    Output* expected = nullptr;
    // Takes the first empty slot; the result is false once all eight are taken.
    if (slot.compare_exchange_strong(expected, output)) return true;
  }
  return false;
}

void OutputStream::Detach(Output* output) {
  for (auto& slot : outputs_) {
    Output* expected = output;
    slot.compare_exchange_strong(expected, nullptr);
  }
  SyncWithCallback();
}

void OutputStream::SyncWithCallback() {
  // Odd means a callback is under way: at 7, wait until the count moves on. At an even count there
  // is nothing to wait for, as a later callback sees what the caller stored before.
  const std::uint64_t seen = calls_.load(std::memory_order_seq_cst);
  if ((seen & 1) == 0) return;
  while (calls_.load(std::memory_order_seq_cst) == seen)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void OutputStream::Wake() {
  // Counted before resting_ is read, while Callback sets resting_ before it reads the count again:
  // whichever comes second sees the other, so a wake is not lost between the check and the pause.
  wakes_.fetch_add(1, std::memory_order_seq_cst);
  if (resting_.load(std::memory_order_seq_cst))
    if (BackendStream* s = live_.load(std::memory_order_acquire)) s->Resume();
}

void OutputStream::Callback(void* user, float* out, const float*, int frames) {
  auto* self = static_cast<OutputStream*>(user);
  self->calls_.fetch_add(1, std::memory_order_seq_cst);
  // A wake from here on keeps the stream going.
  const std::uint64_t wakes = self->wakes_.load(std::memory_order_seq_cst);
  self->resting_.store(false, std::memory_order_seq_cst);
  Silence(out, frames);
  bool atRest = true;
  for (auto& slot : self->outputs_)
    if (Output* o = slot.load(std::memory_order_seq_cst)) {
      o->MixInto(out, frames);
      atRest = atRest && o->AtRest();
    }
  self->quietFrames_ = IsQuiet(out, frames) ? self->quietFrames_ + frames : 0;
  BackendStream* live = self->live_.load(std::memory_order_acquire);
  if (live && atRest && self->quietFrames_ >= live->SampleRate()) {
    self->resting_.store(true, std::memory_order_seq_cst);
    if (self->wakes_.load(std::memory_order_seq_cst) == wakes)
      live->PauseAfterCallback();
    else
      self->resting_.store(false, std::memory_order_seq_cst);
  }
  self->calls_.fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace platform::audio
