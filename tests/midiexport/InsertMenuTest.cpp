// The insert-event menu's table run through the model's insert command: every entry inserts
// its kind with its defaults before the selected event.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "midiexport/sequence/model/InsertMenu.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::FindInsertItem;
using midiseq::InsertItem;
using midiseq::kInsertItems;
using midiseq::MidiFileModel;
using namespace midiseq_test;

using Bytes = std::vector<uint8_t>;

// Runs the entry of that name as its handler does.
void Insert(MidiFileModel& m, const char* name) {
  // The lookup yields a null pointer for an unknown name, so the assertion guards the dereference
  // below. A fatal assertion leaves only this helper: the calling test goes on with nothing
  // inserted, and its own size checks must catch that.
  const InsertItem* item = FindInsertItem(name);
  ASSERT_TRUE(item) << name;
  m.AddEvent(item->E, item->Parm);
}

// Pins the table as a whole: a new, moved or renamed entry has to be entered in these counts too.
// The thirteen menu counts add up to the 117 names.
TEST(InsertMenu, HoldsEachSubmenusEntriesInTheMenusTree) {
  std::map<std::string, int> perMenu;
  std::set<std::string> names;
  for (const InsertItem& item : kInsertItems) {
    const std::string parent = item.Parent ? item.Parent : "top";
    ++perMenu[parent];
    // The second member is false for a name already seen. Names must be unique because entries are
    // looked up by name alone.
    EXPECT_TRUE(names.insert(item.Name).second) << item.Name;
    if (item.Parent) {
      EXPECT_TRUE(midiseq::FindInsertSubmenu(item.Parent)) << item.Parent;
    }
  }
  const std::map<std::string, int> expected = {
      {"top", 6},        {"MSB", 16},           {"LSB", 16},
      {"Switch", 6},     {"SoundControl1", 16}, {"Effects1", 5},
      {"DataEntry1", 8}, {"MidiDevice1", 8},    {"CreativeMusicFile1", 5},
      {"XMIDI1", 2},     {"Evnt176", 1},        {"MSystem15", 17},
      {"Evnt240", 11}};
  EXPECT_EQ(perMenu, expected);
  EXPECT_EQ(names.size(), 117u);
  // Every entry inserts an event of its own but for the one controller listed twice.
  std::set<std::pair<int, int>> kinds;
  // Two entries are the same kind when both status and parameter agree. Controller 99 is listed
  // under two names, so 117 entries give 116 pairs.
  for (const InsertItem& item : kInsertItems) kinds.insert({item.E, item.Parm});
  EXPECT_EQ(kinds.size(), 116u);

  // The two "Other" entries, the two entries of controller 99 and the one odd spelling.
  const InsertItem* other = FindInsertItem("Other1");
  const InsertItem* metaOther = FindInsertItem("MMetaOther");
  EXPECT_STREQ(other->Caption, "Other");
  EXPECT_EQ(other->E, 0xB0);
  EXPECT_EQ(other->Parm, 9);
  EXPECT_STREQ(metaOther->Caption, "Other");
  EXPECT_EQ(metaOther->E, 0xFF);
  EXPECT_EQ(metaOther->Parm, 0x09);
  EXPECT_EQ(FindInsertItem("Amplitudevibratodepthcontrol1")->Parm, 99);
  EXPECT_EQ(FindInsertItem("NonRegisteredParameterNumberMSB1")->Parm, 99);
  EXPECT_STREQ(FindInsertItem("Rhythmmodechange1")->Caption, "Rhytm mode change");
  EXPECT_EQ(FindInsertItem("NoSuchEntry"), nullptr);
}

