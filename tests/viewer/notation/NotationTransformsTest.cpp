// The transforms of display copies, each over tables of input notes, parameters and the notes
// they give.
#include <gtest/gtest.h>

#include "tests/viewer/notation/DisplayFixtures.h"
#include "viewer/notation/MidiFile.h"

namespace {

using clefwarden::TMidiEvent;
using clefwarden::TMidiFile;
using clefwarden::TMidiTrack;
using clefwarden::TTimeSignature;
using display_fixtures::MakeTrack;
using display_fixtures::NotesText;
using display_fixtures::NotesTexts;
using display_fixtures::TNoteRow;
using Strings = std::vector<std::string>;

// Builds a lyric meta event by hand. Metalength is set from the same text as Value, so the stored
// length and the bytes agree.
TMidiEvent Lyric(int32_t start, const std::string& text) {
  TMidiEvent e;
  e.StartTime = start;
  e.EventFlag = clefwarden::kEventMeta;
  e.Metaevent = clefwarden::kMetaLyric;
  e.Value.assign(text.begin(), text.end());
  e.Metalength = static_cast<int32_t>(text.size());
  return e;
}

// Writes each lyric as start:text, joined by spaces and in list order, so a changed order shows. A
// track without a lyric list gives "none", while an empty list gives "", which lets a test tell
// the two apart.
std::string LyricsText(const TMidiTrack& track) {
  if (!track.Lyrics()) return "none";
  std::string out;
  for (const TMidiEvent& e : *track.Lyrics()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e.StartTime) + ":" + std::string(e.Value.begin(), e.Value.end());
  }
  return out;
}

// EndTime is stored next to StartTime and Duration, so a transform that changes either has to
// update it as well. The note texts show start+duration/number and would not reveal a stale end,
// hence this separate check.
void ExpectEndTimesFollow(const std::vector<TMidiTrack>& tracks) {
  for (const TMidiTrack& t : tracks)
    for (const auto& n : t.Notes()) EXPECT_EQ(n.EndTime, n.StartTime + n.Duration);
}

// One call of RoundStartTimes: the notes of each track as start, duration and number, the pulses
// of a quarter, the interval in milliseconds, and one expected text per track.
struct StartRow {
  const char* name;
  std::vector<std::vector<TNoteRow>> tracks;
  int32_t quarter;
  int32_t millisec;
  Strings expected;
};

// Starts of all tracks are judged together, each against the last start that was kept. With 0, 30,
// 60, 90 and an interval of 38 pulses, 30 drops to 0, 60 is measured from 0 and stays, and 90
// drops to 60. Measured from the unchanged 30, the 60 would have joined too.
TEST(RoundStartTimes, CombinesStartsWithinTheIntervalOntoTheFirstOfTheirRun) {
  // At 480 pulses and 500,000 microseconds a quarter, 40 ms are 38 pulses.
  const std::vector<StartRow> rows = {
      {"30 joins 0, 60 stays",
       {{{0, 10, 60}, {30, 10, 62}, {60, 10, 64}}},
       480,
       40,
       {"0+10/60 0+10/62 60+10/64"}},
      {"a run goes by lowered values",
       {{{0, 10, 60}, {30, 10, 62}, {60, 10, 64}, {90, 10, 65}}},
       480,
       40,
       {"0+10/60 0+10/62 60+10/64 60+10/65"}},
      {"38 pulses join", {{{0, 5, 60}, {38, 5, 61}}}, 480, 40, {"0+5/60 0+5/61"}},
      {"39 pulses do not", {{{0, 5, 60}, {39, 5, 61}}}, 480, 40, {"0+5/60 39+5/61"}},
      {"starts of other tracks count, and moved notes are sorted again",
       {{{0, 100, 64}, {30, 100, 60}}, {{20, 50, 48}, {300, 50, 50}}},
       480,
       40,
       {"0+100/60 0+100/64", "0+50/48 300+50/50"}},
      {"no interval moves nothing", {{{0, 10, 60}, {1, 10, 62}}}, 480, 0, {"0+10/60 1+10/62"}},
      // 32767 x 70 x 1000 exceeds 32 bits; the interval is 4587 pulses.
      {"a long division with a wide interval",
       {{{0, 10, 60}, {4587, 10, 62}, {9175, 10, 64}}},
       32767,
       70,
       {"0+10/60 0+10/62 9175+10/64"}},
  };
  for (const StartRow& row : rows) {
    std::vector<TMidiTrack> tracks;
    // The number of each track is the size of the vector before the push, so tracks are numbered
    // from 0 in row order.
    for (const auto& notes : row.tracks)
      tracks.push_back(MakeTrack(static_cast<int32_t>(tracks.size()), notes));
    TMidiFile::RoundStartTimes(tracks, row.millisec, TTimeSignature(4, 4, row.quarter, 500000));
    EXPECT_EQ(NotesTexts(tracks), row.expected) << row.name;
    ExpectEndTimesFollow(tracks);
  }
}

