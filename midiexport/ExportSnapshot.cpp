#include "midiexport/ExportSnapshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QThread>

#include "shell/UnitMain.h"
#include "ui/ComboBox.h"

namespace midiexport {

namespace {

int IndexOf(const QComboBox* box) {
  return box ? box->currentIndex() : -1;
}

}  // namespace

ExportSong TakeExportSong(const TFormMain& f) {
  Q_ASSERT(QThread::currentThread() == f.thread());
  ExportSong s;
  s.Song = f.Song;
  s.SongName = SongNameOf(f.sProjName);
  if (f.EditCopyRight) s.Copyright = f.EditCopyRight->text();
  s.TimeSignIndex = IndexOf(f.CBoxTimeSign);
  if (f.CBoxRoot[1]) s.Root1Text = f.CBoxRoot[1]->currentText();
  for (int t = 1; t <= 4; ++t)
    if (const QComboBox* box = f.CBoxInstrTr[t])
      s.InstrumentText[t] = box->itemText(f.Song.Settings.Instrument(t));
  // A muted track, or one soloed away, exports silent; a song fading out lowers the voices'
  // velocities, never the bars.
  for (int t = 1; t <= 12; ++t) s.Silenced[t] = f.TrackSilenced(t);
  return s;
}

}  // namespace midiexport
