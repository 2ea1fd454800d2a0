#include "platform/midi/JackProbe.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "platform/core/JackSocket.h"

namespace platform::midi {

namespace {

std::atomic<std::chrono::milliseconds> probeWait{std::chrono::seconds(3)};

void Quiet(const char*) {}

bool AskJackServer() {
  if (!JackServerSocketExists()) return false;
  // The message callbacks are process-wide; they are silenced only around the probe.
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

}  // namespace

bool JackServerRunning() {
  // Asked once per run: the device lists are read once too. A server that accepts the
  // connection but never answers counts as not running; the probe thread is left to finish
  // on its own.
  static std::once_flag once;
  static bool running = false;
  std::call_once(once, [] {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    try {
      std::thread([answer] { answer->set_value(AskJackServer()); }).detach();
    } catch (const std::system_error&) {
      return;
    }
    if (result.wait_for(probeWait.load()) == std::future_status::ready) running = result.get();
  });
  return running;
}

void StartJackProbe() {
  try {
    std::thread([] { JackServerRunning(); }).detach();
  } catch (const std::system_error&) {
  }
}

namespace jack_probe_seam {
void SetWaitForTests(std::chrono::milliseconds wait) {
  probeWait.store(wait);
}
}  // namespace jack_probe_seam

}  // namespace platform::midi