// The fields each kind names, written out from the list of defaults.
void ExpectDefaults(const Command& e, const InsertItem& item, uint8_t channel, int track) {
  const uint8_t kind = item.E;
  // Channel messages carry the channel in the low four bits, so 0x90 on channel 2 is expected as
  // 0x92. From 0xF0 up the status is a complete byte and must stay unchanged.
  EXPECT_EQ(e.Status, item.E < 0xF0 ? uint8_t(item.E | channel) : item.E);
  EXPECT_EQ(e.Ticks, 0u);
  EXPECT_TRUE(e.DataString.isEmpty());
  switch (kind) {
    case 0x80:
    case 0x90:
    case 0xA0:
      EXPECT_EQ(e.BParm1, 48);
      EXPECT_EQ(e.BParm2, kind == 0x80 ? 0 : kind == 0x90 ? 127 : 64);
      break;
    case 0xB0: {
      // Controllers in the first set start at 127, those in the second at 64, and the rest at 0.
      const std::set<int> full = {7, 39, 117}, half = {8, 10, 40, 42};
      EXPECT_EQ(e.BParm1, item.Parm);
      EXPECT_EQ(e.BParm2, full.count(item.Parm) ? 127 : half.count(item.Parm) ? 64 : 0);
      break;
    }
    case 0xC0:
      EXPECT_EQ(e.BParm1, 0);
      break;
    case 0xD0:
      EXPECT_EQ(e.BParm1, 64);
      break;
    case 0xE0:
      // The middle of the 14-bit range 0 to 16383, which is no bend.
      EXPECT_EQ(e.Value, 8192);
      break;
    case 0xF0:
      // The closing F7 is part of the data and is counted in the length.
      EXPECT_EQ(e.Len, 1u);
      EXPECT_EQ(e.DataArray, Bytes{0xF7});
      break;
    case 0xF1:
    case 0xF3:
      EXPECT_EQ(e.BParm1, 0);
      break;
    case 0xF2:
      EXPECT_EQ(e.Value, 0);
      break;
    case 0xFF: {
      EXPECT_EQ(e.BParm1, item.Parm);
      // Data expected for each meta type; a type not listed must come with no data and length 0.
      // The sequence number is two bytes, high byte first, so track 2 gives 0, 2. In the time
      // signature the denominator is a power of two: 6 and 3 mean 6/8.
      const std::map<int, Bytes> data = {{0x00, {0, uint8_t(track)}},
                                         {0x20, {channel}},
                                         {0x21, {0}},
                                         {0x51, {0x07, 0xA1, 0x20}},
                                         {0x54, {0x60, 0x00, 0x03, 0x00, 0x00}},
                                         {0x58, {6, 3, 36, 8}},
                                         {0x59, {0, 0}}};
      const auto it = data.find(item.Parm);
      const Bytes want = it == data.end() ? Bytes{} : it->second;
      EXPECT_EQ(e.DataArray, want);
      EXPECT_EQ(e.Len, want.size());
      if (item.Parm == 0x00) {
        EXPECT_EQ(e.Value, track);
      }
      if (item.Parm == 0x20) {
        EXPECT_EQ(e.Value, channel);
      }
      if (item.Parm == 0x21) {
        EXPECT_EQ(e.Value, 0);
      }
      // Value follows the song's InitTempo, while the expected data bytes 07 A1 20 spell 500000.
      // The two differ here on purpose of the check: Value is what reaches the file, as the tempo
      // test below shows.
      if (item.Parm == 0x51) {
        EXPECT_EQ(e.Value, 600000);
      }
      break;
    }
    default:  // the system messages without data
      EXPECT_TRUE(e.DataArray.empty());
  }
}

// Each entry gets a fresh model, so neither the row nor the channel found in the track depends on
// entries inserted before it.
TEST(InsertMenu, EachEntryInsertsItsKindWithItsDefaultsBeforeTheSelectedEvent) {
  for (const InsertItem& item : kInsertItems) {
    SCOPED_TRACE(item.Name);
    MidiFileModel m;
    OpenSong(m, {"One", "Two"}, 2);  // track 2 holds no channel event: channel 2
    m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
    // Row 0 is the title, so row n shows event n - 1. The insertion pushes the end of track from
    // index 0 to index 1, and the selection has to move from row 1 to row 2 to stay on it.
    m.Events.SetRow(1);  // the end of track
    Insert(m, item.Name);
    const std::vector<Command>& data = m.Chunks[2].Data;
    ASSERT_EQ(data.size(), 2u);
    ExpectDefaults(data[0], item, 2, 2);
    EXPECT_TRUE(midiseq::IsEndOfTrack(data[1]));
    EXPECT_EQ(m.Events.Row, 2);  // still on the end of track
  }
}

// Neither case has an event to insert before: the title row stands above the first one, and an
// emptied track shows only a placeholder. Both must insert at index 0 and end on row 1.
TEST(InsertMenu, TheTitleRowAndAnEmptyTrackInsertAtTheFront) {
  MidiFileModel m;
  OpenSong(m);
  m.Events.SetRow(0);
  Insert(m, "Evnt192");
  ASSERT_EQ(m.Chunks[0].Data.size(), 2u);
  EXPECT_EQ(m.Chunks[0].Data[0].Status, 0xC0);
  EXPECT_EQ(m.Events.Row, 1);  // the new event, now first, is selected

  // Events are changed behind the table's back here, so the table is filled again before its
  // placeholder is checked.
  m.Chunks[0].Data.clear();
  m.FillEvents(0);
  ASSERT_EQ(m.Events.Cells[0][0], "No events");
  Insert(m, "MMeta1");
  ASSERT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_EQ(m.Chunks[0].Data[0].BParm1, 0x01);
  EXPECT_EQ(m.Events.Row, 1);
}

