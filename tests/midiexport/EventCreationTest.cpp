/*
 * Checks how the model makes new events. NewEvent inserts an event of a given kind at an index of
 * a track, with default values and the channel that TrackChannel finds for that track. AddEvent
 * does the same at the row selected in the list, then refreshes the list, the selection and the
 * event count. Both need a numeric "InitTempo" among the song variables and otherwise log an error
 * and add nothing.
 */
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

using Bytes = std::vector<uint8_t>;

// One row of the table: what NewEvent is called with, then what each field of the new event must
// hold. The fields that are empty for every kind are checked in the loop instead.
struct Defaults {
  uint8_t status, parm;
  uint8_t wantStatus, bparm1, bparm2;
  int64_t value;
  uint64_t len;
  Bytes data;
};

// An event whose every field holds something, for a new event to be inserted before.
Command FullEvent() {
  // A field that NewEvent took over from the event at its index would show up here, whereas an end
  // of track is mostly empty and could hide it.
  Command e = Event(0xFF, 0x03, 40);
  e.BParm2 = 9;
  e.Value = 5;
  e.Len = 4;
  e.DataArray = {1, 2};
  e.DataString = "Bass";
  e.RunStatMode = true;
  return e;
}

// Whatever stands where it goes, a new event holds its kind's values and zero or nothing else.
TEST(NewEvent, GivesEachKindItsDefaultsAndNothingOfTheEventAtItsPlace) {
  // Controllers fall into three groups: 7, 39 and 117 start at 127, the balance and pan
  // controllers 8, 10, 40 and 42 at the centre, 64, and controller 1 at 0. The pitch bend of 8192
  // is the centre of its 14-bit range. The tempo bytes are 500000 in hexadecimal, 07 A1 20, high
  // byte first. In the time signature the second byte is a power of two: 6 and 3 stand for 6/8. A
  // system exclusive event starts with just its closing F7, hence a length of 1.
  const Defaults cases[] = {
      {0x80, 0, 0x80, 48, 0, 0, 0, {}},
      {0x90, 0, 0x90, 48, 127, 0, 0, {}},
      {0xA0, 0, 0xA0, 48, 64, 0, 0, {}},
      {0xB0, 7, 0xB0, 7, 127, 0, 0, {}},
      {0xB0, 39, 0xB0, 39, 127, 0, 0, {}},
      {0xB0, 117, 0xB0, 117, 127, 0, 0, {}},
      {0xB0, 8, 0xB0, 8, 64, 0, 0, {}},
      {0xB0, 10, 0xB0, 10, 64, 0, 0, {}},
      {0xB0, 40, 0xB0, 40, 64, 0, 0, {}},
      {0xB0, 42, 0xB0, 42, 64, 0, 0, {}},
      {0xB0, 1, 0xB0, 1, 0, 0, 0, {}},
      {0xC0, 0, 0xC0, 0, 0, 0, 0, {}},
      {0xD0, 0, 0xD0, 64, 0, 0, 0, {}},
      {0xE0, 0, 0xE0, 0, 0, 8192, 0, {}},
      {0xF0, 0, 0xF0, 0, 0, 0, 1, {0xF7}},
      {0xF1, 0, 0xF1, 0, 0, 0, 0, {}},
      {0xF2, 0, 0xF2, 0, 0, 0, 0, {}},
      {0xF7, 0, 0xF7, 0, 0, 0, 0, {}},
      {0xF8, 0, 0xF8, 0, 0, 0, 0, {}},
      {0xFF, 0x00, 0xFF, 0x00, 0, 0, 2, {0, 0}},
      {0xFF, 0x03, 0xFF, 0x03, 0, 0, 0, {}},
      {0xFF, 0x20, 0xFF, 0x20, 0, 0, 1, {0}},
      {0xFF, 0x21, 0xFF, 0x21, 0, 0, 1, {0}},
      {0xFF, 0x51, 0xFF, 0x51, 0, 500000, 3, {0x07, 0xA1, 0x20}},
      {0xFF, 0x54, 0xFF, 0x54, 0, 0, 5, {0x60, 0, 3, 0, 0}},
      {0xFF, 0x58, 0xFF, 0x58, 0, 0, 4, {6, 3, 0x24, 8}},
      {0xFF, 0x59, 0xFF, 0x59, 0, 0, 2, {0, 0}},
      {0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0, {}},
  };
  for (const Defaults& c : cases)
    for (const Command& neighbour : {EndOfTrack(), FullEvent()}) {
      // The model is new for every pair of kind and neighbour, so the track holds exactly two
      // events after the insertion.
      MidiFileModel m;
      OpenSong(m);
      m.Chunks[0].Data = {neighbour};
      m.NewEvent(0, 0, c.status, c.parm);
      ASSERT_EQ(m.Chunks[0].Data.size(), 2u);
      const Command& e = m.Chunks[0].Data[0];
      SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " " << int(c.parm)
                                      << " before " << int(neighbour.BParm1));
      EXPECT_EQ(e.Status, c.wantStatus);
      EXPECT_EQ(e.BParm1, c.bparm1);
      EXPECT_EQ(e.BParm2, c.bparm2);
      EXPECT_EQ(e.Value, c.value);
      EXPECT_EQ(e.Len, c.len);
      EXPECT_EQ(e.DataArray, c.data);
      EXPECT_EQ(e.Ticks, 0u);
      EXPECT_TRUE(e.DataString.isEmpty());
      EXPECT_FALSE(e.RunStatMode);
      EXPECT_EQ(m.Chunks[0].Data[1], neighbour);  // moved up, unchanged
    }
}

