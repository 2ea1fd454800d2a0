/*
 * Builds single events, or short runs of them, and checks the text row that the event list shows
 * for each: number, delta, channel, event name and data. Most checks go through ExpectCases, which
 * turns one event at a time into a row by way of Rows and compares the last two columns. The
 * profile and the song variables passed along decide how the same bytes are read, and rhythm state
 * moves from row to row within one call. That is why tests about such state pass all their events
 * to Rows together. Names of instruments and the starting rhythm state are checked by direct calls
 * at the end.
 */
#include <gtest/gtest.h>

#include "midiexport/sequence/text/EventText.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::EventRow;
using midiseq::RootKey;
using midiseq::SongVarStore;

// System and meta events are built with this as well; n is then the first data byte or the meta
// type. len serves as a note's duration under the profiles that show one.
Command Channel(uint8_t status, uint8_t n, uint8_t v = 0, uint64_t len = 0) {
  Command c;
  c.Status = status;
  c.BParm1 = n;
  c.BParm2 = v;
  c.Len = len;
  return c;
}

// Kinds with one wider number, such as bend, tempo and song position, keep it in Value and not in
// the two byte parameters.
Command WithValue(uint8_t status, uint8_t n, int64_t value) {
  Command c = Channel(status, n);
  c.Value = value;
  return c;
}

// The size is taken before the move empties the argument, so Len and the stored bytes agree. Cases
// that need a wrong length change Len afterwards.
Command WithData(uint8_t status, uint8_t n, std::vector<uint8_t> data) {
  Command c = Channel(status, n);
  c.Len = data.size();
  c.DataArray = std::move(data);
  return c;
}

Command Text(uint8_t type, const char* text) {
  Command c = Channel(0xFF, type);
  c.DataString = text;
  c.Len = c.DataString.size();
  return c;
}

// Song variables as plain literals, so a case can list them inline; Store turns them into the
// store that the text functions read.
struct Vars {
  std::vector<std::pair<const char*, const char*>> rows;
  SongVarStore Store() const {
    SongVarStore s;
    for (auto [k, v] : rows) s.SetVar(QString::fromLatin1(k), QString::fromLatin1(v));
    return s;
  }
};

// The store is a named local so that it outlives the EventRows call that reads it. The default
// initial tempo of 500000 microseconds per quarter note is 120 BPM, which makes a tempo event of
// the same value show as 100%.
std::vector<EventRow> Rows(const char* profile, const std::vector<Command>& events,
                           const Vars& vars = {}, RootKey root = {}, bool exporting = false,
                           int64_t initTempo = 500000) {
  const SongVarStore store = vars.Store();
  return midiseq::EventRows(events,
                            {store, QByteArray(profile), initTempo, exporting, std::move(root)});
}

// The expected texts are those of columns 3 and 4. Without vars the profile is read with an empty
// store, which the paired cases below use to show what a variable changes.
struct Case {
  const char* profile;
  Command event;
  const char* event_text;
  const char* data_text;
  Vars vars = {};
};

// Every case gets its own Rows call with one event, so nothing carries over between cases, and
// at(0) throws instead of reading past the end if no row comes back.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const EventRow row = Rows(c.profile, {c.event}, c.vars).at(0);
    EXPECT_EQ(row[3], c.event_text) << c.profile << " " << c.data_text;
    EXPECT_EQ(row[4], c.data_text) << c.profile << " " << c.event_text;
  }
}

