#include "midiexport/ExportSnapshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QThread>

#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "song/Tempo.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace midiexport {

namespace {

int IndexOf(const QComboBox* box) {
  return box ? box->currentIndex() : -1;
}

// The velocity the track's volume bar gives: 0 while the track is muted or soloed away. A song
// fading out lowers the voices' velocities, never the bars.
int BarVelocity(const TFormMain& f, int track) {
  if (f.TrackSilenced(track) || !f.TrackBarVol[track]) return 0;
  return int(platform::Round(f.TrackBarVol[track]->Value()));
}

// The tick interval as the tempo gives it, for a window whose tempo was never applied.
uint16_t IntervalOf(const TFormMain& f) {
  if (f.Interval != 0 || !f.UpDownBPM) return f.Interval;
  return song::StepInterval(f.UpDownBPM->Value());
}

}  // namespace

ExportSong TakeExportSong(const TFormMain& f) {
  Q_ASSERT(QThread::currentThread() == f.thread());
  ExportSong s;
  s.SongName = SongNameOf(f.sProjName);
  if (f.EditCopyRight) s.Copyright = f.EditCopyRight->text();
  s.TimeSignIndex = IndexOf(f.CBoxTimeSign);
  s.Key1Index = IndexOf(f.CBoxKey[1]);
  s.Root1Index = IndexOf(f.CBoxRoot[1]);
  if (f.CBoxRoot[1]) s.Root1Text = f.CBoxRoot[1]->currentText();
  if (f.UpDownBPM) s.Bpm = f.UpDownBPM->Value();
  s.Interval = IntervalOf(f);
  s.Repeat = f.SpBtnRpt ? f.SpBtnRpt->Tag : 0;
  for (int k = 1; k <= 60; ++k) s.Slots[size_t(k - 1)] = f.Song.Slot[k].Box;
  for (int t = 1; t <= 4; ++t) {
    MelodicTrackSettings& track = s.Track(t);
    if (const QComboBox* box = f.CBoxInstrTr[t]) {
      track.InstrumentIndex = box->currentIndex();
      track.InstrumentText = box->currentText();
    }
    track.Velocity = BarVelocity(f, t);
    track.Pan = f.iChPan[t];
    track.ChordSetting = f.PanelBtnChordTag[t].load();
  }
  for (int t = 5; t <= 12; ++t) {
    s.Drum(t).DrumIndex = IndexOf(f.CBoxDrum[t]);
    s.Drum(t).Velocity = BarVelocity(f, t);
  }
  s.Ch10Vol = f.iCh10Vol;
  s.Ch10Pan = f.iChPan[10];
  const song::TNoteCells& cells = f.Song.Cells;
  for (int n = 0; n < song::kCellCount; ++n) {
    s.Colors[size_t(n)] = cells.Color(n);
    s.Notes[size_t(n)] = cells.NoteNumber(n);
    s.Keys[size_t(n)] = cells.Key(n);
  }
  return s;
}

}  // namespace midiexport