// The second lyric at 30 is out of order on purpose: it follows the one at 90, so the search for
// its start has already moved on.
TEST(RoundStartTimes, MovesLyricsByTheSameRuleWithoutSortingThem) {
  std::vector<TMidiTrack> tracks{
      MakeTrack(1, {{0, 10, 60}, {30, 10, 62}, {60, 10, 64}, {90, 10, 65}})};
  // 90 joins 60; 30 after 90 finds the position past 0 and stays; beyond every start nothing
  // moves.
  tracks[0].SetLyrics(
      std::vector{Lyric(30, "a"), Lyric(90, "b"), Lyric(30, "c"), Lyric(1000, "d")});
  std::vector<clefwarden::TMidiMessage> messages;
  TMidiFile::RoundStartTimes(tracks, 40, TTimeSignature(4, 4, 480, 500000), &messages);
  // The time 30 becomes 0 for "a" but stays 30 for "c", so the result depends on the order of the
  // lyrics. The list keeps the order it was given in.
  EXPECT_EQ(LyricsText(tracks[0]), "0:a 60:b 30:c 1000:d");
  // Lyrics out of order are not reported, unlike the notes in the next test.
  EXPECT_TRUE(messages.empty());
}

// Starts of 100, 0, 200 give a single message, and the notes still come back sorted. They lie more
// than 38 pulses apart, so no start is moved.
TEST(RoundStartTimes, ReportsNotesOutOfOrder) {
  std::vector<TMidiTrack> tracks{MakeTrack(1, {{100, 10, 60}, {0, 10, 62}, {200, 10, 64}})};
  std::vector<clefwarden::TMidiMessage> messages;
  TMidiFile::RoundStartTimes(tracks, 40, TTimeSignature(4, 4, 480, 500000), &messages);
  // Stops the test here if the list is empty, since the next line reads its first entry.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, "start times not in increasing order");
  EXPECT_EQ(NotesText(tracks[0]), "0+10/62 100+10/60 200+10/64");
}

// One track of notes and its text after RoundDurations at 480 pulses a quarter.
struct DurationRow {
  const char* name;
  std::vector<TNoteRow> notes;
  std::string expected;
};

// The gap to the next later start picks the new length: a gap of 480 gives 480, 300 gives 240 and
// 200 gives 160, while 100 is less than a sixteenth of 120 and changes nothing. A note already
// longer than the chosen value keeps its length, as 500 does in a gap of 480. The exception is a
// note that begins where one of equal length ended: 240 at 240 could grow to 480 before 960, but
// stays.
TEST(RoundDurations, StretchesToTheLongestNoteValueThatFitsTheGap) {
  const std::vector<DurationRow> rows = {
      {"a quarter fits", {{0, 100, 60}, {480, 100, 62}}, "0+480/60 480+100/62"},
      {"a third of a quarter fits", {{0, 100, 60}, {200, 100, 62}}, "0+160/60 200+100/62"},
      {"an eighth fits", {{0, 100, 60}, {300, 100, 62}}, "0+240/60 300+100/62"},
      {"never shorter", {{0, 500, 60}, {480, 100, 62}}, "0+500/60 480+100/62"},
      {"below a sixteenth the note stays", {{0, 10, 60}, {100, 10, 62}}, "0+10/60 100+10/62"},
      {"a chord goes by the next later start",
       {{0, 100, 60}, {0, 50, 64}, {480, 10, 67}},
       "0+480/60 0+480/64 480+10/67"},
      {"the last note stays, even in a chord",
       {{0, 10, 60}, {480, 10, 62}, {480, 20, 65}},
       "0+480/60 480+10/62 480+20/65"},
      {"a note right after an equal one keeps its length",
       {{0, 240, 60}, {240, 240, 62}, {960, 10, 64}},
       "0+240/60 240+240/62 960+10/64"},
      {"a lone note stays", {{0, 10, 60}}, "0+10/60"},
  };
  for (const DurationRow& row : rows) {
    std::vector<TMidiTrack> tracks{MakeTrack(1, row.notes)};
    TMidiFile::RoundDurations(tracks, 480);
    EXPECT_EQ(NotesText(tracks[0]), row.expected) << row.name;
    ExpectEndTimesFollow(tracks);
  }
}

