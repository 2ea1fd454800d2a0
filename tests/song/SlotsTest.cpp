// The slot routines on plain data: selections add up, a box button fills every selected slot,
// a double click empties one, and the pass ends before the first empty slot.
#include <gtest/gtest.h>

#include "song/Slots.h"

using namespace song;

namespace {

// A click, a box button and a double click of the manager, with slots and boxes counted from 1.
void Click(Song& song, int slot) {
  SelectSlot(song, static_cast<uint8_t>(slot - 1));
}

void BoxButton(Song& song, int box) {
  AssignBoxToSlots(song, static_cast<uint8_t>(box - 1));
}

void DoubleClick(Song& song, int slot) {
  Click(song, slot);
  ClearSlot(song, static_cast<uint8_t>(slot - 1));
}

const TSlot kEmpty{0, kLedEmpty};
TSlot Holds(int box) {
  return {box, kLedHoldsBox};
}

TEST(SongSlots, ANewSongPlaysTheEightBoxesInOrder) {
  const Song song = NewSong();
  for (int k = 1; k <= kSlotCount; ++k) EXPECT_EQ(song.Slot[k], k <= 8 ? Holds(k) : kEmpty) << k;
  EXPECT_EQ(SlotsPerPass(song), 8);
}

TEST(SongSlots, ClicksAddUpAndOneBoxButtonFillsEverySelectedSlot) {
  Song song = NewSong();
  for (int k : {9, 10, 11}) Click(song, k);
  EXPECT_EQ(song.Slot[10].Led, kLedSelected);
  EXPECT_EQ(song.Slot[10].Box, 0);
  BoxButton(song, 3);
  for (int k : {9, 10, 11}) EXPECT_EQ(song.Slot[k], Holds(3)) << k;
  EXPECT_EQ(song.Slot[12], kEmpty);
  EXPECT_EQ(SlotsPerPass(song), 11);

  // Slot 1 is filled like any other, and an unselected slot is left alone.
  Click(song, 1);
  Click(song, 20);
  BoxButton(song, 8);
  EXPECT_EQ(song.Slot[1], Holds(8));
  EXPECT_EQ(song.Slot[20], Holds(8));
  EXPECT_EQ(song.Slot[2], Holds(2));
  EXPECT_EQ(SlotsPerPass(song), 11) << "slot 20 waits for slots 12 to 19";
}

TEST(SongSlots, ADoubleClickEmptiesASlotButSlotOneGoesBackToBoxOne) {
  Song song = NewSong();
  Click(song, 1);
  BoxButton(song, 5);
  DoubleClick(song, 1);
  EXPECT_EQ(song.Slot[1], Holds(1));

  DoubleClick(song, 5);
  EXPECT_EQ(song.Slot[5], kEmpty);
  EXPECT_EQ(song.Slot[6], Holds(6));
  EXPECT_EQ(SlotsPerPass(song), 4);
  DoubleClick(song, 2);
  EXPECT_EQ(SlotsPerPass(song), 1) << "slot 1 counts whatever follows";
}

TEST(SongSlots, IndexesOutsideTheSlotsAndBoxesChangeNoSlot) {
  const Song start = NewSong();
  Song song = start;
  for (uint8_t index : {uint8_t{60}, kNoSlot, uint8_t{255}}) {
    SelectSlot(song, index);
    ClearSlot(song, index);
  }
  Click(song, 30);
  AssignBoxToSlots(song, 8);
  EXPECT_EQ(song.Slot[30].Led, kLedSelected);
  song.Slot[30].Led = kLedEmpty;
  for (int k = 1; k <= kSlotCount; ++k) EXPECT_EQ(song.Slot[k], start.Slot[k]) << k;
}

TEST(SongSlots, DeselectLeavesSlotOneAndShowsOtherSelectedSlotsEmpty) {
  Song song = NewSong();
  for (int k : {1, 3, 40}) Click(song, k);
  DeselectSlots(song);
  EXPECT_EQ(song.Slot[1].Led, kLedSelected);
  EXPECT_EQ(song.Slot[3], (TSlot{3, kLedEmpty})) << "keeps its box";
  EXPECT_EQ(song.Slot[40], kEmpty);
  // No light at 70 any more: the next box button assigns nothing.
  AssignBoxToSlots(song, 6);
  EXPECT_EQ(song.Slot[3].Box, 3);
}

TEST(SongSlots, AFullRowIsSixtySlotsLong) {
  Song song = NewSong();
  for (int k = 9; k <= kSlotCount; ++k) Click(song, k);
  BoxButton(song, 2);
  EXPECT_EQ(SlotsPerPass(song), 60);
  song.Slot[33].Box = 0;
  EXPECT_EQ(SlotsPerPass(song), 32);
}

}  // namespace
