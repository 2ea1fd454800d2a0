// What the program costs while nothing sounds, and how soon a note sounds after such a rest.
// Run with the test servers up (scripts/test-servers.sh): a PulseAudio server with a null sink.
//
// 1. The real Zentrillo, offscreen, with valid properties and a demo project given on the
//    command line: 15 s after its start and once its synthesizer is ready, the processor time of
//    each of its threads and of each thread of the sound server over windows of 10 s, in % of one
//    core; then the totals' minimum and median over the windows (ZT_BENCH_RUNS windows, 3 by
//    default). The server's share over 10 s before the program starts comes first (the test servers
//    keep a stream of their own).
// 2. The real audio chain with the built-in synthesizer in this process, as the program wires
//    them: the delay from a note-on to its first sound at the sink's monitor, once after 10 s in
//    which nothing sounded, once while a wave sample of digital silence plays (a chain that
//    never rested), in ZT_BENCH_ROUNDS rounds (6 by default) of one note after a rest and four
//    without, and their medians. Both delays include the monitor's own latency, which is the
//    same for both; their difference is the cost of the rest.
#include <sndfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioChain.h"
#include "platform/core/TextFile.h"
#include "platform/midi/SynthDevice.h"
#include "shell/PropFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace platform::audio;

int EnvInt(const char* name, int fallback) {
  const QByteArray v = qgetenv(name);
  return v.isEmpty() ? fallback : std::max(1, v.toInt());
}

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Processor time of every thread of a process, in ns, by thread id, with the threads' names.
struct ThreadTimes {
  std::map<int, double> ns;
  std::map<int, std::string> names;
};

std::string ReadSmall(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().trimmed().toStdString();
}

ThreadTimes Sample(qint64 pid) {
  ThreadTimes t;
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // The first field of schedstat is the time spent on a processor, in ns.
    const std::string sched = ReadSmall(tasks + "/" + tid + "/schedstat");
    if (sched.empty()) continue;
    t.ns[tid.toInt()] = std::stod(sched.substr(0, sched.find(' ')));
    t.names[tid.toInt()] = ReadSmall(tasks + "/" + tid + "/comm");
  }
  return t;
}

// Share of one core per thread between two samples over `seconds`; returns the total.
double Report(const char* who, const ThreadTimes& a, const ThreadTimes& b, double seconds) {
  double total = 0;
  std::map<std::string, double> byName;
  for (const auto& [tid, ns] : b.ns) {
    const auto before = a.ns.find(tid);
    const double used = ns - (before == a.ns.end() ? 0 : before->second);
    const double pct = used / (seconds * 1e9) * 100;
    byName[b.names.at(tid) + " (" + std::to_string(tid) + ")"] += pct;
    total += pct;
  }
  std::printf("  %s: %.2f %% of a core\n", who, total);
  for (const auto& [name, pct] : byName)
    if (pct >= 0.005) std::printf("    %-32s %6.2f %%\n", name.c_str(), pct);
  return total;
}

qint64 SoundServerPid() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const std::string pid = ReadSmall(QDir(runtime).filePath("pulse/pid"));
  return pid.empty() ? 0 : std::stoll(pid);
}

