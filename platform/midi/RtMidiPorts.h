#pragma once
// MIDI ports of the ALSA sequencer and of a JACK server, through RtMidi.
//
// Ports are listed once and opened by their full name, so a port that appears or goes away
// later does not shift the others. ALSA is used only where a sequencer exists and JACK only
// while a server runs; either may be missing without any message.
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/MidiSystem.h"

class RtMidiOut;

namespace platform::midi {

struct PortRef {
  int api = 0;  // RtMidi::Api
  std::string fullName;
};

// Ports that take messages (outputs) and ports that send them (inputs), ALSA first.
std::vector<PortRef> ListRtMidiOutPorts();
std::vector<PortRef> ListRtMidiInPorts();

Result OpenRtMidiOut(unsigned id, const PortRef& ref, std::unique_ptr<OutPort>& port);
// Call before destroying a JACK output: closes its port and waits out a process cycle that
// may still be reading the output's buffer (the library frees that buffer before it closes
// its JACK client). Other outputs are only closed.
void CloseBeforeDestruction(RtMidiOut& out);

Result OpenRtMidiIn(const PortRef& ref, InClient* client, uintptr_t instance,
                    std::unique_ptr<InPort>& port);

}  // namespace platform::midi
