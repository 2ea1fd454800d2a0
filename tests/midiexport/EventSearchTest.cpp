// The event search: the match rules, "Find next" over the tracks, and "Find" through the find
// fields, on the model alone.
#include <gtest/gtest.h>

#include "midiexport/edit/EventEditModel.h"
#include "midiexport/edit/EventSearch.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiedit::EventEditModel;
using midiseq::Command;
using midiseq::TSearchEvent;
using namespace midiseq_test;

// The order matters, since the values are stored as plain numbers in the request: kEq must be 1,
// the number that the first request and the operator list's index use below.
enum Op : uint8_t { kAny, kEq, kNe, kGt, kLt, kGe, kLe };

// The channel, delta and text conditions keep their defaults, under which they don't restrict the
// match. The kind is the high half of the status byte, so 9 stands for 0x90 to 0x9F. For kind 15,
// v1 is the low half, and when that is 15 as well, v2 is the meta type.
TSearchEvent Request(uint8_t evnt, uint8_t v1Op, uint16_t v1, uint8_t v2Op, uint16_t v2) {
  TSearchEvent r;
  r.evnt = evnt;
  r.v1Op = v1Op;
  r.v1 = v1;
  r.v2Op = v2Op;
  r.v2 = v2;
  return r;
}

// Controllers are built with this too: the key is then the controller number and the velocity its
// value, as in Note(0xB0, 7, 100).
Command Note(uint8_t status, uint8_t key, uint8_t velocity, uint64_t ticks = 0) {
  Command c = Event(status, key, ticks);
  c.BParm2 = velocity;
  return c;
}

Command Valued(uint8_t status, int64_t value) {
  Command c = Event(status);
  c.Value = value;
  return c;
}

// The length follows the text, so the event is consistent like one that was loaded.
Command Lyric(const QByteArray& text) {
  Command c = Event(0xFF, 0x05);
  c.DataString = text;
  c.Len = uint64_t(text.size());
  return c;
}

struct MatchCase {
  const char* name;
  TSearchEvent request;
  Command event;
  bool matches;
};

