// "Edit event" and the editing panel's fields, on the model alone.
#include <gtest/gtest.h>

#include "midiexport/edit/EventEditModel.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiedit::EventEditModel;
using midiseq::Command;
using namespace midiseq_test;

using Bytes = std::vector<uint8_t>;

// Event comes from the fixture and takes the status, the first parameter and the delta; the second
// parameter is set here. For status 0xFF, p1 is the meta type, so Make(0xFF, 0x51) is a tempo
// event that still lacks its value.
Command Make(uint8_t status, uint8_t p1 = 0, uint8_t p2 = 0, uint64_t ticks = 0) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  return c;
}

Command WithValue(Command c, int64_t value) {
  c.Value = value;
  return c;
}

// Len is read before the vector is moved from. In the other order it would count the bytes of a
// moved-from vector, and an event whose Len disagrees with its data would fail the whole-record
// comparison.
Command WithData(Command c, Bytes data) {
  c.Len = data.size();
  c.DataArray = std::move(data);
  return c;
}

// The length is given apart from the text so that a case can start with one that doesn't fit: the
// lyric case begins with Len 0 and must come out of the edit with 3, the byte count of "la\xE9".
Command WithText(Command c, const QByteArray& text, uint64_t len) {
  c.DataString = text;
  c.Len = len;
  return c;
}

// For events without data bytes Len carries a note's duration, as in the "play note" case, where
// 480 is the duration in ticks.
Command WithLen(Command c, uint64_t len) {
  c.Len = len;
  return c;
}

// A song whose track 0 holds `e` and its end of track, with `e`'s row selected.
void OpenWith(EventEditModel& m, const Command& e, const QByteArray& profile = "mid") {
  // The profile and the event must be in place before FillEvents builds the rows, and the
  // selection comes last. Row 0 is the heading, so row 1 is event 0. The helper may be called
  // again on the same model: it opens the song anew, while the panel is left as the preceding edit
  // filled it.
  OpenSong(m);
  m.EventProfile = profile;
  auto& data = m.Chunks[0].Data;
  data.insert(data.begin(), e);
  m.FillEvents(0);
  m.Events.SetRow(1);
  m.Events.Col = 3;
}

// One edit, given as the event before and the event after it. Where the two are equal, the panel's
// fields must carry the event through without loss; where they differ, the difference is the
// change that the fields' ranges or the writing back are expected to make.
struct EditCase {
  const char* name;
  QByteArray profile;
  Command before;
  Command after;
  const char* caption;
};

