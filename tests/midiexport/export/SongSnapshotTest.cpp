// What the export takes of the song itself, from a song value alone: no window.
#include <gtest/gtest.h>

#include "midiexport/export/ExportSong.h"
#include "song/Song.h"

namespace {

using midiexport::ExportSong;
using midiexport::ExportSongOf;

// A song of three slots played three times, every track and channel set apart from the
// others and from a new song's.
song::Song SetSong() {
  song::Song s;
  s.Slot[1].Box = 2;
  s.Slot[2].Box = 5;
  s.Slot[3].Box = 2;
  s.Slot[5].Box = 7;  // after the first empty slot: never played
  song::TSettings& set = s.Settings;
  set.tempo = 48;
  set.repeat = 3;
  set.delay = 4;
  set.melodic[1].key = 1;
  set.melodic[1].root = 40;
  for (int t = 1; t <= 12; ++t) set.trackVolume[t] = 10 * t;
  for (int t = 1; t <= 4; ++t) set.pan[t] = static_cast<int16_t>(20 + t);
  for (int t = 1; t <= 4; ++t) set.melodic[t].chord = t % 3;
  for (int t = 1; t <= 4; ++t) set.programs[t] = static_cast<uint8_t>(40 + t);
  for (int t = 5; t <= 12; ++t) set.drum[t].sound = t + 30;
  set.ch10Volume = 99;
  set.ch10Pan = 5;
  return s;
}

TEST(ExportSongOf, TakesTheTempoRepeatSlotsTracksInstrumentsAndMix) {
  const ExportSong e = ExportSongOf(SetSong());
  EXPECT_EQ(e.Bpm, 48);
  EXPECT_EQ(e.Interval, 312);  // the step clock's interval at 48 BPM
  EXPECT_EQ(e.Repeat, 3);
  EXPECT_EQ(e.Passes(), 3);
  EXPECT_EQ(e.PlayedBoxes(), 9);
  EXPECT_EQ(e.Slots[0], 2);
  EXPECT_EQ(e.Slots[1], 5);
  EXPECT_EQ(e.Slots[3], 0);
  EXPECT_EQ(e.Key1Index, 1);
  EXPECT_EQ(e.Root1Index, 40);
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(e.Track(t).Velocity, 10 * t) << t;
    EXPECT_EQ(e.Track(t).Pan, 20 + t) << t;
    EXPECT_EQ(e.Track(t).ChordSetting, t % 3) << t;
    EXPECT_EQ(e.Track(t).InstrumentIndex, 40 + t) << t;
  }
  for (int t = 5; t <= 12; ++t) {
    EXPECT_EQ(e.Drum(t).DrumIndex, t + 30) << t;
    EXPECT_EQ(e.Drum(t).Velocity, 10 * t) << t;
  }
  EXPECT_EQ(e.Ch10Vol, 99);
  EXPECT_EQ(e.Ch10Pan, 5);
}

// A new song exports as the window's start-up song sounds: 130 BPM, one pass, the start
// percussion sounds (keys 42, 38, 37, 44, 35, 48, 47, 49) at full bars.
TEST(ExportSongOf, ANewSongHasTheStartValues) {
  const ExportSong e = ExportSongOf(song::Song{});
  EXPECT_EQ(e.Bpm, 130);
  EXPECT_EQ(e.Interval, 115);
  EXPECT_EQ(e.Passes(), 1);
  EXPECT_EQ(e.Key1Index, 0);
  EXPECT_EQ(e.Root1Index, 36);
  const int keys[] = {42, 38, 37, 44, 35, 48, 47, 49};
  for (int t = 5; t <= 12; ++t) {
    EXPECT_EQ(e.Drum(t).DrumIndex + 27, keys[t - 5]) << t;
    EXPECT_EQ(e.Drum(t).Velocity, 126) << t;
  }
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(e.Track(t).Velocity, 126) << t;
    EXPECT_EQ(e.Track(t).Pan, 63) << t;
  }
  EXPECT_EQ(e.Ch10Vol, 126);
  EXPECT_EQ(e.Ch10Pan, 63);
}

}  // namespace
