#include "platform/midi/InputDelivery.h"

namespace platform::midi {

InputDelivery::InputDelivery(InClient* client, uintptr_t instance)
    : client_(client), instance_(instance) {
  queue_.reserve(16);
}

Result InputDelivery::AddBuffer(MidiHeader* header) {
  if (!header || !header->data || header->bufferLength == 0) return kErrInvalidParam;
  std::lock_guard lock(mutex_);
  if (closed_) return kErrInvalidHandle;
  if (header->flags & kHeaderInQueue) return kErrStillPlaying;
  header->bytesRecorded = 0;
  header->flags = kHeaderInQueue;
  queue_.push_back(header);
  return kOk;
}

Result InputDelivery::Start() {
  std::lock_guard lock(mutex_);
  if (closed_) return kErrInvalidHandle;
  started_ = true;
  return kOk;
}

Result InputDelivery::Stop() {
  std::lock_guard lock(mutex_);
  started_ = false;
  parser_.Reset();
  if (!queue_.empty() && queue_.front()->bytesRecorded > 0) ReturnFront();
  return kOk;
}

Result InputDelivery::Reset() {
  std::lock_guard lock(mutex_);
  started_ = false;
  parser_.Reset();
  // A buffer the client queues again from its callback would keep this loop going.
  for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) ReturnFront();
  return kOk;
}

Result InputDelivery::PrepareClose() {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) return kErrStillPlaying;
  started_ = false;
  closed_ = true;
  return kOk;
}

void InputDelivery::Shutdown() {
  std::lock_guard lock(mutex_);
  started_ = false;
  closed_ = true;
  for (MidiHeader* h : queue_) h->flags &= ~kHeaderInQueue;
  queue_.clear();
}

size_t InputDelivery::QueuedBuffers() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void InputDelivery::Deliver(const uint8_t* bytes, size_t size) {
  if (!started_) return;
  std::lock_guard lock(mutex_);
  if (!started_) return;
  parser_.Feed(
      bytes, size, [this](uint32_t packed) { client_->OnShortMessage(instance_, packed); },
      [this](uint8_t b) {
        if (queue_.empty()) return;  // no buffer queued: the byte is lost, as on any driver
        MidiHeader* h = queue_.front();
        h->data[h->bytesRecorded++] = b;
        if (h->bytesRecorded == h->bufferLength) ReturnFront();
      },
      [this](bool) {
        if (!queue_.empty() && queue_.front()->bytesRecorded > 0) ReturnFront();
      });
}

void InputDelivery::ReturnFront() {
  MidiHeader* h = queue_.front();
  queue_.erase(queue_.begin());
  h->flags = (h->flags & ~kHeaderInQueue) | kHeaderDone;
  client_->OnLongData(instance_, h);
}

}  // namespace platform::midi