// A single BEditEvntClick loads the event into the panel and writes the panel back, so a field
// that can't hold a value shows up as a changed event. Switches split at 64: sustain 100 comes
// back as 127 and 63 as 0. Controller 17 keeps 200 under "sop" but is cut to 127 under "mid". A
// tempo of 0 becomes 1, a delay of 5000000000 is cut to 2147483648, and an F0 event gets a closing
// 247 unless it already ends in one, while an F7 part gets none.
TEST(EditEvent, LoadsAndAppliesEveryKind) {
  const Command noteOn = Make(0x90, 60, 100, 7);
  const Command drumOn = Make(0x99, 60, 100, 7);
  const EditCase cases[] = {
      {"note on", "mid", noteOn, noteOn, "Event: Note On"},
      {"note on, channel 10", "mid", drumOn, drumOn, "Event: Note On"},
      {"note off", "mid", Make(0x85, 0, 64), Make(0x85, 0, 64), "Event: Note Off"},
      {"aftertouch", "mid", Make(0xA9, 35, 20), Make(0xA9, 35, 20), "Event: Polyphonic Aftertouch"},
      {"volume", "mid", Make(0xB2, 7, 99), Make(0xB2, 7, 99), "Event: Volume"},
      {"reverb", "mid", Make(0xB0, 91, 40), Make(0xB0, 91, 40), "Event: Reverb Depth"},
      {"all notes off", "mid", Make(0xB0, 123, 5), Make(0xB0, 123, 5), "Event: All Notes Off"},
      {"sustain on", "mid", Make(0xB0, 64, 100), Make(0xB0, 64, 127), "Event: Sustain SW"},
      {"sustain off", "mid", Make(0xB0, 64, 63), Make(0xB0, 64, 0), "Event: Sustain SW"},
      {"portamento control", "mid", Make(0xB0, 84, 61), Make(0xB0, 84, 61),
       "Event: Portamento Control"},
      {"undefined controller", "mid", Make(0xB0, 103, 77), Make(0xB0, 103, 77),
       "Event: Control Change"},
      {"sop controller 9", "sop", Make(0xB0, 9, 80), Make(0xB0, 9, 80), "Event: Control Change"},
      {"sop controller 17", "sop", Make(0xB0, 17, 200), Make(0xB0, 17, 200),
       "Event: General Purpose 2"},
      {"controller 17 elsewhere", "mid", Make(0xB0, 17, 200), Make(0xB0, 17, 127),
       "Event: General Purpose 2"},
      {"program", "mid", Make(0xC3, 42), Make(0xC3, 42), "Event: Program Change"},
      {"pressure", "mid", Make(0xD0, 90), Make(0xD0, 90), "Event: Channel Aftertouch"},
      {"bend", "mid", WithValue(Make(0xE1), 12000), WithValue(Make(0xE1), 12000),
       "Event: Pitch Bend"},
      {"play note", "xmi", WithLen(Make(0x90, 60, 90), 480), WithLen(Make(0x90, 60, 90), 480),
       "Event: Play Note"},
      {"sysex gains its end", "mid", WithData(Make(0xF0), {67, 16, 76}),
       WithData(Make(0xF0), {67, 16, 76, 247}), "Event: Exclusive"},
      {"sysex with its end", "mid", WithData(Make(0xF0), {67, 16, 247}),
       WithData(Make(0xF0), {67, 16, 247}), "Event: Exclusive"},
      {"empty sysex", "mid", WithData(Make(0xF0), {}), WithData(Make(0xF0), {247}),
       "Event: Exclusive"},
      {"sysex part", "mid", WithData(Make(0xF7), {1, 2}), WithData(Make(0xF7), {1, 2}),
       "Event: End of SysEx (EOX)"},
      {"quarter frame", "mid", Make(0xF1, 0x5A), Make(0xF1, 0x5A), "Event: Quarter Frame"},
      {"song position", "mid", WithValue(Make(0xF2), 96), WithValue(Make(0xF2), 96),
       "Event: Song Position Pointer"},
      {"song select", "mid", Make(0xF3, 9), Make(0xF3, 9), "Event: Song Select"},
      {"clock", "mid", Make(0xF8), Make(0xF8), "Event: Timing Clock"},
      {"sequence number", "mid", WithValue(Make(0xFF, 0x00), 300), WithValue(Make(0xFF, 0x00), 300),
       "Event: Sequence Number"},
      {"lyric", "mid", WithText(Make(0xFF, 0x05), "la\xE9", 0),
       WithText(Make(0xFF, 0x05), "la\xE9", 3), "Event: Lyrics"},
      {"channel prefix", "mid", WithValue(Make(0xFF, 0x20), 9), WithValue(Make(0xFF, 0x20), 9),
       "Event: MIDI Channel"},
      {"port", "mid", WithValue(Make(0xFF, 0x21), 2), WithValue(Make(0xFF, 0x21), 2),
       "Event: MIDI Port"},
      {"tempo", "mid", WithValue(Make(0xFF, 0x51), 461538), WithValue(Make(0xFF, 0x51), 461538),
       "Event: Tempo"},
      {"tempo 0", "mid", WithValue(Make(0xFF, 0x51), 0), WithValue(Make(0xFF, 0x51), 1),
       "Event: Tempo"},
      {"smpte offset", "mid", WithData(Make(0xFF, 0x54), {1, 2, 3, 4, 5}),
       WithData(Make(0xFF, 0x54), {1, 2, 3, 4, 5}), "Event: SMPTE Offset"},
      {"time signature", "mid", WithData(Make(0xFF, 0x58), {6, 3, 36, 8}),
       WithData(Make(0xFF, 0x58), {6, 3, 36, 8}), "Event: Time Signature"},
      {"key signature", "mid", WithData(Make(0xFF, 0x59), {253, 1}),
       WithData(Make(0xFF, 0x59), {253, 1}), "Event: Key Signature"},
      {"key signature, odd mode", "mid", WithData(Make(0xFF, 0x59), {2, 7}),
       WithData(Make(0xFF, 0x59), {2, 7}), "Event: Key Signature"},
      {"sequencer specific", "mid", WithData(Make(0xFF, 0x7F), {0, 0, 0x3F}),
       WithData(Make(0xFF, 0x7F), {0, 0, 0x3F}), "Event: Sequencer-Specific"},
      {"end of track", "mid", EndOfTrack(), EndOfTrack(), "Event: End Of Track"},
      {"long delay", "mid", Make(0x90, 60, 1, 5000000000ULL), Make(0x90, 60, 1, 2147483648ULL),
       "Event: Note On"},
  };
  // A new model for every case keeps the fields filled by one kind of event from reaching the
  // next.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EventEditModel m;
    OpenWith(m, c.before, c.profile);
    // The panel holds what an edit of the opposite kind left in it.
    m.PanelMidiEdit.SwitchOn.Checked = m.PanelMidiEdit.SwitchMinor.Checked = true;
    // Loading has to clear SwitchOn for "sustain off", or the event would be written back as 127
    // instead of 0. The key signature with mode 7 must likewise keep its 7 although SwitchMinor is
    // checked.
    m.BEditEvntClick();
    // The comparison covers the whole record, so a field that the edited kind doesn't use must
    // survive as well. The size check below proves that the event was replaced in place, with its
    // end of track still behind it.
    EXPECT_EQ(m.Chunks[0].Data[0], c.after);
    EXPECT_EQ(m.BtnEditModeText, c.caption);
    EXPECT_EQ(m.Chunks[0].Data.size(), 2u);
  }
}

