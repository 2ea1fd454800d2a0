#pragma once
// Everything the export reads of the song, taken from the main window in one step when an
// export starts. The stages work on this copy alone, so playing, editing or closing the song
// while they run changes nothing in the file. A plain value: any thread may read it.
#include <QString>
#include <array>
#include <cstdint>

#include "song/NoteCells.h"

namespace song {
struct Song;
}

namespace midiexport {

struct MelodicTrackSettings {
  int InstrumentIndex = 0;  // General MIDI program the track plays with
  QString InstrumentText;   // its instrument box's item text, the name of the track
  int Velocity = 126;       // what the volume bar gives; 0 while muted or soloed away
  int Pan = 63;
  int ChordSetting = 0;  // 1 three notes, 2 four notes, anything else single notes
};

struct DrumTrackSettings {
  int DrumIndex = 0;  // item of the drum box; the key is the item + 27
  int Velocity = 126;
};

struct ExportSong {
  QString SongName = QStringLiteral("Untitled song");
  QString Copyright;
  int TimeSignIndex = 2;  // "2/4", "3/4", "4/4", "2/2", "3/2", "4/2", "3/8"
  int Key1Index = 0;      // key of track 1: 0 major, 1 minor, -1 none chosen
  int Root1Index = -1;    // root box of track 1, for naming the key signature in the event list
  QString Root1Text;
  double Bpm = 130;
  uint16_t Interval = 115;                      // ms of one sequencer tick; two make a melodic step
  int Repeat = 0;                               // passes of the song; below 2 one pass
  std::array<int, 60> Slots{};                  // the box of each slot; 0 ends the song
  std::array<MelodicTrackSettings, 4> Melodic;  // tracks 1 to 4
  std::array<DrumTrackSettings, 8> Drums;       // tracks 5 to 12
  int Ch10Vol = 126;
  int Ch10Pan = 63;
  // The grid: every cell's colour, and the note number and key of the note cells.
  std::array<uint32_t, song::kCellCount> Colors{};
  std::array<int32_t, song::kCellCount> Notes{};
  std::array<uint8_t, song::kCellCount> Keys{};

  ExportSong() {
    for (int n = 0; n < song::kCellCount; ++n) Colors[size_t(n)] = song::EmptyColor(n);
  }

  const MelodicTrackSettings& Track(int t) const { return Melodic[size_t(t - 1)]; }
  MelodicTrackSettings& Track(int t) { return Melodic[size_t(t - 1)]; }
  const DrumTrackSettings& Drum(int t) const { return Drums[size_t(t - 5)]; }
  DrumTrackSettings& Drum(int t) { return Drums[size_t(t - 5)]; }
  uint32_t Color(int cell) const { return Colors[size_t(cell)]; }

  // The passes of the song: the repeat count when it is 2 or more, else one.
  int Passes() const { return Repeat >= 2 ? Repeat : 1; }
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
  // The boxes the song plays over all its passes.
  int PlayedBoxes() const;
};

// What the export takes of the song itself: the tempo and its step interval, the repeat count,
// the slots, the tracks' settings and instruments, the mix and the cells. The window adds the
// rest: the names of the song and the instruments, the time signature, the root's text and the
// tracks it silences.
ExportSong ExportSongOf(const song::Song& song);

// The song's name from the project file's path: the file name without folder and extension,
// "Untitled song" for a project without a name.
QString SongNameOf(const QString& projectPath);

}  // namespace midiexport
