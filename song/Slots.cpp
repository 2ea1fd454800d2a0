#include "song/Slots.h"

namespace song {

Song NewSong() {
  Song song;
  for (int k = 1; k <= kBoxCount; ++k) song.Slot[k] = {k, kLedHoldsBox};
  return song;
}

void SelectSlot(Song& song, uint8_t slot) {
  if (slot < kSlotCount) song.Slot[slot + 1].Led = kLedSelected;
}

void ClearSlot(Song& song, uint8_t slot) {
  if (slot == 0)
    song.Slot[1] = {1, kLedHoldsBox};
  else if (slot < kSlotCount)
    song.Slot[slot + 1] = {0, kLedEmpty};
}

void AssignBoxToSlots(Song& song, uint8_t box) {
  if (box >= kBoxCount) return;
  for (TSlot& slot : song.Slot)
    if (slot.Led == kLedSelected) slot = {box + 1, kLedHoldsBox};
}

void DeselectSlots(Song& song) {
  for (int k = 2; k <= kSlotCount; ++k)
    if (song.Slot[k].Led == kLedSelected) song.Slot[k].Led = kLedEmpty;
}

}  // namespace song