void ProgramAtRest(int windows) {
  const qint64 server = SoundServerPid();
  if (server) {
    const ThreadTimes a = Sample(server);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    Report("sound server before Zentrillo starts", a, Sample(server),
           std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("Zentrillo at rest (a demo open, nothing playing):\n");
  const QString demo = QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("data/14 Piano in B3m_1.ztl"));
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime"));
  env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("share"));
  QDir().mkpath(QDir(home.path()).filePath("runtime"));
  QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString props = QDir(home.path()).filePath("share/XKRegistration");
  QDir().mkpath(props);
  platform::SaveLines(QDir(props).filePath("Zentrillo72Properties"), prop_file::DefaultLines());
  // The user's cache keeps the decoded SoundFont from run to run, as on a desktop.
  env.insert("XDG_CACHE_HOME",
             QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  env.insert("ZT_TRACE_WINDOWS", "1");
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  const auto started = Clock::now();
  p.start(QCoreApplication::applicationDirPath() + "/Zentrillo", {demo});
  if (!p.waitForStarted(10000)) {
    std::printf("  Zentrillo did not start\n");
    return;
  }
  // Rest begins once start-up is over: the synthesizer has its SoundFont, 15 s have passed.
  QByteArray said;
  while (!said.contains("synthesizer ") && Clock::now() - started < std::chrono::minutes(2)) {
    p.waitForReadyRead(100);
    said += p.readAll();
  }
  std::this_thread::sleep_until(started + std::chrono::seconds(15));
  std::vector<double> programTotals, serverTotals;
  for (int w = 0; w < windows && p.state() == QProcess::Running; ++w) {
    const ThreadTimes a = Sample(p.processId()), sa = Sample(server);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const ThreadTimes b = Sample(p.processId()), sb = Sample(server);
    std::printf(" window %d of %.1f s\n", w + 1, seconds);
    programTotals.push_back(Report("Zentrillo", a, b, seconds));
    if (server) serverTotals.push_back(Report("sound server", sa, sb, seconds));
  }
  p.kill();
  p.waitForFinished(5000);
  if (programTotals.empty()) return;
  std::printf("Zentrillo at rest:    min %.2f %%, median %.2f %% of a core (%zu windows)\n",
              *std::min_element(programTotals.begin(), programTotals.end()), Median(programTotals),
              programTotals.size());
  if (!serverTotals.empty())
    std::printf("sound server beside:  min %.2f %%, median %.2f %% of a core\n",
                *std::min_element(serverTotals.begin(), serverTotals.end()), Median(serverTotals));
}

// The built-in synthesizer as the main output's extra source, as the program wires it.
class SynthSource final : public AudioSource, public platform::midi::BuiltinSynth::Waker {
 public:
  SynthSource(std::shared_ptr<platform::midi::BuiltinSynth> synth, Output& output)
      : synth_(std::move(synth)), output_(output) {
    synth_->SetWaker(this);
  }
  ~SynthSource() override { synth_->SetWaker(nullptr); }
  void Render(float* stereo, int frames) override { synth_->Render(stereo, frames); }
  bool AtRest() const override { return synth_->AtRest(); }
  void MessageQueued() noexcept override { output_.WakeDevice(); }

 private:
  std::shared_ptr<platform::midi::BuiltinSynth> synth_;
  Output& output_;
};

// Finds the first sound at the monitor after Arm: its moment is the capture block's arrival
// less the frames that followed the first loud sample in the block.
struct OnsetWatch {
  static constexpr float kLoud = 0.02f;
  std::atomic<bool> armed{false};
  std::atomic<long long> heardAt{0};     // steady-clock ns; 0 until heard
  std::atomic<long long> lastLoudAt{0};  // the last loud block, armed or not
  int rate = 48000;

  static void Callback(void* user, float*, const float* in, int frames) {
    auto* self = static_cast<OnsetWatch*>(user);
    if (!in) return;
    const long long now = Clock::now().time_since_epoch().count();
    for (int i = 0; i < frames; ++i) {
      if (std::fabs(in[2 * i]) < kLoud && std::fabs(in[2 * i + 1]) < kLoud) continue;
      self->lastLoudAt.store(now);
      if (self->armed.exchange(false))
        self->heardAt.store(now -
                            static_cast<long long>(frames - i) * 1'000'000'000LL / self->rate);
      break;
    }
  }
};

QString WriteSilence(const QString& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
  std::vector<float> block(2 * 4410, 0.0f);
  for (int n = 0; n < seconds * 10; ++n) sf_writef_float(f, block.data(), 4410);
  sf_close(f);
  return path;
}

void FirstNoteAfterRest(int rounds) {
  std::printf("First note after rest (built-in synthesizer, real audio chain):\n");
  platform::midi::SetSynthOwnOutput(false);
  auto synth = platform::midi::SharedSynth();
  if (!synth || !synth->WaitUntilLoaded(std::chrono::seconds(60))) {
    std::printf("  no synthesizer\n");
    return;
  }
  AudioChain chain;
  SynthSource source(synth, chain.mainOutput);
  chain.mainOutput.SetExtraSource(&source, static_cast<int>(synth->SampleRate()));
  for (Output* out : {&chain.mainOutput, &chain.output9, &chain.output10})
    if (!out->Open()) {
      std::printf("  no playback device for the output of %d ms: %s\n", out->PrefillMs(),
                  qPrintable(out->ErrorText()));
      return;
    }
  QString monitor;
  for (const QString& name : chain.engine.CaptureDevices())
    if (name.startsWith(QStringLiteral("Monitor of")) && monitor.isEmpty()) monitor = name;
  OnsetWatch watch;
  StreamRequest request;
  request.direction = Direction::Capture;
  request.deviceName = monitor;
  request.sampleRate = watch.rate;
  request.bufferFrames = 256;
  request.callback = &OnsetWatch::Callback;
  request.user = &watch;
  QString error;
  std::unique_ptr<BackendStream> capture = chain.engine.Backend().Open(request, &error);
  if (!capture) {
    std::printf("  no monitor to record: %s\n", qPrintable(error));
    return;
  }
  watch.rate = capture->SampleRate();
  QTemporaryDir dir;
  chain.wavePlayer9.SetFileName(WriteSilence(dir.filePath("silence.wav"), 30));
  chain.mixer9.SetCoefficient(0, 1.0);

  const auto quietFor = [&](std::chrono::milliseconds span) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      const long long last = watch.lastLoudAt.load();
      if (Clock::now().time_since_epoch().count() - last >
          std::chrono::duration_cast<std::chrono::nanoseconds>(span).count())
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // Delay of one note in ms; NaN when it was never heard.
  const auto playNote = [&] {
    watch.heardAt.store(0);
    watch.armed.store(true);
    const long long sent = Clock::now().time_since_epoch().count();
    synth->SendShort(0x90 | (60 << 8) | (120 << 16));
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (watch.heardAt.load() == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    synth->SendShort(0x80 | (60 << 8));
    watch.armed.store(false);
    const long long heard = watch.heardAt.load();
    return heard == 0 ? NAN : static_cast<double>(heard - sent) / 1e6;
  };

  // Each round: one note after 10 s of rest, then four while the silent sample plays. A note
  // that never rested waits for the device's next request, at any point of its period: its
  // delay varies by that period, which takes more notes to average.
  std::vector<double> rested, awake;
  for (int i = 0; i < rounds; ++i) {
    quietFor(std::chrono::milliseconds(500));
    std::this_thread::sleep_for(std::chrono::seconds(10));
    rested.push_back(playNote());
    chain.wavePlayer9.Start();
    std::printf("  round %d: after 10 s of rest %.2f ms; never rested", i + 1, rested.back());
    for (int k = 0; k < 4; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      quietFor(std::chrono::milliseconds(400));
      awake.push_back(playNote());
      std::printf(" %.2f", awake.back());
    }
    std::printf(" ms\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    chain.wavePlayer9.SetEnabled(false);
  }
  const double r = Median(rested), a = Median(awake);
  std::printf("first note after rest: median %.2f ms, min %.2f ms\n", r,
              *std::min_element(rested.begin(), rested.end()));
  std::printf("note never rested:     median %.2f ms, min %.2f ms\n", a,
              *std::min_element(awake.begin(), awake.end()));
  std::printf("rest costs the first note %.2f ms (target: under 1 ms)\n", r - a);
  capture.reset();
  chain.mainOutput.SetExtraSource(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool onlyNotes = argc > 1 && QByteArray(argv[1]) == "--notes";
  const bool onlyCpu = argc > 1 && QByteArray(argv[1]) == "--cpu";
  if (!onlyNotes) ProgramAtRest(EnvInt("ZT_BENCH_RUNS", 3));
  if (!onlyCpu) FirstNoteAfterRest(EnvInt("ZT_BENCH_ROUNDS", 6));
  return 0;
}
