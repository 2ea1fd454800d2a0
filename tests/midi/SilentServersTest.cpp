// Audio and JACK servers that accept a connection and then never answer: the device layers
// give up on them after a bounded wait instead of holding the program for good. Each test
// runs in a process of its own (the servers are asked once per run).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "platform/audio/DeviceBackend.h"
#include "platform/midi/JackProbe.h"

namespace {

// A Unix socket that is listened on and never accepted from: connections succeed and hang.
class SilentSocket {
 public:
  explicit SilentSocket(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    unlink(path.c_str());
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
          listen(fd_, 16) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  bool Ok() const { return ok_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool ok_ = false;
};

TEST(SilentServers, APulseAudioServerThatNeverAnswersListsNoDevices) {
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("native").toStdString();
  SilentSocket server(path);
  ASSERT_TRUE(server.Ok());
  setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
  auto backend = platform::audio::MakeRtAudioBackend(QStringLiteral("pulse"));
  EXPECT_TRUE(backend->DeviceNames(platform::audio::Direction::Playback).isEmpty());
  // Asked once: the second list does not wait again.
  EXPECT_TRUE(backend->DeviceNames(platform::audio::Direction::Capture).isEmpty());
}

TEST(SilentServers, AJackServerThatNeverAnswersCountsAsNotRunning) {
  const std::string name = "zt-silent-" + std::to_string(getpid());
  setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  SilentSocket server("/dev/shm/jack_" + name + "_" + std::to_string(getuid()) + "_0");
  ASSERT_TRUE(server.Ok());
  EXPECT_FALSE(platform::midi::JackServerRunning());
  EXPECT_FALSE(platform::midi::JackServerRunning());
}

}  // namespace
