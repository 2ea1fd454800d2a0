#pragma once
// Whether a JACK server is running, asked without starting one and without the messages
// the JACK library prints when none runs. Asked once per run, waiting at most a few seconds.
#include <chrono>

namespace platform::midi {

bool JackServerRunning();

// Starts that question on a thread of its own; JackServerRunning then takes its answer.
void StartJackProbe();

namespace jack_probe_seam {
// How long the question waits for the server's answer (3 seconds unless set). The tests of a
// loaded machine wait up to a minute for their test server; set before the first question.
void SetWaitForTests(std::chrono::milliseconds wait);
}  // namespace jack_probe_seam

}  // namespace platform::midi
