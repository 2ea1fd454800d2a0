#pragma once
// Whether the test command's JACK server runs. On a loaded machine a new client's first
// connection can take longer than the few seconds the programs wait at start: the tests wait up
// to a minute, before anything of theirs asks.
#include <chrono>

#include "platform/midi/JackProbe.h"

namespace test_support {

inline bool JackServerAnswers() {
  platform::midi::jack_probe_seam::SetWaitForTests(std::chrono::minutes(1));
  return platform::midi::JackServerRunning();
}

}  // namespace test_support
