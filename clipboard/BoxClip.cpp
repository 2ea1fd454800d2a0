#include "clipboard/BoxClip.h"

#include "song/NoteCells.h"

namespace clipboard {

bool CopyBoxCells(const song::TNoteCells& cells, uint8_t BoxNr, TBoxClip& clip) {
  if (BoxNr >= kBoxNrCount) return false;
  const int track = TrackOfBoxNr(BoxNr);
  const int box = BoxOfBoxNr(BoxNr);
  clip.Kind = KindOfTrack(track);
  for (int k = 1; k <= kSteps; ++k) {
    const int n = song::MainCellNr(track, box, k);
    clip.Clr[k] = cells.Color(n);
    switch (clip.Kind) {
      case TBoxKind::Tr1_4:
        clip.Note[k] = cells.NoteNumber(n);
        clip.Hint[k] = cells.Hint(n);
        break;
      case TBoxKind::Tr5_8:
        clip.Clr_[k] = cells.Color(song::OffBeatCellNr(track, box, k));
        break;
      default:
        break;
    }
  }
  return true;
}

bool PasteTrBox(const TBoxClip& clip, int track, int box, song::TNoteCells& cells) {
  if (box < 1 || box > song::kBoxes) return false;
  const TBoxKind kind = KindOfTrack(track);
  if (kind == TBoxKind::Nothing || clip.Kind != kind) return false;
  for (int k = 1; k <= kSteps; ++k) {
    const int n = song::MainCellNr(track, box, k);
    // The note and its name before the colour: a reader on another thread that sees the new
    // colour sees the note that belongs to it.
    if (kind == TBoxKind::Tr1_4) {
      cells.SetNoteNumber(n, clip.Note[k]);
      cells.SetHint(n, clip.Hint[k]);
    }
    cells.SetColor(n, clip.Clr[k]);
    if (kind == TBoxKind::Tr5_8) cells.SetColor(song::OffBeatCellNr(track, box, k), clip.Clr_[k]);
  }
  return true;
}

}  // namespace clipboard
