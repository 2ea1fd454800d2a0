#pragma once
// The machine's ALSA and JACK MIDI ports as the MIDI system, without the built-in synthesizer,
// which the JACK tests have no place for; there is no default output and no input.
#include <memory>
#include <vector>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/RtMidiPorts.h"

namespace player_test {

class PortsOnlySystem : public platform::midi::MidiSystem {
 public:
  unsigned OutCount() override { return static_cast<unsigned>(outs_.size()); }
  platform::midi::Result GetOutCaps(unsigned id, platform::midi::OutCaps& caps) override {
    if (id >= outs_.size()) return platform::midi::kErrBadDeviceId;
    caps = {platform::midi::LimitName(outs_[id].fullName), false};
    return platform::midi::kOk;
  }
  platform::midi::Result OpenOut(unsigned id,
                                 std::unique_ptr<platform::midi::OutPort>& port) override {
    if (id >= outs_.size()) return platform::midi::kErrBadDeviceId;
    return platform::midi::OpenRtMidiOut(id, outs_[id], port);
  }
  unsigned InCount() override { return 0; }
  platform::midi::Result GetInCaps(unsigned, platform::midi::InCaps&) override {
    return platform::midi::kErrBadDeviceId;
  }
  platform::midi::Result OpenIn(unsigned, platform::midi::InClient*, uintptr_t,
                                std::unique_ptr<platform::midi::InPort>&) override {
    return platform::midi::kErrBadDeviceId;
  }

 private:
  std::vector<platform::midi::PortRef> outs_ = platform::midi::ListRtMidiOutPorts();
};

}  // namespace player_test
