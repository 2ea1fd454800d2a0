#include "song/Song.h"

namespace song {

QString SlotText(int box) {
  return box > 0 ? QString::number(box) : QString();
}

uint8_t SlotsPerPass(const Song& song) {
  for (int k = 2; k <= kSlotCount; ++k)
    if (song.Slot[k].Box == 0) return static_cast<uint8_t>(k - 1);
  return kSlotCount;
}

bool HoldsNotes(const Song& song) {
  for (int n = 0; n < kCellCount; ++n)
    if (CountsAsUsed(RowKindOf(n), song.Cells.Color(n))) return true;
  return false;
}

bool HoldsWork(bool notes, const QString& audioFile, const QString& lyricsFile) {
  return notes || !audioFile.isEmpty() || !lyricsFile.isEmpty();
}

}  // namespace song
