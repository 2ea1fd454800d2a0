/*
 * The tests drive MidiFileModel through the handlers that its window would call and then read back
 * the public state: Chunks, the track list TrkCh, the event table Events, Log, Enabled and the
 * status labels. A command usually touches several of these at once, so most cases check the data
 * and its displays together. Tests that write to Chunks directly must call FillEvents or a Ref
 * method before they look at the table or the lists, because these hold copies. OpenSong prepares
 * a song with an untitled track 0 followed by the titled tracks it is given, and optionally
 * selects one.
 */
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// The blank strings are log lines of their own, so a comparison with this list also fixes the
// spacing.
const QStringList kNewLog = {"[*] New sequence created.",
                             "[*] Track 0 added.",
                             "",
                             "[*] Default settings:",
                             "MIDI Type   1",
                             "Track count 1",
                             "Division    96 PPQN",
                             ""};

// Add track, add event, delete track, delete other tracks, the event commands.
std::array<bool, 5> AddAndDeleteEnabling(const MidiFileModel& m) {
  // The order of the five flags here is the order in which the expected arrays below must be read.
  const midiseq::CommandEnabling& e = m.Enabled;
  return {e.AddTrack, e.AddEvnt, e.DelTrack, e.DelTracks, e.DelEvnt};
}

TEST(NewSequence, HoldsOneTrackWithItsEndOfTrackTheDefaultsAndTheLog) {
  MidiFileModel m;
  m.FormCreate();
  EXPECT_EQ(m.StatusBarLbl1, "");
  EXPECT_FALSE(m.SongOpen);
  EXPECT_FALSE(m.Enabled.AddTrack);
  EXPECT_EQ(m.SearchEvent.chan, 255);
  EXPECT_EQ(m.SearchEvent.v1, 48);
  EXPECT_EQ(m.SearchEvent.v2, 127);
  // This line must be gone afterwards, which shows that New clears the log before it writes its
  // own lines.
  m.AddLog("old line");

  m.MNewClick();
  EXPECT_EQ(m.Log, kNewLog);
  ASSERT_EQ(m.Chunks.size(), 1u);
  ASSERT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_EQ(m.Chunks[0].Data[0], EndOfTrack());
  EXPECT_TRUE(m.Chunks[0].Title.isEmpty());
  EXPECT_TRUE(m.SongOpen);
  EXPECT_EQ(m.Container, "smf");
  EXPECT_EQ(m.EventFormat + m.EventProfile + m.ViewProfile, "midmidmid");
  QStringList vars;
  for (const auto& r : m.SongVars.Rows()) vars.append(r.Key + " = " + r.Value);
  // Keys and values together have 9 + 6 + 10 + 15 = 40 characters, which give 80 of the 124 bytes
  // expected below.
  EXPECT_EQ(vars,
            (QStringList{"MIDIType = 1", "SMPTE = 0", "Division = 96", "InitTempo = 500000"}));
  EXPECT_EQ(m.TrkCh.Items, QStringList{"0 |"});
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  // Row 0 of the table holds the captions, so event n stands in row n + 1.
  EXPECT_EQ(m.Events.RowCount(), 2);
  EXPECT_EQ(m.Events.Cells[0][3], "Event");
  EXPECT_EQ(m.Events.Cells[1][0], "1");
  EXPECT_FALSE(m.NotChange);
  // 16 for the captions, 2 per character of the variables, 28 for the end of track.
  EXPECT_EQ(m.StatusBarLbl1, "Memory usage: 124 bytes");
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 1");
  // DelTracks is off because a single track has no others to delete.
  EXPECT_EQ(AddAndDeleteEnabling(m), (std::array{true, true, true, false, true}));

  // A second New starts over.
  m.TrackName = "Lead";
  m.BAddTrackClick();
  // AddTrack takes the title from TrackName, so it is cleared here to keep "Lead" out of the new
  // sequence.
  m.TrackName.clear();
  m.MNewClick();
  EXPECT_EQ(m.Log, kNewLog);
  EXPECT_EQ(m.Chunks.size(), 1u);
  EXPECT_EQ(m.TrkCh.Items, QStringList{"0 |"});
}

