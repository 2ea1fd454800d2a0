// The Standard MIDI File writer: event bytes, running status, header and its failures.
#include <gtest/gtest.h>

#include <functional>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// Takes the event by value, so the caller's event stays as it was. The flag is a request: the
// writer leaves out the status byte only where the event before allows it, and otherwise clears
// the flag.
Command Flagged(Command c) {
  c.RunStatMode = true;
  return c;
}

Command Channel(uint8_t status, uint8_t p1, uint8_t p2, uint64_t ticks = 0, bool flag = false) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  c.RunStatMode = flag;
  return c;
}

// Value and data can be given at odds on purpose, to show which of them the writer uses: a tempo
// of 600000 with the data 1 2 3 4 is written as 09 27 C0. Len is read from the stored array,
// because `data` has been moved from by then.
Command Meta(uint8_t type, int64_t value = 0, std::vector<uint8_t> data = {}) {
  Command c = Event(0xFF, type);
  c.Value = value;
  c.DataArray = std::move(data);
  c.Len = c.DataArray.size();
  return c;
}

// The text goes into DataString alone; DataArray and Len are not set here, so the length in the
// file has to come from the string.
Command Text(uint8_t type, QByteArray text) {
  Command c = Event(0xFF, type);
  c.DataString = std::move(text);
  return c;
}

// The two data bytes must come from Value, seven bits each, low part first: 8192 = 64 * 128 + 0
// gives 00 40, and 200 = 1 * 128 + 72 gives 48 01.
Command WithValue(uint8_t status, int64_t value) {
  Command c = Event(status, 0x2F);  // a stale first data byte, as the editor leaves it
  c.Value = value;
  return c;
}

// The data is what follows the length byte, a closing F7 included. The writer adds none: an F7
// event with no data becomes F7 00.
Command SysEx(uint8_t status, std::vector<uint8_t> data) {
  Command c = Event(status);
  c.DataArray = std::move(data);
  c.Len = c.DataArray.size();
  return c;
}

// A song after New whose track 0 holds `events`.
void SongWithTrack(MidiFileModel& m, std::vector<Command> events) {
  // Must come first, since the assignment below replaces all that New put into track 0, its end of
  // track included. Cases that want one therefore list it themselves.
  OpenSong(m);
  m.Chunks[0].Data = std::move(events);
}

// The data of the first track chunk of a written file.
QByteArray FirstTrackData(const QByteArray& file) {
  // Skips the 14 bytes of the header chunk, then "MTrk" and the four length bytes. The result runs
  // to the end of the file, so it is a single track's data only when one track was written.
  return file.size() < 22 ? QByteArray() : file.mid(22);
}

struct TrackCase {
  const char* name;
  std::vector<Command> events;
  const char* data;  // the chunk's data after its length
};

