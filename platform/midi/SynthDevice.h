#pragma once
// Output device 0: the process's one built-in synthesizer and where its sound goes.
//
// By default the synthesizer plays through an audio stream of its own on the default output
// (RtAudio, API "pulse", then "alsa", then "jack"). An audio engine that mixes it into its
// own output switches that off (SetSynthOwnOutput(false)) and calls Render of SharedSynth()
// from its output callback; offline users (tests) do the same and render into a buffer.
// These functions run on the GUI thread.
#include <memory>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/Synth.h"

namespace platform::midi {

// The synthesizer, made on first use with the first SoundFont found and kept until the
// process ends; nullptr (and `error` set) when it cannot be made.
std::shared_ptr<BuiltinSynth> SharedSynth(Result* error = nullptr);

// Whether the synthesizer uses its own audio stream (on by default). Switching off stops
// that stream before returning, so the caller may start rendering at once. Switching on
// starts it when the synthesizer exists already, else when output 0 is next opened.
void SetSynthOwnOutput(bool enabled);
bool SynthOwnOutput();

// Starts loading the synthesizer's SoundFont on a worker thread, so that it is in by the
// time the first song plays; output 0 can be opened and written meanwhile.
void PreloadBuiltinSynth();

// Sample rate of the synthesizer when it is made (default 44100 Hz).
void SetSynthSampleRate(double rate);

// Opens output 0 (used by the device system).
Result OpenSynthPort(std::unique_ptr<OutPort>& port);

}  // namespace platform::midi