// A negative SMPTE value is a frame rate: -25 is shown as 25 FPS and turns the unit of the
// division from PPQN into TPF. Text that is not a number, such as "x", counts as no SMPTE timing.
// A missing division leaves its place empty but keeps the unit.
TEST(SongInfo, NamesTheTimingOfTheSong) {
  struct Case {
    const char* smpte;
    const char* division;
    QStringList tail;
  } cases[] = {
      {"0", "96", {"Division    96 PPQN"}},
      {"-25", "40", {"Division    40 TPF", "SMPTE       25 FPS"}},
      {"x", "96", {"Division    96 PPQN"}},
      {nullptr, nullptr, {"Division     PPQN"}},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    OpenSong(m, {"A"});
    // This drops the MIDI type as well, which is why the expected first line ends after its
    // padding.
    m.SongVars.Clear();
    if (c.smpte) m.SongVars.SetVar("SMPTE", QString(c.smpte));
    if (c.division) m.SongVars.SetVar("Division", QString(c.division));
    m.Log.clear();
    m.LogSongInfo();
    EXPECT_EQ(m.Log, QStringList({"MIDI Type   ", "Track count 2"}) + c.tail) << c.smpte;
  }
}

// The width comes from the number of tracks, not from the highest index: 9 tracks need one digit,
// while 10 tracks need two although their last index is 9.
TEST(TrackList, LabelsArePaddedToTheDigitsOfTheTrackCount) {
  struct Case {
    int tracks, index;
    const char* title;
    const char* label;
  } cases[] = {
      {12, 3, "Bass", "03 | Bass"}, {5, 0, "", "0 |"},   {9, 8, "", "8 |"},
      {10, 0, "", "00 |"},          {10, 9, "", "09 |"}, {100, 7, "Drums", "007 | Drums"},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    m.Chunks.resize(size_t(c.tracks));
    m.Chunks[size_t(c.index)].Title = c.title;
    EXPECT_EQ(m.TrackLabel(c.index), c.label);
    m.RefTrackList();
    EXPECT_EQ(m.TrkCh.Items.size(), c.tracks);
    EXPECT_EQ(m.TrkCh.Items[c.index], c.label);
    // Refreshing the list fills in the lines but selects none of them.
    EXPECT_EQ(m.TrkCh.ItemIndex, -1);
  }
  MidiFileModel m;
  m.TrackName = QString::fromUtf8("Gitár €");
  m.AddTrack();
  // The title is stored as Windows-1252 bytes, E1 for á and 80 for the euro sign, and the label
  // turns them back into Unicode.
  EXPECT_EQ(m.Chunks[0].Title, "Git\xE1r \x80");
  m.RefTrackList();
  EXPECT_EQ(m.TrkCh.Items, QStringList{QString::fromUtf8("0 | Gitár €")});
}

TEST(TrackChecks, ShowTheFirstSixteenTracks) {
  MidiFileModel m;
  m.Chunks.resize(20);
  m.AllTracks = true;
  m.RefTrackChecks();
  EXPECT_EQ(m.ClbTracks[0].Text, "All tracks");
  EXPECT_TRUE(m.ClbTracks[0].Visible && m.ClbTracks[0].Checked);
  // Entry 0 stands for all tracks, so track n has entry n + 1 and track 15 is the last one shown.
  EXPECT_EQ(m.ClbTracks[1].Text, "00 |");
  EXPECT_EQ(m.ClbTracks[16].Text, "15 |");
  EXPECT_TRUE(m.ClbTracks[16].Visible && m.ClbTracks[16].Checked);
  // The refresh also resets AllTracks, so the second call below starts with it off.
  EXPECT_FALSE(m.AllTracks);

  m.Chunks.resize(2);
  m.RefTrackChecks();
  EXPECT_EQ(m.ClbTracks[2].Text, "1 |");
  // Entry 3 would be track 2, which is gone: entries beyond the track count must be emptied,
  // hidden and unchecked, or they would still show the former tracks.
  EXPECT_TRUE(m.ClbTracks[3].Text.isEmpty());
  EXPECT_FALSE(m.ClbTracks[3].Visible || m.ClbTracks[3].Checked);
}

