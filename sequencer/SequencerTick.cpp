// The step clock's tick: one half step of the box being played, the slot walk of the song
// and the fade and end of a repeated song.
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "grid/NoteCells.h"
#include "platform/timer/PeriodicTimer.h"
#include "sequencer/SeqTimer.h"
#include "sequencer/StepLights.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

using namespace grid;

namespace {

// How long past its time a woken GUI thread still waits for a tick.
constexpr int kTickWaitMarginUs = 500;

void AssertGui() {
  Q_ASSERT(QThread::currentThread() == FormMain->thread());
}

// Takes the note and key of a note cell into the track's fields before its voice plays.
void TakeCellNote(TFormMain& f, int track, int cell) {
  f.dP[track].store(f.Cells->NoteNumber(cell), std::memory_order_relaxed);
  // A changed key runs the key box's own change handler, which silences the track.
  if (QComboBox* box = f.CBoxKey[track]) box->setCurrentIndex(f.Cells->Key(cell));
}

void PlayMainCells(TFormMain& f, int box, int step) {
  TNoteCells& cells = *f.Cells;
  for (int t = 1; t <= 4; ++t) {
    const int n = MainCellNr(t, box, step);
    const uint32_t c = cells.Color(n);
    if (c == kLime || (t == 3 && c == kFuchsia)) {
      TakeCellNote(f, t, n);
      if (t == 3 && c == kFuchsia) f.Tr3AltChord.store(true);
      f.PlayTrackStep(t);
    } else if (c == kSkyBlue) {
      f.SilenceTrack(t);
    }
  }
  for (int t = 1; t <= 4; ++t)
    if (f.SpBtnKeyBrd[t] && f.SpBtnKeyBrd[t]->IsPressed()) {
      f.TimerAddNote->Tag = (box - 1) * 16 + step;
      break;
    }
  for (int t = 5; t <= 12; ++t) {
    const uint32_t c = cells.Color(MainCellNr(t, box, step));
    if (c == kAqua)
      f.PlayDrumTrack(t);
    else if (c == kSkyBlue && (t == 9 || t == 10))
      f.StopWaveTrack(t);
  }
}

void PlayOffBeatCells(TFormMain& f, int box, int step) {
  for (int t = 5; t <= 8; ++t)
    if (f.Cells->Color(OffBeatCellNr(t, box, step)) == kFuchsia) f.PlayDrumTrack(t);
  if (step % 4 == 1) f.StepLights->SetColor(box, (step + 3) / 4, kStepLit);
}

}  // namespace

void TFormMain::StoreKesz(bool ready) {
  Kesz.store(ready, std::memory_order_release);
}

void TFormMain::TimerBPMTimer(QObject*) {
  // Timer thread: at most one tick waits or runs; events meanwhile are dropped.
  if (!Kesz.exchange(false, std::memory_order_acq_rel)) return;
  TickHandedOver.store(true, std::memory_order_release);
  TimerBPM->PostAhead([this] { RunHandedOverTick(); });
}

// An idle GUI thread takes a while to wake (its core may be asleep), and under other programs'
// load it may wait for a core, so shortly before each tick it is woken and waits for the tick
// itself, with real-time priority where the system allows it, at most a little past the
// tick's time.
void TFormMain::TimerBPMApproach(QObject*) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::microseconds(platform::timer::kApproachLeadUs +
                                                              kTickWaitMarginUs);
  TimerBPM->PostAhead([this, until] {
    if (Clock::now() >= until) return;  // came late: the tick's own call runs it
    const platform::timer::RealTimeStretch stretch;
    while (!TickHandedOver.load(std::memory_order_acquire) && Clock::now() < until)
      std::this_thread::yield();
    RunHandedOverTick();
  });
}

void TFormMain::RunHandedOverTick() {
  if (!TickHandedOver.exchange(false, std::memory_order_acq_rel)) return;
  if (!TimerBPM->Enabled()) {
    StoreKesz(true);
    return;
  }
  ResetStepLights();
  SequencerTick();
}

