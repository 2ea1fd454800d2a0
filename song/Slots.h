#pragma once
// The arrangement manager's operations on the song's slots: a click selects a slot, a box button
// fills every selected slot, a double click empties one. The window keeps which slot and which
// box were clicked last (as indexes: slot - 1, box - 1) and hands them in; nothing here knows a
// widget.
#include <cstdint>

#include "song/Song.h"

namespace song {

// A new song: slots 1 to 8 hold boxes 1 to 8, the others are empty.
Song NewSong();

// The slot of index `slot` becomes selected; an index outside the slots does nothing.
void SelectSlot(Song& song, uint8_t slot);
// Empties the slot of index `slot` (slot 1 goes back to box 1).
void ClearSlot(Song& song, uint8_t slot);
// Puts the box of index `box` into every selected slot; an index outside the boxes changes
// nothing.
void AssignBoxToSlots(Song& song, uint8_t box);
// Every selected slot of 2 to 60 shows the empty look; slot 1 stays selected.
void DeselectSlots(Song& song);

}  // namespace song