// A note on with velocity 0 is named as a note off, as MIDI defines it. On channel 10, the
// statuses ending in 9, keys take drum names and programs are drum kits.
TEST(EventListTexts, ChannelEventsByKind) {
  ExpectCases({
      {"mid", Channel(0x99, 36, 0), "Note Off", "Note = 36 (Bass Drum 1), velocity = 0"},
      {"mid", Channel(0x90, 60, 100), "Note On", "Note = 60 (C5), velocity = 100"},
      {"mid", Channel(0x81, 61, 64), "Note Off", "Note = 61 (C#5), velocity = 64"},
      {"mid", Channel(0xA0, 60, 5), "Polyphonic Aftertouch", "Note = 60 (C5), pressure = 5"},
      {"mid", Channel(0xC0, 5), "Program Change", "Instrument = 5 (Electric Piano 2)"},
      {"mid", Channel(0xC9, 25), "Program Change", "Drum Kit = 25 (TR-808)"},
      {"mid", Channel(0xD3, 64), "Channel Aftertouch", "Pressure = 64"},
      {"mid", WithValue(0xE0, 0, 8192), "Pitch Bend", "Value = 8192"},
  });
}

// Switch controllers are off up to 63 and on from 64. Loop points name just 0 and 127 and print
// other values as numbers. Controllers without a name show their number in hexadecimal, so 41
// reads [29], and those whose value means nothing, such as 123 and 97, leave the data column
// empty.
TEST(EventListTexts, ControllersByNumber) {
  ExpectCases({
      {"mid", Channel(0xB0, 123, 0), "Control: All Notes Off", ""},
      {"mid", Channel(0xB0, 126, 0), "Control: Mono Mode On",
       "Number of channels = 0 (same as number of voices in the receiver)"},
      {"mid", Channel(0xB0, 126, 4), "Control: Mono Mode On", "Number of channels = 4"},
      {"mid", Channel(0xB0, 64, 63), "Control: Sustain SW", "Off"},
      {"mid", Channel(0xB0, 69, 64), "Control: Hold 2 SW", "On"},
      {"mid", Channel(0xB0, 68, 64), "Control: Legato SW", "Legato"},
      {"mid", Channel(0xB0, 68, 10), "Control: Legato SW", "Normal"},
      {"mid", Channel(0xB9, 84, 36), "Control: Portamento Control", "Note = 36 (Bass Drum 1)"},
      {"mid", Channel(0xB0, 118, 0), "Control: Loop Point", "Loop Start"},
      {"mid", Channel(0xB0, 118, 127), "Control: Loop Point", "Loop End"},
      {"mid", Channel(0xB0, 118, 5), "Control: Loop Point", "Value = 5"},
      {"mid", Channel(0xB0, 122, 0), "Control: Local Control SW", "Off"},
      {"mid", Channel(0xB0, 122, 127), "Control: Local Control SW", "On"},
      {"mid", Channel(0xB0, 7, 100), "Control: Volume", "Value = 100"},
      {"mid", Channel(0xB0, 41, 1), "Control: Undefined [29] LSB", "Value = 1"},
      {"mid", Channel(0xB0, 97, 1), "Control: Data Entry -1", ""},
  });
}