TEST(EventCount, CountsEveryEventAndEstimatesTheData) {
  MidiFileModel m;
  m.CalculateEvnts();
  EXPECT_EQ(m.StatusBarLbl1, "Memory usage: 16 bytes");
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 0");

  // The euro sign counts as one character here, whatever its length in UTF-8, so key and value
  // give 3 + 5.
  m.SongVars.SetVar("Key", QString::fromUtf8("Wert€"));  // 8 characters
  m.Chunks.resize(2);
  m.Chunks[0].Title = "Bass";  // a track without events adds its title
  Command text = Event(0xFF, 0x03);
  text.DataString = "Hi!";
  Command sysex = Event(0xF0);
  sysex.DataArray = {1, 2, 3, 0xF7};
  m.Chunks[1].Data = {text, sysex, EndOfTrack()};
  m.CalculateEvnts();
  // The terms are the captions, 8 characters twice, the title "Bass", three events, the text "Hi!"
  // and the four sysex bytes, 127 in all.
  EXPECT_EQ(m.StatusBarLbl1, QString("Memory usage: %1 bytes").arg(16 + 16 + 4 + 28 * 3 + 3 + 4));
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 3");
}

// With time saving, the delay of the removed event goes to its follower, so later events keep
// their absolute times: 10 and 5 become 15. Without it they move earlier by 10. DelEvent does
// remove the end of track when asked, as index 2 shows; keeping that event is up to the commands
// that call it.
TEST(Primitives, DelEventKeepsTheTimesOnlyWithTimeSaving) {
  struct Case {
    std::vector<uint64_t> before;
    int track, index;
    bool timeSave, result;
    std::vector<uint64_t> after;
  } cases[] = {
      {{10, 5}, 0, 0, true, true, {15, 0}},
      {{10, 5}, 0, 0, false, true, {5, 0}},
      {{30, 10}, 0, 0, true, true, {40, 0}},
      {{3, 4}, 0, 2, true, true, {3, 4}},  // the end of track: no follower gets a delay
      {{3, 4}, -1, 0, false, false, {3, 4, 0}},
      {{3, 4}, 1, 0, false, false, {3, 4, 0}},
      {{3, 4}, 0, 3, false, false, {3, 4, 0}},
      {{3, 4}, 0, -1, false, false, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    m.Chunks.resize(1);
    m.Chunks[0].Data = NotesThenEnd(c.before);
    EXPECT_EQ(m.DelEvent(c.track, c.index, c.timeSave), c.result);
    EXPECT_EQ(Deltas(m.Chunks[0].Data), c.after) << c.track << " " << c.index;
  }
}

// Removing 7, 1 and 2 adds 10 to the follower's 9, giving 19. A range that is empty, negative or
// reaches past the end is refused as a whole, so nothing is removed up to the limit.
TEST(Primitives, DelRangeAddsTheRemovedDelaysToTheFollowerWithTimeSaving) {
  const std::vector<uint64_t> six = {0, 5, 7, 1, 2, 9};
  struct Case {
    int track, from, count;
    bool timeSave, result;
    std::vector<uint64_t> after;
  } cases[] = {
      {0, 2, 3, true, true, {0, 5, 19}}, {0, 2, 3, false, true, {0, 5, 9}},
      {0, 3, 3, true, true, {0, 5, 7}},  // up to the end: nothing follows
      {0, 0, 6, true, true, {}},         {0, 2, 0, true, false, six},
      {-1, 2, 3, true, false, six},      {1, 2, 3, true, false, six},
      {0, 4, 3, true, false, six},  // past the end
      {0, -1, 2, true, false, six},      {0, 2, -1, true, false, six},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    m.Chunks.resize(1);
    for (uint64_t d : six) m.Chunks[0].Data.push_back(Event(0x90, 60, d));
    EXPECT_EQ(m.DelRange(c.track, c.from, c.count, c.timeSave), c.result);
    EXPECT_EQ(Deltas(m.Chunks[0].Data), c.after) << c.from << " " << c.count;
  }
}

TEST(Primitives, TracksComeAndGoWithTheirLogLines) {
  MidiFileModel m;
  m.TrackName = "Piano";
  m.AddTrack();
  // TrackName keeps its text after a track is added and would also name the next one.
  m.TrackName.clear();
  m.AddTrack();
  // An index outside the list changes nothing and leaves no line in the log.
  m.DelTrack(2);  // no such track
  m.DelTrack(-1);
  EXPECT_EQ(m.Chunks.size(), 2u);
  m.DelTrack(1);
  m.DelTrack(0);
  EXPECT_TRUE(m.Chunks.empty());
  EXPECT_EQ(m.Log, (QStringList{"[*] Track 0 added.", "[*] Track 1 added.", "[*] Track 1 deleted.",
                                "[*] Track 0 (Piano) deleted."}));
}

// --- the add and delete commands ---

struct MenuCounting : MidiFileModel {
  int menus = 0;
  // Counting replaces the menu itself, so a click can be tested without any user interface.
  void PopUpEventMenu() override { ++menus; }
};

TEST(AddEventCommand, OpensTheInsertMenuOnlyFromTheEventColumn) {
  MenuCounting m;
  OpenSong(m);
  // Column 3 is the event column, so exactly one of the five clicks may reach the menu.
  for (int col = 0; col < 5; ++col) {
    m.Events.Col = col;
    m.BAddEvntClick();
  }
  EXPECT_EQ(m.menus, 1);
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
}

// Three conditions must hold before anything is removed: the column is 3, the row is not the
// caption row, and the row is not the last one, which holds the end of track.
TEST(DeleteEventCommands, RemoveOnlyAnEventRowOfTheEventColumn) {
  struct Case {
    const char* what;
    int row, col;
    bool timeSave;
    std::vector<uint64_t> after;
  } cases[] = {
      {"event column", 1, 3, false, {5, 0}},      {"with time saving", 1, 3, true, {15, 0}},
      {"another column", 1, 2, true, {10, 5, 0}}, {"the title row", 0, 3, true, {10, 5, 0}},
      {"the last row", 3, 3, true, {10, 5, 0}},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    OpenSong(m);
    m.Chunks[0].Data = NotesThenEnd({10, 5});
    // The notes were put into the track directly, so the table has to be filled again before a row
    // can be chosen.
    m.FillEvents(0);
    m.Events.SetRow(c.row);
    m.Events.Col = c.col;
    if (c.timeSave)
      m.BDelEvntTClick();
    else
      m.BDelEvntClick();
    EXPECT_EQ(Deltas(m.Chunks[0].Data), c.after) << c.what;
    EXPECT_EQ(m.Events.RowCount(), int(c.after.size()) + 1) << c.what;
    EXPECT_EQ(m.StatusBarLbl2, QString("Total events: %1").arg(c.after.size())) << c.what;
  }
}

TEST(DeleteEventCommands, TheLastEventRowStaysSelectedWhenItsEventGoes) {
  MidiFileModel m;
  OpenSong(m);
  m.Chunks[0].Data = NotesThenEnd({1, 2, 3});
  m.FillEvents(0);
  m.Events.SetRow(3);
  m.Events.Col = 3;
  m.BDelEvntClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{1, 2, 0}));
  // Row 3 held the note with delay 3; the end of track moved up from row 4 into its place.
  EXPECT_EQ(m.Events.Row, 3);  // now the end of track, which these commands keep
  m.BDelEvntClick();
  EXPECT_EQ(m.Chunks[0].Data.size(), 3u);
}

