// What the song knows of its cells, on a song value alone: whether it holds a note, and with it
// whether the project counts as changed.
#include "tests/song/SongFixture.h"

namespace song_test {
namespace {

using namespace song;

class SongFacts : public SongFixture {};

TEST_F(SongFacts, ANoteOrHitCountsOnlyInTheColoursOfItsRowKind) {
  struct Case {
    int cell;  // -1: no cell painted
    uint32_t color;
    bool holds;
  } cases[] = {
      {-1, 0, false},         {0, kYellow, false},  {16, kSkyBlue, false},   {0, kLime, true},
      {1407, kLime, true},    {0, kFuchsia, false}, {32, kFuchsia, true},    {32, kLime, true},
      {64, kAqua, true},      {64, kLime, false},   {1535, kAqua, true},     {1600, kFuchsia, true},
      {2047, kFuchsia, true}, {1600, kAqua, false}, {1536, kSkyBlue, false},
  };
  for (const Case& c : cases) {
    Clear();
    if (c.cell >= 0) Paint(c.cell, c.color);
    EXPECT_EQ(HoldsNotes(s), c.holds) << c.cell << " " << std::hex << c.color;
  }
}

TEST_F(SongFacts, TheProjectCountsAsChangedWhileItHoldsANoteAnAudioFileOrALyricsFile) {
  const QString audio = QStringLiteral("/music/song.mp3");
  const QString lyrics = QStringLiteral("/music/song.txt");
  struct Case {
    const char* what;
    uint32_t color;  // of track 2's first step; 0: the song stays empty
    QString audio, lyrics;
    bool changed;
  } cases[] = {
      {"an empty song", 0, {}, {}, false},
      {"a pending cell", kYellow, {}, {}, false},
      {"a rest", kSkyBlue, {}, {}, false},
      {"a note", kLime, {}, {}, true},
      {"an audio file", 0, audio, {}, true},
      {"a lyrics file", 0, {}, lyrics, true},
      {"a rest with a lyrics file", kSkyBlue, {}, lyrics, true},
      {"all of it", kLime, audio, lyrics, true},
  };
  for (const Case& c : cases) {
    Clear();
    if (c.color != 0) Note(2, 1, 1, 62, 0, c.color);
    EXPECT_EQ(HoldsWork(HoldsNotes(s), c.audio, c.lyrics), c.changed) << c.what;
  }
}

}  // namespace
}  // namespace song_test
