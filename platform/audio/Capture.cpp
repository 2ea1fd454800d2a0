/*
 * Opens an input stream on the engine's back end and passes each block it delivers, with the
 * stream's rate, to the recording mixer.
 */
#include "platform/audio/Capture.h"

#include "platform/audio/Engine.h"
#include "platform/audio/RecordMixer.h"

namespace platform::audio {

Capture::Capture(Engine& engine) : engine_(engine) {}

Capture::~Capture() {
  SetEnabled(false);
}

bool Capture::Start() {
  enabled_ = true;
  // A running stream is kept, so a changed device or rate takes effect only after
  // SetEnabled(false) and another Start.
  if (stream_) return true;
  error_.clear();
  StreamRequest request;
  request.direction = Direction::Capture;
  request.deviceName = deviceName_;
  request.sampleRate = rate_;
  request.callback = &Capture::Callback;
  request.user = this;
  // Stored before opening because the callback may run before Open returns; a wished 44100 can
  // then become 48000 below.
  streamRate_.store(rate_);
  stream_ = engine_.Backend().Open(request, &error_);
  if (!stream_) {
    streamRate_.store(0);
    return false;
  }
  streamRate_.store(stream_->SampleRate());
  return true;
}

void Capture::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    stream_.reset();  // no callback runs once the stream is gone
    streamRate_.store(0);
  }
}

void Capture::Callback(void* user, float*, const float* in, int frames) {
  auto* self = static_cast<Capture*>(user);
  if (!in) return;
  if (RecordMixer* mixer = self->output_.load(std::memory_order_acquire))
    mixer->Push(in, frames, self->streamRate_.load(std::memory_order_relaxed));
}

}  // namespace platform::audio
