// Step-clock lateness at 220 and 48 BPM: the time from each tick's deadline (the clock's start
// plus k tick intervals) to the first MIDI byte of that tick leaving the MIDI layer, over a
// song that sends one note on every tick. Once on an idle window, once while a scripted user
// on the GUI thread toggles cells, moves a volume bar and saves the project with the Save
// button. Figures in ms; ticks that sent nothing (dropped or late by a whole interval) are
// counted apart.
//
// Each tick's lateness is broken down into the timer's wake-up (deadline to the timer
// thread's handler), the queue (handler to the tick starting on the GUI thread; none when the
// timer's thread sent the tick's notes itself) and the tick body (its start to its first MIDI
// byte). A bare timer of the same period, with no work of
// the program's, runs beside the step clock through the same run, so that both see the same
// machine (`timer_p99_ms`, `timer_max_ms`); `excess_p99_ms` is the step lateness's p99 over
// the bare timer's. `stolen_ms` is the time the virtual machine's host took from this
// machine's processors during the run, `major_faults` the page faults that read from disk.
// The five latest ticks of each run, with their parts, and the GUI thread's five stretches of
// the most processor time, each with what the scripted user began in it (`user=cell,volume`;
// `none` for the program's own work: a tick, a paint, a save's result), go to standard error,
// and so does the scheduling each timer thread got (real-time, real-time by RealtimeKit,
// raised nice or normal).
// ZT_BENCH_SECONDS sets the length of each run (60 by default).
//
// Track 9 holds a wave sample and hits it on every fourth step: `sample_p99_ms` and
// `sample_max_ms` are the lateness of each hit against its tick's deadline, from the moment the
// audio engine began to render the sample (its own start time of the sample; the device plays
// it from its next callback), `sample_hits` how many there were. Without an open audio output
// (offscreen) the engine renders nothing and no hit is counted.
//
// Offscreen nothing is painted. `--display=WxH` runs the window on a private X server of that
// size instead (Xvfb, xcb platform): the program's own windows as it starts them, filling the
// screen, with a song of eight slots, so that the step lights and the song row's lights change
// and paint as a user sees them. Each run also reports the GUI thread's busy stretches
// (`gui_busy_max_ms`, its p99, how many passed 1 ms; `gui_cpu_max_ms` and its p99 count only
// the thread's own processor time in each stretch) and its share of a core (`gui_cpu_pct`), the
// whole process's share
// (`cpu_pct`) and the process's share over as long a span with the window idle before the
// runs (`idle_cpu_pct`; the same once more after the runs on the last line).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/MainBlock.h"
#include "bench/common/GuiBusy.h"
#include "bench/common/StepLateness.h"
#include "bench/common/XDisplay.h"
#include "platform/audio/WavePlayer.h"
#include "platform/timer/PeriodicTimer.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/Application.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

using bench_support::Clock;
using bench_support::Quantile;
using bench_support::StampingOut;

TFormMain* form = nullptr;
bench_support::GuiBusy* guiBusy = nullptr;
double idleCpuPct = 0;

int Seconds() {
  return bench_support::BenchSeconds(60);
}

// When the scripted user pressed Save, in order.
std::vector<Clock::time_point> savePresses;

// What the scripted user did, and when, in order: to name the GUI thread's longest stretches.
struct UserAction {
  Clock::time_point at;
  const char* what;
};
std::vector<UserAction> userActions;

void ScriptedUserStep(int n) {
  // A drum cell of track 11 toggled, a volume bar moved, and every 20th step the project
  // saved with the Save button.
  userActions.push_back({Clock::now(), "cell"});
  form->a1Click(song::MainCellNr(11, 1 + n % 8, 1 + (n * 7) % 16));
  userActions.push_back({Clock::now(), "volume"});
  form->TrackBarVol[7]->SetValue(QRandomGenerator::global()->bounded(0, 127));
  if (n % 20 == 0) {
    savePresses.push_back(Clock::now());
    userActions.push_back({savePresses.back(), "save"});
    form->SpBtnSaveProj->Click();
  }
}

