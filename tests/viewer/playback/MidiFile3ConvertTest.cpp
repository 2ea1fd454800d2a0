// Tick and time conversion through the tempo map, rounded half to even.
#include <gtest/gtest.h>

#include "tests/viewer/playback/PlaybackFixtures.h"
#include "viewer/playback/MidiFile3.h"

namespace {

using clefwarden::playback::TMidiFile3;
using playback_fixtures::Off;
using playback_fixtures::On;
using smf::EndOfTrack;
using smf::File;
using smf::Tempo;
using smf::Track;

// The tempo has a track of its own and the note a second one. The note-off comes `length` ticks
// after the note-on and so sets the length of the file.
QByteArray SingleTempo(int division, uint32_t tempo, uint32_t length) {
  return File(1, division,
              {Track({{0, Tempo(tempo)}, {0, EndOfTrack()}}),
               Track({{0, On(60)}, {length, Off(60)}, {0, EndOfTrack()}})});
}

// With no tempo event the default of 500000 us a quarter applies, which the 256-tick rows below
// count on.
QByteArray NoTempo(int division, uint32_t length) {
  return File(1, division, {Track({{0, On(60)}, {length, Off(60)}, {0, EndOfTrack()}})});
}

// The list is static because a reference into it is returned. An unknown name throws, so a renamed
// fixture fails loudly instead of testing empty bytes.
const QByteArray& ByName(const char* name) {
  static const auto fixtures = playback_fixtures::Fixtures();
  for (const auto& f : fixtures)
    if (QByteArray(f.name) == name) return f.bytes;
  throw std::runtime_error(name);
}

// Each row goes from ticks to milliseconds and back from the rounded result. For 32 ticks of 256 a
// quarter, 62.5 ms rounds to 62, and 62 ms is 31.744 ticks, which rounds to 32 again. For 96
// ticks, 187.5 rounds to 188, which is 96.256 ticks and gives 96.
TEST(PlaybackConvert, TicksAndMilliseconds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    uint32_t ticks;
    uint32_t ms;         // Tick2TimePos(ticks)
    uint32_t backTicks;  // Time2TickPos(ms)
  } cases[] = {
      {"two tempo tracks, first tempo", ByName("tempo events in two tracks are put in tick order"),
       480, 500, 480},
      {"two tempo tracks, at a change", ByName("tempo events in two tracks are put in tick order"),
       960, 1000, 960},
      {"two tempo tracks, second tempo", ByName("tempo events in two tracks are put in tick order"),
       1440, 1750, 1440},
      {"two tempo tracks, third tempo", ByName("tempo events in two tracks are put in tick order"),
       3840, 4100, 3840},
      {"two tempo tracks, past the end", ByName("tempo events in two tracks are put in tick order"),
       4800, 4900, 4800},
      {"default tempo before the first", ByName("first tempo at 480"), 240, 250, 240},
      {"after a later first tempo", ByName("first tempo at 480"), 960, 900, 960},
      {"SMPTE", ByName("SMPTE E7 28: 1000 ticks per second"), 500, 500, 500},
      // 256 ticks a quarter at 500000 us: 32 ticks are 62.5 ms, 96 ticks 187.5 ms
      {"half to even, down", NoTempo(256, 1024), 32, 62, 32},
      {"half to even, up", NoTempo(256, 1024), 96, 188, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiFile3 file;
    ASSERT_TRUE(file.ReadFromBytes(c.bytes, "song.mid"));
    // An invalid file converts everything to 0, so this has to hold before the numbers mean
    // anything.
    ASSERT_TRUE(file.Valid());
    EXPECT_EQ(file.Tick2TimePos(c.ticks), c.ms);
    EXPECT_EQ(file.Time2TickPos(c.ms), c.backTicks);
  }
}

TEST(PlaybackConvert, MillisecondsToTicksRoundHalfToEven) {
  // 96 ticks a quarter at 640000 us: 10 ms is 1.5 ticks, 30 ms is 4.5 ticks.
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(SingleTempo(96, 640000, 384), "song.mid"));
  EXPECT_EQ(file.Time2TickPos(10), 2u);
  EXPECT_EQ(file.Time2TickPos(30), 4u);
  // After a change: 96 ticks + 10 ms at 640000 us is 97.5 ticks, + 30 ms 100.5 ticks.
  ASSERT_TRUE(
      file.ReadFromBytes(File(1, 96,
                              {Track({{0, Tempo(500000)}, {96, Tempo(640000)}, {0, EndOfTrack()}}),
                               Track({{0, On(60)}, {384, Off(60)}, {0, EndOfTrack()}})}),
                         "song.mid"));
  // Makes sure the second tempo is in the map, because the next positions are counted from its
  // entry at tick 96, which is 500 ms.
  ASSERT_EQ(file.TempoCount(), 2);
  EXPECT_EQ(file.Time2TickPos(510), 98u);
  EXPECT_EQ(file.Time2TickPos(530), 100u);
  // Three ticks past the change at 640000 / 96 us each are 20 ms, added to the 500 ms before it.
  EXPECT_EQ(file.Tick2TimePos(99), 520u);
}

// Covers a file object that has read nothing, position 0 of a valid file, and a file that was read
// but is not valid.
TEST(PlaybackConvert, ZeroAndInvalidGiveZero) {
  TMidiFile3 file;
  EXPECT_EQ(file.Tick2TimePos(480), 0u);
  EXPECT_EQ(file.Time2TickPos(500), 0u);
  ASSERT_TRUE(file.ReadFromBytes(SingleTempo(96, 500000, 384), "song.mid"));
  EXPECT_EQ(file.Tick2TimePos(0), 0u);
  EXPECT_EQ(file.Time2TickPos(0), 0u);
  // Reading succeeds although the result is not valid, so a caller has to check Valid() as well as
  // the return value.
  ASSERT_TRUE(file.ReadFromBytes(ByName("no length: read, but not valid"), "empty.mid"));
  ASSERT_FALSE(file.Valid());
  EXPECT_EQ(file.Tick2TimePos(480), 0u);
  EXPECT_EQ(file.Time2TickPos(500), 0u);
}

TEST(PlaybackConvert, TempoOfZeroHoldsTimeStill) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(
      File(1, 96,
           {Track({{0, Tempo(500000)}, {96, Tempo(0)}, {96, Tempo(500000)}, {0, EndOfTrack()}}),
            Track({{0, On(60)}, {384, Off(60)}, {0, EndOfTrack()}})}),
      "zero.mid"));
  // The first 96 ticks take 500 ms, the next 96 none, and the last 192 take 1000 ms.
  EXPECT_EQ(file.Duration(), 1500u);
  // Tick 150 lies in the stretch from 96 to 192 where no time passes, so it has the time of tick
  // 96.
  EXPECT_EQ(file.Tick2TimePos(150), 500u);
  // 400 ms of 500 are 76.8 of 96 ticks, rounded to 77.
  EXPECT_EQ(file.Time2TickPos(400), 77u);
  EXPECT_EQ(file.Time2TickPos(500), 192u);  // the later entry at the same time wins
  // 500 ms past the end of the still stretch are 96 ticks, counted from 192.
  EXPECT_EQ(file.Time2TickPos(1000), 288u);

  // With 0 as the sole tempo the file has ticks but no duration. It is read but not valid, and
  // asking for a tick gives 0 instead of dividing by the tempo.
  ASSERT_TRUE(file.ReadFromBytes(SingleTempo(96, 0, 384), "zero.mid"));
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(file.Time2TickPos(100), 0u);
}

}  // namespace