// Head and data of the chunk are checked apart, so a wrong length shows by itself. Delays are
// written in groups of seven bits, high group first: 16384 = 1 * 128 * 128 becomes 81 80 00, and
// 2^28 - 1 fills the four groups a file allows. A flagged event still gets its status byte after a
// meta or SysEx event, after another status, and at the start of a track.
TEST(WriteMIDI, WritesEachEventAsItsTrackDataBytes) {
  const std::vector<TrackCase> cases = {
      {"end of track only", {EndOfTrack()}, "00 FF 2F 00"},
      {"deltas",
       {Event(0x90, 60, 0), Event(0x90, 60, 127), Event(0x90, 60, 128), Event(0x90, 60, 16383),
        Event(0x90, 60, 16384), Event(0x90, 60, (1u << 28) - 1), EndOfTrack()},
       "00 90 3C 00 7F 90 3C 00 81 00 90 3C 00 FF 7F 90 3C 00 81 80 00 90 3C 00 "
       "FF FF FF 7F 90 3C 00 00 FF 2F 00"},
      {"running status",
       {Channel(0x90, 0x3C, 0x7F), Channel(0x90, 0x3C, 0x7F, 0, true), EndOfTrack()},
       "00 90 3C 7F 00 3C 7F 00 FF 2F 00"},
      {"same status without the flag",
       {Channel(0x90, 0x3C, 0x7F), Channel(0x90, 0x3E, 0x7F), EndOfTrack()},
       "00 90 3C 7F 00 90 3E 7F 00 FF 2F 00"},
      {"flag on the first event",
       {Channel(0xB0, 7, 100, 0, true), EndOfTrack()},
       "00 B0 07 64 00 FF 2F 00"},
      {"channel event after a meta and a SysEx event",
       {Channel(0x90, 0x3C, 0x7F), Text(0x01, "a"), Channel(0x90, 0x3C, 0, 0, true),
        SysEx(0xF0, {0xF7}), Channel(0x90, 0x3E, 0, 0, true), EndOfTrack()},
       "00 90 3C 7F 00 FF 01 01 61 00 90 3C 00 00 F0 01 F7 00 90 3E 00 00 FF 2F 00"},
      {"note-off between two note-ons on channel 10",
       {Channel(0x99, 36, 100), Channel(0x89, 36, 0, 24, true), Channel(0x99, 38, 100, 0, true),
        EndOfTrack()},
       "00 99 24 64 18 89 24 00 00 99 26 64 00 FF 2F 00"},
      {"two status bytes in a row of system events",
       {Flagged(SysEx(0xF0, {0x7E, 0xF7})), Flagged(SysEx(0xF0, {0x7F, 0xF7})), EndOfTrack()},
       "00 F0 02 7E F7 00 F0 02 7F F7 00 FF 2F 00"},
      {"tempo from its value",
       {Meta(0x51, 600000, {1, 2, 3, 4}), EndOfTrack()},
       "00 FF 51 03 09 27 C0 00 FF 2F 00"},
      {"sequence number from its value",
       {Meta(0x00, 0x1234, {9}), EndOfTrack()},
       "00 FF 00 02 12 34 00 FF 2F 00"},
      {"port and channel prefix",
       {Meta(0x21, 0, {7}), Meta(0x20, 9, {3}), Meta(0x21, 0x102), EndOfTrack()},
       "00 FF 21 01 00 00 FF 20 01 09 00 FF 21 01 02 00 FF 2F 00"},
      {"empty texts",
       {Text(0x03, ""), Text(0x07, ""), EndOfTrack()},
       "00 FF 03 00 00 FF 07 00 00 FF 2F 00"},
      {"text in the 8-bit code page",
       {Text(0x05, "L\xE9"), EndOfTrack()},
       "00 FF 05 02 4C E9 00 FF 2F 00"},
      {"other meta events take their data",
       {Meta(0x58, 0, {4, 2, 24, 8}), Meta(0x7F, 0, {0x43}), Meta(0x09), EndOfTrack()},
       "00 FF 58 04 04 02 18 08 00 FF 7F 01 43 00 FF 09 00 00 FF 2F 00"},
      {"pitch bend and song position",
       {WithValue(0xE0, 8192), WithValue(0xE3, 0), WithValue(0xF2, 200), EndOfTrack()},
       "00 E0 00 40 00 E3 00 00 00 F2 48 01 00 FF 2F 00"},
      {"channel event lengths",
       {Channel(0x80, 1, 2), Channel(0xA0, 3, 4), Channel(0xB0, 5, 6), Channel(0xC0, 7, 8),
        Channel(0xD0, 9, 10), EndOfTrack()},
       "00 80 01 02 00 A0 03 04 00 B0 05 06 00 C0 07 00 D0 09 00 FF 2F 00"},
      {"system events",
       {SysEx(0xF0, {0x7E, 0x7F, 0xF7}), SysEx(0xF7, {}), Event(0xF1, 0x21), Event(0xF3, 2),
        Event(0xF6, 5), Event(0xF8), Event(0xFE), EndOfTrack()},
       "00 F0 03 7E 7F F7 00 F7 00 00 F1 21 00 F3 02 00 F6 00 F8 00 FE 00 FF 2F 00"},
      {"data bytes keep seven bits",
       {Channel(0x90, 0x80, 0xFF), Channel(0xC0, 0xC5, 0), EndOfTrack()},
       "00 90 00 7F 00 C0 45 00 FF 2F 00"},
      {"a track without its end of track", {Channel(0x90, 60, 100, 5)}, "05 90 3C 64 00 FF 2F 00"},
      {"a track without events", {}, "00 FF 2F 00"},
  };
  // A new model for each case keeps the flags and bytes that one write stores in its events out of
  // the next.
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    SongWithTrack(m, c.events);
    QByteArray file;
    ASSERT_TRUE(m.WriteMIDI(file));
    const QByteArray want = Hex(c.data);
    // The three upper length bytes are taken as zero and the size is cast to one byte, so the
    // expected data of a case must stay below 256 bytes.
    EXPECT_EQ(ToHex(file.mid(14, 8)), ToHex("MTrk" + Hex("00 00 00") + char(want.size())));
    EXPECT_EQ(ToHex(FirstTrackData(file)), ToHex(want));
    EXPECT_EQ(m.Chunks[0].Data.size(), c.events.size());  // an added end of track is not kept
  }
}