// The scripted user's actions that began within `wallMs` from `start`, such as "cell,volume";
// "none" when the stretch was the program's own (a tick, a paint, a save's result).
std::string ActionsIn(Clock::time_point start, double wallMs) {
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double, std::milli>(wallMs));
  std::string names;
  for (auto it = std::lower_bound(
           userActions.begin(), userActions.end(), start,
           [](const UserAction&action, Clock::time_point t) { return action.at < t; });
       it != userActions.end() && it->at <= end; ++it)
    names += std::string(names.empty() ? "" : ",") + it->what;
  return names.empty() ? "none" : names;
}

// Milliseconds from the last Save press before `t` to `t`; -1 without one.
double SinceSave(Clock::time_point t) {
  auto it = std::upper_bound(savePresses.begin(), savePresses.end(), t);
  if (it == savePresses.begin()) return -1;
  return std::chrono::duration<double, std::milli>(t - *std::prev(it)).count();
}

// Stamps the moment each tick starts on the GUI thread: the step clock's hand-over to the GUI
// thread is the one event of a user type its timer object receives.
class TickStartStamps : public QObject {
 public:
  std::vector<Clock::time_point> times;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() >= QEvent::User) times.push_back(Clock::now());
    return false;
  }
};

// One tick's lateness and its parts, to tell where the worst ones lost their time.
struct WorstTick {
  double late;
  Clock::time_point deadline;
  double wake, queue, body;
};

// The five latest ticks, with their deadlines on the monotonic clock (seconds, as `perf
// record -k CLOCK_MONOTONIC` stamps its events) and the time since the last Save press, on
// standard error.
void PrintWorstTicks(std::vector<WorstTick>& ticks, int bpm, bool busy) {
  std::sort(ticks.begin(), ticks.end(),
            [](const WorstTick& a, const WorstTick& b) { return a.late > b.late; });
  for (size_t i = 0; i < std::min<size_t>(5, ticks.size()); ++i) {
    const auto& t = ticks[i];
    const double at = std::chrono::duration<double>(t.deadline.time_since_epoch()).count();
    std::fprintf(stderr,
                 "worst bpm=%d busy=%d at=%.6f late=%.3f wake=%.3f queue=%.3f body=%.3f "
                 "since_save_ms=%.1f\n",
                 bpm, busy ? 1 : 0, at, t.late, t.wake, t.queue, t.body, SinceSave(t.deadline));
  }
}

// How each running timer thread (the step clock's, the bare timer's, any other) was scheduled,
// on standard error.
void PrintTimerScheduling(int bpm, bool busy) {
  std::string names;
  for (const auto got : platform::timer::SystemTimerSchedulings())
    names += std::string(names.empty() ? "" : ", ") + platform::timer::SchedulingName(got);
  std::fprintf(stderr, "timer threads bpm=%d busy=%d: %s\n", bpm, busy ? 1 : 0,
               names.empty() ? "none" : names.c_str());
}

