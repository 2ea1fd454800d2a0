#pragma once
// The cycles a JACK server loses under load, for the tests that play through it in real time.
// A cycle lost drops the MIDI events in it: JACK promises nothing then, so a test judges what
// arrived only over runs in which the server lost nothing, and runs again when it lost a cycle.
#include <jack/jack.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

namespace test_support {

// Counts the cycles the JACK server reports as lost (xruns).
class XrunWatch {
 public:
  XrunWatch() {
    client_ = jack_client_open("zt-xrun-watch", JackNoStartServer, nullptr);
    if (!client_) return;
    jack_set_xrun_callback(client_, &OnXrun, this);
    if (jack_activate(client_) != 0) {
      jack_client_close(client_);
      client_ = nullptr;
    }
  }
  ~XrunWatch() {
    if (!client_) return;
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  XrunWatch(const XrunWatch&) = delete;
  XrunWatch& operator=(const XrunWatch&) = delete;

  int Count() const { return count_.load(); }
  // Some port is connected to the port of that name.
  bool Connected(const char* name) const {
    jack_port_t* port = client_ ? jack_port_by_name(client_, name) : nullptr;
    return port && jack_port_connected(port) > 0;
  }

 private:
  static int OnXrun(void* self) {
    ++static_cast<XrunWatch*>(self)->count_;
    return 0;
  }
  jack_client_t* client_ = nullptr;
  std::atomic<int> count_{0};
};

// What runs of a story through the server came to.
struct CleanRun {
  std::string failure;        // empty when a run went as expected
  bool everyRunLost = false;  // every run failed and lost a cycle: nothing could be judged
};

// Runs `attempt` (which returns what went wrong, empty when all went as expected) until a run
// goes as expected, a run fails without the server having lost a cycle meanwhile (a fault of
// ours), or `times` runs have each lost a cycle.
inline CleanRun RunUntilNoCycleIsLost(const XrunWatch& watch, int times,
                                      const std::function<std::string()>& attempt) {
  CleanRun result;
  for (int run = 1; run <= times; ++run) {
    const int before = watch.Count();
    result.failure = attempt();
    if (result.failure.empty() || watch.Count() == before) return result;
    std::printf("run %d: the JACK server lost a cycle (%s)\n", run, result.failure.c_str());
  }
  result.everyRunLost = true;
  return result;
}

}  // namespace test_support
