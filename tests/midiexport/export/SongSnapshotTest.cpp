// What the export makes of the song it holds, from a song value alone: no window.
#include <gtest/gtest.h>

#include <vector>

#include "midiexport/export/ExportSong.h"
#include "song/Song.h"

namespace {

using midiexport::ExportSong;

// A song of three slots played three times, every track at a volume bar of its own.
song::Song SetSong() {
  song::Song s;
  s.Slot[1].Box = 2;
  s.Slot[2].Box = 5;
  s.Slot[3].Box = 2;
  s.Slot[5].Box = 7;  // after the first empty slot: never played
  s.Settings.tempo = 48;
  s.Settings.repeat = 3;
  for (int t = 1; t <= 12; ++t) s.Settings.trackVolume[t] = 10 * t;
  return s;
}

TEST(ExportSong, PlaysTheSongsSlotsOverItsPassesAtItsTempo) {
  ExportSong e;
  e.Song = SetSong();
  EXPECT_EQ(e.Interval(), 312);  // the step clock's interval at 48 BPM
  EXPECT_EQ(e.Passes(), 3);
  EXPECT_EQ(e.PassBoxes(), (std::vector<int>{2, 5, 2}));
  EXPECT_EQ(e.PlayedBoxes(), 9);
  for (const int repeat : {-1, 0, 1}) {
    e.Song.Settings.repeat = repeat;
    EXPECT_EQ(e.Passes(), 1) << repeat;
  }
}

// A muted track, or one soloed away, plays at velocity 0; the others at their volume bars.
TEST(ExportSong, ASilencedTrackPlaysAtVelocityZero) {
  ExportSong e;
  e.Song = SetSong();
  e.Silenced[3] = e.Silenced[9] = true;
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(e.Velocity(t), t == 3 || t == 9 ? 0 : 10 * t) << t;
}

// A new song exports as the window's start-up song sounds: 130 BPM, one pass, every track at
// its full bar.
TEST(ExportSong, ANewSongHasTheStartValues) {
  const ExportSong e;
  EXPECT_EQ(e.Interval(), 115);
  EXPECT_EQ(e.Passes(), 1);
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(e.Velocity(t), 126) << t;
  EXPECT_EQ(e.SongName, "Untitled song");
}

}  // namespace