TEST(DeleteRangeCommands, RemoveTheWholeTrackAndLeaveTheirCaption) {
  for (bool timeSave : {false, true}) {
    MidiFileModel m;
    OpenSong(m);
    m.Chunks[0].Data = NotesThenEnd({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    m.FillEvents(0);
    m.ChkButtons();
    // The flag is on beforehand, so its being off later is due to the emptied track.
    EXPECT_TRUE(m.Enabled.DelEvnt);
    m.Events.SetRow(12);
    if (timeSave)
      m.BDelEvntRangeTClick();
    else
      m.BDelEvntRangeClick();
    // Unlike the commands for one event, the range commands take the end of track too.
    EXPECT_TRUE(m.Chunks[0].Data.empty());
    EXPECT_EQ(m.Events.RowCount(), 1);
    EXPECT_EQ(m.Events.Row, 0);
    EXPECT_EQ(m.Events.Cells[0][0], "No events");
    EXPECT_FALSE(m.Enabled.DelEvnt);
    EXPECT_TRUE(m.Enabled.DelTrack);
    // The range fields still show 1 to 12, the range just removed, and do not shrink with the
    // track.
    EXPECT_EQ(m.RangeTo.Max, 12);
    EXPECT_EQ(m.RangeTo.Value, 12);
    EXPECT_EQ(m.RangeFrom.Value, 1);
    EXPECT_FALSE(m.ChnVisible || m.DeltaTimeVisible || m.stTicksVisible || m.stChanVisible);
    EXPECT_EQ(m.BtnEditModeText,
              timeSave ? "Delete range of events with time saving" : "Delete range of events");
    EXPECT_EQ(m.StatusBarLbl2, "Total events: 0");

    // On the emptied track, or with no track selected, the command removes nothing more.
    m.BDelEvntRangeClick();
    m.SetTrkChIndex(-1);
    m.BDelEvntRangeClick();
    EXPECT_EQ(m.Chunks.size(), 1u);
  }
}

TEST(AddTrackCommand, SelectsTheNewTrackOnlyWhenNoneWasSelected) {
  MidiFileModel m;
  OpenSong(m, {"A", "B"}, 2);
  m.TrackName = "C";
  m.BAddTrackClick();
  EXPECT_EQ(m.TrkCh.Items, (QStringList{"0 |", "1 | A", "2 | B", "3 | C"}));
  // The selection stays on track 2 although the new track is number 3.
  EXPECT_EQ(m.TrkCh.ItemIndex, 2);
  EXPECT_EQ(m.Log.last(), "[*] Track 3 added.");

  m.SetTrkChIndex(-1);
  m.BAddTrackClick();
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  EXPECT_EQ(m.Chunks.size(), 5u);
  EXPECT_EQ(m.Chunks[4].Title, "C");
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 5");
  EXPECT_TRUE(m.Enabled.DelTracks);
}

// The selected index stays unless it was the last, in which case it drops by one. The remaining
// lines are not renumbered: after track 0 is deleted, the line "1 | A" stands at index 0 and
// belongs to Chunks[0]. Code must therefore use the position of a line, not the number in it.
TEST(DeleteTrackCommand, SelectsTheNeighbourAndLeavesTheOtherLinesStale) {
  struct Case {
    int selected;
    int newSelection;
    QStringList items;
    const char* log;
  } cases[] = {
      {2, 1, {"0 |", "1 | A"}, "[*] Track 2 (B) deleted."},
      {0, 0, {"1 | A", "2 | B"}, "[*] Track 0 deleted."},
      {1, 1, {"0 |", "2 | B"}, "[*] Track 1 (A) deleted."},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    OpenSong(m, {"A", "B"}, c.selected);
    m.BDelTrackClick();
    EXPECT_EQ(m.Chunks.size(), 2u);
    EXPECT_EQ(m.TrkCh.ItemIndex, c.newSelection) << c.selected;
    EXPECT_EQ(m.TrkCh.Items, c.items) << c.selected;
    EXPECT_EQ(m.Log.last(), c.log);
    EXPECT_FALSE(m.NotChange);
    EXPECT_TRUE(m.Enabled.DelTracks);  // two are left
  }
}

TEST(DeleteTrackCommand, TheOnlyTrackTakesTheLogAlongAndNoSelectionDoesNothing) {
  MidiFileModel m;
  OpenSong(m);
  m.SetTrkChIndex(-1);
  m.BDelTrackClick();
  EXPECT_EQ(m.Chunks.size(), 1u);
  EXPECT_EQ(m.Log, kNewLog);

  m.SetTrkChIndex(0);
  m.BDelTrackClick();
  EXPECT_TRUE(m.Chunks.empty());
  EXPECT_TRUE(m.TrkCh.Items.isEmpty());
  // Even the line about this deletion is gone, since the log is cleared with the last track.
  EXPECT_TRUE(m.Log.isEmpty());
  EXPECT_EQ(AddAndDeleteEnabling(m), (std::array{true, false, false, false, false}));
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 0");
}

TEST(DeleteOtherTracksCommand, KeepsTheSelectedTrackAsTrackZero) {
  MidiFileModel m;
  OpenSong(m, {"A", "B", "C"}, 2);
  m.Chunks[2].Data = NotesThenEnd({7});
  m.Log.clear();
  m.MDelTracksClick();
  // Tracks go from the highest index to the lowest, so a deletion does not shift those still to
  // come and the log shows the numbers they had at the start.
  EXPECT_EQ(m.Log, (QStringList{"[*] Track 3 (C) deleted.", "[*] Track 1 (A) deleted.",
                                "[*] Track 0 deleted."}));
  ASSERT_EQ(m.Chunks.size(), 1u);
  EXPECT_EQ(m.Chunks[0].Title, "B");
  // This command builds the list anew, so the line is renumbered, unlike after deleting a single
  // track.
  EXPECT_EQ(m.TrkCh.Items, QStringList{"0 | B"});
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  EXPECT_EQ(m.Events.RowCount(), 3);

  // With no selection there is no track to spare, and the command deletes them all.
  m.SetTrkChIndex(-1);
  m.MDelTracksClick();
  EXPECT_TRUE(m.Chunks.empty());
  EXPECT_EQ(m.Log.last(), "[*] Track 0 (B) deleted.");
}

}  // namespace
