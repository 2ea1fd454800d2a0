#include "song/Slots.h"

namespace song {

TSongSlots NewSong() {
  TSongSlots song;
  for (int k = 1; k <= kBoxCount; ++k) song.Slot[k] = {k, kLedHoldsBox};
  return song;
}

void SelectSlot(TSongSlots& song) {
  if (song.SelSlot < kSlotCount) song.Slot[song.SelSlot + 1].Led = kLedSelected;
}

void ClearSlot(TSongSlots& song) {
  if (song.SelSlot == 0)
    song.Slot[1] = {1, kLedHoldsBox};
  else if (song.SelSlot < kSlotCount)
    song.Slot[song.SelSlot + 1] = {0, kLedEmpty};
  song.SelSlot = kNoSlot;
}

void AssignBoxToSlots(TSongSlots& song) {
  if (song.SelBox >= kBoxCount) return;
  const int box = song.SelBox + 1;
  for (TSlot& slot : song.Slot)
    if (slot.Led == kLedSelected) slot = {box, kLedHoldsBox};
}

void DeselectSlots(TSongSlots& song) {
  for (int k = 2; k <= kSlotCount; ++k)
    if (song.Slot[k].Led == kLedSelected) song.Slot[k].Led = kLedEmpty;
}

}  // namespace song