// Writing changes the model: flags that had no effect are cleared, and the bytes derived from
// Value are stored in the event. Both must leave the song's meaning alone, which the second write
// at the end shows.
TEST(WriteMIDI, ClearsFlagsThatCannotApplyAndStoresTheBytesItDerives) {
  MidiFileModel m;
  SongWithTrack(m, {Channel(0x90, 60, 1, 0, true), Text(0x01, "x"), Channel(0x90, 60, 2, 0, true),
                    Channel(0x90, 60, 3, 0, true), Flagged(SysEx(0xF0, {0xF7})),
                    WithValue(0xE0, 8192), WithValue(0xF2, 200),
                    Meta(0x51, 600000, {0x07, 0xA1, 0x20}), Meta(0x00, 3), EndOfTrack()});
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  const std::vector<Command>& d = m.Chunks[0].Data;
  // The first event has no status before it to repeat, and the text event before d[2] ends the
  // running status. d[3] follows d[2] with the same status, so its flag stays.
  EXPECT_FALSE(d[0].RunStatMode);
  EXPECT_FALSE(d[2].RunStatMode);
  EXPECT_TRUE(d[3].RunStatMode);
  EXPECT_FALSE(d[4].RunStatMode);
  EXPECT_EQ(d[5].BParm1, 0x00);
  EXPECT_EQ(d[5].BParm2, 0x40);
  EXPECT_EQ(d[6].BParm1, 0x48);
  EXPECT_EQ(d[6].BParm2, 0x01);
  // 600000 is 0x0927C0, stored high byte first in place of the old bytes for 500000. The sequence
  // number below gets two bytes in the same order.
  EXPECT_EQ(d[7].DataArray, (std::vector<uint8_t>{0x09, 0x27, 0xC0}));
  EXPECT_EQ(d[8].DataArray, (std::vector<uint8_t>{0x00, 0x03}));

  // Written again, the file is the same.
  QByteArray again;
  ASSERT_TRUE(m.WriteMIDI(again));
  EXPECT_EQ(ToHex(again), ToHex(file));
}

// The events are asked for with channel 0 in their status, yet the file holds 99 and 89: the
// channel comes from the track. The second note-on goes without its status byte, and each change
// between 99 and 89 writes it again.
TEST(WriteMIDI, EditorEventsOnChannel10UseRunningStatusUntilTheStatusChanges) {
  MidiFileModel m;
  OpenSong(m);
  for (int i = 0; i < 9; ++i) m.BAddTrackClick();
  // Bound after the tracks are added, because a growing chunk list may move its elements and leave
  // an earlier reference dangling.
  std::vector<Command>& data = m.Chunks[9].Data;  // track 9 takes channel 10
  m.NewEvent(9, 0, 0x90, 0);
  m.NewEvent(9, 1, 0x90, 0);
  m.NewEvent(9, 2, 0x80, 0);
  m.NewEvent(9, 3, 0x90, 0);
  // Four new events and the end of track that the track already had.
  ASSERT_EQ(data.size(), 5u);
  // Type 0 writes the selected track alone, so the first track chunk of the file is track 9. Under
  // type 1 it would be track 0.
  m.SongVars.SetVar(QStringLiteral("MIDIType"), 0);
  m.SetTrkChIndex(9);
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  EXPECT_EQ(ToHex(FirstTrackData(file)),
            ToHex(Hex("00 99 30 7F 00 30 7F 00 89 30 00 00 99 30 7F 00 FF 2F 00")));
}

