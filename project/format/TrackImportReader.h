#pragma once
// One track of another project file, read and checked before any of it reaches the song.
//
// The file must be a project file (3541 lines, one of the three headers). Only the chosen
// track's lines are read, with the project reader's conversions (ProjectReader.h): a line of
// that track that does not convert refuses the import and names the line; the lines of the
// other tracks are not looked at. A cell's note is taken as it stands, as the loader takes it
// (one outside 0 to 127 stays silent in the cell); its key reads as 0 (major) for 0 and below and
// as 1 (minor) above.
//
// Colours stay the numbers the lines hold: the import turns each into a cell colour with the
// colour matcher (CellColors.h) in the order of the file, so an unknown number takes the colour
// matched before it.
//
// No widget, no window: any thread.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "song/Tracks.h"

namespace project {

inline constexpr int kTrackImportCells = 128;  // 8 boxes of 16 steps

struct ImportedCell {
  double color = 0;  // the colour line's number, for the colour matcher
  int32_t note = 0;  // tracks 1 to 4 only
  int32_t key = 0;   // tracks 1 to 4 only
  bool operator==(const ImportedCell&) const = default;
};

// What a track of the file holds. Which members mean something depends on the track: the
// channel values and `melodic` on tracks 1 to 4, `drum` on 5 to 12, the sample on 9 and 10, the
// off-beat row on 5 to 8. Only tracks 1 and 4 have a density line and track 2 no width line:
// the others keep the defaults there.
struct ImportedTrack {
  int track = 0;  // 1 to 12; any other number reads no line of a track

  // Channels 1 to 4, as the lines hold them (a byte or 16-bit field keeps the low bits).
  uint8_t program = 0;
  uint8_t velocity = 0;
  int16_t pan = 0;
  int16_t modulation = 0;

  int64_t volumeBar = 0;
  QString sample;  // tracks 9 and 10: the sample's path, empty for "0"

  song::MelodicTrack melodic;
  song::DrumTrack drum;

  // Box a step 1 first, box h step 16 last.
  std::array<ImportedCell, kTrackImportCells> cells{};
  std::array<double, kTrackImportCells> offBeat{};  // tracks 5 to 8

  bool operator==(const ImportedTrack&) const = default;
};

struct TrackImportRead {
  bool ok = false;
  ImportedTrack value;  // meaningful only when ok
  int line = -1;        // the line that did not convert; -1 for a file that is no project file
  QString error;        // what to tell the user
};

TrackImportRead ReadImportTrack(const QStringList& lines, int track);

// Cell numbers of the grid for step i (0..127, box-major) of a track's main row and of its
// off-beat row (tracks 5 to 8).
constexpr int TrackCell(int track, int i) {
  return 192 * (i / 16) + 16 * (track - 1) + i % 16;
}
constexpr int OffBeatCell(int track, int i) {
  return 1536 + 64 * (i / 16) + 16 * (track - 5) + i % 16;
}

}  // namespace project
