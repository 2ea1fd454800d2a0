// Lateness of the playback engine: from an event's due time (song start + its time) to the
// moment the engine hands it to the output, over a minute of notes 10 ms apart at a 5 ms
// timer period. Once with the GUI thread idle, once with it reading a large score over and
// over (the notation model of a 16-track file) while it takes the engine's reports. Counters
// in ms; the playback thread's real-time scheduling is shown as "realtime".
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <vector>

#include "viewer/notation/MidiFile.h"
#include "viewer/player/MidiDriver.h"

namespace {

using namespace clefwarden::player;
using Clock = std::chrono::steady_clock;
constexpr int kNoteGapMs = 10;

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

// One output that notes the time of every note-on it is given.
class StampingSystem : public platform::midi::MidiSystem {
 public:
  explicit StampingSystem(size_t expected) { stamps_.reserve(expected); }
  std::vector<Clock::time_point> Stamps() {
    std::lock_guard lock(mutex_);
    return stamps_;
  }
  unsigned OutCount() override { return 1; }
  platform::midi::Result GetOutCaps(unsigned, platform::midi::OutCaps& caps) override {
    caps = {"stamps", false};
    return platform::midi::kOk;
  }
  platform::midi::Result OpenOut(unsigned,
                                 std::unique_ptr<platform::midi::OutPort>& port) override {
    port = std::make_unique<Port>(*this);
    return platform::midi::kOk;
  }
  unsigned InCount() override { return 0; }
  platform::midi::Result GetInCaps(unsigned, platform::midi::InCaps&) override {
    return platform::midi::kErrBadDeviceId;
  }
  platform::midi::Result OpenIn(unsigned, platform::midi::InClient*, uintptr_t,
                                std::unique_ptr<platform::midi::InPort>&) override {
    return platform::midi::kErrBadDeviceId;
  }

 private:
  class Port : public platform::midi::OutPort {
   public:
    explicit Port(StampingSystem& s) : s_(s) {}
    unsigned DeviceId() const override { return 0; }
    platform::midi::Result ShortMsg(uint32_t packed) override {
      const auto now = Clock::now();
      if ((packed & 0xF0) == 0x90 && (packed >> 16) != 0) {
        std::lock_guard lock(s_.mutex_);
        s_.stamps_.push_back(now);
      }
      return platform::midi::kOk;
    }
    platform::midi::Result LongMsg(const uint8_t*, size_t) override { return platform::midi::kOk; }
    platform::midi::Result GetVolume(uint32_t&) override {
      return platform::midi::kErrNotSupported;
    }
    platform::midi::Result SetVolume(uint32_t) override { return platform::midi::kOk; }

   private:
    StampingSystem& s_;
  };
  std::mutex mutex_;
  std::vector<Clock::time_point> stamps_;
};

QByteArray Be(uint32_t v, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// A track of `notes` note-ons `gap` ticks apart, each switched off half-way.
QByteArray TrackChunk(int notes, int gap, int channel) {
  QByteArray data;
  for (int i = 0; i < notes; ++i) {
    data += char(i == 0 ? 0 : gap / 2);
    data += char(0x90 | channel);
    data += char(48 + i % 36);
    data += char(100);
    data += char(gap / 2);
    data += char(0x80 | channel);
    data += char(48 + i % 36);
    data += char(0);
  }
  data += QByteArray("\x00\xFF\x2F\x00", 4);
  return "MTrk" + Be(data.size(), 4) + data;
}

// Format 1, 500 ticks per quarter at the default tempo: one tick is one millisecond.
QByteArray File(int tracks, int notes, int gap) {
  QByteArray out = "MThd" + Be(6, 4) + Be(1, 2) + Be(tracks, 2) + Be(500, 2);
  for (int t = 0; t < tracks; ++t) out += TrackChunk(notes, gap, t % 16);
  return out;
}

void BM_PlaybackLateness(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const bool guiBusy = state.range(1) != 0;
  const int notes = seconds * 1000 / kNoteGapMs;
  const QByteArray song = File(1, notes, kNoteGapMs);
  const QByteArray score = File(16, 4000, 96);
  std::vector<double> late;
  bool realTime = false;
  for (auto _ : state) {
    auto system = std::make_shared<StampingSystem>(static_cast<size_t>(notes));
    platform::midi::InstallSystem(system);
    TMidiOutput out;
    out.SetDeviceID(0);
    out.Open();
    TMidiPlayerWindow window;
    TMidiFile3 file;
    file.ReadFromBytes(song, "bench.mid");
    TMidiDriver driver(&out, &window);
    TChannelState all;
    all.fill(true);
    driver.SetChannelState(all);
    driver.SetMidiFile(&file);
    driver.SetTimerPeriod(5);
    // The song starts at a millisecond the bench knows exactly.
    std::atomic<int64_t> frozen{SteadyMs()};
    driver.SetClock([&] {
      const int64_t f = frozen.load();
      return f != 0 ? f : SteadyMs();
    });
    const int64_t startMs = frozen;
    driver.SetCurrentTime(0);
    frozen = 0;
    driver.StartPlaybackThread(TIME_CRITICAL);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds + 2);
    while (Clock::now() < deadline && system->Stamps().size() < static_cast<size_t>(notes)) {
      if (guiBusy) {
        clefwarden::TMidiFile sheet(
            std::span(reinterpret_cast<const uint8_t*>(score.constData()), size_t(score.size())),
            "score");
        benchmark::DoNotOptimize(sheet.TotalPulses());
      }
      // The reports (one per pass at least) wake an idle GUI thread.
      QCoreApplication::processEvents(guiBusy ? QEventLoop::AllEvents
                                              : QEventLoop::WaitForMoreEvents);
    }
    realTime = driver.ThreadIsRealTime();
    driver.StopPlaybackThread();
    QCoreApplication::processEvents();

    late.clear();
    const auto stamps = system->Stamps();
    for (size_t i = 0; i < stamps.size(); ++i) {
      const Clock::time_point due{std::chrono::milliseconds(startMs + int64_t(i) * kNoteGapMs)};
      late.push_back(std::chrono::duration<double, std::milli>(stamps[i] - due).count());
    }
    platform::midi::InstallSystem(nullptr);
  }
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  state.counters["events"] = static_cast<double>(late.size());
  state.counters["median_ms"] = late[late.size() / 2];
  state.counters["p99_ms"] = late[late.size() * 99 / 100];
  state.counters["max_ms"] = late.back();
  state.counters["realtime"] = realTime ? 1 : 0;
}

BENCHMARK(BM_PlaybackLateness)
    ->ArgNames({"seconds", "gui_busy"})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
