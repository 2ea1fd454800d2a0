/*
 * Checks what the model offers the user after a command: which entries are enabled or checked, the
 * key and program names for a channel, and the texts of the event list. The tests change a model
 * through its commands or its fields and then read Enabled or the cells of Events. Commands such
 * as adding a track refresh the states themselves. After a direct change to a field, ChkButtons
 * has to run before Enabled is read, and FillEvents before the cells are read.
 */
#include <gtest/gtest.h>

#include "midiexport/sequence/model/CommandState.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::CommandEnabling;
using midiseq::kProfileCount;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// A song whose track 0 holds `notes` note-ons before its end of track.
void SongWithNotes(MidiFileModel& m, int notes) {
  OpenSong(m);
  // Inserting at the front keeps the end of track last, on row notes + 1.
  for (int i = 0; i < notes; ++i)
    m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), Event(0x90, 60));
  m.FillEvents(0);
}

TEST(CommandStates, BeforeNewOnlyTheProfileEntriesAreEnabled) {
  MidiFileModel m;
  m.FormCreate();
  const CommandEnabling& e = m.Enabled;
  EXPECT_FALSE(e.AddTrack || e.AddEvnt || e.DelTrack || e.DelTracks || e.DelEvnt || e.TrackList ||
               e.Paste || e.MoveUp || e.MoveDown || e.Merge);
  // No profile is current yet, so no entry is checked, and none is disabled for being the current
  // one.
  for (int i = 0; i < kProfileCount; ++i) {
    EXPECT_TRUE(e.ConvertEnabled[i] && e.ViewEnabled[i]);
    EXPECT_FALSE(e.ConvertChecked[i] || e.ViewChecked[i]);
  }
  EXPECT_EQ(m.Events.RowCount(), 1);
  EXPECT_EQ(m.Events.Cells[0][4], "MIDI data");
}

TEST(CommandStates, OneTrackAllowsNeitherDeletingOthersNorMerging) {
  MidiFileModel m;
  SongWithNotes(m, 2);
  EXPECT_TRUE(m.Enabled.DelTrack);
  EXPECT_TRUE(m.Enabled.TrackList);
  EXPECT_TRUE(m.Enabled.DelEvnt);
  EXPECT_FALSE(m.Enabled.DelTracks);
  EXPECT_FALSE(m.Enabled.Merge);
  // The command recomputes the states on its own; no call to ChkButtons is needed here.
  m.BAddTrackClick();
  EXPECT_TRUE(m.Enabled.DelTracks);
  EXPECT_TRUE(m.Enabled.Merge);
}

TEST(CommandStates, MovesFollowTheSelectedRow) {
  struct RowCase {
    int notes;
    int row;
    bool up;
    bool down;
  };
  // Rows: 0 the headings, 1 the first event, notes + 1 the end of track (the last row).
  const RowCase cases[] = {
      {2, 1, false, true}, {2, 3, true, false}, {2, 2, true, true}, {0, 1, false, false}};
  for (const RowCase& c : cases) {
    MidiFileModel m;
    SongWithNotes(m, c.notes);
    m.Events.SetRow(c.row);
    // The states come from the row at the time of this call, so the row has to be set first. With
    // two notes, row 1 can only move down and row 3 only up; a lone event on row 1 can do neither.
    m.ChkButtons();
    EXPECT_EQ(m.Enabled.MoveUp, c.up) << c.notes << " " << c.row;
    EXPECT_EQ(m.Enabled.MoveDown, c.down) << c.notes << " " << c.row;
  }
}

TEST(CommandStates, PasteNeedsATrackAndAFilledBuffer) {
  MidiFileModel m;
  SongWithNotes(m, 1);
  EXPECT_FALSE(m.Enabled.Paste);
  // The flag alone decides: no event is put into the buffer here, and the Paste entry is enabled
  // all the same.
  m.BufferFilled = true;
  m.ChkButtons();
  EXPECT_TRUE(m.Enabled.Paste);
  // Deleting the only track disables Paste but leaves the flag set, which is why adding a track at
  // the end enables it again without another copy.
  m.BDelTrackClick();
  ASSERT_TRUE(m.Chunks.empty());
  EXPECT_FALSE(m.Enabled.Paste);
  EXPECT_FALSE(m.Enabled.DelEvnt);
  EXPECT_EQ(m.Events.RowCount(), 1);
  EXPECT_EQ(m.Events.Cells[0][0], "nr");
  m.BAddTrackClick();
  EXPECT_TRUE(m.Enabled.Paste);
}

TEST(CommandStates, TheCurrentProfilesAreCheckedAndDisabled) {
  MidiFileModel m;
  OpenSong(m);
  // Differs from the event profile, so that a mix-up of the convert and view groups would show:
  // entry 0 is current in one, entry 1 in the other.
  m.ViewProfile = "xmi";
  m.ChkButtons();
  const CommandEnabling& e = m.Enabled;
  for (int i = 0; i < kProfileCount; ++i) {
    EXPECT_EQ(e.ConvertChecked[i], i == 0) << i;
    EXPECT_EQ(e.ConvertEnabled[i], i != 0) << i;
    EXPECT_EQ(e.ViewChecked[i], i == 1) << i;
    EXPECT_EQ(e.ViewEnabled[i], i != 1) << i;
  }
  EXPECT_STREQ(midiseq::kProfileEntries[0].ViewCaption, "Standard MIDI");
  EXPECT_STREQ(midiseq::kProfileEntries[1].ViewCaption, "Extended MIDI");
  // Profiles are compared exactly.
  m.EventProfile = "MID";
  m.ChkButtons();
  for (int i = 0; i < kProfileCount; ++i) EXPECT_FALSE(m.Enabled.ConvertChecked[i]);
}

