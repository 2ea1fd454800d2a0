#pragma once
// The box clipboard as plain data: one box of the note grid (16 steps of one track), copied
// from the cells and pasted back into any box of a track of the same kind.
//
// Kinds: tracks 1 to 4 carry each step's colour, note number and note name; tracks 5 to 8 the
// colours of the main row and of the off-beat row; tracks 9 to 12 the colours of the main row.
// A cell's key (major or minor) is never carried: a pasted step keeps the key its cell had.
// Values go over as they stand: colours are not translated for the target track, and a note is
// not matched against its step's colour.
//
// Box numbers: box b (1..8) of track t (1..12) is (b-1)*12 + (t-1), 0..95, the tag of its box
// panel.
//
// Threads: the copy and the paste run on the GUI thread, which owns the cells' writes.
#include <QString>
#include <cstdint>

#include "platform/core/Indexed.h"

namespace song {
class TNoteCells;
}  // namespace song

namespace clipboard {

inline constexpr int kBoxNrCount = 96;
inline constexpr int kSteps = 16;

// Which kind of box the clipboard holds; Nothing until the first copy.
enum class TBoxKind : uint8_t {
  Nothing,
  Tr1_4,   // melodic box
  Tr5_8,   // drum box with an off-beat row
  Tr9_12,  // drum box with one row
};

constexpr TBoxKind KindOfTrack(int track) {
  if (track >= 1 && track <= 4) return TBoxKind::Tr1_4;
  if (track >= 5 && track <= 8) return TBoxKind::Tr5_8;
  if (track >= 9 && track <= 12) return TBoxKind::Tr9_12;
  return TBoxKind::Nothing;
}
constexpr int TrackOfBoxNr(int boxNr) {
  return boxNr % 12 + 1;
}
constexpr int BoxOfBoxNr(int boxNr) {
  return boxNr / 12 + 1;
}

// Step k (1..16, in playing order) of the copied box is held at index k. A copy fills only the
// fields of its own kind; the others keep what an earlier copy left and are never pasted.
struct TBoxClip {
  TBoxKind Kind = TBoxKind::Nothing;
  platform::Indexed<uint32_t, 1, kSteps> Clr;   // main cells, 32-bit ARGB
  platform::Indexed<uint32_t, 1, kSteps> Clr_;  // off-beat cells (tracks 5 to 8)
  platform::Indexed<int32_t, 1, kSteps> Note;   // note numbers (tracks 1 to 4)
  platform::Indexed<QString, 1, kSteps> Hint;   // note names (tracks 1 to 4)
};

// Copies box BoxNr of the cells into `clip`. A BoxNr above 95 changes nothing and gives false.
bool CopyBoxCells(const song::TNoteCells& cells, uint8_t BoxNr, TBoxClip& clip);

// Pastes `clip` into box `box` (1..8) of `track` (1..12) when it holds a box of that track's
// kind; false, with nothing written, otherwise.
bool PasteTrBox(const TBoxClip& clip, int track, int box, song::TNoteCells& cells);

}  // namespace clipboard
