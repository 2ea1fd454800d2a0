#pragma once
// A song value in place of the main window: what the song knows is checked on a song that the
// test writes with a few helpers, and no window is built.
#include <gtest/gtest.h>

#include <cstdint>

#include "song/NoteCells.h"
#include "song/Song.h"

namespace song_test {

class SongFixture : public ::testing::Test {
 protected:
  // The song as a value starts: every cell empty, no slot filled, the settings' defaults.
  void Clear() { s = song::Song{}; }
  // A note cell of tracks 1 to 4.
  void Note(int track, int box, int step, int32_t note, uint8_t key = 0,
            uint32_t color = song::kLime) {
    const int n = song::MainCellNr(track, box, step);
    s.Cells.SetNote(n, note);
    s.Cells.SetKey(n, key);
    s.Cells.SetColor(n, color);
  }
  void Paint(int cell, uint32_t color) { s.Cells.SetColor(cell, color); }
  song::Song s;
};

}  // namespace song_test