// One model serves all the steps, so every step after the first also shows that loading an event
// replaces the captions, ranges and checks which the step before it left.
TEST(EditEvent, ShowsTheValuesOfTheEventInThePanel) {
  EventEditModel m;
  OpenWith(m, Make(0xB0, 9, 80), "sop");
  m.BEditEvntClick();
  // Under "sop" controller 9 is shown as a percentage away from 100: the stored 80 reads as 80 -
  // 100 = -20, and a stored 0 would be the lower limit of -100.
  EXPECT_EQ(m.PanelMidiEdit.CtrlValue.Value, -20);
  EXPECT_EQ(m.PanelMidiEdit.CtrlValue.Min, -100);

  OpenWith(m, WithLen(Make(0x90, 60, 90), 480), "sop");
  m.BEditEvntClick();
  // Under this profile a note on has a duration, taken from Len, so its field has to be both
  // filled and visible.
  EXPECT_EQ(m.PanelMidiEdit.NoteDur.Value, 480);
  EXPECT_TRUE(m.PanelMidiEdit.NoteDur.Visible);
  EXPECT_EQ(m.PanelMidiEdit.lNoteDurRes.Caption, "(in ticks)");
  EXPECT_EQ(m.PanelMidiEdit.Note.Items[size_t(m.PanelMidiEdit.Note.ItemIndex)], "60: C5");
  EXPECT_EQ(m.PanelMidiEdit.VelLabel.Caption, "90");

  // Status 0x99 is channel 10, where keys are listed by drum name. The same list named key 60 by
  // its pitch one step earlier, so it has to be rebuilt when the channel changes.
  OpenWith(m, Make(0x99, 36, 100));
  m.BEditEvntClick();
  EXPECT_EQ(m.PanelMidiEdit.Note.Items[size_t(m.PanelMidiEdit.Note.ItemIndex)], "36: Bass Drum 1");

  // Controller 68 brings its own pair of captions in place of on and off. The value 70 is not
  // below 64, so the "on" side is checked, and the other side has to be cleared along with it.
  OpenWith(m, Make(0xB0, 68, 70));
  m.BEditEvntClick();
  EXPECT_EQ(m.PanelMidiEdit.SwitchOff.Caption, "Normal");
  EXPECT_EQ(m.PanelMidiEdit.SwitchOn.Caption, "Legato");
  EXPECT_TRUE(m.PanelMidiEdit.SwitchOn.Checked);
  EXPECT_FALSE(m.PanelMidiEdit.SwitchOff.Checked);

  OpenWith(m, WithData(Make(0xFF, 0x59), {253, 1}));
  m.BEditEvntClick();
  // The first data byte is a signed count of sharps or flats: 253 - 256 = -3, three flats. The
  // second byte, 1, selects minor.
  EXPECT_EQ(m.PanelMidiEdit.KeyVal.Value, -3);
  EXPECT_TRUE(m.PanelMidiEdit.SwitchMinor.Checked);
  EXPECT_EQ(m.PanelMidiEdit.PanelKeyTag, 1);
  EXPECT_EQ(m.PanelMidiEdit.KeyMsg.Caption, "flat(s)");

  OpenWith(m, WithData(Make(0xF0), {0x41, 0x10, 0x42}));
  m.BEditEvntClick();
  // The line is shorter than eight bytes, so the last pair keeps its trailing space. The memo
  // still lists the three bytes that were loaded, although writing back adds 247 to such an event.
  // Byte 0x10 has no printable character and shows as a dot.
  EXPECT_EQ(m.PanelMidiEdit.HexMemo.Text, "41 10 42 ");
  EXPECT_EQ(m.PanelMidiEdit.CharMemo.Text, "A.B");
  EXPECT_FALSE(m.ChnVisible);

  OpenWith(m, Make(0xF1, 0x5A));
  m.BEditEvntClick();
  // The one data byte of a quarter frame is split into halves: 0x5A gives type 5 from the high
  // four bits and value 10 from the low four.
  EXPECT_EQ(m.PanelMidiEdit.LblContr.Caption, "Msg type:");
  EXPECT_EQ(m.PanelMidiEdit.Control.Value, 5);
  EXPECT_EQ(m.PanelMidiEdit.CVal.Value, 10);
}

