#include "midiexport/export/ExportSong.h"
#include "song/Song.h"
#include "song/Tempo.h"

namespace midiexport {

ExportSong ExportSongOf(const song::Song& song) {
  const song::TSettings& set = song.Settings;
  ExportSong s;
  s.Key1Index = set.melodic[1].key;
  s.Root1Index = set.melodic[1].root;
  s.Bpm = set.tempo;
  s.Interval = song::StepInterval(set.tempo);
  s.Repeat = set.repeat;
  for (int k = 1; k <= song::kSlotCount; ++k) s.Slots[size_t(k - 1)] = song.Slot[k].Box;
  for (int t = 1; t <= 4; ++t) {
    s.Track(t).InstrumentIndex = set.Instrument(t);
    s.Track(t).Velocity = int(set.trackVolume[t]);
    s.Track(t).Pan = set.pan[t];
    s.Track(t).ChordSetting = set.melodic[t].chord;
  }
  for (int t = 5; t <= 12; ++t) {
    s.Drum(t).DrumIndex = set.drum[t].sound;
    s.Drum(t).Velocity = int(set.trackVolume[t]);
  }
  s.Ch10Vol = set.ch10Volume;
  s.Ch10Pan = set.ch10Pan;
  for (int n = 0; n < song::kCellCount; ++n) {
    s.Colors[size_t(n)] = song.Cells.Color(n);
    s.Notes[size_t(n)] = song.Cells.NoteNumber(n);
    s.Keys[size_t(n)] = song.Cells.Key(n);
  }
  return s;
}

}  // namespace midiexport