TEST(EventListTexts, SystemAndMetaEvents) {
  ExpectCases({
      {"mid", WithData(0xF0, 0, {0xF7}), "System: Exclusive", "Data = F7"},
      {"mid", WithData(0xF7, 0, {}), "System: End of SysEx (EOX)", "No data"},
      {"mid", Channel(0xF1, 0x35), "System: Quarter Frame", "Message type = 3, value = 5"},
      {"mid", WithValue(0xF2, 0, 16), "System: Song Position Pointer",
       "16 beats (96 MIDI clocks) from start"},
      {"mid", Channel(0xF3, 2), "System: Song Select", "Value = 2"},
      {"mid", Channel(0xF8, 0), "System: Timing Clock", ""},
      {"mid", Channel(0xFF, 0x2F), "System: Meta Event", "End Of Track"},
      {"mid", WithValue(0xFF, 0x51, 500000), "System: Meta Event",
       "Tempo: 500.000 ms/4th (120 BPM, 100%)"},
      {"mid", WithValue(0xFF, 0x51, 400000), "System: Meta Event",
       "Tempo: 400.000 ms/4th (150 BPM, 125%)"},
      {"mid", WithValue(0xFF, 0x51, 1000001), "System: Meta Event",
       "Tempo: 1000.001 ms/4th (59 BPM, 50%)"},
      {"mid", WithValue(0xFF, 0x51, 0), "System: Meta Event", "Tempo: 0.000 ms/4th (0 BPM, 0%)"},
      {"mid", WithData(0xFF, 0x58, {4, 2, 24, 8}), "System: Meta Event",
       "Time Signature: 4/4 time, 24 MIDI clock(s) per dotted-quarter, 8 notated 32nd-notes per "
       "MIDI quarter note"},
      {"mid", WithData(0xFF, 0x59, {253, 1}), "System: Meta Event",
       "Key Signature: 3 flat(s) minor"},
      {"mid", WithData(0xFF, 0x59, {2, 0}), "System: Meta Event",
       "Key Signature: 2 sharp(s) major"},
      {"mid", WithData(0xFF, 0x7F, {}), "System: Meta Event", "Sequencer-Specific: No data"},
      {"mid", WithData(0xFF, 0x54, {96, 0, 3, 0, 0}), "System: Meta Event",
       "SMPTE Offset: Hour = 96, min = 0, sec = 3, fr = 0, ff = 0"},
      {"mid", Text(0x03, "Bass"), "System: Meta Event", "Track Name: Bass"},
      {"mid", Text(0x01, ""), "System: Meta Event", "Text: "},
      {"mid", WithValue(0xFF, 0x00, 3), "System: Meta Event", "Sequence Number: 3"},
      {"mid", WithValue(0xFF, 0x20, 9), "System: Meta Event", "MIDI Channel: 10"},
      {"mid", WithValue(0xFF, 0x21, 0), "System: Meta Event", "MIDI Port: 0"},
      {"mid", WithData(0xFF, 0x08, {0xAB, 0x01}), "System: Meta Event", "Undefined [08]: AB01"},
  });
}

// What a file cannot hold still reads without touching bytes the event does not have.
TEST(EventListTexts, ShortMetaEventsShowTheBytesTheyHave) {
  // Len claims five bytes while one is stored. The text has to stop at the stored bytes, because
  // going by Len would read beyond the array.
  Command longer = WithData(0xFF, 0x08, {0x01});
  longer.Len = 5;
  // A part is printed once its bytes are there. {6, 3} is enough for 6/8 but leaves out the clock
  // counts, a key signature of one byte lacks the mode, and with no bytes the bare name remains,
  // without a colon.
  ExpectCases({
      {"mid", WithData(0xFF, 0x54, {1, 2}), "System: Meta Event",
       "SMPTE Offset: Hour = 1, min = 2"},
      {"mid", WithData(0xFF, 0x58, {6, 3}), "System: Meta Event", "Time Signature: 6/8 time"},
      {"mid", WithData(0xFF, 0x58, {}), "System: Meta Event", "Time Signature"},
      {"mid", WithData(0xFF, 0x59, {}), "System: Meta Event", "Key Signature"},
      {"mid", WithData(0xFF, 0x59, {1}), "System: Meta Event", "Key Signature: 1 sharp(s)"},
      {"mid", longer, "System: Meta Event", "Undefined [08]: 01"},
  });
}

// The helper has no delta argument, so the ticks are set by hand. Events are numbered from 1 and
// channels too, so status 0x99 is channel 10; a meta event has no channel and leaves that column
// empty.
TEST(EventListTexts, NumberDeltaAndChannelColumns) {
  std::vector<Command> events = {Channel(0x99, 36, 100), WithValue(0xFF, 0x51, 500000)};
  events[0].Ticks = 96;
  const auto rows = Rows("mid", events);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[0][1], "96");
  EXPECT_EQ(rows[0][2], "10");
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[1][2], "");
  EXPECT_EQ(midiseq::EventListHeadings(),
            (EventRow{"nr", "Delta time", "Channel", "Event", "MIDI data"}));
}

