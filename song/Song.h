#pragma once
// The song as a value of its own, apart from the widgets that show it. The main window holds
// one; its slot edits and lights show the song's slots. Beside it: the tracks' settings, tempo
// and mix (Tracks.h), the tempo's step interval (Tempo.h) and the song's length (SongLength.h).
#include <QString>
#include <cstdint>

#include "platform/core/Indexed.h"
#include "song/NoteCells.h"
#include "song/Tracks.h"

namespace song {

inline constexpr int kSlotCount = 60;
inline constexpr int kBoxCount = 8;
// SelSlot while no slot click is waiting for a box button.
inline constexpr uint8_t kNoSlot = 61;

// The four values a slot light takes.
inline constexpr double kLedHoldsBox = 0;
inline constexpr double kLedEmpty = 30;  // also a slot taken out of the selection
inline constexpr double kLedSelected = 70;
inline constexpr double kLedPlayed = 100;

// A slot of the arrangement: the box it plays and the light that shows its state (0 holds a
// box, 30 empty, 70 selected, 100 reached in this pass).
struct TSlot {
  int Box = 0;  // 1 to 8, 0 when empty; slot 1 is never empty
  double Led = kLedEmpty;
  bool operator==(const TSlot&) const = default;
};

struct Song {
  platform::Indexed<TSlot, 1, kSlotCount> Slot;  // the arrangement, played from slot 1
  TNoteCells Cells;    // the notes of the 8 boxes of every track (NoteCells.h)
  TSettings Settings;  // the tracks, the tempo, repeat and delay, the mix (song/Tracks.h)
  bool operator==(const Song&) const = default;
};

// What a slot's edit shows: the box number, or nothing for an empty slot.
QString SlotText(int box);

// Slots played in one pass: up to the slot before the first empty one of 2 to 60. Slot 1
// always counts.
uint8_t SlotsPerPass(const Song& song);

// Whether any cell holds a note or a hit: a colour that counts on its row (CountsAsUsed). A
// pending cell or a rest holds none.
bool HoldsNotes(const Song& song);

// Whether the project counts as changed: while it holds notes, an audio file or a lyrics file.
// An empty song never asks "Do you want to save changes?".
bool HoldsWork(bool notes, const QString& audioFile, const QString& lyricsFile);

}  // namespace song