TEST(WriteMIDI, HeaderCountsTheTracksAndLogsEachOne) {
  MidiFileModel m;
  OpenSong(m, {"One", "Two"});
  m.Log.clear();
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  // A header of 6 data bytes: type 1, three tracks (track 0 and the two added) and a division of
  // 96, which is 0x60.
  EXPECT_EQ(ToHex(file.left(14)), "4D 54 68 64 00 00 00 06 00 01 00 03 00 60");
  // Each track takes 12 bytes: "MTrk", the length, and the 4 bytes of its end of track. The titles
  // add no event.
  EXPECT_EQ(file.size(), 14 + 3 * 12);
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Writing MIDI header...", "[*] Writing track 0...",
                         "[+] Wrote 4 bytes.", "[*] Writing track 1...", "[+] Wrote 4 bytes.",
                         "[*] Writing track 2...", "[+] Wrote 4 bytes."}));
}

TEST(WriteMIDI, SmpteTimingWritesTheFrameRateAndTicksPerFrame) {
  MidiFileModel m;
  OpenSong(m);
  m.SongVars.SetVar(QStringLiteral("SMPTE"), -25);
  m.SongVars.SetVar(QStringLiteral("Division"), 40);
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  // The frame rate is written as a signed byte, -25 = 256 - 25 = 0xE7, followed by 40 = 0x28 ticks
  // per frame.
  EXPECT_EQ(ToHex(file.mid(12, 2)), "E7 28");

  m.SongVars.DelVar(QStringLiteral("SMPTE"));  // missing counts as 0
  // Emptied so that the offsets below count from the start of the second file.
  file.clear();
  ASSERT_TRUE(m.WriteMIDI(file));
  EXPECT_EQ(ToHex(file.mid(12, 2)), "00 28");
}

TEST(WriteMIDI, TypeZeroWritesOnlyTheSelectedTrack) {
  MidiFileModel m;
  OpenSong(m, {"One", "Two"}, 1);
  m.SongVars.SetVar(QStringLiteral("MIDIType"), 0);
  m.Chunks[1].Data.insert(m.Chunks[1].Data.begin(), Channel(0xC1, 3, 0));
  m.Log.clear();
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  EXPECT_EQ(ToHex(file.left(14)), "4D 54 68 64 00 00 00 06 00 00 00 01 00 60");
  // Seven bytes: 00 C1 03 for the program change, which has a single data byte, and four for the
  // end of track.
  EXPECT_EQ(ToHex(file.mid(14)), ToHex("MTrk" + Hex("00 00 00 07 00 C1 03 00 FF 2F 00")));
  EXPECT_EQ(m.Log, (QStringList{"[*] Writing MIDI header...", "[*] Writing track 1...",
                                "[+] Wrote 7 bytes."}));

  // With no track selected, type 0 still succeeds: the file is a bare header with a track count of
  // 0.
  m.SetTrkChIndex(-1);
  file.clear();
  ASSERT_TRUE(m.WriteMIDI(file));
  EXPECT_EQ(ToHex(file), "4D 54 68 64 00 00 00 06 00 00 00 00 00 60");
}

// Each entry spoils one thing in a song that could otherwise be written. The write must return
// false and leave the reason as the last log entry; what `file` then holds is not checked. The
// limit for a delay is 2^28 - 1, so 2^28 is the first value refused.
TEST(WriteMIDI, RefusesASequenceItCannotWrite) {
  struct Refusal {
    const char* name;
    std::function<void(MidiFileModel&)> spoil;
    const char* log;
  };
  const std::vector<Refusal> refusals = {
      {"no file type", [](MidiFileModel& m) { m.SongVars.DelVar("MIDIType"); },
       "[-] MIDI Type is not defined."},
      {"a file type that is no number",
       [](MidiFileModel& m) { m.SongVars.SetVar("MIDIType", QStringLiteral("one")); },
       "[-] MIDI Type is not defined."},
      {"no division", [](MidiFileModel& m) { m.SongVars.DelVar("Division"); },
       "[-] Division is not defined."},
      {"a delta of 2^28", [](MidiFileModel& m) { m.Chunks[0].Data[0].Ticks = 1u << 28; },
       "[-] Track 0 holds a delta time or a data length too large for a MIDI file."},
      {"the largest delta", [](MidiFileModel& m) { m.Chunks[0].Data[0].Ticks = ~uint64_t(0); },
       "[-] Track 0 holds a delta time or a data length too large for a MIDI file."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    MidiFileModel m;
    OpenSong(m);
    r.spoil(m);
    QByteArray file;
    EXPECT_FALSE(m.WriteMIDI(file));
    EXPECT_EQ(m.Log.last(), r.log);
  }
}

}  // namespace