TEST(InsertMenu, TwoNoteOnsBeforeOneEventLandInOrderTheSecondForRunningStatus) {
  MidiFileModel m;
  OpenSong(m);
  m.Events.SetRow(1);
  Insert(m, "Evnt144");
  // Both note-ons start with key 48; changing the first to 60 makes their order visible.
  m.Chunks[0].Data[0].BParm1 = 60;
  Insert(m, "Evnt144");
  const std::vector<Command>& data = m.Chunks[0].Data;
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].BParm1, 60);  // the first one stays first
  EXPECT_EQ(data[1].BParm1, 48);
  EXPECT_FALSE(data[0].RunStatMode);
  // Its status equals that of the event before it, so it can go without a status byte of its own.
  // The first note-on has no predecessor and keeps its status.
  EXPECT_TRUE(data[1].RunStatMode);
  EXPECT_TRUE(midiseq::IsEndOfTrack(data[2]));
  EXPECT_EQ(m.Events.Row, 3);
}

TEST(InsertMenu, TheChannelEntryTakesTheTracksChannel) {
  MidiFileModel m;
  OpenSong(m);
  // The note-on of channel 3 is put in directly, so the table must be refilled before a row is
  // chosen.
  m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), Event(0x93, 60));
  m.FillEvents(0);
  m.Events.SetRow(1);
  Insert(m, "MMeta32");
  EXPECT_EQ(m.Chunks[0].Data[0].DataArray, Bytes{3});

  // Track 20 holds neither a channel prefix nor a channel event.
  for (int t = 1; t <= 20; ++t) m.BAddTrackClick();
  m.SetTrkChIndex(20);
  m.Events.SetRow(1);
  Insert(m, "MMeta32");
  Insert(m, "Evnt144");
  // Track 2 gave channel 2 in the test above, but 20 is no channel number, and the result is
  // channel 0. The first insertion leaves the end of track selected, so the note-on follows the
  // prefix at index 1.
  EXPECT_EQ(m.Chunks[20].Data[0].DataArray, Bytes{0});
  EXPECT_EQ(m.Chunks[20].Data[1].Status, 0x90);
}

TEST(InsertMenu, TheTempoEntryTakesTheInitialTempoAndIsWrittenSo) {
  MidiFileModel m;
  OpenSong(m);
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
  m.Events.SetRow(1);
  Insert(m, "MMeta81");
  EXPECT_EQ(m.Chunks[0].Data[0].Value, 600000);
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  // Delta 0, the tempo meta event, length 3, then 600000 as the bytes 09 27 C0.
  EXPECT_TRUE(file.contains(QByteArray::fromHex("00FF51030927C0")));
}

// The refusal is not limited to the tempo entry: this one is another kind, and the track still
// keeps just its end of track.
TEST(InsertMenu, WithoutAnInitialTempoNothingIsInserted) {
  MidiFileModel m;
  OpenSong(m);
  m.SongVars.DelVar(QStringLiteral("InitTempo"));
  m.Events.SetRow(1);
  Insert(m, "Evnt224");
  EXPECT_EQ(m.Chunks[0].Data.size(), 1u);
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");
}

TEST(ShortcutActions, InsertTheirKinds) {
  struct Case {
    uint8_t status, bparm1, bparm2;
  };
  // Listed in the order of the shortcut table, which must not grow past these five rows without a
  // new one here. The statuses have no channel bits because the track is number 0.
  const Case cases[] = {
      {0x90, 48, 127}, {0x80, 48, 0}, {0xC0, 0, 0}, {0xB0, 7, 127}, {0xB0, 10, 64}};
  for (int i = 0; i < midiseq::kShortcutActionCount; ++i) {
    SCOPED_TRACE(i + 1);
    MidiFileModel m;
    OpenSong(m);
    m.Events.SetRow(1);
    const midiseq::ShortcutAction& a = midiseq::kShortcutActions[size_t(i)];
    m.AddEvent(a.E, a.Parm);
    const Command& e = m.Chunks[0].Data[0];
    EXPECT_EQ(e.Status, cases[i].status);
    EXPECT_EQ(e.BParm1, cases[i].bparm1);
    EXPECT_EQ(e.BParm2, cases[i].bparm2);
  }
  // The last two actions share status 0xB0 and differ by controller, 7 and 10, so their captions
  // are checked as well.
  EXPECT_STREQ(midiseq::kShortcutActions[3].Caption, "Volume Control");
  EXPECT_STREQ(midiseq::kShortcutActions[4].Caption, "Pan Control");
}

}  // namespace
