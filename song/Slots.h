#pragma once
// The arrangement manager's operations on the song's slots: selections, box buttons, a double
// click that empties a slot. The window takes its song's slots and the pending selection into
// this value, runs one operation and puts the result back; nothing here knows a widget.
#include <cstdint>

#include "song/Song.h"

namespace song {

// The song's slots with the manager's pending selection, which the operations below work on.
// The cells stay in the song.
struct TSongSlots {
  decltype(Song::Slot) Slot;
  uint8_t SelSlot = kNoSlot;  // index (slot - 1) of the slot clicked last
  uint8_t SelBox = 0;         // box button pressed last, box - 1
};

// A new song's slots: slots 1 to 8 hold boxes 1 to 8, the others are empty.
TSongSlots NewSong();

// Slot SelSlot + 1 becomes selected; a SelSlot outside the slots does nothing.
void SelectSlot(TSongSlots& song);
// Empties slot SelSlot + 1 (slot 1 goes back to box 1) and ends the pending selection.
void ClearSlot(TSongSlots& song);
// Puts box SelBox + 1 into every selected slot; a SelBox outside the boxes changes nothing.
void AssignBoxToSlots(TSongSlots& song);
// Every selected slot of 2 to 60 shows the empty look; slot 1 and SelSlot stay.
void DeselectSlots(TSongSlots& song);

}  // namespace song
