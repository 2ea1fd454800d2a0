// The song as a value: a copy holds the same slots and cells as its original, and the cells'
// listener (the window's grid panel) stays with the song it was set on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "song/Slots.h"
#include "song/Song.h"

using namespace song;

namespace {

const int kNote = MainCellNr(1, 2, 3);
const int kHit = OffBeatCellNr(5, 3, 4);

// Slots 1 to 8 hold their boxes, slot 9 box 3; a note with its name and key and an off-beat hit.
Song WrittenSong() {
  Song s;
  s.Slot = NewSong().Slot;
  s.Slot[9] = {3, kLedHoldsBox};
  s.Cells.SetNoteNumber(kNote, 61);
  s.Cells.SetHint(kNote, NoteNames(61));
  s.Cells.SetKey(kNote, 1);
  s.Cells.SetColor(kNote, kLime);
  s.Cells.SetColor(kHit, kFuchsia);
  return s;
}

TEST(SongValue, ACopyEqualsItsOriginalAndCallsNoListener) {
  Song original = WrittenSong();
  int heard = 0;
  original.Cells.OnColorChange = [&heard](int) { ++heard; };

  const Song copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.Cells.Color(kNote), kLime);
  EXPECT_EQ(copy.Cells.NoteNumber(kNote), 61);
  EXPECT_EQ(copy.Cells.Key(kNote), 1);
  EXPECT_EQ(copy.Cells.Hint(kNote), "C4# / D4b");
  EXPECT_EQ(copy.Cells.Color(kHit), kFuchsia);
  EXPECT_FALSE(copy.Cells.OnColorChange) << "the listener belongs to the original";
  EXPECT_EQ(heard, 0);
}

// A save hands its song to the file thread, which moves it on: the move takes every value and no
// listener, and it is allowed off the GUI thread.
TEST(SongValue, AMoveOnAnotherThreadTakesEveryValueButNoListener) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  Song original = WrittenSong();
  int heard = 0;
  original.Cells.OnColorChange = [&heard](int) { ++heard; };
  const Song expected = WrittenSong();

  std::optional<Song> moved;
  std::thread([&] { moved.emplace(std::move(original)); }).join();
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved, expected);
  EXPECT_EQ(moved->Cells.Hint(kNote), "C4# / D4b");
  EXPECT_FALSE(moved->Cells.OnColorChange);
  EXPECT_EQ(heard, 0);
}

TEST(SongValue, EveryValueOfACellOrSlotTellsTwoSongsApart) {
  const Song base = WrittenSong();
  const struct {
    const char* what;
    std::function<void(Song&)> change;
  } cases[] = {
      {"colour", [](Song& s) { s.Cells.SetColor(kNote, kSkyBlue); }},
      {"colour of the last cell", [](Song& s) { s.Cells.SetColor(2047, kSkyBlue); }},
      {"note", [](Song& s) { s.Cells.SetNoteNumber(kNote, 62); }},
      {"key", [](Song& s) { s.Cells.SetKey(kNote, 0); }},
      {"hint", [](Song& s) { s.Cells.SetHint(kNote, QString()); }},
      {"slot's box", [](Song& s) { s.Slot[9].Box = 4; }},
      {"slot's light", [](Song& s) { s.Slot[60].Led = kLedSelected; }},
  };
  for (const auto& c : cases) {
    Song changed = base;
    ASSERT_EQ(changed, base) << c.what;
    c.change(changed);
    EXPECT_NE(changed, base) << c.what;
  }
}

TEST(SongValue, AnAssignedSongKeepsItsListenerAndHearsEachChangedColour) {
  Song shown;
  shown.Cells.SetColor(kHit, kFuchsia);  // stays as it is
  shown.Cells.SetColor(0, kAqua);        // goes back to empty
  std::vector<int> heard;
  shown.Cells.OnColorChange = [&heard](int n) { heard.push_back(n); };
  Song loaded = WrittenSong();
  int loadedHeard = 0;
  loaded.Cells.OnColorChange = [&loadedHeard](int) { ++loadedHeard; };

  shown = loaded;
  EXPECT_EQ(shown, loaded);
  EXPECT_EQ(heard, (std::vector<int>{0, kNote}));
  EXPECT_EQ(loadedHeard, 0);
  ASSERT_TRUE(shown.Cells.OnColorChange);
  shown.Cells.SetColor(5, kAqua);
  EXPECT_EQ(heard.back(), 5) << "the assigned song keeps its own listener";
  EXPECT_EQ(loadedHeard, 0);
}

}  // namespace
