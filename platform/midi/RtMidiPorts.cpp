/*
 * Lists the ALSA and JACK MIDI ports that RtMidi can reach and opens one of them, by API and full
 * name, as an OutPort or InPort. Listing builds a temporary client per API, while each opened port
 * owns a client of its own. Once a client exists, its errors arrive through a callback that stores
 * a Result, which the port reads after the call; constructor errors arrive as exceptions instead.
 * Output goes straight to the library, and input passes from the driver's callback to an
 * InputDelivery, which must be shut down before the client goes.
 */
#include "platform/midi/RtMidiPorts.h"

#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/midi/InputDelivery.h"
#include "platform/midi/JackProbe.h"

namespace platform::midi {

namespace {

constexpr const char* kClientName = "Zentrillo";
// Longer than a JACK process cycle of any usual period (2048 frames at 44.1 kHz is 46 ms).
constexpr auto kJackCycleWait = std::chrono::milliseconds(60);

// Both warning types become kErrNotReady, the one result that LongMsg tries again; other types end
// the send at once.
Result MapError(RtMidiError::Type type) {
  switch (type) {
    case RtMidiError::WARNING:
    case RtMidiError::DEBUG_WARNING:
      return kErrNotReady;
    case RtMidiError::INVALID_DEVICE:
    case RtMidiError::INVALID_PARAMETER:
      return kErrInvalidParam;
    case RtMidiError::MEMORY_ERROR:
      return kErrNoMemory;
    case RtMidiError::NO_DEVICES_FOUND:
      return kErrNoDevice;
    default:
      return kErrUnspecified;
  }
}

// RtMidi reports through this callback instead of printing or throwing; the owner reads the
// result right after the call it made.
void StoreError(RtMidiError::Type type, const std::string&, void* user) {
  *static_cast<Result*>(user) = MapError(type);
}

// The order of the pushes is the order of the listed ports, so ALSA stays ahead of JACK.
std::vector<RtMidi::Api> UsableApis() {
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  std::vector<RtMidi::Api> apis;
  auto has = [&](RtMidi::Api a) {
    return std::find(compiled.begin(), compiled.end(), a) != compiled.end();
  };
  // Without a sequencer device RtMidi's ALSA constructor throws; skipping it saves the
  // library's messages, and the constructor's error is still caught below.
  if (has(RtMidi::LINUX_ALSA) && access("/dev/snd/seq", R_OK | W_OK) == 0)
    apis.push_back(RtMidi::LINUX_ALSA);
  if (has(RtMidi::UNIX_JACK) && JackServerRunning()) apis.push_back(RtMidi::UNIX_JACK);
  return apis;
}

template <class T>
std::vector<PortRef> ListPorts() {
  std::vector<PortRef> ports;
  for (RtMidi::Api api : UsableApis()) {
    try {
      Result error = kOk;
      T midi(api, kClientName);
      // Set after construction, so a constructor failure still throws and skips this API, while a
      // later error lands in `error`.
      midi.setErrorCallback(&StoreError, &error);
      const unsigned count = midi.getPortCount();
      for (unsigned i = 0; i < count; ++i) {
        std::string name = midi.getPortName(i);
        if (error == kOk && !name.empty()) ports.push_back({static_cast<int>(api), name});
        // Cleared for the next port, so one unreadable name drops one entry and not the rest of
        // the list.
        error = kOk;
      }
    } catch (const RtMidiError&) {
      // No such driver here (no ALSA sequencer, JACK gone): its ports are not listed.
    }
  }
  return ports;
}

// Opens `midi` on the port whose full name is `fullName`.
template <class T>
Result OpenByName(T& midi, const std::string& fullName, const char* ownPort, Result& error) {
  // Indexes are looked up afresh, as they may have moved since the listing. If two ports share a
  // full name, the first one is opened.
  const unsigned count = midi.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    if (midi.getPortName(i) != fullName) continue;
    error = kOk;
    midi.openPort(i, ownPort);
    if (error != kOk || !midi.isPortOpen()) return error != kOk ? error : kErrUnspecified;
    return kOk;
  }
  return kErrNoDevice;
}

class RtMidiOutPort : public OutPort {
 public:
  explicit RtMidiOutPort(unsigned id) : id_(id) {}
  ~RtMidiOutPort() override {
    // The pointer is null when the constructor threw in Open.
    if (out_) CloseBeforeDestruction(*out_);
  }

  Result Open(const PortRef& ref) {
    try {
      out_ = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(ref.api), kClientName);
    } catch (const RtMidiError& e) {
      return MapError(e.getType());
    }
    out_->setErrorCallback(&StoreError, &error_);
    return OpenByName(*out_, ref.fullName, "out", error_);
  }

  unsigned DeviceId() const override { return id_; }

