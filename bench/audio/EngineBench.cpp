// Audio engine costs: the render cost of one 512-frame block of the main chain with two file
// players, the mixer, the equalizer and the level meter running; the whole engine's processor
// time (decoders included) per second of sound; and the time from Start of a wave sample to its
// first sample at the device.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <time.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioChain.h"
#include "platform/audio/ManualBackend.h"

namespace {

using namespace platform::audio;

QTemporaryDir* gDir = nullptr;

QString WriteTone(const QString& name, int format, double seconds, double hz) {
  const QString path = gDir->filePath(name);
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
  std::vector<float> block(2 * 4410);
  for (long n = 0; n < seconds * 44100; n += 4410) {
    for (int i = 0; i < 4410; ++i)
      block[2 * i] = block[2 * i + 1] =
          0.4f * static_cast<float>(std::sin(2 * M_PI * hz * (n + i) / 44100));
    sf_writef_float(f, block.data(), 4410);
  }
  sf_close(f);
  return path;
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Share of one core that rendering blocks of 512 frames in real time takes, in percent.
void ReportCoreShare(benchmark::State& state) {
  const double blockSeconds = 512.0 / kChainRate;
  state.counters["core_%"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockSeconds / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The main chain with both file players running and every band of the equalizer moved.
struct MainChainRig {
  MainChainRig() : chain(std::make_shared<ManualBackend>(), false) {
    chain.filePlayer.SetFileName(gDir->filePath("music.wav"));
    chain.oggPlayer.SetFileName(gDir->filePath("music.ogg"));
    chain.fileSwitch.SetEnabled(true);
    chain.oggSwitch.SetEnabled(true);
    chain.oggDecoder.SetEnabled(true);
    for (int b = 0; b < GraphicEqualizer::kBands; ++b)
      chain.equalizer.SetBandGain(b, 0.5 + 0.3 * b);
    chain.filePlayer.Start();
    chain.oggPlayer.Start();
  }
  // Waits off the clock until both players have a block decoded; restarts a player at its end.
  void WaitForDecoders() {
    for (StreamingPlayer* p : {static_cast<StreamingPlayer*>(&chain.filePlayer),
                               static_cast<StreamingPlayer*>(&chain.oggPlayer)}) {
      if (!p->IsPlaying()) {
        if (p == &chain.filePlayer)
          chain.filePlayer.SetCurrentSample(0);
        else
          chain.oggPlayer.SetCurrentSample(0);
        p->Start();
      }
      while (p->BufferedFrames() < 512) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  AudioChain chain;
  std::vector<float> block = std::vector<float>(2 * 512);
};

void BM_MainChainBlock(benchmark::State& state) {
  MainChainRig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.WaitForDecoders();
    state.ResumeTiming();
    rig.chain.playMeter.Pull(rig.block.data(), 512);
    benchmark::DoNotOptimize(rig.block.data());
  }
  ReportCoreShare(state);
}
BENCHMARK(BM_MainChainBlock)->Unit(benchmark::kMicrosecond);

// The equalizer alone, for comparison.
void BM_EqualizerBlock(benchmark::State& state) {
  GraphicEqualizer eq;
  for (int b = 0; b < GraphicEqualizer::kBands; ++b) eq.SetBandGain(b, 0.5 + 0.3 * b);
  std::vector<float> block(2 * 512, 0.25f);
  for (auto _ : state) {
    eq.Pull(block.data(), 512);
    benchmark::DoNotOptimize(block.data());
  }
  ReportCoreShare(state);
}
BENCHMARK(BM_EqualizerBlock)->Unit(benchmark::kMicrosecond);

// Processor time of the whole process (render and decoder threads) per second of sound.
void BM_EngineCpuPerSecondOfSound(benchmark::State& state) {
  MainChainRig rig;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    const int blocks = 10 * kChainRate / 512;  // ten seconds of sound
    for (int i = 0; i < blocks; ++i) {
      rig.WaitForDecoders();
      rig.chain.playMeter.Pull(rig.block.data(), 512);
    }
    const double cpu = ProcessCpuSeconds() - before;
    state.counters["core_%"] = cpu / (blocks * 512.0 / kChainRate) * 100.0;
  }
}
BENCHMARK(BM_EngineCpuPerSecondOfSound)->Unit(benchmark::kMillisecond)->Iterations(3);

// From WavePlayer::Start to the first sounding sample leaving the device callback, with the
// render thread running and a device that asks for 256 frames every 5.8 ms.
void BM_WaveSampleStartLatency(benchmark::State& state) {
  auto backend = std::make_shared<ManualBackend>();
  AudioChain chain(backend, true);
  chain.wavePlayer9.SetFileName(gDir->filePath("hit.wav"));
  chain.output9.SetDeviceName(QStringLiteral("Manual Out"));
  chain.output9.Open();
  chain.wavePlayer9.Open();

  using Clock = std::chrono::steady_clock;
  std::atomic<bool> quit{false};
  std::atomic<long long> heardAt{0};  // ns since the clock's epoch; 0 while silent
  std::thread device([&] {
    const auto period = std::chrono::nanoseconds(1'000'000'000LL * 256 / kChainRate);
    auto next = Clock::now();
    while (!quit.load()) {
      const std::vector<float> out = backend->Play(QStringLiteral("Manual Out"), 256);
      const auto now = Clock::now();
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != 0.0f && heardAt.load() == 0) {
          const auto offset = std::chrono::nanoseconds(1'000'000'000LL *
                                                       static_cast<long long>(i / 2) / kChainRate);
          heardAt.store((now + offset).time_since_epoch().count());
          break;
        }
      }
      next += period;
      std::this_thread::sleep_until(next);
    }
  });

  for (auto _ : state) {
    chain.wavePlayer9.SetEnabled(false);
    chain.output9.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    heardAt.store(0);
    const auto start = Clock::now();
    chain.wavePlayer9.Start();
    while (heardAt.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double latency = (heardAt.load() - start.time_since_epoch().count()) * 1e-9;
    state.SetIterationTime(std::max(latency, 0.0));
  }
  quit.store(true);
  device.join();
}
BENCHMARK(BM_WaveSampleStartLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = &dir;
  WriteTone("music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 20, 440);
  WriteTone("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 20, 660);
  WriteTone("hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1, 800);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
