#pragma once
// The MIDI devices of this machine: numbered output and input devices with names, opened by
// number. An output takes packed short messages and byte buffers; an input calls its client
// back with short messages and with filled SysEx buffers.
//
// The system in use is replaceable: the program uses the real one (built-in synthesizer as
// output 0, then the RtMidi ports), tests install a recording one.
//
// Threads: listing and opening run on the GUI thread. An open output may be called from any
// thread, one call at a time (its owner serialises the calls). Input callbacks arrive on the
// driver's thread; after an input is closed or destroyed no callback runs any more.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::midi {

// Result of a driver call; 0 is success.
using Result = uint32_t;
enum : Result {
  kOk = 0,
  kErrUnspecified = 1,
  kErrBadDeviceId = 2,
  kErrAllocated = 4,
  kErrInvalidHandle = 5,
  kErrNoDriver = 6,
  kErrNoMemory = 7,
  kErrNotSupported = 8,
  kErrInvalidParam = 11,
  kErrStillPlaying = 65,  // an input still holds queued buffers
  kErrNotReady = 67,      // the device cannot take a message now
  kErrNoDevice = 68,      // the port is no longer present
  kErrTimeout = 72,       // a long message was not taken within the wait
  kErrNoSoundFont = 80,
  kErrNoAudioOutput = 81,
};

// The system's text for a result code; empty when it has none.
std::string ErrorText(Result code);

// Device names are at most this many characters (UTF-8 code points).
constexpr size_t kMaxNameLength = 32;
std::string LimitName(const std::string& utf8);

// The output device id that stands for "the default device" (the built-in synthesizer).
constexpr unsigned kMidiMapper = 0xFFFFFFFFu;

struct OutCaps {
  std::string name;
  bool hasVolume = false;
};

struct InCaps {
  std::string name;
};

// Bytes a short message has, from its status byte (1 to 3); 0 for a data byte or SysEx start.
unsigned ShortMessageLength(uint8_t status);

// The bounded wait of LongMsg below.
inline constexpr std::chrono::milliseconds kLongMessageWait{1000};

// An open output device. Destroying it closes the device.
class OutPort {
 public:
  virtual ~OutPort() = default;
  // The device id this port was opened on (the mapper reports the device it chose).
  virtual unsigned DeviceId() const = 0;
  // One message of up to three bytes: the first in bits 0-7, then 8-15 and 16-23. A first
  // byte below 0x80 continues the running status of the last message sent.
  virtual Result ShortMsg(uint32_t packed) = 0;
  // A buffer of bytes. Returns once the device has taken all of them, so the caller may free
  // the buffer at once, or fails after a bounded wait.
  virtual Result LongMsg(const uint8_t* data, size_t size) = 0;
  // Left side in the low 16 bits, right side in the high 16 bits; kErrNotSupported on
  // devices without volume (setting it there does nothing).
  virtual Result GetVolume(uint32_t& volume) = 0;
  virtual Result SetVolume(uint32_t volume) = 0;
};

// A receive buffer for system exclusive data, handed to an input with AddBuffer.
constexpr uint32_t kHeaderDone = 1;
constexpr uint32_t kHeaderInQueue = 4;
struct MidiHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;
  uint32_t flags = 0;
};

// What an open input calls, on the driver's thread.
class InClient {
 public:
  // One short message, packed as for OutPort::ShortMsg; missing bytes are 0.
  virtual void OnShortMessage(uintptr_t instance, uint32_t packed) = 0;
  // A buffer comes back: full, at the end of a SysEx message, or on Reset (done flag set;
  // bytesRecorded may be 0). It is no longer queued.
  virtual void OnLongData(uintptr_t instance, MidiHeader* header) = 0;

 protected:
  ~InClient() = default;
};

// An open input device. Nothing is delivered until Start. Destroying it closes the device.
class InPort {
 public:
  virtual ~InPort() = default;
  virtual Result AddBuffer(MidiHeader* header) = 0;
  virtual Result Start() = 0;
  virtual Result Stop() = 0;
  // Stops input and hands every queued buffer back to the client.
  virtual Result Reset() = 0;
  // Closes the device; kErrStillPlaying while buffers are queued (nothing is closed then).
  virtual Result Close() = 0;
};

class MidiSystem {
 public:
  virtual ~MidiSystem() = default;
  virtual unsigned OutCount() = 0;
  virtual Result GetOutCaps(unsigned id, OutCaps& caps) = 0;
  virtual Result OpenOut(unsigned id, std::unique_ptr<OutPort>& port) = 0;
  virtual unsigned InCount() = 0;
  virtual Result GetInCaps(unsigned id, InCaps& caps) = 0;
  virtual Result OpenIn(unsigned id, InClient* client, uintptr_t instance,
                        std::unique_ptr<InPort>& port) = 0;
};

// The system in use; the real one is made on first use and lists its devices once.
std::shared_ptr<MidiSystem> System();
// Replaces the system in use (nullptr: a fresh real system on next use); returns the old one.
std::shared_ptr<MidiSystem> InstallSystem(std::shared_ptr<MidiSystem> system);
// The machine's devices: output 0 is the built-in synthesizer, then ALSA and JACK ports.
std::shared_ptr<MidiSystem> MakeDeviceSystem();

}  // namespace platform::midi
