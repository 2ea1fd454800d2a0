#pragma once
// Hands the engine's events (progress, stop, level values) from its worker threads to the GUI
// thread. Producers push small records into a lock-free queue and schedule one queued call onto a
// QObject of the GUI thread, which delivers every pending record to its target.
//
// Threads: Post() from any thread except device callbacks (scheduling the queued call may
// allocate); Attach, Detach and DrainNow on the GUI thread, which creates this object.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/audio/LockFree.h"

namespace platform::audio {

class EventTarget;

struct GuiEvent {
  EventTarget* target = nullptr;
  std::uint64_t session = 0;  // the target drops records of an earlier session
  int kind = 0;
  int channel = 0;
  std::int64_t a = 0, b = 0, c = 0;
  double value = 0, min = 0, max = 0;
};

class EventTarget {
 public:
  virtual ~EventTarget() = default;
  // Runs on the GUI thread for every record posted to this target while it is attached.
  virtual void DeliverOnGui(const GuiEvent& event) = 0;
};

class GuiEvents {
 public:
  GuiEvents();
  ~GuiEvents();
  GuiEvents(const GuiEvents&) = delete;
  GuiEvents& operator=(const GuiEvents&) = delete;

  // False when the queue is full (the record is dropped).
  bool Post(const GuiEvent& event);
  void Attach(EventTarget* target);
  void Detach(EventTarget* target);
  // Delivers what is pending now, on the calling (GUI) thread.
  void DrainNow();

 private:
  void Schedule();

  MpmcQueue<GuiEvent> queue_{4096};
  std::atomic<bool> scheduled_{false};
  std::unique_ptr<QObject> context_;
  std::unordered_set<EventTarget*> targets_;
};

}  // namespace platform::audio
