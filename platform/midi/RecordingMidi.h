#pragma once
// A MIDI system for tests: the devices a test sets up, every call recorded as a line of
// text, failures on demand, and input bytes handed in by the test as a driver would.
//
// Log lines: "open out 1", "out 1 short 00643C90", "out 1 long F0 7F 00 F7",
// "out 1 volume 80008000", "close out 1", "open in 0", "in 0 add", "in 0 start",
// "in 0 stop", "in 0 reset", "close in 0". Thread-safe.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/MidiSystem.h"

namespace platform::midi {

// "90 3C 64".
std::string HexBytes(const uint8_t* bytes, size_t size);

class RecordingMidiSystem : public MidiSystem {
 public:
  struct OutDevice {
    std::string name;
    bool hasVolume = false;
    Result capsError = kOk;
    Result openError = kOk;
    uint32_t volume = 0xFFFFFFFF;
  };
  struct InDevice {
    std::string name;
    Result capsError = kOk;
    Result openError = kOk;
    Result startError = kOk;
  };

  unsigned AddOut(OutDevice device);
  unsigned AddIn(InDevice device);

  std::vector<std::string> Log() const;
  void ClearLog();
  // The messages sent to output `id`, as bytes ("90 3C 64"; a long one as all its bytes).
  std::vector<std::string> Sent(unsigned id) const;
  void ClearSent();
  // Later sends to output `id` fail with `r` (kOk: they succeed again).
  void FailSends(unsigned id, Result r);
  // Opens of output `id` fail with `r` from now on.
  void FailOpen(unsigned id, Result r);
  uint32_t Volume(unsigned id) const;
  int OpenOutputs(unsigned id) const;

  // Input `id` receives `bytes` as one driver event, on the calling thread.
  void Receive(unsigned id, const std::vector<uint8_t>& bytes);
  bool InputOpen(unsigned id) const;
  size_t QueuedBuffers(unsigned id) const;

  unsigned OutCount() override;
  Result GetOutCaps(unsigned id, OutCaps& caps) override;
  Result OpenOut(unsigned id, std::unique_ptr<OutPort>& port) override;
  unsigned InCount() override;
  Result GetInCaps(unsigned id, InCaps& caps) override;
  Result OpenIn(unsigned id, InClient* client, uintptr_t instance,
                std::unique_ptr<InPort>& port) override;

 private:
  class RecOutPort;
  class RecInPort;
  struct OutState {
    OutDevice device;
    Result sendError = kOk;
    int open = 0;
    std::vector<std::string> sent;
  };
  void Record(const std::string& line);

  mutable std::recursive_mutex mutex_;
  std::vector<OutState> outs_;
  std::vector<InDevice> ins_;
  std::map<unsigned, RecInPort*> openIns_;
  std::vector<std::string> log_;
};

}  // namespace platform::midi