TEST(ChannelLists, PercussionKeysUpAndNoteNamesDown) {
  midiseq::SongVarStore vars;
  // Channels count from 0, so 9 is the percussion channel. There the list index equals the key
  // number.
  const auto drums = midiseq::MakeChannelLists("mid", vars, 9);
  ASSERT_EQ(drums.Keys.size(), 128);
  EXPECT_EQ(drums.Keys[0], "0: Undefined");
  EXPECT_EQ(drums.Keys[35], "35: Acoustic Bass Drum");
  EXPECT_EQ(drums.Keys[127], "127: Undefined");
  EXPECT_EQ(drums.Programs[25], "25: TR-808");

  const auto melodic = midiseq::MakeChannelLists("mid", vars, 0);
  ASSERT_EQ(melodic.Keys.size(), 128);
  // On other channels the keys run from high to low, so index i holds key 127 - i: index 67 is key
  // 60. Octaves count from 0, so 60 / 12 gives C5, and 127 = 10 * 12 + 7 gives G10. Programs still
  // run upwards.
  EXPECT_EQ(melodic.Keys[0], "127: G10");
  EXPECT_EQ(melodic.Keys[67], "60: C5");
  EXPECT_EQ(melodic.Keys[127], "0: C0");
  ASSERT_EQ(melodic.Programs.size(), 128);
  EXPECT_EQ(melodic.Programs[5], "5: Electric Piano 2");
  // This profile has no program names without variables, so just the number and its separator
  // remain.
  EXPECT_EQ(midiseq::MakeChannelLists("cmf", vars, 0).Programs[5], "5: ");
}

// The grid as the commands leave it.
TEST(EventGridFill, RowsOfTheShownTrackWithItsProfile) {
  MidiFileModel m;
  OpenSong(m);
  // The key signature's text takes its root from this callback each time the list is filled.
  m.ReadRootKey = [] { return midiseq::RootKey{48, "C4", 0}; };
  m.NewEvent(0, 0, 0xFF, 0x59);
  // Also inserted at index 0, so the tempo lands ahead of the key signature and takes row 1. 500
  // ms a quarter note make 60000 / 500 = 120 a minute.
  m.NewEvent(0, 0, 0xFF, 0x51);
  m.FillEvents(0);
  ASSERT_EQ(m.Events.RowCount(), 4);
  EXPECT_EQ(m.Events.Cells[1][4], "Tempo: 500.000 ms/4th (120 BPM, 100%)");
  EXPECT_EQ(m.Events.Cells[2][4], "Key Signature: Key C4 major");
  EXPECT_EQ(m.Events.Cells[3][4], "End Of Track");

  m.ViewProfile = "xmi";
  m.FillEvents(0);
  EXPECT_EQ(m.Events.Cells[1][4], "Tempo: 500.000 ms/4th (120 BPM, 100%) (ignored)");

  // Without a root box the key reads as none.
  m.ReadRootKey = nullptr;
  m.FillEvents(0);
  EXPECT_EQ(m.Events.Cells[2][4], "Key Signature: Key  major");
}

TEST(EventGridFill, WithoutTheInitialTempoTheRowsKeepTheirTexts) {
  MidiFileModel m;
  OpenSong(m);
  m.NewEvent(0, 0, 0xC0, 0);
  m.FillEvents(0);
  ASSERT_EQ(m.Events.Cells[1][3], "Program Change");
  m.SongVars.DelVar("InitTempo");
  // With a refreshed row this status would change the text, so "Program Change" still standing
  // there shows that the fill stopped before the rows.
  m.Chunks[0].Data[0].Status = 0xB0;
  m.FillEvents(0);
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");
  EXPECT_EQ(m.Events.Cells[0][0], "nr");
  EXPECT_EQ(m.Events.Cells[1][3], "Program Change");
}

TEST(EventGridFill, AnEmptyTrackReadsNoEvents) {
  MidiFileModel m;
  OpenSong(m);
  m.Chunks[0].Data.clear();
  m.FillEvents(0);
  EXPECT_EQ(m.Events.RowCount(), 1);
  EXPECT_EQ(m.Events.Cells[0][0], "No events");
  EXPECT_EQ(m.Events.Cells[0][1], "");
  // A track that does not exist leaves the list alone.
  m.FillEvents(3);
  EXPECT_EQ(m.Events.Cells[0][0], "No events");
}

TEST(EventGridFill, TrackChoiceWhileNotChangeLeavesTheList) {
  MidiFileModel m;
  OpenSong(m, {"Bass"});
  // Track 1 now has two events and track 0 one, so the row count tells which of them is listed: 3
  // or 2.
  m.NewEvent(1, 0, 0xC0, 0);
  m.NotChange = true;
  m.SetTrkChIndex(1);
  EXPECT_EQ(m.Events.RowCount(), 2);
  // Clearing the flag does not refill the list by itself; TrkChChange does that for the track
  // already chosen.
  m.NotChange = false;
  m.TrkChChange();
  EXPECT_EQ(m.Events.RowCount(), 3);
  EXPECT_EQ(m.Events.Cells[1][4], "Instrument = 0 (Acoustic Grand Piano)");
}

}  // namespace
