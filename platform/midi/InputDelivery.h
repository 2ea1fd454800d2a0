#pragma once
// What every input driver shares: the queue of SysEx buffers, the started state, and the
// split of the bytes that arrive into short messages and SysEx pieces for the client.
//
// Threads: Deliver runs on the driver's thread; the other calls on the owner's. A delivery
// and the owner's calls exclude each other, and once Stop, Reset or Shutdown has returned no
// delivery reaches the client until the next Start. The client may queue a returned buffer
// again from inside its callback.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/midi/MidiStream.h"
#include "platform/midi/MidiSystem.h"

namespace platform::midi {

class InputDelivery {
 public:
  InputDelivery(InClient* client, uintptr_t instance);

  Result AddBuffer(MidiHeader* header);
  Result Start();
  // Stops; a buffer holding part of a message goes back, empty ones stay queued.
  Result Stop();
  // Stops and hands every queued buffer back.
  Result Reset();
  // kErrStillPlaying while buffers are queued; otherwise stops delivery for good.
  Result PrepareClose();
  // Stops delivery for good and forgets the queued buffers without handing them back.
  void Shutdown();

  // The bytes one driver event carried.
  void Deliver(const uint8_t* bytes, size_t size);

  size_t QueuedBuffers();

 private:
  void ReturnFront();

  InClient* client_;
  uintptr_t instance_;
  std::recursive_mutex mutex_;
  std::atomic<bool> started_{false};
  bool closed_ = false;
  std::vector<MidiHeader*> queue_;
  MidiStreamParser parser_;
};

}  // namespace platform::midi
