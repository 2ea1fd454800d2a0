// Where no JACK server of the asked name has its socket, the probes never call the JACK library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/JackSocket.h"

namespace {

TEST(JackSocket, OnlyTheFirstSocketOfTheAskedServerCounts) {
  const std::string name = "zt-socket-test-" + std::to_string(getpid());
  const std::string uid = std::to_string(getuid());
  const char* old = std::getenv("JACK_DEFAULT_SERVER");
  const std::string kept = old ? old : "";
  setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  const struct {
    std::string file;
    bool counts;
  } cases[] = {
      {"jack_" + name + "_" + uid + "_0", true},
      {"jack_" + name + "_0_0", true},  // a server for every user, started by another one
      {"jack_" + name + "_" + uid + "_1", false},
      {"jack_" + name + "x_" + uid + "_0", false},
      {"jack_" + name + "_" + uid + "x_0", false},
      {"jack_sem.0_" + name + "_system", false},
  };
  EXPECT_FALSE(platform::JackServerSocketExists());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = "/dev/shm/" + c.file;
    std::ofstream(path).put('\n');
    EXPECT_EQ(platform::JackServerSocketExists(), c.counts);
    std::remove(path.c_str());
  }
  if (old)
    setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1);
  else
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