void BM_StepLateness(benchmark::State& state) {
  const int bpm = static_cast<int>(state.range(0));
  const bool busy = state.range(1) != 0;
  QTemporaryDir folder;
  std::vector<double> late, wake, queue, body, sampleLate;
  std::vector<WorstTick> ticks;
  int64_t silent = 0;
  double interval = 0;
  for (auto _ : state) {
    form->UpDownBPM->SetValue(bpm);
    form->UpdateBPM();
    interval = form->Interval;

    auto out = std::make_shared<StampingOut>();
    form->FMidiOut.store(out);
    form->ResetPlayPosition();

    std::mutex handlerMutex;
    std::vector<Clock::time_point> handlerTimes;
    auto tick = form->TimerBPM->OnTimer;
    form->TimerBPM->OnTimer = [&, tick](QObject* sender) {
      {
        const auto now = Clock::now();
        std::lock_guard lock(handlerMutex);
        handlerTimes.push_back(now);
      }
      tick(sender);
    };
    TickStartStamps starts;
    form->TimerBPM->installEventFilter(&starts);

    // What the set-up above changed on the screen is painted before the run begins.
    {
      QEventLoop settle;
      QTimer::singleShot(300, &settle, &QEventLoop::quit);
      settle.exec();
    }

    // The sample's start times, taken often enough that the player's store never fills.
    std::vector<std::int64_t> sampleStarts;
    form->ALWavePlayer9->TakeStartTimes();
    QTimer samples;
    QObject::connect(&samples, &QTimer::timeout, [&] {
      for (const std::int64_t t : form->ALWavePlayer9->TakeStartTimes()) sampleStarts.push_back(t);
    });
    samples.start(500);

    QTimer user;
    int step = 0;
    form->sProjName = QDir(folder.path()).filePath(QStringLiteral("song.ztl"));
    QObject::connect(&user, &QTimer::timeout, [&] { ScriptedUserStep(step++); });
    if (busy) user.start(30);

    // The bare timer's deadlines fall halfway between the step clock's.
    bench_support::BareTimerRun bare(form->Interval);
    std::this_thread::sleep_for(std::chrono::microseconds(form->Interval * 500));
    const double stolenBefore = bench_support::StolenMs();
    const double faultsBefore = bench_support::MajorFaults();
    guiBusy->Start();
    form->StartStepClock();
    const auto start = bench_support::StartOf(*form->TimerBPM);
    QEventLoop loop;
    QTimer::singleShot(Seconds() * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    PrintTimerScheduling(bpm, busy);
    form->ResetPlayPosition();
    const auto gui = guiBusy->Stop();
    state.counters["gui_busy_max_ms"] = gui.longestMs;
    state.counters["gui_busy_p99_ms"] = gui.p99Ms;
    state.counters["gui_busy_over_1ms"] = gui.over1Ms;
    state.counters["gui_cpu_max_ms"] = gui.longestCpuMs;
    state.counters["gui_cpu_p99_ms"] = gui.p99CpuMs;
    for (const auto& stretch : gui.busiest)
      std::fprintf(
          stderr,
          "busiest gui stretch bpm=%d busy=%d at=%.6f cpu=%.3f wall=%.3f since_save_ms=%.1f "
          "user=%s\n",
          bpm, busy ? 1 : 0,
          std::chrono::duration<double>(stretch.start.time_since_epoch()).count(), stretch.cpuMs,
          stretch.wallMs, SinceSave(stretch.start),
          ActionsIn(stretch.start, stretch.wallMs).c_str());
    state.counters["gui_cpu_pct"] = gui.guiCpuPct;
    state.counters["cpu_pct"] = gui.processCpuPct;
    state.counters["idle_cpu_pct"] = idleCpuPct;
    state.counters["stolen_ms"] = bench_support::StolenMs() - stolenBefore;
    state.counters["major_faults"] = bench_support::MajorFaults() - faultsBefore;
    auto bareLate = bare.Lateness();
    state.counters["timer_p99_ms"] = Quantile(bareLate, 0.99);
    state.counters["timer_max_ms"] = bareLate.empty() ? 0.0 : bareLate.back();
    user.stop();
    samples.stop();
    for (const std::int64_t t : form->ALWavePlayer9->TakeStartTimes()) sampleStarts.push_back(t);
    form->WaitForProjectWrites();
    form->FMidiOut.store(nullptr);
    form->TimerBPM->removeEventFilter(&starts);
    form->TimerBPM->OnTimer = tick;

    auto sinceStart = [&](Clock::time_point t) {
      return std::chrono::duration<double, std::milli>(t - start).count();
    };
    for (const std::int64_t t : sampleStarts) {
      const double ms = sinceStart(Clock::time_point(Clock::duration(t)));
      if (ms < 0) continue;
      sampleLate.push_back(ms - std::floor(ms / interval) * interval);
    }
    std::lock_guard lock(out->m);
    std::lock_guard handlerLock(handlerMutex);
    int64_t lastTick = 1;  // the lead-in sends nothing
    size_t h = 0, g = 0;
    for (const auto& t : out->times) {
      const double ms = sinceStart(t);
      const auto tickNr = static_cast<int64_t>(ms / interval);
      if (tickNr == lastTick) continue;  // the later bytes of a tick
      const double deadline = static_cast<double>(tickNr) * interval;
      late.push_back(ms - deadline);
      silent += std::max<int64_t>(0, tickNr - lastTick - 1);
      lastTick = tickNr;
      // The last handler call and the last tick start before this byte are this tick's.
      while (h + 1 < handlerTimes.size() && handlerTimes[h + 1] <= t) ++h;
      while (g + 1 < starts.times.size() && starts.times[g + 1] <= t) ++g;
      // Notes the timer's thread sent itself come before the tick starts on the GUI thread:
      // the last start before them is an earlier tick's, and the tick had no queue.
      if (h < handlerTimes.size() && g < starts.times.size() && handlerTimes[h] <= t &&
          starts.times[g] <= t) {
        const auto begin = std::max(handlerTimes[h], starts.times[g]);
        wake.push_back(sinceStart(handlerTimes[h]) - deadline);
        queue.push_back(sinceStart(begin) - sinceStart(handlerTimes[h]));
        body.push_back(ms - sinceStart(begin));
        ticks.push_back({late.back(),
                         start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double, std::milli>(deadline)),
                         wake.back(), queue.back(), body.back()});
      }
    }
  }
  state.counters["ticks"] = static_cast<double>(late.size());
  state.counters["median_ms"] = Quantile(late, 0.5);
  state.counters["p99_ms"] = Quantile(late, 0.99);
  state.counters["max_ms"] = late.empty() ? 0.0 : late.back();
  state.counters["excess_p99_ms"] = state.counters["p99_ms"] - state.counters["timer_p99_ms"];
  state.counters["silent_ticks"] = static_cast<double>(silent);
  state.counters["wake_p99_ms"] = Quantile(wake, 0.99);
  state.counters["queue_p99_ms"] = Quantile(queue, 0.99);
  state.counters["queue_max_ms"] = queue.empty() ? 0.0 : queue.back();
  state.counters["body_p99_ms"] = Quantile(body, 0.99);
  state.counters["body_max_ms"] = body.empty() ? 0.0 : body.back();
  state.counters["sample_hits"] = static_cast<double>(sampleLate.size());
  state.counters["sample_p99_ms"] = Quantile(sampleLate, 0.99);
  state.counters["sample_max_ms"] = sampleLate.empty() ? 0.0 : sampleLate.back();
  PrintWorstTicks(ticks, bpm, busy);
}
BENCHMARK(BM_StepLateness)
    ->ArgNames({"bpm", "busy"})
    ->Args({220, 0})
    ->Args({220, 1})
    ->Args({48, 0})
    ->Args({48, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// On a real display the program's own windows, created and shown as the program does, with a
// first run's properties dialog closed and its demo offer declined; it needs an audio playback
// device (scripts/test-servers.sh starts a PulseAudio null sink). True once the window fills
// the screen and has been painted.
bool StartOnScreen(QApplication& app) {
  static ui::ScriptedDialogService dialogs;
  dialogs.QueueClose();
  dialogs.QueueFile(QString());
  CreateZentrilloWindows();
  FormStart->TimerStart->SetEnabled(false);
  form = FormMain;
  form->show();
  // Without a window manager nothing maximises the window: it takes the screen by hand.
  form->setGeometry(app.primaryScreen()->geometry());
  const auto until = Clock::now() + std::chrono::minutes(1);
  while (Clock::now() < until && !(form->SpBtnPlay->isEnabled() && form->FrmMainReady))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  if (!dialogs.messages.isEmpty())
    std::fprintf(stderr, "messages: %s\n", qPrintable(dialogs.messages.join(u'|')));
  return form->SpBtnPlay->isEnabled();
}

// A mono 16-bit wave file of 50 ms of a tone at 44100 Hz.
bool WriteHitSample(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const int frames = 2205;
  QByteArray bytes;
  const auto put = [&](quint32 v, int n) {
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bytes.append("RIFF");
  put(36 + frames * 2, 4);
  bytes.append("WAVEfmt ");
  put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
  bytes.append("data");
  put(frames * 2, 4);
  for (int i = 0; i < frames; ++i)
    put(static_cast<quint16>(static_cast<qint16>(std::lround(8000 * std::sin(i * 0.0627)))), 2);
  return file.write(bytes) == bytes.size();
}

// The process's share of a core while the window sits idle, over `seconds`.
double IdleCpuPct(int seconds) {
  guiBusy->Start();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  return guiBusy->Stop().processCpuPct;
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::XDisplay display;
  if (!display.UseArguments(argc, argv)) return 1;
  QTemporaryDir home;
  if (display.Real()) {
    // The program's own start writes its properties and demo folders: into a home of the run.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("share")).toUtf8());
    qputenv("XDG_MUSIC_DIR", QDir(home.path()).filePath(QStringLiteral("Music")).toUtf8());
    const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  }
  qputenv("QT_NO_GLIB", "1");        // see GuiBusy.h
  ui::TApplication app(argc, argv);  // the program's own, as it runs
  bench_support::GuiBusy busy;
  guiBusy = &busy;
  bench_support::TimerStarts();  // before the form's timers start
  std::unique_ptr<TFormMain> owner;
  if (display.Real()) {
    if (!StartOnScreen(app)) {
      std::fprintf(stderr, "the window did not start on the display\n");
      return 1;
    }
  } else {
    owner = std::make_unique<TFormMain>();
    form = owner.get();
    FormMain = form;
  }

  // One note on every tick: track 5 on the steps, track 6 on the off-beats, in every box.
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      form->Song.Cells.SetColor(song::MainCellNr(5, b, s), song::kAqua);
      form->Song.Cells.SetColor(song::OffBeatCellNr(6, b, s), song::kFuchsia);
    }
  // Track 9 plays a short sample on every fourth step.
  const QString sample = QDir(home.path()).filePath(QStringLiteral("hit.wav"));
  if (!WriteHitSample(sample)) return 1;
  form->ALWavePlayer9->SetFileName(sample);
  if (!form->ALWavePlayer9->Open()) {
    std::fprintf(stderr, "%s\n", qPrintable(form->ALWavePlayer9->ErrorText()));
    return 1;
  }
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; s += 4)
      form->Song.Cells.SetColor(song::MainCellNr(9, b, s), song::kAqua);
  // A song of eight slots, box 1 to 8, so that the song row's lights move on every box.
  for (int k = 1; k <= 8; ++k) {
    form->Song.Slot[k].Box = k;
    form->Song.Slot[k].Led = 0;
  }
  form->UpdateSongLength();
  // The idle figure after the start's own work (the synthesizer's loading) has settled.
  IdleCpuPct(5);
  idleCpuPct = IdleCpuPct(std::max(5, Seconds() / 4));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Once more idle after the runs, when whatever the start left running has long settled.
  std::printf("idle_cpu_pct after the runs: %.2f\n", IdleCpuPct(std::max(5, Seconds() / 4)));
  if (display.Real()) {
    // The program's windows live until the process ends, as in the program.
    std::fflush(stdout);
    std::fflush(stderr);
    display.Stop();
    std::_Exit(0);
  }
  return 0;
}
