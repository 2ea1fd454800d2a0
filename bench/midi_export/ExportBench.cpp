// MIDI export. BM_WholeExport: the six stages and the file of a song of 60 slots played 3
// times with every cell of the grid set (chords of four notes on every melodic track), built
// headless; target under 50 ms. `stage<k>_max_ms`: the longest run of each stage (stage 0 runs
// on the GUI thread, the others on a worker); `handover_max_ms`: the longest hand-over of the
// result to a window that holds the previous export (on the GUI thread).
// BM_StepLatenessWhileExporting: the step clock at 220 BPM while the Export button is pressed again
// and again (a new export as soon as one ends): the time from each tick's deadline to its first
// MIDI byte, in ms, against the sequencer benchmark's targets (p99 under 1 ms, max under 3 ms, p99
// within 0.5 ms of a bare timer's). ZT_BENCH_SECONDS sets the length of the lateness run (60 by
// default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/StepLateness.h"
#include "common/WaveTimer.h"
#include "midiexport/UnitMidiFile.h"
#include "midiexport/export/ExportJob.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/Application.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

using bench_support::Clock;
using bench_support::Quantile;
using bench_support::StampingOut;

int Seconds() {
  return bench_support::BenchSeconds(60);
}

midiexport::ExportSong FullSong() {
  midiexport::ExportSong s;
  s.Copyright = QStringLiteral("Zentrillo");
  s.Song.Settings.repeat = 3;
  for (int k = 1; k <= 60; ++k) s.Song.Slot[k].Box = 1 + (k - 1) % 8;
  for (int t = 1; t <= 4; ++t) {
    s.InstrumentText[t] = QStringLiteral("1 Acoustic Grand Piano");
    s.Song.Settings.melodic[t].chord = 2;
  }
  for (int n = 0; n < song::kCellCount; ++n) {
    switch (song::RowKindOf(n)) {
      case song::RowKind::Melodic:
      case song::RowKind::Chord:
        s.Song.Cells.SetNoteNumber(n, 48 + n % 24);
        s.Song.Cells.SetKey(n, uint8_t(n % 2));
        s.Song.Cells.SetColor(n, song::kLime);
        break;
      case song::RowKind::Drum:
        s.Song.Cells.SetColor(n, song::kAqua);
        break;
      case song::RowKind::OffBeat:
        s.Song.Cells.SetColor(n, song::kFuchsia);
        break;
    }
  }
  return s;
}

