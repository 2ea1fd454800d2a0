// The step clock's tick: one half step of the box being played, the slot walk of the song
// and the fade and end of a repeated song. Its notes and wave samples leave first, on the
// timer's thread when the GUI thread kept the value they need (sequencer/StepAhead.h); the
// rest of the tick follows on the GUI thread.
#include <QMetaObject>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QThread>
#include <atomic>

#include "sequencer/SeqTimer.h"
#include "sequencer/StepAhead.h"
#include "sequencer/StepLights.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

using namespace song;

namespace {

void AssertGui() {
  Q_ASSERT(QThread::currentThread() == FormMain->thread());
}

// The index a key box takes for a cell's key: setting an index it does not have empties it.
int KeyBoxIndex(const TStepContext& c, int track, int key) {
  return key < c.keyCount[track] ? key : -1;
}

// The colour is read first: its acquire order brings the note that belongs to it.
bool CellPlaysNote(const TNoteCells& cells, int n) {
  const uint32_t color = cells.Color(n);
  return SoundsNote(n, color, cells.NoteNumber(n));
}

bool CellEndsNote(const TNoteCells& cells, int n) {
  const uint32_t color = cells.Color(n);
  return EndsNote(n, color, cells.NoteNumber(n));
}

// What the window shows of a tick and the part of its sound that belongs to the GUI thread
// (the key boxes), after its notes and samples have left.
void ShowMainCells(TFormMain& f, const TStepContext& c, int step) {
  const TNoteCells& cells = f.Song.Cells;
  for (int t = 1; t <= 4; ++t) {
    const int n = MainCellNr(t, c.box, step);
    if (!CellPlaysNote(cells, n)) continue;
    // A changed key runs the key box's own change handler.
    if (QComboBox* box = f.CBoxKey[t]) {
      const QScopedValueRollback handing(f.StepHandsKeyOver, true);
      box->setCurrentIndex(cells.Key(n));
    }
    f.ShowTrackStep(t, c.chord[t]);
  }
  for (int t = 1; t <= 4; ++t)
    if (f.SpBtnKeyBrd[t] && f.SpBtnKeyBrd[t]->IsPressed()) {
      f.TimerAddNote->Tag = (c.box - 1) * 16 + step;
      break;
    }
}

// The off-beat cells are drum notes only: the tick shows its step light.
void ShowOffBeat(TFormMain& f, const TStepContext& c, int step) {
  if (step % 4 == 1) f.StepLights->SetColor(c.box, (step + 3) / 4, kStepLit);
}

}  // namespace

TStepContext TFormMain::CurrentStepContext() {
  AssertGui();
  TStepContext c;
  c.tick = TicksRun;
  c.step = TimerBPM->Tag;
  c.box = Lnr;
  c.stopped = SeqStop;
  for (int t = 1; t <= 4; ++t) {
    c.chord[t] = Chord[t];
    c.keyBox[t] = CBoxKey[t] != nullptr;
    c.key[t] = Song.Settings.melodic[t].key;
    c.keyCount[t] = CBoxKey[t] ? CBoxKey[t]->count() : 0;
  }
  for (int t = 9; t <= 10; ++t) c.waveSample[t] = HasWaveSample(t);
  return c;
}

void TFormMain::KeepStepContext() {
  if (StepAhead) StepAhead->Keep(CurrentStepContext());
}

