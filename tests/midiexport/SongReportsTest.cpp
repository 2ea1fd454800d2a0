// The song length, the statistics and the variables, through the model's report commands.
#include <gtest/gtest.h>

#include "midiexport/sequence/model/SongReports.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::MidiFileModel;
using midiseq::SongVarStore;
using namespace midiseq_test;

// Tracks whose events carry the given delays (an end of track closes each).
midiseq::ChunkList Tracks(std::initializer_list<std::vector<uint64_t>> delays) {
  midiseq::ChunkList chunks;
  for (const std::vector<uint64_t>& d : delays) chunks.push_back({"", NotesThenEnd(d)});
  return chunks;
}

// Types 0 and 1 give 100 here, the 60 + 40 of the first and longer track, while type 2 adds the
// tracks up to 150. A type that is unknown, unreadable or not stored gives 0 and no error.
TEST(MidiFileLength, TotalTicksFollowTheMidiType) {
  const midiseq::ChunkList song = Tracks({{60, 40}, {50}});
  struct Case {
    const char* type;  // null: not stored
    uint64_t ticks;
  };
  const Case cases[] = {{"0", 100}, {"1", 100}, {"2", 150}, {"3", 0}, {"x", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "none");
    SongVarStore vars;
    // A null type stores no row at all, which is a different case from a row with unreadable text.
    if (c.type) vars.SetVar(QStringLiteral("MIDIType"), QString::fromLatin1(c.type));
    EXPECT_EQ(midiseq::TotalTicks(song, vars), c.ticks);
  }
  SongVarStore type0;
  type0.SetVar(QStringLiteral("MIDIType"), 0);
  EXPECT_EQ(midiseq::TotalTicks({}, type0), 0u);
}

// A model after New whose track 0 lasts `ticks`.
void SongOf(MidiFileModel& m, uint64_t ticks) {
  OpenSong(m);
  // After New the track holds just its end of track, so the delay of that event is the length of
  // the whole song.
  m.Chunks[0].Data[0].Ticks = ticks;
}

