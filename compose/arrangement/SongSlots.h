#pragma once
// The song arrangement as plain data: 60 slots, each naming the box (1 to 8) that plays when the
// song reaches it, with the light that shows the slot's state, and the manager's pending
// selection. The window gathers its slot controls into this value, runs one operation and puts
// the result back; nothing here knows a widget.
#include <QString>
#include <cstdint>

#include "platform/core/Indexed.h"

namespace arrangement {

inline constexpr int kSlotCount = 60;
inline constexpr int kBoxCount = 8;
// SelSlot while no slot click is waiting for a box button.
inline constexpr uint8_t kNoSlot = 61;

// The four values a slot light takes.
inline constexpr double kLedHoldsBox = 0;
inline constexpr double kLedEmpty = 30;  // also a slot taken out of the selection
inline constexpr double kLedSelected = 70;
inline constexpr double kLedPlayed = 100;

struct TSlot {
  int Box = 0;  // 1 to 8, 0 when empty
  double Led = kLedEmpty;
  bool operator==(const TSlot&) const = default;
};

struct TSongSlots {
  platform::Indexed<TSlot, 1, kSlotCount> Slot;
  uint8_t SelSlot = kNoSlot;  // index (slot - 1) of the slot clicked last
  uint8_t SelBox = 0;         // box button pressed last, box - 1
};

// What a slot's edit shows: the box number, or nothing for an empty slot.
QString SlotText(int box);

// A new song: slots 1 to 8 hold boxes 1 to 8, the others are empty.
TSongSlots NewSong();

// Slot SelSlot + 1 becomes selected; a SelSlot outside the slots does nothing.
void SelectSlot(TSongSlots& song);
// Empties slot SelSlot + 1 (slot 1 goes back to box 1) and ends the pending selection.
void ClearSlot(TSongSlots& song);
// Puts box SelBox + 1 into every selected slot; a SelBox outside the boxes changes nothing.
void AssignBoxToSlots(TSongSlots& song);
// Every selected slot of 2 to 60 shows the empty look; slot 1 and SelSlot stay.
void DeselectSlots(TSongSlots& song);

// Slots played in one pass: up to the slot before the first empty one of 2 to 60. Slot 1
// always counts, whatever its text.
uint8_t SlotsPerPass(const TSongSlots& song);

}  // namespace arrangement