// Any thread: reads the cells, the track's note and volume fields and the context only, and
// sends notes and restarts samples through calls that take no lock of the GUI thread's.
void TFormMain::SendStepSound(const TStepContext& c) {
  if (c.stopped || c.box < 1 || c.box > 8 || c.step < 1 || c.step > 32) return;
  const TNoteCells& cells = Song.Cells;
  if (c.step % 2 == 0) {
    const int step = c.step / 2;
    for (int t = 5; t <= 8; ++t)
      if (cells.Color(OffBeatCellNr(t, c.box, step)) == kFuchsia) SendDrumNote(t);
    return;
  }
  const int step = (c.step + 1) / 2;
  for (int t = 1; t <= 4; ++t) {
    const int n = MainCellNr(t, c.box, step);
    if (CellPlaysNote(cells, n)) {
      dP[t].store(static_cast<uint8_t>(cells.NoteNumber(n)), std::memory_order_relaxed);
      const int key = KeyBoxIndex(c, t, cells.Key(n));
      // The key box's change handler silences the track when the cell's key is another.
      if (c.keyBox[t] && key != c.key[t]) SilenceTrack(t);
      if (t == 3 && cells.Color(n) == kFuchsia) Tr3AltChord.store(true);
      SoundTrackStep(t, c.chord[t], (c.keyBox[t] ? key : c.key[t]) == 0);
    } else if (CellEndsNote(cells, n)) {
      SilenceTrack(t);
    }
  }
  for (int t = 5; t <= 12; ++t) {
    const uint32_t color = cells.Color(MainCellNr(t, c.box, step));
    // Tracks 9 and 10 with a sample play it in place of the drum note; a rest stops it.
    if (c.waveSample[t]) {
      if (color == kAqua)
        RestartWaveSample(t);
      else if (color == kSkyBlue)
        StopWaveSample(t);
    } else if (color == kAqua) {
      SendDrumNote(t);
    }
  }
}

void TFormMain::StoreKesz(bool ready) {
  Kesz.store(ready, std::memory_order_release);
}

void TFormMain::TimerBPMTimer(QObject*) {
  // Timer thread: at most one tick waits or runs; events meanwhile are dropped.
  if (!Kesz.exchange(false, std::memory_order_acq_rel)) return;
  if (StepAhead)
    if (const auto context = StepAhead->Take()) SendStepSound(*context);
  TimerBPM->PostAhead([this] { RunHandedOverTick(); });
}

void TFormMain::RunHandedOverTick() {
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
  // The value for the next tick is kept before the clock may take it.
  struct Store {
    TFormMain* f;
    bool& ready;
    ~Store() {
      ++f->TicksRun;
      if (ready) f->KeepStepContext();
      f->StoreKesz(ready);
    }
  } store{this, ready};

  if (!SeqStop) {
    const int t = TimerBPM->Tag;
    if (t > 32) return;
    if (Lnr >= 1 && Lnr <= 8 && t >= 1) {
      // The notes have left on the timer's thread, unless the tick came without a kept value
      // or the song moved since it was kept.
      const TStepContext context = CurrentStepContext();
      if (!StepAhead || !StepAhead->TakeSent(context)) SendStepSound(context);
      if (t % 2 == 1)
        ShowMainCells(*this, context, (t + 1) / 2);
      else
        ShowOffBeat(*this, context, t / 2);
    }
    if (t == 32 && !SeqStop) {
      ++PlayedBox;
      if (PlayedBox > SelManBxs) PlayedBox = 1;
      if (PlayedBox >= 2 && PlayedBox <= 60) {
        Song.Slot[PlayedBox].Led = 100;
        Lnr = static_cast<uint8_t>(Song.Slot[PlayedBox].Box);
      }
    }
    TimerBPM->Tag = t + 1;
    if (TimerBPM->Tag == 33) {
      RepaintSlotLights();
      TimerBPM->Tag = 1;
    }
  }
  if (TimerBPM->Tag == 1 && PlayedBox == 1) {
    Song.Slot[1].Led = 100;
    Lnr = static_cast<uint8_t>(Song.Slot[1].Box);
    for (int k = 2; k <= 60; ++k) Song.Slot[k].Led = 30;
    RepaintSlotLights();
  }
  ready = true;
  // A count below 0 (from an older file) loops like no count.
  if (Song.Settings.repeat <= 0) return;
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
  KeepStepContext();
  StoreKesz(true);
  TimerBPM->SetEnabled(true);
}

void TFormMain::ResetPlayPosition() {
  TimerBPM->SetEnabled(false);
  StoreKesz(false);
  if (StepAhead) StepAhead->Drop();
  TicksRun = 0;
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
