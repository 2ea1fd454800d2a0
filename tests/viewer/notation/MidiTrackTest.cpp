// Note tracks built from parsed events, their clones and instrument names.
#include <gtest/gtest.h>

#include <set>

#include "tests/viewer/notation/ModelText.h"
#include "viewer/notation/InstList.h"
#include "viewer/notation/MidiTrack.h"

namespace {

using clefwarden::TMidiEvent;
using clefwarden::TMidiNote;
using clefwarden::TMidiTrack;

// Parameter a lands in Instrument only when flag is exactly 0xC0, and every other flag puts a and
// b into Notenumber and Velocity. A flag of 0xC9 therefore builds an event with note number 5 and
// no instrument, which one row below uses on purpose. The channel is passed separately and isn't
// taken from the low bits of flag.
TMidiEvent Channel(uint8_t flag, int time, uint8_t channel, uint8_t a, uint8_t b = 0) {
  TMidiEvent e;
  e.StartTime = time;
  e.EventFlag = flag;
  e.Channel = channel;
  if (flag == 0xC0) {
    e.Instrument = a;
  } else {
    e.Notenumber = a;
    e.Velocity = b;
  }
  return e;
}

// The bytes are copied without the closing zero, and Metalength is set from the copied size so the
// two agree.
TMidiEvent Lyric(int time, uint8_t channel, const char* text) {
  TMidiEvent e;
  e.StartTime = time;
  e.EventFlag = 0xFF;
  e.Metaevent = 0x05;
  e.Channel = channel;
  e.Value.assign(text, text + strlen(text));
  e.Metalength = static_cast<int32_t>(e.Value.size());
  return e;
}

struct TrackCase {
  const char* name;
  std::vector<TMidiEvent> events;
  std::string track;
};

class TrackCases : public ::testing::TestWithParam<TrackCase> {};

// The text shows " lyrics" only when the track has a lyric list, so a missing list and an empty
// one give different results.
TEST_P(TrackCases, BuildsNotesInstrumentAndLyrics) {
  EXPECT_EQ(model_text::Track(TMidiTrack(GetParam().events, 4)), GetParam().track);
}

// Rows read start+duration/channel/note, and a duration of 0 means the note was never closed. In
// the first row the note off at 20 closes the note begun at 10 (10+10) and leaves the one at 0
// open (0+0). In the second, the note off at 40 is on channel 3, so note 64 on channel 2 stays
// open.
INSTANTIATE_TEST_SUITE_P(
    Events, TrackCases,
    ::testing::Values(
        TrackCase{
            "NoteOffClosesTheLatestOpenNote",
            {Channel(0x90, 0, 0, 60, 100), Channel(0x90, 10, 0, 60, 100), Channel(0x80, 20, 0, 60)},
            "track 4 i0 notes 0+0/0/60 10+10/0/60"},
        TrackCase{"VelocityZeroClosesLikeNoteOff",
                  {Channel(0x90, 0, 2, 60, 100), Channel(0x90, 0, 2, 64, 100),
                   Channel(0x90, 30, 2, 60, 0), Channel(0x80, 40, 3, 64)},
                  "track 4 i0 notes 0+30/2/60 0+0/2/64"},
        TrackCase{"NoteOffWithoutNoteOnIsIgnored",
                  {Channel(0x80, 5, 0, 60), Channel(0x90, 10, 0, 60, 1), Channel(0x80, 15, 0, 60)},
                  "track 4 i0 notes 10+5/0/60"},
        TrackCase{"LastProgramChangeWins",
                  {Channel(0xC0, 0, 0, 5), Channel(0x90, 0, 0, 60, 1), Channel(0xC0, 9, 0, 40)},
                  "track 4 i40 notes 0+0/0/60"},
        TrackCase{"FirstNoteOnChannelNineIsPercussionAfterAProgramChange",
                  {Channel(0xC9, 0, 9, 5), Channel(0xC0, 0, 9, 5), Channel(0x90, 0, 9, 36, 1),
                   Channel(0x90, 0, 0, 60, 1)},
                  "track 4 i128 notes 0+0/9/36 0+0/0/60"},
        TrackCase{"LyricEventsMakeTheLyricList",
                  {Channel(0x90, 0, 1, 60, 1), Lyric(0, 1, "la"), Lyric(96, 1, "li")},
                  "track 4 i0 notes 0+0/1/60 lyrics 0/1:la 96/1:li"},
        TrackCase{"NoEventsNoLyricList", {}, "track 4 i0 notes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The range tests start times only: 99 and 201 fall out, while the notes at 100 and 200 stay with
// their full 500 ticks although they end far past 200.
TEST(MidiTrack, CloneOfARangeKeepsBothEnds) {
  TMidiTrack track(2);
  track.SetInstrument(7);
  for (int start : {99, 100, 200, 201}) track.AddNote(TMidiNote::Create(start, 0, 60, 500));
  track.AddLyric(Lyric(300, 0, "out"));
  // The lyric at 300 is outside the range, yet the copy still has an empty lyric list because its
  // source has one. The track without lyrics further down yields a copy with no list at all.
  EXPECT_EQ(model_text::Track(track.Clone(100, 200)),
            "track 2 i7 notes 100+500/0/60 200+500/0/60 lyrics");
  track.AddLyric(Lyric(150, 0, "in"));
  EXPECT_EQ(model_text::Track(track.Clone(100, 200)),
            "track 2 i7 notes 100+500/0/60 200+500/0/60 lyrics 150/0:in");
  EXPECT_EQ(model_text::Track(TMidiTrack(3).Clone(0, 10)), "track 3 i0 notes");

  TMidiTrack whole = track.Clone();
  // Adding to the full copy must leave the source at four notes, so the two don't share a note
  // list.
  whole.AddNote(TMidiNote::Create(900, 0, 61, 1));
  EXPECT_EQ(track.Notes().size(), 4u);
  EXPECT_EQ(model_text::Track(whole).rfind("track 2 i7 notes 99+500/0/60", 0), 0u);
}

TEST(MidiTrack, InstrumentNames) {
  struct Row {
    int instrument;
    const char* name;
  };
  // Percussion sits at 128, just past the program numbers 0 to 127. Numbers on either side of the
  // table give an empty name and no out-of-range read.
  for (const Row& r :
       {Row{0, "Acoustic Grand Piano"}, Row{7, "Clavi"}, Row{33, "Electric Bass (finger)"},
        Row{127, "Gunshot"}, Row{128, "Percussion"}, Row{129, ""}, Row{-1, ""}}) {
    TMidiTrack t(0);
    t.SetInstrument(r.instrument);
    EXPECT_EQ(t.InstrumentName(), QString(r.name)) << r.instrument;
  }
  // The set drops repeats, so a size of 129 means a different name for each index from 0 to 128.
  std::set<std::string_view> distinct(clefwarden::kInstrumentNames.begin(),
                                      clefwarden::kInstrumentNames.end());
  EXPECT_EQ(distinct.size(), 129u);
  EXPECT_EQ(distinct.count(""), 0u);
  EXPECT_EQ(TMidiTrack(3).ToString(), "Track number=3 instrument=0\n");
}

// Duration and end time follow each other: 10 + 5 gives an end of 15, and moving the end to 40
// makes the duration 30. Ordering goes by start time first, so note 70 at 0 precedes note 10 at 1,
// then by note number. Channel and duration don't count, so notes that differ only in those
// compare as equal.
TEST(MidiNote, ValuesAndOrder) {
  TMidiNote n = TMidiNote::Create(10, 1, 60, 5);
  EXPECT_EQ(n.EndTime, 15);
  n.SetEndTime(40);
  EXPECT_EQ(n.Duration, 30);
  EXPECT_LT(
      clefwarden::CompareNotes(TMidiNote::Create(0, 0, 70, 1), TMidiNote::Create(1, 0, 10, 1)), 0);
  EXPECT_GT(
      clefwarden::CompareNotes(TMidiNote::Create(5, 0, 62, 1), TMidiNote::Create(5, 0, 60, 1)), 0);
  EXPECT_EQ(
      clefwarden::CompareNotes(TMidiNote::Create(5, 0, 60, 1), TMidiNote::Create(5, 3, 60, 9)), 0);
}

}  // namespace