// The percentage compares speeds, not durations: 400000 / 500000 is 80%, since a longer quarter
// note is a slower tempo. The BPM figure doesn't depend on the initial tempo.
TEST(EventListTexts, TempoPercentFollowsTheInitialTempo) {
  const auto rows = Rows("mid", {WithValue(0xFF, 0x51, 500000)}, {}, {}, false, 400000);
  EXPECT_EQ(rows[0][4], "Tempo: 500.000 ms/4th (120 BPM, 80%)");
}

// With no sharps or flats in the event there is no count to print, so the name of the root key is
// used even though nothing is being exported.
TEST(KeySignatureTexts, OutsideAnExportBySharpsAndFlats) {
  const RootKey c4{48, "C4", 0};
  const auto rows = Rows("mid", {WithData(0xFF, 0x59, {0, 0})}, {}, c4);
  EXPECT_EQ(rows[0][4], "Key Signature: Key C4 major");
}

// The root's index, text and key come from the song and not from the event; the event contributes
// only its mode byte.
TEST(KeySignatureTexts, WhileExportingByTheRootAndKeyOfTrackOne) {
  struct KeyCase {
    int index;
    const char* text;
    int key;
    uint8_t mode;
    const char* expected;
  };
  // The word before the name depends on the index together with the key, so the same C4 reads
  // plain with key 0 and flat with key 1. It doesn't follow from the note name alone: index 50 is
  // a sharp D4, while index 86, also a D, has no such word. Mode 0 is major and 1 is minor; for
  // another mode, like the 2 in the last case, the word is dropped.
  const KeyCase cases[] = {
      {48, "C4", 0, 0, "Key C4 major"},
      {48, "C4", 1, 1, "Key flat C4 minor"},
      {50, "D4", 0, 0, "Key sharp D4 major"},
      {49, "C4#/D4b", 0, 0, "Key flat C4#/D4b major"},
      {49, "C4#/D4b", 1, 1, "Key sharp C4#/D4b minor"},
      {57, "A4", 1, 1, "Key A4 minor"},
      {59, "B4", 0, 0, "Key sharp B4 major"},
      {53, "F4", 1, 1, "Key flat F4 minor"},
      {86, "D7", 0, 0, "Key D7 major"},
      {96, "C8", 0, 2, "Key C8"},
  };
  // The function is called directly with a fixed count of 5, which would read as five sharps
  // outside an export and must leave no trace in the text.
  for (const KeyCase& c : cases) {
    // The event's own sharps and flats play no part while exporting.
    EXPECT_EQ(midiseq::KeySignatureText({5, c.mode}, true, {c.index, c.text, c.key}), c.expected)
        << c.index;
  }
}

// In this profile a note on carries its own duration, so a note off has no effect and is marked as
// ignored, and so is a tempo. Several controllers get AIL names, with the queue number worked out
// from the controller: 32, 38 and 46 fall into queues 0, 1 and 2. A controller without a special
// meaning, such as 7, keeps its usual text.
TEST(ViewProfileTexts, ExtendedMidi) {
  Command play = Channel(0x90, 60, 100, 96);
  ExpectCases({
      {"xmi", play, "Play Note", "Note = 60 (C5), velocity = 100, duration = 96"},
      {"xmi", Channel(0x80, 60, 64), "Note Off", "Ignored"},
      {"xmi", WithValue(0xFF, 0x51, 500000), "System: Meta Event",
       "Tempo: 500.000 ms/4th (120 BPM, 100%) (ignored)"},
      {"xmi", Channel(0xB0, 32, 1), "Control: AIL sysex start address MSB (queue 0)", "Value = 1"},
      {"xmi", Channel(0xB0, 38, 1), "Control: AIL sysex start address KSB (queue 1)", "Value = 1"},
      {"xmi", Channel(0xB0, 46, 1), "Control: AIL final sysex data byte (queue 2)", "Value = 1"},
      {"xmi", Channel(0xB0, 58, 1), "Control: AIL Rhythm Setup Timbre", "Value = 1"},
      {"xmi", Channel(0xB0, 118, 1), "Control: AIL Clear Beat Count", "Value = 1"},
      {"xmi", Channel(0xB0, 120, 1), "Control: AIL Sequence Index", ""},
      {"xmi", Channel(0xB0, 7, 1), "Control: Volume", "Value = 1"},
  });
}