// An empty F0 event is one that an edit does change, by adding 247, so an edit that ran in spite
// of the missing selection would show in the comparison with the copy.
TEST(EditEvent, DoesNothingOnTheHeadingRowOrWithoutATrack) {
  EventEditModel m;
  OpenWith(m, Make(0xF0));
  const midiseq::ChunkList before = m.Chunks;
  m.Events.SetRow(0);
  m.BEditEvntClick();
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.BtnEditModeText, "MidiEdit");

  // The row is made valid again so that the missing track alone has to stop the edit.
  m.Events.SetRow(1);
  m.SetTrkChIndex(-1);
  m.BEditEvntClick();
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.BtnEditModeText, "MidiEdit");
}

TEST(MoveEvent, SwapsWholeRecordsAndTheSelectionFollows) {
  EventEditModel m;
  OpenSong(m);
  m.Chunks[0].Data = NotesThenEnd({10, 20, 30});
  // Key 61 marks the first note. The deltas alone would look right even if just the ticks were
  // swapped, and this key shows that the rest of the record moved too.
  m.Chunks[0].Data[0].BParm1 = 61;
  m.FillEvents(0);

  m.Events.SetRow(1);
  m.ChkButtons();
  EXPECT_FALSE(m.Enabled.MoveUp);
  // The handler is called although its button is disabled: it must refuse the first event by
  // itself and not rely on the flag.
  m.BMoveUpClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{10, 20, 30, 0}));
  EXPECT_EQ(m.Events.Row, 1);

  m.BMoveDownClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{20, 10, 30, 0}));
  EXPECT_EQ(m.Chunks[0].Data[1].BParm1, 61);
  EXPECT_EQ(m.Events.Row, 2);
  // ChkButtons isn't called here, so the move has to refresh the button flags on its own, and the
  // cell check below shows that it rewrites the grid rows too.
  EXPECT_TRUE(m.Enabled.MoveUp);
  EXPECT_EQ(m.Events.Cells[2][1], "10");

  m.BMoveUpClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{10, 20, 30, 0}));
  EXPECT_EQ(m.Events.Row, 1);

  // Row 4 is the end of track, the last event. It has nothing below it to swap with, so both the
  // event and the selection stay.
  m.Events.SetRow(4);
  m.ChkButtons();
  EXPECT_FALSE(m.Enabled.MoveDown);
  m.BMoveDownClick();
  EXPECT_TRUE(midiseq::IsEndOfTrack(m.Chunks[0].Data[3]));
  EXPECT_EQ(m.Events.Row, 4);

  // On the heading row there is no event to move, in either direction.
  m.Events.SetRow(0);
  m.BMoveDownClick();
  m.BMoveUpClick();
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{10, 20, 30, 0}));
}