TEST(NewEvent, TakesTheChannelOfItsTrack) {
  // A channel prefix names the channel in its data byte. It outranks the channel events of the
  // track, whether it stands before or after them.
  Command prefix5 = Event(0xFF, 0x20);
  prefix5.DataArray = {5};
  Command prefix21 = Event(0xFF, 0x20);
  // Only the low four bits count: 0x15 gives channel 5.
  prefix21.DataArray = {0x15};
  // Without a data byte the prefix is passed over, and the program change after it decides.
  Command emptyPrefix = Event(0xFF, 0x20);
  struct Case {
    const char* what;
    int track;
    std::vector<Command> data;
    uint8_t channel;
  } cases[] = {
      {"no channel events on track 0", 0, {EndOfTrack()}, 0},
      {"no channel events on track 3", 3, {EndOfTrack()}, 3},
      {"no channel events on track 15", 15, {EndOfTrack()}, 15},
      {"no channel events on track 16", 16, {EndOfTrack()}, 0},
      {"a channel event on channel 3", 1, {Event(0xB3, 7), EndOfTrack()}, 3},
      {"a prefix of 5 before it", 1, {prefix5, Event(0xB3, 7), EndOfTrack()}, 5},
      {"a prefix of 5 after it", 1, {Event(0xB3, 7), prefix5, EndOfTrack()}, 5},
      {"a prefix byte above 15", 1, {prefix21, EndOfTrack()}, 5},
      {"a prefix without its byte", 4, {emptyPrefix, Event(0xC2), EndOfTrack()}, 2},
      {"system events are no channel events", 6, {Event(0xF2), EndOfTrack()}, 6},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    OpenSong(m);
    // The track index matters when neither a prefix nor a channel event gives a channel: tracks 0
    // to 15 use their own index, and track 16 falls back to 0. The list must therefore reach up to
    // the index under test.
    m.Chunks.resize(size_t(c.track) + 1);
    m.Chunks[size_t(c.track)].Data = c.data;
    EXPECT_EQ(m.TrackChannel(c.track), c.channel) << c.what;
    m.NewEvent(c.track, 0, 0x90, 0);
    EXPECT_EQ(m.Chunks[size_t(c.track)].Data[0].Status, 0x90 | c.channel) << c.what;
    // The note added just before lies on the channel already found, so it does not change the
    // answer for this prefix event.
    m.NewEvent(c.track, 0, 0xFF, 0x20);
    EXPECT_EQ(m.Chunks[size_t(c.track)].Data[0].Value, c.channel) << c.what;
    EXPECT_EQ(m.Chunks[size_t(c.track)].Data[0].DataArray, Bytes{c.channel}) << c.what;
  }
}