  Result ShortMsg(uint32_t packed) override {
    // The first byte is kept free for a running status. 0x00643C90 gives 00 90 3C 64, and the
    // message starts at the 90. With 0x0000643C after a note-on 90, the array is 00 3C 64 00; the
    // 90 fills the free byte and 90 3C 64 is sent.
    uint8_t bytes[4] = {0, static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                        static_cast<uint8_t>(packed >> 16)};
    uint8_t* message = bytes + 1;
    if (message[0] == 0xF0) return kErrInvalidParam;  // SysEx goes as a long message
    size_t size = ShortMessageLength(message[0]);
    if (size == 0) {
      // Running status: sent whole, since JACK clients need the status byte.
      if (lastStatus_ == 0) return kErrInvalidParam;
      bytes[0] = lastStatus_;
      message = bytes;
      size = ShortMessageLength(lastStatus_);
    }
    // Data bytes must be below 0x80; a status byte among them would start another message in the
    // stream.
    for (size_t i = 1; i < size; ++i)
      if (message[i] & 0x80) return kErrInvalidParam;
    const Result r = Send(message, size);
    if (r == kOk) {
      // Remembered only after a successful send. System common messages (F1 to F7) cancel running
      // status, while real-time ones (F8 and up) leave it as it was.
      if (message[0] < 0xF0) lastStatus_ = message[0];
      if (message[0] >= 0xF0 && message[0] < 0xF8) lastStatus_ = 0;
    }
    return r;
  }

  Result LongMsg(const uint8_t* data, size_t size) override {
    // The deadline is tested after a send, so the data is tried at least once. The calling thread
    // sleeps between tries.
    const auto deadline = std::chrono::steady_clock::now() + kLongMessageWait;
    for (;;) {
      const Result r = Send(data, size);
      if (r != kErrNotReady) {
        if (r == kOk) lastStatus_ = 0;
        return r;
      }
      if (std::chrono::steady_clock::now() >= deadline) return kErrTimeout;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  Result GetVolume(uint32_t&) override { return kErrNotSupported; }
  Result SetVolume(uint32_t) override { return kOk; }

 private:
  Result Send(const uint8_t* data, size_t size) {
    // Cleared first, because the callback writes errors only and a successful send would leave the
    // old one standing.
    error_ = kOk;
    out_->sendMessage(data, size);
    return error_;
  }

  unsigned id_;
  Result error_ = kOk;
  uint8_t lastStatus_ = 0;
  // Declared after error_ and so destroyed before it, since the library holds a pointer to error_.
  std::unique_ptr<RtMidiOut> out_;
};

class RtMidiInPort : public InPort {
 public:
  RtMidiInPort(InClient* client, uintptr_t instance) : delivery_(client, instance) {}

  ~RtMidiInPort() override {
    delivery_.Shutdown();
    // Joins the driver's thread; a delivery running meanwhile sees the input stopped.
    in_.reset();
  }

  Result Open(const PortRef& ref) {
    try {
      in_ = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(ref.api), kClientName);
    } catch (const RtMidiError& e) {
      return MapError(e.getType());
    }
    in_->setErrorCallback(&StoreError, &error_);
    // Installed before the port opens, so that messages go to the callback and not into RtMidi's
    // own queue.
    in_->setCallback(&OnMessage, this);
    in_->ignoreTypes(false, false, false);  // SysEx, time and sense all reach the client
    return OpenByName(*in_, ref.fullName, "in", error_);
  }

  Result AddBuffer(MidiHeader* header) override { return delivery_.AddBuffer(header); }
  Result Start() override { return delivery_.Start(); }
  Result Stop() override { return delivery_.Stop(); }
  Result Reset() override { return delivery_.Reset(); }
  Result Close() override {
    const Result r = delivery_.PrepareClose();
    // When PrepareClose refuses, the client stays and the port remains open.
    if (r == kOk) in_.reset();
    return r;
  }

 private:
  static void OnMessage(double, std::vector<unsigned char>* message, void* user) {
    if (message && !message->empty())
      static_cast<RtMidiInPort*>(user)->delivery_.Deliver(message->data(), message->size());
  }

  Result error_ = kOk;
  InputDelivery delivery_;
  // Last member, so it is destroyed first: its callbacks use delivery_ and error_.
  std::unique_ptr<RtMidiIn> in_;
};

}  // namespace

void CloseBeforeDestruction(RtMidiOut& out) {
  const bool jack = out.getCurrentApi() == RtMidi::UNIX_JACK;
  out.closePort();
  if (jack) std::this_thread::sleep_for(kJackCycleWait);
}

std::vector<PortRef> ListRtMidiOutPorts() {
  return ListPorts<RtMidiOut>();
}
std::vector<PortRef> ListRtMidiInPorts() {
  return ListPorts<RtMidiIn>();
}

Result OpenRtMidiOut(unsigned id, const PortRef& ref, std::unique_ptr<OutPort>& port) {
  auto p = std::make_unique<RtMidiOutPort>(id);
  const Result r = p->Open(ref);
  // `port` is left alone on failure. The unused object is then destroyed, which for a JACK client
  // includes the wait in CloseBeforeDestruction.
  if (r == kOk) port = std::move(p);
  return r;
}

Result OpenRtMidiIn(const PortRef& ref, InClient* client, uintptr_t instance,
                    std::unique_ptr<InPort>& port) {
  auto p = std::make_unique<RtMidiInPort>(client, instance);
  const Result r = p->Open(ref);
  if (r == kOk) port = std::move(p);
  return r;
}

}  // namespace platform::midi
