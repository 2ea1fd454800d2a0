#pragma once
// Helpers of the audio engine's tests: test signals, a level measure at one frequency, running
// the command-line tools that make fixtures and check files.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Node.h"

namespace audio_test {

// A sine tone as a chain stage, counting how many frames were pulled from it.
class ToneSource final : public platform::audio::Node {
 public:
  explicit ToneSource(double hz, double amplitude = 0.5, int rate = platform::audio::kChainRate)
      : hz_(hz), amplitude_(amplitude), rate_(rate) {}
  void Pull(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float v = static_cast<float>(amplitude_ * std::sin(2 * M_PI * hz_ * (n_ + i) / rate_));
      stereo[2 * i] = stereo[2 * i + 1] = v;
    }
    n_ += frames;
  }
  long pulled() const { return n_; }

 private:
  double hz_, amplitude_;
  int rate_;
  long n_ = 0;
};

// Amplitude of the component at `hz` in one channel of interleaved frames (Hann window), in dB
// relative to full scale.
inline double LevelDb(const std::vector<float>& interleaved, int channels, int channel, double hz,
                      int rate) {
  const std::size_t n = interleaved.size() / static_cast<std::size_t>(channels);
  double re = 0, im = 0, wsum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w =
        0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
    const double x =
        interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / rate;
    re += w * x * std::cos(phase);
    im += w * x * std::sin(phase);
    wsum += w;
  }
  const double amplitude = 2 * std::sqrt(re * re + im * im) / wsum;
  return 20 * std::log10(std::max(amplitude, 1e-12));
}

// Voluntary context switches of this process's threads named `name`: a thread that sleeps on a
// wait makes none, one that polls makes one per poll.
inline long VoluntarySwitches(const QString& name) {
  long total = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(tid + "/comm")), status(tasks.filePath(tid + "/status"));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.toUtf8()) continue;
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("voluntary_ctxt_switches:")) total += line.mid(24).trimmed().toLong();
  }
  return total;
}

inline double RmsOf(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return v.empty() ? 0 : std::sqrt(s / static_cast<double>(v.size()));
}

// A recorded stereo tone of `amplitude` at `hz`, cut into blocks of 5 ms from `from` (an index
// into the interleaved frames) to the tone's last loud sample. At 48 kHz a block holds a whole
// number of cycles of the tone and of its octave. Each block is whole (the tone's level from end
// to end), silent (a gap a sound server filled for a client that came late) or broken (the edge
// of such a gap); the levels are the medians over the whole blocks, of channel 0.
struct ToneBlocks {
  int whole = 0, silent = 0, broken = 0;
  double medianLevelDb = -240, medianHarmonicDb = -240;  // at hz and at 2 * hz
  std::string Describe() const {
    return std::to_string(whole) + " whole blocks, " + std::to_string(silent) + " silent, " +
           std::to_string(broken) + " broken; level " + std::to_string(medianLevelDb) +
           " dB, octave " + std::to_string(medianHarmonicDb) + " dB";
  }
};

inline ToneBlocks JudgeToneBlocks(const std::vector<float>& stereo, std::size_t from,
                                  double amplitude, double hz, int rate = 48000) {
  constexpr std::size_t kFrames = 240;
  std::size_t end = stereo.size() & ~std::size_t{1};
  while (end > from && std::fabs(stereo[end - 2]) < 0.2 * amplitude) end -= 2;
  const double rms = amplitude / std::sqrt(2.0);
  ToneBlocks blocks;
  std::vector<double> levels, harmonics;
  for (std::size_t at = from & ~std::size_t{1}; at + 2 * kFrames <= end; at += 2 * kFrames) {
    const std::vector<float> block(stereo.begin() + static_cast<std::ptrdiff_t>(at),
                                   stereo.begin() + static_cast<std::ptrdiff_t>(at + 2 * kFrames));
    double sum = 0;
    for (std::size_t i = 0; i < block.size(); i += 2) sum += double{block[i]} * block[i];
    const double blockRms = std::sqrt(sum / kFrames);
    if (blockRms < 0.1 * rms) {
      ++blocks.silent;
    } else if (std::fabs(blockRms - rms) > 0.1 * rms) {
      ++blocks.broken;
    } else {
      ++blocks.whole;
      levels.push_back(LevelDb(block, 2, 0, hz, rate));
      harmonics.push_back(LevelDb(block, 2, 0, 2 * hz, rate));
    }
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  if (!levels.empty()) {
    blocks.medianLevelDb = median(levels);
    blocks.medianHarmonicDb = median(harmonics);
  }
  return blocks;
}

// Runs a program (searched on PATH, its errors discarded); returns its standard output, and the
// exit code through `code` (-1 when it did not end by itself within a minute).
//
// Started with posix_spawnp rather than QProcess: Qt starts children with a clone system call of
// its own that the thread sanitizer does not see, after which it reports races that are not there.
inline QString RunTool(const QString& program, const QStringList& args, int* code = nullptr) {
  if (code) *code = -1;
  std::vector<QByteArray> words{program.toLocal8Bit()};
  for (const QString& a : args) words.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  QByteArray output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool timedOut = false;
  while (spawned == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{out[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
      timedOut = true;
      break;
    }
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0)
      output.append(buffer, n);
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(out[0]);
  if (spawned != 0) return {};
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (code && !timedOut && WIFEXITED(status)) *code = WEXITSTATUS(status);
  return QString::fromUtf8(output).trimmed();
}

}  // namespace audio_test