// The drum name appears only when the percussive variable is set; the same note without it ends at
// the pitch. A pitch change is shown as the distance from 100, so 80 reads -20% and 110 reads
// +10%, while 100 itself gets no sign. Panning names the middle, 64, and prints other values.
TEST(ViewProfileTexts, SopepoNote) {
  const Vars percussive{{{"SOP_Percussive", "1"}}};
  ExpectCases({
      {"sop", Channel(0x96, 36, 0, 48), "Play Note", "Note = 36 (C3) (Bass drum), duration = 48",
       percussive},
      {"sop", Channel(0x96, 36, 0, 48), "Play Note", "Note = 36 (C3), duration = 48"},
      {"sop", Channel(0xB0, 9, 80), "Pitch Change", "Value = -20%"},
      {"sop", Channel(0xB0, 9, 110), "Pitch Change", "Value = +10%"},
      {"sop", Channel(0xB0, 9, 100), "Pitch Change", "Value = 0%"},
      {"sop", Channel(0xB0, 10, 64), "Set Panning", "Middle"},
      {"sop", Channel(0xB0, 10, 5), "Set Panning", "Value = 5"},
      {"sop", Channel(0xB0, 17, 120), "Change Tempo", "Value = 120 BPM"},
      {"sop", Channel(0xB0, 7, 90), "Volume Change", "Value = 90"},
      {"sop", Channel(0xC0, 5), "Program Change", "Instrument = 5"},
  });
}

// The same status can mean different things here. A note off with a velocity above 0 is a
// retrigger under "ims" but an ordinary note off under "mus", and a note off for key 0 shows its
// velocity alone. Drum names depend on the channel as well as on the variable: status 0x97 adds
// the snare drum, while 0x99 with no variable adds nothing.
TEST(ViewProfileTexts, AdLibMusImsAndMdi) {
  const Vars percussive{{{"MUS_Percussive", "1"}}};
  // This payload is recognised as a speed change under "mus" when its length is 5 as well.
  Command speed = WithData(0xF0, 0, {127, 0, 1, 2, 0xF7});
  ExpectCases({
      {"mus", Channel(0x80, 0, 64), "Note Off", "Velocity = 64"},
      {"mus", Channel(0x80, 60, 64), "Note Off", "Note = 60 (C5), velocity = 64"},
      {"ims", Channel(0x80, 60, 64), "Note Retrigger", "Note = 60 (C5), velocity = 64"},
      {"ims", Channel(0x80, 60, 0), "Note Off", "Note = 60 (C5), velocity = 0"},
      {"mus", Channel(0x97, 38, 90), "Note On", "Note = 38 (D3), velocity = 90 (Snare drum)",
       percussive},
      {"mus", Channel(0x99, 38, 90), "Note On", "Note = 38 (D3), velocity = 90"},
      {"mus", Channel(0xA2, 40), "Volume Change", "Value = 40"},
      {"ims", Channel(0xFC, 0), "System: Song End", ""},
      {"mdi", Channel(0x80, 0, 64), "Note Off", "Velocity = 64"},
      {"mdi", Channel(0xD1, 30), "Volume Change", "Value = 30"},
      {"mdi", Channel(0xC0, 5), "Program Change", "Instrument = 5"},
  });
  EXPECT_EQ(Rows("mus", {speed})[0][3], "System: Set Speed");
  // The bytes stay the same and only Len changes, which is enough for the event to fall back to a
  // plain exclusive.
  speed.Len = 4;
  EXPECT_EQ(Rows("mus", {speed})[0][3], "System: Exclusive");
}

