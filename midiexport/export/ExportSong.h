#pragma once
// Everything the export reads of the song, taken from the main window in one step when an
// export starts: the song itself and what the window adds. The stages work on this copy alone,
// so playing, editing or closing the song while they run changes nothing in the file. It is made
// on the GUI thread and then moved to the export's thread, which only reads it.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/core/Indexed.h"
#include "song/Song.h"

namespace midiexport {

struct ExportSong {
  // The song as it stood when the export started: tempo, repeat count, slots, the tracks'
  // settings and instruments, the mix and the cells.
  song::Song Song;

  // What the window adds.
  QString SongName = QStringLiteral("Untitled song");
  QString Copyright;
  int TimeSignIndex = 2;  // "2/4", "3/4", "4/4", "2/2", "3/2", "4/2", "3/8"
  QString Root1Text;      // track 1's root box text, naming the key signature in the event list
  platform::Indexed<QString, 1, 4> InstrumentText;  // the instrument boxes' texts: track names
  platform::Indexed<bool, 1, 12> Silenced;          // muted, or soloed away: exports silent

  const song::TSettings& Settings() const { return Song.Settings; }
  // ms of one sequencer tick at the song's tempo; two make a melodic step.
  uint16_t Interval() const;
  // What the track's notes play at: its volume bar, 0 while it is silenced.
  int Velocity(int t) const;
  // The passes of the song: the repeat count when it is 2 or more, else one.
  int Passes() const { return Song.Settings.repeat >= 2 ? Song.Settings.repeat : 1; }
  // The boxes one pass plays, slot by slot: the slots the song plays that hold a box.
  std::vector<int> PassBoxes() const;
  // The boxes the song plays over all its passes.
  int PlayedBoxes() const;

  uint32_t Color(int cell) const { return Song.Cells.Color(cell); }
  // Whether the main cell of melodic track t plays a note (lime; on track 3 also fuchsia) that
  // is a MIDI note.
  bool PlaysNote(int t, int box, int step) const;
  // Whether it ends the sounding note: a rest (sky blue), or a note cell whose number is no
  // MIDI note, which plays as one.
  bool IsRest(int t, int box, int step) const;
  // Whether a drum track hits at position p (0..31) of a box: main cells on even positions,
  // the off-beat cells of tracks 5 to 8 on odd ones.
  bool Hits(int t, int box, int position) const;
  // Any of the track's 128 main cells plays a note.
  bool TrackHasNotes(int t) const;
};

// The song's name from the project file's path: the file name without folder and extension,
// "Untitled song" for a project without a name.
QString SongNameOf(const QString& projectPath);

}  // namespace midiexport