// Two notes with the same start and number that come from different tracks become one with the
// longer duration, whichever track comes first: 100 and 300 give 300 both ways. A single track is
// not thinned out like this, so its notes of 10 and 20 on the same 60 both remain.
TEST(CombineToSingleTrack, MergesByStartThenNumberAndKeepsTheLongerOfTwoEqualNotes) {
  struct Row {
    const char* name;
    std::vector<std::vector<TNoteRow>> tracks;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"none", {}, ""},
      {"one track is copied whole", {{{0, 10, 60}, {0, 20, 60}}}, "0+10/60 0+20/60"},
      {"two middle Cs", {{{0, 100, 60}}, {{0, 300, 60}}}, "0+300/60"},
      {"the longer first", {{{0, 300, 60}}, {{0, 100, 60}}}, "0+300/60"},
      {"merged in order",
       {{{0, 10, 64}, {480, 10, 60}}, {{0, 10, 60}, {240, 10, 67}}},
       "0+10/60 0+10/64 240+10/67 480+10/60"},
  };
  for (const Row& row : rows) {
    std::vector<TMidiTrack> tracks;
    // Tracks are numbered from 7 and the first gets instrument 33, so the number 1 and instrument
    // 0 checked below cannot have been carried over from the input.
    for (const auto& notes : row.tracks)
      tracks.push_back(MakeTrack(static_cast<int32_t>(tracks.size()) + 7, notes));
    if (!tracks.empty()) tracks[0].SetInstrument(33);
    const TMidiTrack single = TMidiFile::CombineToSingleTrack(tracks);
    EXPECT_EQ(NotesText(single), row.expected) << row.name;
    EXPECT_EQ(single.Number(), 1);
    EXPECT_EQ(single.Instrument(), 0);
    ExpectEndTimesFollow({single});
  }
}

// A note is judged by what sounds with it and by the range of notes before it, and alone by its
// number: 60 goes to the bass, 61 to the treble. A note still sounding counts as part of the
// chord, so 48 held from 0 to 960 goes below the 72 that starts at 480. After a chord of 40 and
// 70, a 56 is 16 from the lower and 14 from the upper note, so it goes up.
TEST(SplitTrack, PutsEachNoteOnTheTrebleOrTheBassStaff) {
  struct Row {
    const char* name;
    std::vector<TNoteRow> notes;
    Strings expected;  // upper, lower
  };
  const std::vector<Row> rows = {
      {"nothing", {}, {"", ""}},
      {"lone 60 is bass", {{0, 480, 60}}, {"", "0+480/60"}},
      {"lone 61 is treble", {{0, 480, 61}}, {"0+480/61", ""}},
      {"a chord of 48 and 72", {{0, 480, 48}, {0, 480, 72}}, {"0+480/72", "0+480/48"}},
      {"notes sounding together", {{0, 960, 48}, {480, 480, 72}}, {"480+480/72", "0+960/48"}},
      {"C D E F G",
       {{0, 480, 60}, {480, 480, 62}, {960, 480, 64}, {1440, 480, 65}, {1920, 480, 67}},
       {"480+480/62 960+480/64 1440+480/65 1920+480/67", "0+480/60"}},
      // 40 and 70 set the range a later lone 56 is judged by: nearer 70 than 40.
      {"a wide chord sets the range",
       {{0, 480, 40}, {0, 480, 70}, {960, 480, 56}},
       {"0+480/70 960+480/56", "0+480/40"}},
      {"without it 56 is bass", {{960, 480, 56}}, {"", "960+480/56"}},
  };
  for (const Row& row : rows) {
    const TMidiTrack track = MakeTrack(5, row.notes);
    const std::vector<TMidiTrack> staffs = TMidiFile::SplitTrack(track, 1920);
    // Both staffs are read by index below, so a wrong count has to end the test.
    ASSERT_EQ(staffs.size(), 2u);
    EXPECT_EQ(NotesTexts(staffs), row.expected) << row.name;
    // The staffs get their own numbers, 1 for the upper and 2 for the lower, not the 5 of the
    // source track.
    EXPECT_EQ(staffs[0].Number(), 1);
    EXPECT_EQ(staffs[1].Number(), 2);
    // The source track must keep its notes, so it is compared with a freshly built one.
    EXPECT_EQ(NotesText(track), NotesText(MakeTrack(5, row.notes)));
  }
}