// The variable is named for the opposite state: ROL_Melodic "0" switches the drum names on, and
// without the variable they stay off. HERAD_V2 makes a note off drop its velocity. Under "cmf",
// transposing is shown in 128ths of a semitone, with 0 and 127 put into words, and an unlisted
// depth value such as 9 falls back to the plain number.
TEST(ViewProfileTexts, RolCmfAndHerad) {
  const Vars rhythm{{{"ROL_Melodic", "0"}}};
  // The name in the timbre event ends at its zero byte, so the 'x' behind it must not show up in
  // "Pn".
  Command timbre = WithData(0xFF, 0x7F, {1, 'P', 'n', 0, 'x'});
  ExpectCases({
      {"rol", Channel(0x90, 0, 100), "Note On", "", rhythm},
      {"rol", Channel(0x96, 36, 100), "Note On", "Note = 36 (C3) (Bass drum)", rhythm},
      {"rol", Channel(0x96, 36, 100), "Note On", "Note = 36 (C3)"},
      {"rol", timbre, "System: Set Timbre", "Name = Pn"},
      {"rol", WithData(0xFF, 0x7F, {3, 0}), "System: Set Pitch", "Sequencer-Specific: Data = 0300"},
      {"cmf", Channel(0xB0, 99, 2), "Control: Amplitude+Vibrato Depth",
       "Amplitude = 4.8 dB, vibrato = 7 cents"},
      {"cmf", Channel(0xB0, 99, 9), "Control: Amplitude+Vibrato Depth", "Value = 9"},
      {"cmf", Channel(0xB0, 102, 3), "Control: Set Marker Byte", "Value = 3"},
      {"cmf", Channel(0xB0, 104, 64), "Control: Transpose Up", "64/128 semitones"},
      {"cmf", Channel(0xB0, 105, 127), "Control: Transpose Down", "Full semitone"},
      {"cmf", Channel(0xB0, 105, 0), "Control: Transpose Down", "Not transposed"},
      {"herad", Channel(0x80, 60, 0), "Note Off", "Note = 60 (C5)", {{{"HERAD_V2", "1"}}}},
      {"herad", Channel(0x80, 60, 0), "Note Off", "Note = 60 (C5), velocity = 0"},
  });
}

// The rhythm state of one refresh moves on with the rows: a note takes the state that the
// events before it left.
TEST(ViewProfileTexts, RhythmEventsChangeTheSuffixOfTheNotesAfterThem) {
  // Controller 103 switches the rhythm mode with 1 and 0. The same note occurs before, between and
  // after the two switches, so the three texts differ only through the state left by the rows
  // above. One event per call, as in ExpectCases, couldn't show this.
  const Command note = Channel(0x9B, 36, 100);
  const auto cmf = Rows("cmf", {note, Channel(0xB0, 103, 1), note, Channel(0xB0, 103, 0), note});
  EXPECT_EQ(cmf[0][4], "Note = 36 (C3), velocity = 100");
  EXPECT_EQ(cmf[1][3], "Control: Rhythm Mode");
  EXPECT_EQ(cmf[1][4], "On");
  EXPECT_EQ(cmf[2][4], "Note = 36 (C3), velocity = 100 (Bass drum)");
  EXPECT_EQ(cmf[3][4], "Off");
  EXPECT_EQ(cmf[4][4], "Note = 36 (C3), velocity = 100");

  const Command drum = Channel(0x96, 36, 100);
  // Here a data block does the switching, with its last byte as the state: 1 turns rhythm on, 0
  // turns it off. It must be understood both in a meta event and in an exclusive one, so the block
  // comes once in either form.
  const auto mdi = Rows("mdi", {drum, WithData(0xFF, 0x7F, {0, 0, 63, 0, 2, 1}), drum,
                                WithData(0xF0, 0, {0, 0, 63, 0, 2, 0}), drum});
  EXPECT_EQ(mdi[0][4], "Note = 36 (C3), velocity = 100");
  EXPECT_EQ(mdi[1][3], "System: Meta Event");
  EXPECT_EQ(mdi[2][4], "Note = 36 (C3), velocity = 100 (Bass drum)");
  EXPECT_EQ(mdi[4][4], "Note = 36 (C3), velocity = 100");
}

