#include "platform/midi/JackProbe.h"

#include <jack/jack.h>

#include <mutex>

namespace platform::midi {

namespace {
void Quiet(const char*) {}
}  // namespace

bool JackServerRunning() {
  // The message callbacks are process-wide; they are silenced only around the probe.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto* const oldError = jack_error_callback;
  auto* const oldInfo = jack_info_callback;
  jack_set_error_function(Quiet);
  jack_set_info_function(Quiet);
  jack_status_t status{};
  jack_client_t* client = jack_client_open("zt-probe", JackNoStartServer, &status);
  jack_set_error_function(oldError);
  jack_set_info_function(oldInfo);
  if (!client) return false;
  jack_client_close(client);
  return true;
}

}  // namespace platform::midi
