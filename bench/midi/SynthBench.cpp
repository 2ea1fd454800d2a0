// What one short message to the built-in synthesizer costs the thread that sends it (the
// step clock's timer thread, live input): the output object's lock and bookkeeping and the
// copy into the synthesizer's queue. The queue is drained by rendering outside the timing.
#include <benchmark/benchmark.h>
#include <chrono>

#include <vector>

#include "platform/midi/SynthDevice.h"
#include "shell/midi/UnitMidiOut.h"

namespace {

void BM_SynthShortMessage(benchmark::State& state) {
  platform::midi::SetSynthOwnOutput(false);
  std::shared_ptr<IXKMIDIOut> out;
  try {
    out = GetMidiOutDevice(0);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto synth = platform::midi::SharedSynth();
  if (!synth || !synth->WaitUntilLoaded(std::chrono::seconds(60))) {
    state.SkipWithError("the SoundFont did not load");
    return;
  }
  std::vector<float> block(2 * 64);
  int n = 0;
  for (auto _ : state) {
    const auto key = static_cast<uint8_t>(60 + (n & 7));
    if (n & 1)
      out->SendNoteOff(1, key, 0);
    else
      out->SendNoteOn(1, key, 100);
    if (++n % 2048 == 0) {
      state.PauseTiming();
      synth->Render(block.data(), 64);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SynthShortMessage);

}  // namespace
