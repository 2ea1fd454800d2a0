// Track edits of the main window: clearing, thinning, the note check and transposition.
// Each works on one track's cells and nothing else; GUI thread only.
#include "compose/TrackLists.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"

using namespace song;

void TFormMain::ClearTrack(int track) {
  if (track < 1 || track > kTracks) return;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s) {
      CellNr = static_cast<uint16_t>(MainCellNr(track, b, s));
      ClearCell();
    }
  if (track < 5 || track > 8) return;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s) {
      CellNr = static_cast<uint16_t>(OffBeatCellNr(track, b, s));
      ClearCell();
    }
}

void TFormMain::DivideTrack(int track) {
  if (track < 1 || track > kTracks) return;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 2; s <= kSteps; s += 2) {
      CellNr = static_cast<uint16_t>(MainCellNr(track, b, s));
      ClearCell();
    }
}

void TFormMain::CheckTrackNotes(int track) {
  if (track < 1 || track > 4) return;
  Created[track] = false;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s)
      if (Song.Cells.Color(MainCellNr(track, b, s)) == kLime) {
        Created[track] = true;
        return;
      }
}

void TFormMain::TransposeTrack(int track) {
  if (track < 1 || track > 4) return;
  const uint8_t diff = RootDiff[track];
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s) {
      const int n = MainCellNr(track, b, s);
      // Only entered notes move: pending cells, rests and track 3's fuchsia cells keep theirs.
      if (Song.Cells.Color(n) != kLime) continue;
      const int32_t moved = compose::TransposedNote(Song.Cells.NoteNumber(n), diff);
      Song.Cells.SetHint(n, NoteNames(moved));
      Song.Cells.SetNoteNumber(n, moved);
    }
}
