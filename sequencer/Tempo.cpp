// The tempo and the elapsed-time clock.
#include <QLabel>
#include <QMetaObject>
#include <QTime>

#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "song/Tempo.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

void TFormMain::UpdateBPM() {
  Interval = song::StepInterval(Song.Settings.tempo);
  TimerBPM->SetInterval(Interval);
  TimerBPM->SetResolution(Interval);
  const uint16_t chord = song::ChordInterval(Interval);
  for (int t = 1; t <= 4; ++t) {
    TimerChord[t]->SetInterval(chord);
    TimerChord[t]->SetResolution(chord);
  }
  UpdateSongLength();
}

void TFormMain::UpDownBPMChange(QObject*) {
  Song.Settings.tempo = UpDownBPM->Value();
  const bool playing = TimerBPM->Enabled();
  if (playing) TimerBPM->SetEnabled(false);
  UpdateBPM();
  if (playing) StartStepClock();
  // A tempo set with the arrows is an edit like a typed one: an undo step once it settles,
  // and the song counts as changed.
  EditSignal();
}

void TFormMain::UpDownBPMDblClick(QObject*) {
  WriteUndoProj = false;
  UpDownBPM->SetValue(130);
  EditSignal();
}

void TFormMain::UpDownBPMKeyUp(QObject*) {
  EditSignal();
}

void TFormMain::TimerClockTimer(QObject*) {
  // Timer thread: only the count is kept here; the text goes to the GUI thread.
  const int periods = ++TimerClock->Tag;
  QMetaObject::invokeMethod(
      this, [this, periods] { ShowClock(periods); }, Qt::QueuedConnection);
}

void TFormMain::ShowClock(int periods) {
  // An event still queued when Stop set the count back shows nothing.
  if (TimerClock->Tag == 0) return;
  imSec = periods;
  const int ms = static_cast<int>((int64_t{periods} * 200) % (24LL * 3600 * 1000));
  LblTime->setText(QTime(0, 0).addMSecs(ms).toString(QStringLiteral("hh:mm:ss.zzz")));
}
