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
  const std::uint64_t seen = calls_.load(std::memory_order_seq_cst);
  if ((seen & 1) == 0) return;
  while (calls_.load(std::memory_order_seq_cst) == seen)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void OutputStream::Callback(void* user, float* out, const float*, int frames) {
  auto* self = static_cast<OutputStream*>(user);
  self->calls_.fetch_add(1, std::memory_order_seq_cst);
  Silence(out, frames);
  for (auto& slot : self->outputs_)
    if (Output* o = slot.load(std::memory_order_seq_cst)) o->MixInto(out, frames);
  self->calls_.fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace platform::audio
