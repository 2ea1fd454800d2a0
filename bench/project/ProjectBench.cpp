// Saving a full song and writing undo snapshots, as the user feels them.
//
// - BM_SaveOnGuiThread: what a save costs the GUI thread (taking the song, the lyrics text);
//   BM_SaveWhole: taking the song plus writing the file to disk, one after the other.
// - BM_SnapshotOnGuiThread, BM_SnapshotWhole: the same for an undo snapshot.
//   Budgets: a whole save 5 ms, a whole snapshot 3 ms; "of_budget" is the share used.
// - BM_StepLatenessWhileSaving: a song at 220 BPM sending a note on every tick while a scripted
//   user toggles cells, an undo snapshot follows every settled edit and the song is saved every
//   second. Lateness of each tick's first MIDI byte after its deadline, in ms, as in the
//   sequencer benchmark; ticks that sent nothing are counted apart. ZT_BENCH_SECONDS sets the
//   length (30 by default).
// - BM_LoadWhole: opening a full song: reading and checking the file, then writing it into the
//   song and showing it on the controls, up to the new undo snapshot (written on the file thread,
//   not counted). The song names no audio file, so no probe of one is counted. Budget 20 ms.
//   The argument is the number of other files in the project's folder (0 or 10,000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "bench/common/StepLateness.h"
#include "project/ProjectGather.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectWriter.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/Application.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

namespace {

using bench_support::Clock;
using bench_support::StampingOut;

TFormMain* form = nullptr;
QTemporaryDir* folder = nullptr;

void Budget(benchmark::State& state, double budgetMs, double totalNs) {
  const double perOpMs = totalNs / 1e6 / static_cast<double>(state.iterations());
  state.counters["ms_per_op"] = perOpMs;
  state.counters["of_budget"] = perOpMs / budgetMs;
}

void BM_SaveOnGuiThread(benchmark::State& state) {
  form->sProjName = QDir(folder->path()).filePath(QStringLiteral("Song.ztl"));
  double ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    form->WriteProjFile();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.PauseTiming();
    form->WaitForProjectWrites();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  Budget(state, 5, ns);
}
BENCHMARK(BM_SaveOnGuiThread)->Unit(benchmark::kMicrosecond);

void BM_SaveWhole(benchmark::State& state) {
  const QString path = QDir(folder->path()).filePath(QStringLiteral("Whole.ztl"));
  double ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    project::ProjectSave save;
    save.path = path;
    save.value = project::GatherProject(*form);
    save.lyrics = project::LyricsRule::Write;
    save.lyricsPath = project::LyricsPathFor(path);
    save.lyricsBytes = form->MemoATxt->toPlainText().toUtf8();
    benchmark::DoNotOptimize(project::SaveProject(std::move(save)).ok);
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  }
  Budget(state, 5, ns);
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMicrosecond);

