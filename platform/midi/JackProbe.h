#pragma once
// Whether a JACK server is running, asked without starting one and without the messages
// the JACK library prints when none runs.
namespace platform::midi {

bool JackServerRunning();

}  // namespace platform::midi