void TFormMain::SequencerTick() {
  AssertGui();
  bool ready = false;
  // Whatever way the tick ends, the ready flag is stored once, at its very end.
  struct Store {
    TFormMain* f;
    bool& ready;
    ~Store() { f->StoreKesz(ready); }
  } store{this, ready};

  if (!SeqStop) {
    const int t = TimerBPM->Tag;
    if (t > 32) return;
    if (Lnr >= 1 && Lnr <= 8 && t >= 1) {
      if (t % 2 == 1)
        PlayMainCells(*this, Lnr, (t + 1) / 2);
      else
        PlayOffBeatCells(*this, Lnr, t / 2);
    }
    if (t == 32 && !SeqStop) {
      ++PlayedBox;
      if (PlayedBox > SelManBxs) PlayedBox = 1;
      if (PlayedBox >= 2 && PlayedBox <= 60) {
        Led[PlayedBox].Value = 100;
        Lnr = static_cast<uint8_t>(Edit[PlayedBox].Tag);
      }
    }
    TimerBPM->Tag = t + 1;
    if (TimerBPM->Tag == 33) {
      RepaintSlotLights();
      TimerBPM->Tag = 1;
    }
  }
  if (TimerBPM->Tag == 1 && PlayedBox == 1) {
    Led[1].Value = 100;
    Lnr = static_cast<uint8_t>(Edit[1].Tag);
    for (int k = 2; k <= 60; ++k) Led[k].Value = 30;
    RepaintSlotLights();
  }
  ready = true;
  // A count below 0 (from an older file) loops like no count.
  if (SpBtnRpt->Tag <= 0) return;
  ++CellCount;
  const int64_t count = CellCount;
  if (count > int64_t{TotCells} - 16)
    for (int k = 1; k <= 12; ++k)
      if (TrVol[k] > 10)
        TrVol[k].store(static_cast<uint8_t>(TrVol[k] - 10), std::memory_order_relaxed);
  if (count > TotCells) {
    ready = false;
    SeqStop = true;
    TimerStop->SetEnabled(true);
  }
  if (ProgrBarSeqPlay) ProgrBarSeqPlay->setValue(static_cast<int>(count));
}

void TFormMain::StartStepClock() {
  StoreKesz(true);
  TimerBPM->SetEnabled(true);
}

void TFormMain::ResetPlayPosition() {
  TimerBPM->SetEnabled(false);
  StoreKesz(false);
  TimerStop->SetEnabled(false);
  TimerStop->Tag = 0;
  for (int t = 1; t <= 4; ++t) {
    TimerChord[t]->SetEnabled(false);
    TimerChord[t]->Tag = 0;
  }
  TimerBPM->Tag = 0;
  Lnr = 0;
  CellCount = 0;
  PlayedBox = 1;
  SeqStop = false;
  if (ProgrBarSeqPlay) ProgrBarSeqPlay->setValue(0);
}

void TFormMain::TimerStopTimer(QObject*) {
  // Timer thread: the third event hands Stop to the GUI thread.
  if (++TimerStop->Tag < 3) return;
  TimerStop->SetEnabled(false);
  TimerStop->Tag = 0;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (SpBtnStop) SpBtnStop->Click();
      },
      Qt::QueuedConnection);
}

bool TFormMain::IsPlaying() const {
  return TimerBPM && TimerBPM->Enabled();
}

void TFormMain::ResetStepLights() {
  if (StepLights) StepLights->SetAll(kStepDark);
}

void TFormMain::StopPlayTimers() {
  for (TSeqTimer* t : {TimerBPM, TimerStop, TimerAddNote, TimerClock})
    if (t) t->SetEnabled(false);
  for (int t = 1; t <= 4; ++t)
    if (TimerChord[t]) TimerChord[t]->SetEnabled(false);
}