TEST(EditPanelFields, KeyLabelNamesTheKindOfKey) {
  const std::pair<int, const char*> cases[] = {
      {0, "Key of D"}, {-2, "flat(s)"}, {-128, "flat(s)"}, {3, "sharp(s)"}, {127, "sharp(s)"}};
  EventEditModel m;
  for (const auto& [value, text] : cases) {
    // The label is checked after KeyValChange has run. The sign of the value alone picks the text:
    // below zero flats, above zero sharps, and zero a text of its own.
    m.PanelMidiEdit.KeyVal.SetValue(value);
    m.KeyValChange();
    EXPECT_EQ(m.PanelMidiEdit.KeyMsg.Caption, text) << value;
  }
  // The field spans a signed byte, -128 to 127, in line with how the key byte is read, so 500
  // stops at 127.
  m.PanelMidiEdit.KeyVal.SetValue(500);
  EXPECT_EQ(m.PanelMidiEdit.KeyVal.Value, 127);
}

TEST(EditPanelFields, ResolutionFollowsTheSendersTag) {
  EventEditModel m;
  // The value 1000 lies above 255, so the switch to tag 1 has to pull the value down along with
  // the limit.
  m.PanelMidiEdit.DVal.SetValue(1000);
  m.DResPPQNClick(1);
  EXPECT_EQ(m.PanelMidiEdit.DVal.Max, 255);
  EXPECT_EQ(m.PanelMidiEdit.DVal.Value, 255);
  EXPECT_TRUE(m.PanelMidiEdit.DSMPTE.Enabled);
  EXPECT_TRUE(m.PanelMidiEdit.LblSMPTE.Enabled);
  m.DResPPQNClick(2);
  EXPECT_EQ(m.PanelMidiEdit.DVal.Max, 255);
  // Tag 0 brings the wide range back and disables the SMPTE fields that tag 1 had enabled.
  m.DResPPQNClick(0);
  EXPECT_EQ(m.PanelMidiEdit.DVal.Max, 32767);
  EXPECT_FALSE(m.PanelMidiEdit.DSMPTE.Enabled);
  EXPECT_FALSE(m.PanelMidiEdit.LblSMPTE.Enabled);
}

