#pragma once
// Whether a JACK server is running, asked without starting one and without the messages
// the JACK library prints when none runs. Asked once per run, waiting at most a few seconds.
namespace platform::midi {

bool JackServerRunning();

// Starts that question on a thread of its own; JackServerRunning then takes its answer.
void StartJackProbe();

}  // namespace platform::midi