// Which fields are compared depends on the kind. A bend compares Value with v1, a song position
// compares Value with v2, and a program compares its first parameter with v1. For system kinds v1
// is matched by equality whatever its operator is: kNe with 8 still finds 0xF8 and rejects 0xFA.
TEST(SearchMatch, FollowsTheRulesOfEachKind) {
  TSearchEvent onChannel3 = Request(9, kAny, 0, kAny, 0);
  // Channels count from 0, so 2 accepts status 0x92 and rejects 0x93.
  onChannel3.chan = 2;
  TSearchEvent late = Request(9, kAny, 0, kAny, 0);
  late.dtOp = kGe;
  late.dt = 96;
  // The text condition is case-sensitive and needs no full match: "la" finds "lala" but not "La".
  // An empty text accepts a lyric whatever it says, but the meta type must still fit.
  TSearchEvent lyricLa = Request(15, kEq, 15, kEq, 5);
  lyricLa.Text = "la";
  TSearchEvent anyLyric = lyricLa;
  anyLyric.Text.clear();
  const MatchCase cases[] = {
      {"key 60, any velocity", Request(9, kEq, 60, kAny, 127), Note(0x93, 60, 1), true},
      {"key 61", Request(9, kEq, 60, kAny, 127), Note(0x90, 61, 100), false},
      {"a note off is no note on", Request(9, kEq, 60, kAny, 0), Note(0x80, 60, 0), false},
      {"velocity below", Request(9, kAny, 0, kLt, 64), Note(0x90, 60, 63), true},
      {"velocity not below", Request(9, kAny, 0, kLt, 64), Note(0x90, 60, 64), false},
      {"channel", onChannel3, Note(0x92, 60, 1), true},
      {"other channel", onChannel3, Note(0x93, 60, 1), false},
      {"delta", late, Note(0x90, 60, 1, 96), true},
      {"short delta", late, Note(0x90, 60, 1, 95), false},
      {"bend above centre", Request(14, kGt, 8192, kAny, 0), Valued(0xE0, 8193), true},
      {"bend at centre", Request(14, kGt, 8192, kAny, 0), Valued(0xE0, 8192), false},
      {"controller and value", Request(11, kEq, 7, kNe, 0), Note(0xB0, 7, 100), true},
      {"controller value 0", Request(11, kEq, 7, kNe, 0), Note(0xB0, 7, 0), false},
      {"program", Request(12, kLe, 8, kAny, 0), Event(0xC0, 8), true},
      {"lyric lala", lyricLa, Lyric("lala"), true},
      {"lyric La", lyricLa, Lyric("La"), false},
      {"any lyric", anyLyric, Lyric("La"), true},
      {"another meta type", anyLyric, Event(0xFF, 0x01), false},
      {"song position 96", Request(15, kEq, 2, kGe, 96), Valued(0xF2, 96), true},
      {"song position 95", Request(15, kEq, 2, kGe, 96), Valued(0xF2, 95), false},
      {"song select", Request(15, kEq, 3, kEq, 4), Event(0xF3, 4), true},
      {"system kind by equality", Request(15, kNe, 8, kAny, 0), Event(0xF8), true},
      {"other system kind", Request(15, kNe, 8, kAny, 0), Event(0xFA), false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(midiedit::MatchesSearch(c.request, c.event), c.matches) << c.name;
}

// Velocities and controller values differ between the notes, so a row's text tells which event was
// reached. Track 0 has no end of track, which puts its last match in the very last row, where the
// search has to step over to track 1.
class FindNext : public ::testing::Test {
 protected:
  // Track 0: five events, keys 60, 60, 60, a volume, 60; track 1: key 60 then its end.
  void SetUp() override {
    OpenSong(m, {"second"});
    m.Chunks[0].Data = {Note(0x90, 60, 1), Note(0x90, 60, 2), Note(0x90, 60, 3), Note(0xB0, 7, 100),
                        Note(0x90, 60, 5)};
    m.Chunks[1].Data = {Note(0x90, 60, 6), EndOfTrack()};
    m.SearchEvent = Request(9, kEq, 60, kAny, 0);
    // The grid is filled last, from the finished tracks, and track 0 is the one shown at the
    // start.
    m.FillEvents(0);
  }
  EventEditModel m;
};

// From row 3 the volume in row 4 is passed over and row 5 found. With no rows left, the next
// search goes on in track 1. The last one finds nothing further: it doesn't wrap round to track 0,
// leaves the selection alone and logs the end.
TEST_F(FindNext, StartsAfterTheSelectedRowAndGoesOnThroughTheFollowingTracks) {
  m.Events.SetRow(3);  // event 2, itself no candidate
  m.MFindNextClick();
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  EXPECT_EQ(m.Events.Row, 5);

  m.MFindNextClick();
  EXPECT_EQ(m.TrkCh.ItemIndex, 1);
  EXPECT_EQ(m.Events.Row, 1);
  // The grid must have been refilled from track 1, as velocity 6 occurs only there.
  EXPECT_EQ(m.Events.Cells[1][4], "Note = 60 (C5), velocity = 6");
  EXPECT_FALSE(m.Log.contains("[*] Search complete."));

  m.MFindNextClick();
  EXPECT_EQ(m.TrkCh.ItemIndex, 1);
  EXPECT_EQ(m.Events.Row, 1);
  EXPECT_EQ(m.Log.last(), "[*] Search complete.");
}

// The search starts one row below the selection, so only the heading row lets event 0 be found.
TEST_F(FindNext, FromTheHeadingRowTheFirstEventIsACandidate) {
  m.Events.SetRow(0);
  m.MFindNextClick();
  EXPECT_EQ(m.Events.Row, 1);
}

TEST_F(FindNext, DoesNothingWithoutAKindOrATrack) {
  m.Events.SetRow(0);
  // Kind 7 can't belong to a status byte, whose high half is at least 8, so the search must not
  // start.
  m.SearchEvent.evnt = 7;
  m.MFindNextClick();
  EXPECT_EQ(m.Events.Row, 0);
  // The kind is valid again, which leaves the missing track as the only reason to stop. The
  // unchanged log shows that not even an end message is written.
  m.SearchEvent.evnt = 9;
  m.SetTrkChIndex(-1);
  const qsizetype lines = m.Log.size();
  m.MFindNextClick();
  EXPECT_EQ(m.Log.size(), lines);
  EXPECT_EQ(m.TrkCh.ItemIndex, -1);
}

TEST_F(FindNext, ReplaceChangesNothing) {
  const midiseq::ChunkList before = m.Chunks;
  const TSearchEvent request = m.SearchEvent;
  m.Events.SetRow(2);
  m.MReplaceClick();
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.SearchEvent, request);
  EXPECT_EQ(m.Events.Row, 2);
}

// A fresh model already carries a usable request. The click passes it through the find fields and
// searches at once; the opened song holds no such note, so the log ends with the closing message.
TEST(Find, TheFirstRequestIsANoteOnOfKey48AtVelocity127) {
  EventEditModel m;
  OpenSong(m);
  EXPECT_FALSE(m.FindNextEnabled);
  m.MFindClick();
  TSearchEvent want;
  want.evnt = 9;
  want.v1 = 48;
  want.v2 = 127;
  want.v1Op = want.v2Op = 1;
  EXPECT_EQ(m.SearchEvent, want);
  EXPECT_TRUE(m.FindNextEnabled);
  EXPECT_EQ(m.BtnEditModeText, "Find event");
  EXPECT_FALSE(m.ChnVisible);
  EXPECT_FALSE(m.DeltaTimeVisible);
  EXPECT_EQ(m.Log.last(), "[*] Search complete.");
}

// The click loads the request into the fields and reads it back, so the stored request shows the
// limits of each field: 2147483648 for a delay, 127 for a controller's value, and 16383, the
// largest 14-bit number, for a bend or a song position. A second value that the kind doesn't use,
// such as the 3 with a bend or a pressure, must come back unchanged.
TEST(Find, PassesTheRequestThroughTheFieldsRanges) {
  struct Case {
    const char* name;
    TSearchEvent request;
    TSearchEvent stored;
  };
  TSearchEvent longDelay = Request(9, kEq, 60, kAny, 0);
  longDelay.dtOp = kGt;
  longDelay.dt = 5000000000ULL;
  TSearchEvent longDelayStored = longDelay;
  longDelayStored.dt = 2147483648ULL;
  TSearchEvent drums = Request(8, kEq, 36, kLe, 10);
  drums.chan = 9;
  TSearchEvent lyric = Request(15, kEq, 15, kEq, 5);
  lyric.Text = "la";
  const Case cases[] = {
      {"delay", longDelay, longDelayStored},
      {"drum key", drums, drums},
      {"controller", Request(11, kEq, 91, kGe, 200), Request(11, kEq, 91, kGe, 127)},
      {"bend", Request(14, kGt, 20000, kEq, 3), Request(14, kGt, 16383, kEq, 3)},
      {"pressure", Request(13, kLt, 64, kEq, 3), Request(13, kLt, 64, kEq, 3)},
      {"song position", Request(15, kEq, 2, kGe, 20000), Request(15, kEq, 2, kGe, 16383)},
      {"lyric", lyric, lyric},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventEditModel m;
    OpenSong(m);
    m.SearchEvent = c.request;
    m.MFindClick();
    EXPECT_EQ(m.SearchEvent, c.stored);
  }
}

TEST(Find, FindsThroughTheMenuCommandFromTheSelectedRow) {
  EventEditModel m;
  OpenSong(m);
  m.Chunks[0].Data = {Valued(0xF2, 16), Valued(0xF2, 100), EndOfTrack()};
  m.FillEvents(0);
  // The heading row makes both events candidates; 16 is below 96, so event 1 in row 2 is the
  // match.
  m.Events.SetRow(0);
  m.SearchEvent = Request(15, kEq, 2, kGe, 96);
  m.MFindClick();
  EXPECT_EQ(m.Events.Row, 2);
}

TEST(FindFields, FollowTheKindAndItsFirstValue) {
  EventEditModel m;
  midiedit::EditPanel& p = m.PanelMidiEdit;
  p.EType.SetItemIndex(7);  // System
  m.ETypeChange();
  EXPECT_FALSE(p.FChn.Enabled);
  EXPECT_FALSE(p.LblFChn.Enabled);
  EXPECT_EQ(p.EVal1.Items.size(), 16);
  EXPECT_EQ(p.EVal1.Items[2], "2: Song Position Pointer");
  // The first operator is fixed to "equal" for system events, in line with the matching, which
  // ignores it for them.
  EXPECT_EQ(p.EVal1Op.ItemIndex, 1);
  EXPECT_FALSE(p.EVal1Op.Enabled);

  // A song position needs 14 bits, too many for a list, so the number field takes the list's
  // place.
  p.EVal1.SetItemIndex(2);
  m.EVal1Change();
  EXPECT_FALSE(p.EVal2.Visible);
  EXPECT_TRUE(p.SEVal2.Visible);
  EXPECT_EQ(p.SEVal2.Max, 16383);
  EXPECT_TRUE(p.EVal2Op.Enabled);

  // Value 15 stands for meta events: the list comes back with one entry per meta type, and the
  // text field is open for text types such as 1 but closed for the end of track, 0x2F.
  p.EVal1.SetItemIndex(15);
  m.EVal1Change();
  EXPECT_EQ(p.EVal2.Items.size(), 128);
  EXPECT_EQ(p.EVal2.Items[5], "5: Lyrics");
  EXPECT_EQ(p.EVal2.ItemIndex, 1);
  EXPECT_TRUE(p.EText.Enabled);
  p.EVal2.SetItemIndex(0x2F);
  m.EVal2Change();
  EXPECT_FALSE(p.EText.Enabled);
  EXPECT_FALSE(p.LblEText.Enabled);

  // A bend has a single value, starting at the centre 8192, so the second one is disabled. The
  // channel, which system events had switched off, must be available again.
  p.EType.SetItemIndex(2);  // Pitch Bend
  m.ETypeChange();
  EXPECT_TRUE(p.FChn.Enabled);
  EXPECT_FALSE(p.EVal1.Visible);
  EXPECT_TRUE(p.SEVal1.Visible);
  EXPECT_EQ(p.SEVal1.Value, 8192);
  EXPECT_FALSE(p.LblVal2.Enabled);

  p.EType.SetItemIndex(1);  // Note Off
  m.ETypeChange();
  EXPECT_EQ(p.EVal1.Items[size_t(p.EVal1.ItemIndex)], "48: C4");
  EXPECT_EQ(p.SEVal2.Value, 0);
  // Channel index 9 is the drum channel: the key names change, while the chosen key 48 has to
  // survive the rebuilding of the list.
  m.SetChn(9);  // the channel's change runs the set-up again
  EXPECT_EQ(p.EVal1.Items[size_t(p.EVal1.ItemIndex)], "48: Hi-Mid Tom");
  EXPECT_EQ(p.EVal1.ItemIndex, 48);
}

}  // namespace
