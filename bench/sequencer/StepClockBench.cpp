// Step-clock lateness at 220 BPM: the time from each tick's deadline (the clock's start plus
// k tick intervals) to the first MIDI byte of that tick leaving the MIDI layer, over a song
// that sends one note on every tick. Once on an idle window, once while a scripted user on
// the GUI thread toggles cells, moves a volume bar and saves a file. Figures in ms; ticks
// that sent nothing (dropped or late by a whole interval) are counted apart.
// ZT_BENCH_SECONDS sets the length of each run (60 by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "grid/NoteCells.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

using Clock = std::chrono::steady_clock;

class StampingOut : public TXKMIDIOut {
 public:
  QString GetName() override { return QStringLiteral("stamps"); }
  std::mutex m;
  std::vector<Clock::time_point> times;

 protected:
  void SendBytes(std::span<const uint8_t>) override {
    const auto now = Clock::now();
    std::lock_guard lock(m);
    times.push_back(now);
  }
};

TFormMain* form = nullptr;

int Seconds() {
  const int s = qEnvironmentVariableIntValue("ZT_BENCH_SECONDS");
  return s > 0 ? s : 60;
}

void ScriptedUserStep(int n, const QString& folder) {
  // A drum cell of track 11 toggled, a volume bar moved, and every 20th step a file saved.
  form->a1Click(grid::MainCellNr(11, 1 + n % 8, 1 + (n * 7) % 16));
  form->TrackBarVol[7]->SetValue(QRandomGenerator::global()->bounded(0, 127));
  if (n % 20 == 0) {
    QSaveFile file(QDir(folder).filePath(QStringLiteral("song.ztl")));
    if (file.open(QIODevice::WriteOnly)) {
      const QByteArray line(80, 'x');
      for (int i = 0; i < 4000; ++i) file.write(line + "\r\n");
      file.commit();
    }
  }
}

void BM_StepLateness(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  QTemporaryDir folder;
  std::vector<double> late;
  int64_t silent = 0;
  for (auto _ : state) {
    auto out = std::make_shared<StampingOut>();
    form->FMidiOut.store(out);
    form->ResetPlayPosition();
    form->UpDownBPM->SetValue(220);
    form->UpdateBPM();
    const double interval = form->Interval;

    QTimer user;
    int step = 0;
    QObject::connect(&user, &QTimer::timeout, [&] { ScriptedUserStep(step++, folder.path()); });
    if (busy) user.start(30);

    const auto start = Clock::now();
    form->StartStepClock();
    QEventLoop loop;
    QTimer::singleShot(Seconds() * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    form->ResetPlayPosition();
    user.stop();
    form->FMidiOut.store(nullptr);

    std::lock_guard lock(out->m);
    late.clear();
    int64_t lastTick = 1;  // the lead-in sends nothing
    for (const auto& t : out->times) {
      const double ms = std::chrono::duration<double, std::milli>(t - start).count();
      const auto tick = static_cast<int64_t>(ms / interval);
      late.push_back(ms - static_cast<double>(tick) * interval);
      silent += std::max<int64_t>(0, tick - lastTick - 1);
      lastTick = tick;
    }
  }
  std::sort(late.begin(), late.end());
  auto at = [&](double q) {
    return late.empty() ? 0.0 : late[static_cast<size_t>(q * static_cast<double>(late.size() - 1))];
  };
  state.counters["ticks"] = static_cast<double>(late.size());
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = late.empty() ? 0.0 : late.back();
  state.counters["silent_ticks"] = static_cast<double>(silent);
}
BENCHMARK(BM_StepLateness)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("busy")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto owner = std::make_unique<TFormMain>();
  form = owner.get();
  FormMain = form;

  // One note on every tick: track 5 on the steps, track 6 on the off-beats, in every box.
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      form->Cells->SetColor(grid::MainCellNr(5, b, s), grid::kAqua);
      form->Cells->SetColor(grid::OffBeatCellNr(6, b, s), grid::kFuchsia);
    }
  form->UpdateSongLength();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
