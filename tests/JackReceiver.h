#pragma once
// A JACK MIDI input of a test's own that stays open until the process ends. Closing a JACK
// input while the server runs its process cycle can crash inside the JACK library (seen under
// load), so the port is never closed: the object only stops delivering when it goes, and
// nothing it delivers to is touched after that.
#include <rtmidi/RtMidi.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace test_support {

class JackReceiver {
 public:
  using Deliver = void (*)(double, std::vector<unsigned char>*, void*);

  // Opens `port` of a new JACK client `client`; `deliver(…, user)` gets every message on the
  // JACK thread while this object lives.
  JackReceiver(const char* client, const char* port, Deliver deliver, void* user)
      : shared_(new Shared{{}, deliver, user}) {
    auto* in = new RtMidiIn(RtMidi::UNIX_JACK, client);  // left open with `shared_`
    in->setCallback(&Pass, shared_);
    in->openVirtualPort(port);
  }
  ~JackReceiver() {
    std::lock_guard lock(shared_->mutex);
    shared_->user = nullptr;
  }
  JackReceiver(const JackReceiver&) = delete;
  JackReceiver& operator=(const JackReceiver&) = delete;

 private:
  struct Shared {
    std::mutex mutex;
    Deliver deliver;
    void* user;
  };
  static void Pass(double stamp, std::vector<unsigned char>* message, void* data) {
    auto* shared = static_cast<Shared*>(data);
    std::lock_guard lock(shared->mutex);
    if (shared->user) shared->deliver(stamp, message, shared->user);
  }
  Shared* shared_;
};

// Every message a receiver delivers, in order: pass `&JackInbox::Deliver` and the inbox.
struct JackInbox {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::vector<unsigned char>> messages;
  static void Deliver(double, std::vector<unsigned char>* message, void* user) {
    auto* box = static_cast<JackInbox*>(user);
    std::lock_guard lock(box->mutex);
    box->messages.push_back(*message);
    box->arrived.notify_all();
  }
};

}  // namespace test_support
