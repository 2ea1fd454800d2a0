// The event clipboard, the convert entries and the view-profile entries through the model's
// commands, and what the model lets go at program end.
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::MidiFileModel;
using namespace midiseq_test;

// Track 0: delays 10, 20 and 70, then the end of track; the third event lies at time 100.
void ThreeNotes(MidiFileModel& m) {
  OpenSong(m);
  m.Chunks[0].Data = NotesThenEnd({10, 20, 70});
  // The list has to be filled after the data is set: the four events then take rows 1 to 4 under
  // the title row, so event i stands on row i + 1.
  m.FillEvents(0);
}

// Column 3 is the default because copy and cut act on a cell of that column; another column lets a
// test check that they do nothing.
void Select(MidiFileModel& m, int row, int col = 3) {
  m.Events.SetRow(row);
  m.Events.Col = col;
}

TEST(EventClipboard, TwoPastedEventsMoveTheSelectedOneByTheirDelays) {
  MidiFileModel m;
  ThreeNotes(m);
  // The arguments are track, first event index and count, so this takes the events at 0 and 1 with
  // their delays 10 and 20.
  m.CopyBufRange(0, 0, 2);
  EXPECT_EQ(m.Log.last(), "[*] 2 events in buffer.");
  EXPECT_TRUE(m.BufferFilled);
  EXPECT_TRUE(m.Enabled.Paste);

  Select(m, 3);  // the event at 100
  m.PPasteClick();
  // The copies go in at index 2, ahead of the selected event, and keep their own delays. That
  // event still has its delay of 70 but now sounds at 10 + 20 + 10 + 20 + 70 = 130 instead of 100.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{10, 20, 10, 20, 70, 0}));
  EXPECT_EQ(m.TimeBetween(0, -1, 4), 130u);
  EXPECT_EQ(m.Events.RowCount(), 7);
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 6");

  // The buffer keeps its events for another paste.
  m.PPasteClick();
  // Two more delays, 10 + 20, now precede the note, which has moved on to index 6: 130 + 30 = 160.
  EXPECT_EQ(m.TimeBetween(0, -1, 6), 160u);
}

TEST(EventClipboard, PasteOnTheTitleRowOrIntoAnEmptyTrackGoesToTheFront) {
  MidiFileModel m;
  ThreeNotes(m);
  m.CopyBufRange(0, 2, 1);  // the note at 70
  Select(m, 0);
  m.PPasteClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{70, 10, 20, 70, 0}));

  // The buffer is not tied to the track it was filled from: what was copied on track 0 is pasted
  // into track 1. The clear and the refill make sure that the list shows a track with no events at
  // all.
  m.BAddTrackClick();
  m.SetTrkChIndex(1);
  m.Chunks[1].Data.clear();
  m.FillEvents(1);
  Select(m, 0);
  m.PPasteClick();
  ASSERT_EQ(m.Chunks[1].Data.size(), 1u);
  EXPECT_EQ(m.Chunks[1].Data[0].Ticks, 70u);
}

TEST(EventClipboard, CopyTakesOnlyAnEventCellThatIsNeitherTheTitleNorTheLastRow) {
  struct Case {
    int row, col;
    bool copies;
  };
  // Row 2 holds the event with delay 20. The refused cells are one in the wrong column, one on the
  // title row and one on row 4, the end of track.
  const Case cases[] = {{2, 3, true}, {2, 2, false}, {0, 3, false}, {4, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    // Each case needs a new model, since a buffer filled by the first case would still read as
    // filled in the next ones.
    MidiFileModel m;
    ThreeNotes(m);
    Select(m, c.row, c.col);
    m.PCopyClick();
    EXPECT_EQ(m.BufferFilled, c.copies);
    if (c.copies) {
      EXPECT_EQ(Deltas(m.EventBuffer), std::vector<uint64_t>{20});
    }
  }
}

TEST(EventClipboard, CutCopiesThenDeletesKeepingTheLaterTimes) {
  MidiFileModel m;
  ThreeNotes(m);
  Select(m, 2);
  m.PCutClick();
  EXPECT_EQ(Deltas(m.EventBuffer), std::vector<uint64_t>{20});
  // The event after the cut one takes over its delay, 20 + 70 = 90, and so stays at time 100.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{10, 90, 0}));
  EXPECT_EQ(m.Events.RowCount(), 4);

  // Neither the end of track on the last row nor a cell outside the event column.
  Select(m, 3);
  // Three events are left after the first cut, so row 3 is now the last row and holds the end of
  // track.
  m.PCutClick();
  Select(m, 1, 0);
  m.PCutClick();
  EXPECT_EQ(m.Chunks[0].Data.size(), 3u);
}

TEST(EventClipboard, ARangeOutsideTheTrackFillsNothing) {
  MidiFileModel m;
  ThreeNotes(m);
  // The track has events 0 to 3, so two events from index 3 would run past its end. The whole
  // request is dropped rather than shortened to the one event that exists. The next two calls name
  // a track that does not exist and a negative start.
  m.CopyBufRange(0, 3, 2);
  m.CopyBufRange(1, 0, 1);
  m.CopyBufRange(0, -1, 1);
  EXPECT_FALSE(m.BufferFilled);
  EXPECT_TRUE(m.EventBuffer.empty());
}

// A song with its initial tempo at 600000 and track 1 shown.
void TempoSong(MidiFileModel& m) {
  OpenSong(m, {"Piano"}, 1);
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
  m.Chunks[1].Data = NotesThenEnd({0, 96});
  m.FillEvents(1);
}

TEST(ConvertEntries, StandardMidiOnAMidSequenceFixesTheTempo) {
  MidiFileModel m;
  TempoSong(m);
  m.MFormatClick("mid");
  // The initial tempo turns into a tempo event at the front of track 0, ahead of the end of track.
  // The variable can then go back to 500000, the tempo a Standard MIDI file has until an event
  // sets another, and the song still plays at 600000.
  ASSERT_EQ(m.Chunks[0].Data.size(), 2u);
  EXPECT_EQ(m.Chunks[0].Data[0].BParm1, 0x51);
  EXPECT_EQ(m.Chunks[0].Data[0].Value, 600000);
  QString tempo;
  m.SongVars.GetVar(QStringLiteral("InitTempo"), tempo);
  EXPECT_EQ(tempo, "500000");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.TrkCh.Items, (QStringList{"0 |", "1 | Piano"}));
  // The conversion rebuilds the track list, yet track 1 stays chosen and its three events are
  // listed again under the title row.
  EXPECT_EQ(m.TrkCh.ItemIndex, 1);
  EXPECT_EQ(m.Events.RowCount(), 4);
}