void BM_SnapshotOnGuiThread(benchmark::State& state) {
  double ns = 0;
  for (auto _ : state) {
    ++form->iUndoNrMax;
    form->sUndoProjName =
        QDir(form->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(form->iUndoNrMax));
    const auto t0 = Clock::now();
    form->WriteUndoFile();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.PauseTiming();
    form->WaitForProjectWrites();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  Budget(state, 3, ns);
}
BENCHMARK(BM_SnapshotOnGuiThread)->Unit(benchmark::kMicrosecond);

void BM_SnapshotWhole(benchmark::State& state) {
  double ns = 0;
  for (auto _ : state) {
    ++form->iUndoNrMax;
    form->sUndoProjName =
        QDir(form->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(form->iUndoNrMax));
    const auto t0 = Clock::now();
    form->WriteUndoFile();
    form->WaitForProjectWrites();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  Budget(state, 3, ns);
}
BENCHMARK(BM_SnapshotWhole)->Unit(benchmark::kMicrosecond);

int Seconds() {
  return bench_support::BenchSeconds(30);
}

void BM_StepLatenessWhileSaving(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  std::vector<double> late;
  int64_t silent = 0;
  form->sProjName = QDir(folder->path()).filePath(QStringLiteral("Playing.ztl"));
  const int32_t snapshotsBefore = form->iUndoNrMax;
  for (auto _ : state) {
    auto out = std::make_shared<StampingOut>();
    form->FMidiOut.store(out);
    form->ResetPlayPosition();
    form->UpDownBPM->SetValue(220);
    form->UpdateBPM();
    const double interval = form->Interval;

    // An edit every 400 ms settles into a snapshot; a save every second.
    QTimer edits, saves;
    int n = 0;
    QObject::connect(&edits, &QTimer::timeout, [&] {
      form->a1Click(song::MainCellNr(11, 1 + n % 8, 1 + (n * 7) % 16));
      ++n;
    });
    QObject::connect(&saves, &QTimer::timeout,
                     [] { form->SpBtnSaveProjClick(form->SpBtnSaveProj); });
    if (busy) {
      edits.start(400);
      saves.start(1000);
    }

    form->StartStepClock();
    const auto start = bench_support::StartOf(*form->TimerBPM);
    QEventLoop loop;
    QTimer::singleShot(Seconds() * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    form->ResetPlayPosition();
    edits.stop();
    saves.stop();
    form->WaitForProjectWrites();
    form->FMidiOut.store(nullptr);

    std::lock_guard lock(out->m);
    auto ticks = bench_support::FirstMessageLateness(out->times, start, interval);
    late = std::move(ticks.late);
    silent += ticks.silent;
  }
  state.counters["ticks"] = static_cast<double>(late.size());
  state.counters["median_ms"] = bench_support::Quantile(late, 0.5);
  state.counters["p99_ms"] = bench_support::Quantile(late, 0.99);
  state.counters["max_ms"] = late.empty() ? 0.0 : late.back();
  state.counters["silent_ticks"] = static_cast<double>(silent);
  state.counters["snapshots"] = form->iUndoNrMax - snapshotsBefore;
}
BENCHMARK(BM_StepLatenessWhileSaving)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("saving")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_LoadWhole(benchmark::State& state) {
  // A folder of its own, with as many other files as the argument says beside the project.
  const QDir projects(
      QDir(folder->path()).filePath(QStringLiteral("beside%1").arg(state.range(0))));
  QDir().mkpath(projects.path());
  for (int64_t i = 0; i < state.range(0); ++i)
    QFile(projects.filePath(QStringLiteral("take %1.wav").arg(i))).open(QIODevice::WriteOnly);
  const QString path = projects.filePath(QStringLiteral("Load.ztl"));
  project::ProjectValue song = project::GatherProject(*form);
  song.audioFile.clear();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(project::WriteProjectBytes(song)) < 0) {
      state.SkipWithError("the song could not be written");
      return;
    }
  }
  ui::ScriptedDialogService dialogs;
  double ns = 0;
  for (auto _ : state) {
    form->WillOpenProj = true;
    form->sNewProjName = path;
    const auto t0 = Clock::now();
    form->LoadProjFile();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.PauseTiming();
    form->WaitForProjectWrites();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (!dialogs.messages.isEmpty())
    state.SkipWithError(dialogs.messages.first().toStdString().c_str());
  Budget(state, 20, ns);
}
BENCHMARK(BM_LoadWhole)->Arg(0)->Arg(10000)->ArgName("beside")->Unit(benchmark::kMicrosecond);

// A full song: a note or hit in every main cell, every off-beat cell set, and lyrics.
void FillSong() {
  for (int n = 0; n < song::kCellCount; ++n) {
    const song::RowKind kind = song::RowKindOf(n);
    const uint32_t color = kind == song::RowKind::Drum      ? song::kAqua
                           : kind == song::RowKind::OffBeat ? song::kFuchsia
                                                            : song::kLime;
    form->Song.Cells.SetColor(n, color);
    if (song::IsNoteCell(n)) {
      form->Song.Cells.SetNoteNumber(n, static_cast<uint8_t>(36 + n % 48));
      form->Song.Cells.SetKey(n, static_cast<uint8_t>(n % 2));
    }
  }
  for (int k = 1; k <= 60; ++k) form->Song.Slot[k].Box = 1 + k % 8;
  QStringList text;
  for (int i = 0; i < 60; ++i)
    text << QStringLiteral("a line of the song's words, number %1").arg(i);
  form->MemoATxt->setPlainText(text.join('\n'));
  form->sOrigFile = QStringLiteral("/music/a song with a long name.ogg");
  form->UpdateSongLength();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::TApplication app(argc, argv);  // the program's own, as it runs
  bench_support::TimerStarts();      // before the form's timers start
  QTemporaryDir temp;
  folder = &temp;
  auto owner = std::make_unique<TFormMain>();
  form = owner.get();
  FormMain = form;
  // The snapshots go to a folder of their own, as the program's do: the projects' folder stays
  // as small as a user's.
  form->sTempDir = QDir(temp.path()).filePath(QStringLiteral("snapshots"));
  QDir().mkpath(form->sTempDir);
  FillSong();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form->WaitForProjectWrites();
  return 0;
}