TEST(NewEvent, SequenceNumberCarriesTheTrackIndexAndTempoTheInitialTempo) {
  MidiFileModel m;
  OpenSong(m);
  // Makes index 300 valid, a number that needs both bytes of the sequence number.
  m.Chunks.resize(301);
  m.SongVars.SetVar("InitTempo", int64_t(600000));
  m.NewEvent(300, 0, 0xFF, 0x00);
  // Index 1 equals the number of events here, which is allowed and appends.
  m.NewEvent(300, 1, 0xFF, 0x51);
  const auto& d = m.Chunks[300].Data;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Value, 300);
  // 300 = 1 * 256 + 44, high byte first.
  EXPECT_EQ(d[0].DataArray, (Bytes{1, 44}));
  EXPECT_EQ(d[1].Value, 600000);
  EXPECT_EQ(d[1].DataArray, (Bytes{0x07, 0xA1, 0x20}));
}

TEST(NewEvent, RefusesWithoutInitialTempoAndOutsideTheTrack) {
  MidiFileModel m;
  OpenSong(m);
  m.Log.clear();
  // The track holds one event, so 0 and 1 are the valid positions. A bad position or track is
  // ignored without a log line, unlike the missing tempo below.
  m.NewEvent(0, 2, 0x90, 0);  // past the end
  m.NewEvent(0, -1, 0x90, 0);
  m.NewEvent(1, 0, 0x90, 0);  // no such track
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_TRUE(m.Log.isEmpty());
  // A text that is no number counts as no tempo at all.
  m.SongVars.SetVar("InitTempo", QString("fast"));
  m.NewEvent(0, 0, 0x90, 0);
  EXPECT_EQ(m.Log, QStringList{"[-] Initial Tempo is not defined."});
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
}

TEST(AddEvent, WithTheLastRowSelectedAppendsInOrderBeforeTheEndOfTrack) {
  MidiFileModel m;
  OpenSong(m);
  // Each event goes in before the selected end of track, and the selection moves down with it. The
  // next one therefore lands behind the one just added: four additions take the row from 1 to 5.
  m.Events.SetRow(1);  // the end of track
  m.AddEvent(0x90, 0);
  m.AddEvent(0x90, 0);
  m.AddEvent(0x80, 0);
  m.AddEvent(0xB0, 10);
  const auto& d = m.Chunks[0].Data;
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].Status, 0x90);
  EXPECT_EQ(d[0].BParm1, 48);
  EXPECT_EQ(d[0].BParm2, 127);
  EXPECT_FALSE(d[0].RunStatMode);
  // Running status is set when the event before it has the same status byte. The second 0x90
  // follows a 0x90, while the first has no predecessor and the 0x80 differs from what precedes it.
  EXPECT_TRUE(d[1].RunStatMode);
  EXPECT_EQ(d[2].Status, 0x80);
  EXPECT_FALSE(d[2].RunStatMode);
  EXPECT_EQ(d[3].BParm2, 64);
  EXPECT_TRUE(midiseq::IsEndOfTrack(d[4]));
  EXPECT_EQ(m.Events.Row, 5);  // still on the end of track
  EXPECT_EQ(m.Events.RowCount(), 6);
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 5");
}

TEST(AddEvent, TheTitleRowInsertsFirstAndAnEmptyTrackSelectsRowOne) {
  MidiFileModel m;
  OpenSong(m);
  // Row 0 is no event, so the new one goes to index 0 and the selection moves from the title onto
  // it.
  m.Events.SetRow(0);
  m.AddEvent(0xC0, 0);
  EXPECT_EQ(m.Chunks[0].Data[0].Status, 0xC0);
  EXPECT_EQ(m.Events.Row, 1);

  // The list must be refilled to show the "No events" state, from which the addition has to bring
  // back a title row and one event row.
  m.Chunks[0].Data.clear();
  m.FillEvents(0);
  EXPECT_EQ(m.Events.Cells[0][0], "No events");
  m.AddEvent(0xFF, 0x2F);
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_EQ(m.Events.Row, 1);
  EXPECT_EQ(m.Events.RowCount(), 2);
}

TEST(AddEvent, WithoutInitialTempoLogsOnceAPerAttemptAndAddsNothing) {
  MidiFileModel m;
  OpenSong(m);
  m.Events.SetRow(1);
  m.SongVars.DelVar("InitTempo");
  m.Log.clear();
  m.AddEvent(0x90, 0);
  EXPECT_EQ(m.Log, QStringList{"[-] Initial Tempo is not defined."});
  m.AddEvent(0x90, 0);
  // The second attempt adds one more line, so a single refusal is not reported twice, nor is a
  // repeated one kept silent.
  EXPECT_EQ(m.Log.size(), 2);
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_EQ(m.Events.Row, 1);
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 1");
}

}  // namespace