// A lyric goes to the upper staff, in time order, unless only the lower staff has a note
// starting at its time: it stays under the note it is sung on.
TEST(CombineToTwoTracks, GivesEachLyricToTheStaffOfItsNoteInTimeOrder) {
  // The notes are chosen so that 0 has a note on both staffs, 1440 has one on the lower staff
  // alone, and 480 and 960 have none.
  std::vector<TMidiTrack> tracks{MakeTrack(1, {{0, 480, 72}}),
                                 MakeTrack(2, {{0, 480, 48}, {1440, 480, 48}})};
  tracks[0].SetLyrics(std::vector{Lyric(480, "b")});
  tracks[1].SetLyrics(std::vector{Lyric(0, "a"), Lyric(960, "c"), Lyric(1440, "d")});
  const std::vector<TMidiTrack> staffs = TMidiFile::CombineToTwoTracks(tracks, 1920);
  EXPECT_EQ(NotesTexts(staffs), (Strings{"0+480/72", "0+480/48 1440+480/48"}));
  // "a" comes from the second track but precedes "b" of the first: the lyrics are merged by time
  // and not appended track by track. Only "d" at 1440 meets the condition for the lower staff.
  EXPECT_EQ(LyricsText(staffs[0]), "0:a 480:b 960:c");
  EXPECT_EQ(LyricsText(staffs[1]), "1440:d");

  std::vector<TMidiTrack> plain{MakeTrack(1, {{0, 480, 72}})};
  // An empty list on the input does not become an empty list on the staff; the staff has no lyrics
  // at all.
  plain[0].SetLyrics(std::vector<TMidiEvent>{});
  EXPECT_EQ(LyricsText(TMidiFile::CombineToTwoTracks(plain, 1920)[0]), "none");
}

// The note numbers 10 and 120 lie near the two ends, so that transposing shows what happens there.
TEST(ShiftTimeAndTranspose, MoveNotesOnly) {
  std::vector<TMidiTrack> tracks{MakeTrack(1, {{0, 100, 10}, {480, 50, 60}, {960, 50, 120}})};
  tracks[0].SetLyrics(std::vector{Lyric(480, "la")});
  TMidiFile::ShiftTime(tracks, 100);
  EXPECT_EQ(NotesText(tracks[0]), "100+100/10 580+50/60 1060+50/120");
  // The lyric stays at 480 although its note has moved to 580: ShiftTime changes notes and leaves
  // lyrics where they are.
  EXPECT_EQ(LyricsText(tracks[0]), "480:la");
  ExpectEndTimesFollow(tracks);

  TMidiFile::Transpose(tracks, -20);
  // 10 - 20 stops at 0 instead of going negative.
  EXPECT_EQ(NotesText(tracks[0]), "100+100/0 580+50/40 1060+50/100");
  TMidiFile::Transpose(tracks, 40);
  // The stop at 0 loses the old distance: the first note rises from 0 to 40, not to 30. There is
  // no such stop upwards, as 100 + 40 gives 140.
  EXPECT_EQ(NotesText(tracks[0]), "100+100/40 580+50/80 1060+50/140");
}

}  // namespace