void BM_WholeExport(benchmark::State& state) {
  QTemporaryDir dir;
  const midiexport::ExportSong song = FullSong();
  size_t events = 0;
  std::vector<double> stageMs(6, 0.0);  // the longest run of each stage
  midiseq::MidiFileModel window;        // what the tool window holds: the previous export
  double handOverMs = 0;
  for (auto _ : state) {
    midiexport::ExportJob job(song, dir.filePath(QStringLiteral("full.mid")));
    while (job.Tag() <= 5) {
      const int stage = job.Tag();
      const auto begin = Clock::now();
      job.RunStage();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      stageMs[size_t(stage)] = std::max(stageMs[size_t(stage)], ms);
    }
    if (!job.Saved()) state.SkipWithError("the file was not written");
    events = 0;
    for (const midiseq::Chunk& c : job.Model().Chunks) events += c.Data.size();
    const auto begin = Clock::now();
    job.HandOver(window);
    handOverMs = std::max(handOverMs,
                          std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  state.counters["events"] = static_cast<double>(events);
  for (size_t k = 0; k < stageMs.size(); ++k)
    state.counters["stage" + std::to_string(k) + "_max_ms"] = stageMs[k];
  state.counters["handover_max_ms"] = handOverMs;
}
BENCHMARK(BM_WholeExport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Answers every save dialog with the same file and forgets every message.
class ExportDialogs : public ui::DialogService {
 public:
  explicit ExportDialogs(QString file) : file_(std::move(file)) {}
  void ShowMessage(const QString&) override { ++exports; }
  int ExecModal(QDialog&, const QString&) override { return 0; }
  QString OpenFile(const ui::FileDialogSpec&) override { return {}; }
  QString SaveFile(const ui::FileDialogSpec&) override { return file_; }
  int exports = 0;

 private:
  QString file_;
};

double BareTimerP99(uint16_t interval) {
  auto late = bench_support::BareTimerLateness(interval, std::min(Seconds(), 20));
  return Quantile(late, 0.99);
}

void BM_StepLatenessWhileExporting(benchmark::State& state) {
  const bool exporting = state.range(0) != 0;
  TFormMain* form = FormMain;
  // The longest the GUI thread spends in one export step: a press of Export, a timer tick.
  double clickMaxMs = 0;
  double tickMaxMs = 0;
  auto timed = [](const ui::Handler& handler, double& maxMs) {
    return [&maxMs, handler](QObject* sender) {
      const auto begin = Clock::now();
      handler(sender);
      maxMs =
          std::max(maxMs, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    };
  };
  const ui::Handler click = form->SpBtnExport->OnClick;
  const ui::Handler tick = form->TimerProgress->OnTimer;
  form->SpBtnExport->OnClick = timed(click, clickMaxMs);
  form->TimerProgress->OnTimer = timed(tick, tickMaxMs);
  QTemporaryDir dir;
  ExportDialogs dialogs(dir.filePath(QStringLiteral("song.mid")));
  ui::SetDialogService(&dialogs);
  std::vector<double> late;
  for (auto _ : state) {
    form->UpDownBPM->SetValue(220);
    form->UpdateBPM();
    const double interval = form->Interval;
    state.counters["timer_p99_ms"] = BareTimerP99(form->Interval);
    auto out = std::make_shared<StampingOut>();
    form->FMidiOut.store(out);
    form->ResetPlayPosition();

    QTimer user;  // presses Export whenever no export runs
    QObject::connect(&user, &QTimer::timeout, [form] {
      if (!form->ExportRun) form->SpBtnExport->Click();
    });
    if (exporting) user.start(50);
    form->StartStepClock();
    const auto start = bench_support::StartOf(*form->TimerBPM);
    QEventLoop loop;
    QTimer::singleShot(Seconds() * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    form->ResetPlayPosition();
    user.stop();
    form->FMidiOut.store(nullptr);

    std::lock_guard lock(out->m);
    auto ticks = bench_support::FirstMessageLateness(out->times, start, interval);
    late.insert(late.end(), ticks.late.begin(), ticks.late.end());
    state.counters["silent_ticks"] = static_cast<double>(ticks.silent);
  }
  ui::SetDialogService(nullptr);
  form->SpBtnExport->OnClick = click;
  form->TimerProgress->OnTimer = tick;
  state.counters["exports"] = dialogs.exports;
  state.counters["click_max_ms"] = clickMaxMs;
  state.counters["progress_tick_max_ms"] = tickMaxMs;
  state.counters["ticks"] = static_cast<double>(late.size());
  state.counters["median_ms"] = Quantile(late, 0.5);
  state.counters["p99_ms"] = Quantile(late, 0.99);
  state.counters["max_ms"] = late.empty() ? 0.0 : *std::max_element(late.begin(), late.end());
  state.counters["excess_p99_ms"] = state.counters["p99_ms"] - state.counters["timer_p99_ms"];
}
BENCHMARK(BM_StepLatenessWhileExporting)
    ->ArgName("exporting")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::TApplication app(argc, argv);  // the program's own, as it runs
  bench_support::TimerStarts();      // before the form's timers start
  auto owner = std::make_unique<TFormMain>();
  FormMain = owner.get();
  // The Export button saves through the MIDI file tool window.
  auto tool = std::make_unique<TFormMidiFile>();
  FormMidiFile = tool.get();
  FormMidiFile->FormCreate();
  // The song that plays: one note on every tick (track 5 on the steps, track 6 on the
  // off-beats), and a melody and chords for the export to write, over all 60 slots.
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      FormMain->Song.Cells.SetColor(song::MainCellNr(5, b, s), song::kAqua);
      FormMain->Song.Cells.SetColor(song::OffBeatCellNr(6, b, s), song::kFuchsia);
      for (int t = 1; t <= 4; ++t) {
        const int n = song::MainCellNr(t, b, s);
        FormMain->Song.Cells.SetNoteNumber(n, uint8_t(48 + (b * s) % 24));
        FormMain->Song.Cells.SetColor(n, song::kLime);
      }
    }
  for (int k = 1; k <= 60; ++k) FormMain->Song.Slot[k].Box = 1 + (k - 1) % 8;
  FormMain->UpdateSongLength();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
