// The machine's MIDI devices: output 0 is the built-in synthesizer, then the RtMidi output
// ports; the inputs are the RtMidi input ports. Both lists are read once, when the system
// is made, so device numbers and names stay the same for the whole run.
#include "platform/midi/MidiSystem.h"
#include "platform/midi/RtMidiPorts.h"
#include "platform/midi/SynthDevice.h"

namespace platform::midi {

namespace {

constexpr const char* kSynthName = "FluidSynth GM Synthesizer";

class DeviceSystem : public MidiSystem {
 public:
  DeviceSystem() : outs_(ListRtMidiOutPorts()), ins_(ListRtMidiInPorts()) {}

  unsigned OutCount() override { return static_cast<unsigned>(outs_.size()) + 1; }

  Result GetOutCaps(unsigned id, OutCaps& caps) override {
    if (id == 0 || id == kMidiMapper) {
      caps = {kSynthName, false};
      return kOk;
    }
    if (id > outs_.size()) return kErrBadDeviceId;
    caps = {LimitName(outs_[id - 1].fullName), false};
    return kOk;
  }

  Result OpenOut(unsigned id, std::unique_ptr<OutPort>& port) override {
    if (id == 0 || id == kMidiMapper) return OpenSynthPort(port);
    if (id > outs_.size()) return kErrBadDeviceId;
    return OpenRtMidiOut(id, outs_[id - 1], port);
  }

  unsigned InCount() override { return static_cast<unsigned>(ins_.size()); }

  Result GetInCaps(unsigned id, InCaps& caps) override {
    if (id >= ins_.size()) return kErrBadDeviceId;
    caps = {LimitName(ins_[id].fullName)};
    return kOk;
  }

  Result OpenIn(unsigned id, InClient* client, uintptr_t instance,
                std::unique_ptr<InPort>& port) override {
    if (id >= ins_.size()) return kErrBadDeviceId;
    if (!client) return kErrInvalidParam;
    return OpenRtMidiIn(ins_[id], client, instance, port);
  }

 private:
  std::vector<PortRef> outs_;
  std::vector<PortRef> ins_;
};

}  // namespace

std::shared_ptr<MidiSystem> MakeDeviceSystem() {
  return std::make_shared<DeviceSystem>();
}

}  // namespace platform::midi