TEST(EditPanelFields, NumbersAreBroughtIntoTheirRangeAndReadRounded) {
  midiedit::NumberField f(0, 2147483648LL, 1);
  // Read as a signed number, ~0ULL would be -1 and end up at the lower limit 0. It has to be
  // compared as unsigned and stop at the upper one.
  f.SetUnsigned(~0ULL);
  EXPECT_EQ(f.Value, 2147483648LL);
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Plain rounding up would give
  // 3 for the first.
  f.SetFloat(2.5);
  EXPECT_EQ(f.Value, 2);
  f.SetFloat(3.5);
  EXPECT_EQ(f.Value, 4);
  f.SetFloat(-7);
  EXPECT_EQ(f.Value, 0);
  // With the limits crossed the lower one wins: the value 0 becomes 10, not 5.
  f.SetRange(10, 5);
  EXPECT_EQ(f.Value, 10);
  midiedit::ListField list;
  // An empty list can't select anything, so the call reports failure and the index stays at -1.
  // Once there are items, an index past the end is moved to the last one and counts as success.
  EXPECT_FALSE(list.SetItemIndex(3));
  EXPECT_EQ(list.ItemIndex, -1);
  list.Items = {"a", "b"};
  EXPECT_TRUE(list.SetItemIndex(7));
  EXPECT_EQ(list.ItemIndex, 1);
}

// A full line has no space after its eighth pair, and a line break comes only if more bytes
// follow. In a shorter last line every pair keeps its space, so ten bytes end in "38 39 " and
// exactly eight end without space or break.
TEST(HexMemos, ShowEightBytesALine) {
  Bytes digits;
  for (uint8_t b = 48; b <= 57; ++b) digits.push_back(b);
  EventEditModel m;
  m.HexArray = digits;
  m.FillHexMemos();
  EXPECT_EQ(m.PanelMidiEdit.HexMemo.Text, "30 31 32 33 34 35 36 37\n38 39 ");
  EXPECT_EQ(m.PanelMidiEdit.CharMemo.Text, "01234567\n89");

  // Bytes 1 to 8 and 0x7F become dots, while the space stays. 0xE9 and 0x80 become an accented
  // letter and the euro sign, so bytes above 0x7F are not read as Latin-1, where 0x80 is a control
  // code.
  const std::pair<Bytes, std::pair<const char*, QString>> cases[] = {
      {{}, {"", ""}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {"01 02 03 04 05 06 07 08", "........"}},
      {{0x7F, 0x20, 0xE9, 0x80}, {"7F 20 E9 80 ", QStringLiteral(". \u00E9\u20AC")}},
  };
  for (const auto& [bytes, want] : cases) {
    const midiedit::HexViews v = midiedit::MakeHexViews(bytes);
    EXPECT_EQ(v.Hex, want.first);
    EXPECT_EQ(v.Chars, want.second);
  }
}

TEST(HexMemos, ClicksMoveToTheNextPairOrLine) {
  const QString hex = "30 31 32 33 34 35 36 37\n38 39 3A 3B 3C 3D 3E 3F\n40 ";
  // Eight pairs with seven spaces take 23 characters and the line break one more, so the second
  // line starts at 24. Within a line, offsets 2, 5, 8 and so on up to 20 are the spaces, and 23 is
  // the break.
  const int line1 = 24;
  EXPECT_EQ(midiedit::HexMemoCaret(hex, line1 + 5), line1 + 6);  // a space: the next pair
  EXPECT_EQ(midiedit::HexMemoCaret(hex, 2), 3);
  EXPECT_EQ(midiedit::HexMemoCaret(hex, 20), 21);
  EXPECT_EQ(midiedit::HexMemoCaret(hex, 23), line1);             // a line's end: the next line
  EXPECT_EQ(midiedit::HexMemoCaret(hex, line1 + 4), line1 + 4);  // inside a pair
  EXPECT_EQ(midiedit::HexMemoCaret(hex, 0), 0);
  EXPECT_EQ(midiedit::HexMemoCaret(hex, int(hex.size())), int(hex.size()));

  // The character memo has no spaces to skip, so only the line break at 8 moves the caret. At the
  // end of a text without a break there is nowhere to go and it stays.
  const QString chars = "01234567\n89";
  EXPECT_EQ(midiedit::CharMemoCaret(chars, 8), 9);
  EXPECT_EQ(midiedit::CharMemoCaret(chars, 5), 5);
  EXPECT_EQ(midiedit::CharMemoCaret("01234567", 8), 8);  // no next line to go to
}

}  // namespace