// The time is ticks / division * 0.5 s: 3840 / 96 = 40 quarters last 20 s, and 69131808 / 96 =
// 720123 quarters last 360061.5 s, which is 100 hours, 1 minute and 1.5 s. With a frame rate set,
// the ticks are still reported but the time is zero.
TEST(MidiFileLength, TheReportGivesTicksAndTimeAtHalfASecondPerQuarter) {
  struct Case {
    uint64_t ticks;
    int division;
    int smpte;
    const char* time;
  };
  const Case cases[] = {
      {3840, 96, 0, "00:00:20.000"},      {3840, 96, -25, "00:00:00.000"},
      {69131808, 96, 0, "100:01:01.500"},  // more than 99 hours
      {1, 1000, 0, "00:00:00.000"},        // 0.5 ms: halves go to the even neighbour
      {3, 1000, 0, "00:00:00.002"},        // 1.5 ms
      {0, 96, 0, "00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    MidiFileModel m;
    SongOf(m, c.ticks);
    // Set after SongOf, which opens the song and with it stores a division of 96.
    m.SongVars.SetVar(QStringLiteral("Division"), c.division);
    m.SongVars.SetVar(QStringLiteral("SMPTE"), c.smpte);
    const qsizetype before = m.Log.size();
    m.MCalcLenClick();
    ASSERT_EQ(m.Log.size(), before + 1);  // one entry of two lines
    EXPECT_EQ(m.Log.last(),
              QStringLiteral("Total ticks: %1\nTime: ").arg(c.ticks) + QString::fromLatin1(c.time));
  }
}

// The type and the frame rate may be absent and then count as 0, but the time needs a division. A
// division that is absent, zero or no number ends the report with an error and no total.
TEST(MidiFileLength, AMissingTypeGivesNoTicksAMissingDivisionStops) {
  MidiFileModel m;
  SongOf(m, 3840);
  m.SongVars.DelVar(QStringLiteral("MIDIType"));
  m.SongVars.DelVar(QStringLiteral("SMPTE"));
  m.MCalcLenClick();
  EXPECT_EQ(m.Log.last(), "Total ticks: 0\nTime: 00:00:00.000");

  for (const char* division : {"", "0", "ninety"}) {
    SCOPED_TRACE(division);
    MidiFileModel n;
    SongOf(n, 3840);
    // The empty string in the list stands for deleting the row.
    if (*division)
      n.SongVars.SetVar(QStringLiteral("Division"), QString::fromLatin1(division));
    else
      n.SongVars.DelVar(QStringLiteral("Division"));
    n.MCalcLenClick();
    EXPECT_EQ(n.Log.last(), "[-] Division is not defined.");
  }
}

TEST(SongStatistics, WithoutATrackOnlyTheHeadingsShow) {
  EXPECT_EQ(midiseq::SongStatistics({}),
            "Ticks statistics:\nDelta | Count\n\nEvent statistics:\nEvent | Count\n\n"
            "Note statistics:\nNote | Count");
}

// Events are counted by the upper four bits of their status, so 0xFF shows as 15. Its delay is 0
// and adds no line to the ticks.
TEST(SongStatistics, AfterNewTheEndOfTrackIsTheOnlyKind) {
  MidiFileModel m;
  OpenSong(m);
  m.MStatsClick();
  EXPECT_EQ(m.Log.last(),
            "Ticks statistics:\nDelta | Count\n\nEvent statistics:\nEvent | Count\n15: 1\n\n"
            "Note statistics:\nNote | Count");
}

// The counts run over both tracks: the delay 30 occurs once in each, and the two ends of track
// give 15: 2. Key 60 counts once, as its second note-on has velocity 0. Key 72 comes first in the
// song but last in the list, since the lines are sorted by number.
TEST(SongStatistics, AllTracksCountInAscendingOrder) {
  const auto note = [](uint8_t key, uint8_t velocity, uint64_t ticks) {
    Command c = Event(0x90, key, ticks);
    c.BParm2 = velocity;
    return c;
  };
  midiseq::ChunkList song(2);
  // A note-on of velocity 0 counts as a kind, not as a note; a delay of 0 is no delay.
  song[0].Data = {note(72, 100, 30), note(60, 100, 0), note(60, 0, 10), EndOfTrack()};
  song[1].Data = {Event(0xC0, 5, 30), EndOfTrack()};
  EXPECT_EQ(midiseq::SongStatistics(song),
            "Ticks statistics:\nDelta | Count\n10: 1\n30: 2\n\n"
            "Event statistics:\nEvent | Count\n9: 3\n12: 1\n15: 2\n\n"
            "Note statistics:\nNote | Count\n60: 1\n72: 1");
}

// The first three lines describe the container and the profiles of the model; the stored variables
// follow in the order of their rows, not by name.
TEST(InternalVariables, AfterNewTheProfilesThenTheStoreInItsOrder) {
  MidiFileModel m;
  OpenSong(m);
  m.Log.clear();
  m.MShowVarsClick();
  EXPECT_EQ(m.Log, (QStringList{"[*] Internal variables:", "Container = smf", "EventFormat = mid",
                                "EventProfile = mid", "MIDIType = 1", "SMPTE = 0", "Division = 96",
                                "InitTempo = 500000"}));
}

TEST(ChangeChannel, RefreshesWithoutChangingAnEvent) {
  MidiFileModel m;
  OpenSong(m);
  const midiseq::ChunkList before = m.Chunks;
  // A false text in the grid shows that the command really fills the cells again, while the copy
  // taken above shows that the events stay equal.
  m.Events.Cells[1][3] = "stale";
  m.ChangeChannel1Click();
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.Events.Cells[1][3], "System: Meta Event");
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 1");
}

}  // namespace