TEST(ConvertEntries, APairWithoutAConverterChangesNothing) {
  MidiFileModel m;
  TempoSong(m);
  // Comparing the whole chunk list with a copy shows that a refused conversion leaves no
  // half-converted events behind.
  const midiseq::ChunkList before = m.Chunks;
  m.MFormatClick("rol");
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.ViewProfile, "mid");
  EXPECT_TRUE(m.Enabled.ConvertChecked[0]);
  EXPECT_FALSE(m.Enabled.ConvertEnabled[0]);
  EXPECT_TRUE(m.Enabled.ConvertEnabled[2]);
}

TEST(ConvertEntries, ExtendedMidiConvertsAndOnlyStandardMidiLeadsBack) {
  MidiFileModel m;
  TempoSong(m);
  m.MFormatClick("xmi");
  EXPECT_EQ(m.EventProfile, "xmi");
  // The view profile follows the event profile after a conversion, though the reverse does not
  // hold: choosing a view converts nothing.
  EXPECT_EQ(m.ViewProfile, "xmi");
  EXPECT_TRUE(m.Enabled.ConvertChecked[1]);
  EXPECT_FALSE(m.Enabled.ConvertEnabled[1]);
  EXPECT_TRUE(m.Enabled.ViewChecked[1]);
  EXPECT_FALSE(m.Enabled.ConvertChecked[0]);
  // The remembered track went with the merge: the first one is shown.
  ASSERT_FALSE(m.TrkCh.Items.isEmpty());
  EXPECT_GE(m.TrkCh.ItemIndex, 0);

  const midiseq::ChunkList converted = m.Chunks;
  m.MFormatClick("mus");
  EXPECT_EQ(m.Chunks, converted);
  EXPECT_EQ(m.EventProfile, "xmi");
  m.MFormatClick("mid");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.ViewProfile, "mid");
}

TEST(ViewProfileEntries, ChangeTheNamesShownOnly) {
  MidiFileModel m;
  OpenSong(m);
  // The number in the key is the program number, so the program change to 5 below finds this name
  // once the view profile is "mus".
  m.SongVars.SetVar(QStringLiteral("SND_Name#5"), QStringLiteral("FLUTE"));
  m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), Event(0xC0, 5));
  m.FillEvents(0);
  const QString shown = m.Events.Cells[1][4];
  const midiseq::ChunkList before = m.Chunks;
  m.MProfileClick("mus");
  EXPECT_EQ(m.ViewProfile, "mus");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.Chunks, before);
  EXPECT_NE(m.Events.Cells[1][4], shown);
  EXPECT_TRUE(m.Events.Cells[1][4].contains("FLUTE"));
  // The two groups of entries are checked independently: the view group marks "mus" while the
  // convert group still marks "mid", the format the events are in.
  EXPECT_TRUE(m.Enabled.ViewChecked[3]);
  EXPECT_TRUE(m.Enabled.ConvertChecked[0]);
}

TEST(ModuleRelease, EmptiesTheProfilesTheSequenceTheBufferAndTheFindRequest) {
  MidiFileModel m;
  ThreeNotes(m);
  m.CopyBufRange(0, 0, 2);
  // Changed beforehand, so that the comparison with a fresh TSearchEvent below can tell a reset
  // request from an untouched one.
  m.SearchEvent.evnt = 9;
  m.ReleaseModule();
  EXPECT_TRUE(m.Container.isEmpty() && m.EventFormat.isEmpty() && m.EventProfile.isEmpty() &&
              m.ViewProfile.isEmpty());
  EXPECT_TRUE(m.Chunks.empty());
  EXPECT_TRUE(m.EventBuffer.empty());
  EXPECT_EQ(m.SearchEvent, midiseq::TSearchEvent{});
}

}  // namespace