// Variables are added step by step, and the order of the checks matters: the empty answers for
// "mus" and the others hold only until their names are set. Program 5 on channel index 9 reads
// "Unknown" because it is looked up among the drum kits, which have no kit of that number.
TEST(InstrumentNames, ByProfile) {
  SongVarStore vars;
  EXPECT_EQ(midiseq::GetInstName("mid", vars, 5, 0), "Electric Piano 2");
  EXPECT_EQ(midiseq::GetInstName("mid", vars, 5, 9), "Unknown");
  EXPECT_EQ(midiseq::GetInstName("mus", vars, 5, 0), "");
  EXPECT_EQ(midiseq::GetInstName("cmf", vars, 5, 0), "");
  EXPECT_EQ(midiseq::GetInstName("mdi", vars, 5, 0), "");
  EXPECT_EQ(midiseq::GetInstName("xmi", vars, 5, 0), "Electric Piano 2");
  EXPECT_EQ(midiseq::GetInstName("herad", vars, 5, 0), "Electric Piano 2");
  vars.SetVar("SND_Name#5", QStringLiteral("EPIANO2"));
  vars.SetVar("IMS_Name#5", QStringLiteral("EP-IMS"));
  vars.SetVar("SOP_SName#5", QStringLiteral("EPS"));
  EXPECT_EQ(midiseq::GetInstName("mus", vars, 5, 0), "EPIANO2");
  EXPECT_EQ(midiseq::GetInstName("ims", vars, 5, 0), "EP-IMS");
  EXPECT_EQ(midiseq::GetInstName("sop", vars, 5, 0), "EPS");
  // The short name is already stored under the same number, so this shows that the long name takes
  // precedence.
  vars.SetVar("SOP_LName#5", QStringLiteral("Electric piano long"));
  EXPECT_EQ(midiseq::GetInstName("sop", vars, 5, 0), "Electric piano long");

  EXPECT_EQ(midiseq::GetInstType("mid", vars, 9), "Drum Kit");
  EXPECT_EQ(midiseq::GetInstType("mid", vars, 0), "Instrument");
  EXPECT_EQ(midiseq::GetInstType("sop", vars, 9), "Instrument");
  EXPECT_EQ(midiseq::GetInstType("herad", vars, 9), "Drum Kit");
  // Setting an instrument variable is enough to change how "herad" reads programs: channel index 9
  // no longer means a drum kit, and the standard name that program 5 had before is gone.
  vars.SetVar("HERAD_Inst#0", QStringLiteral("x"));
  EXPECT_EQ(midiseq::GetInstType("herad", vars, 9), "Instrument");
  EXPECT_EQ(midiseq::GetInstName("herad", vars, 5, 0), "");
}

TEST(RhythmStart, FromTheProfilesVariables) {
  // An empty store must mean no rhythm for any of these profiles, including "rol", whose variable
  // is read the other way round: a missing ROL_Melodic doesn't count as 0.
  SongVarStore vars;
  for (const char* p : {"mid", "rol", "mus", "ims", "sop", "mdi", "cmf"})
    EXPECT_FALSE(midiseq::RhythmStartState(p, vars)) << p;
  vars.SetVar("ROL_Melodic", QStringLiteral("0"));
  // Any number other than 0 is meant to switch rhythm on, here 2, and "ims" reads the same
  // variable as "mus". For "cmf" none of these variables matters; its state changes through the
  // events themselves.
  vars.SetVar("MUS_Percussive", QStringLiteral("2"));
  vars.SetVar("SOP_Percussive", QStringLiteral("x"));
  EXPECT_TRUE(midiseq::RhythmStartState("rol", vars));
  EXPECT_TRUE(midiseq::RhythmStartState("ims", vars));
  EXPECT_FALSE(midiseq::RhythmStartState("sop", vars));  // not a number
  EXPECT_FALSE(midiseq::RhythmStartState("cmf", vars));
}

}  // namespace
