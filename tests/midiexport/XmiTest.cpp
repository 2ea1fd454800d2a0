// The Extended MIDI writer and its two converters.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include "midiexport/sequence/bytes/DeltaCodes.h"

#include "tests/midiexport/ExportSong.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// The length matters only for events in the "xmi" profile, where a note carries its own duration;
// in the "mid" profile it stays 0 and a separate note-off ends the note.
Command Note(uint8_t status, uint8_t key, uint8_t velocity, uint64_t ticks, uint64_t len = 0) {
  Command c = Event(status, key, ticks);
  c.BParm2 = velocity;
  c.Len = len;
  return c;
}

Command EndAfter(uint64_t ticks) {
  Command c = EndOfTrack();
  c.Ticks = ticks;
  return c;
}

// Only Value is set, in microseconds per quarter note; the writer has to derive the three data
// bytes from it.
Command Tempo(int64_t value, uint64_t ticks = 0) {
  Command c = Event(0xFF, 0x51, ticks);
  c.Value = value;
  return c;
}

// A model after New holding one track with the given events, "MIDIType" as given.
void OneTrack(MidiFileModel& m, std::vector<Command> events, int type) {
  // OpenSong supplies the division 96 and the initial tempo 500000 that the conversions calculate
  // with. The log is cleared last, so that a test can compare it whole with what its own call
  // wrote.
  OpenSong(m);
  m.Chunks[0].Data = std::move(events);
  m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(type));
  m.Log.clear();
}

// What the note events of a track say: status, key, velocity, delay and duration.
std::string Notes(const std::vector<Command>& data) {
  std::string out;
  for (const Command& e : data) {
    if (!out.empty()) out += ", ";
    // This check comes first because the end of track is also an FF event and would otherwise be
    // printed like the other meta events.
    if (midiseq::IsEndOfTrack(e)) {
      out += "end+" + std::to_string(e.Ticks);
      continue;
    }
    char text[64];
    // The status is hexadecimal but the parameters are decimal, so a tempo event, FF 51, reads "FF
    // 81 0" in the expected strings.
    std::snprintf(text, sizeof text, "%02X %d %d +%llu", e.Status, e.BParm1, e.BParm2,
                  static_cast<unsigned long long>(e.Ticks));
    out += text;
    if ((e.Status & 0xF0) == 0x90) out += " len " + std::to_string(e.Len);
  }
  return out;
}

// An XMIDI delay is the sum of its bytes, unlike the variable-length numbers of a standard MIDI
// file. A delay of 0 writes nothing, and a multiple of 127 gets no closing zero: 254 is 7F 7F,
// while 255 needs a third byte 01.
TEST(WriteDeltaXMI, WritesBytesOf127ThenTheRemainder) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, ""}, {1, "01"}, {127, "7F"}, {128, "7F 01"}, {254, "7F 7F"}, {255, "7F 7F 01"}};
  for (const auto& [delay, bytes] : cases) {
    QByteArray s;
    midiseq::WriteDeltaXMI(s, delay);
    EXPECT_EQ(ToHex(s), ToHex(Hex(bytes))) << delay;
  }
}

TEST(WriteXMI, OneEndOfTrackGivesTheGoldenFile) {
  MidiFileModel m;
  OneTrack(m, {EndOfTrack()}, 2);
  QByteArray F;
  ASSERT_TRUE(m.WriteXMI(F));
  EXPECT_EQ(ToHex(F), ToHex(ReadAll(GoldenPath("xmi_end.xmi"))));
  EXPECT_EQ(m.Log, (QStringList{"[*] Writing Extended MIDI file...", "[*] Writing XMIDI header...",
                                "[*] Writing track 0...", "[+] Wrote 12 bytes."}));
}

TEST(WriteXMI, EncodesEveryKindOfEventWithDurationsAndNoRunningStatus) {
  // The value 200 appears three times, each in another encoding: as this delay it is 7F 49 (127 +
  // 73), as a note duration 81 48 (1 * 128 + 72), and as the song position 48 01, low seven bits
  // first. The bend value 8192 splits into 00 and 40 in the same low-first way.
  Command bend = Event(0xE0, 0, 200);
  bend.Value = 8192;
  Command song = Event(0xF2);
  song.Value = 200;
  Command text = Event(0xFF, 0x03);
  text.DataString = "ab";
  Command sysex = Event(0xF0);
  sysex.DataArray = {0x7E, 0xF7};
  Command seq = Event(0xFF, 0x00);
  seq.Value = 0x0102;
  Command port = Event(0xFF, 0x21);
  port.Value = 3;
  MidiFileModel m;
  OneTrack(m,
           {Note(0x90, 60, 100, 0, 96), Note(0x90, 64, 100, 0, 200), Note(0x80, 60, 0, 0, 0),
            Event(0xB0, 7), Event(0xC1, 5), bend, song, text, sysex, seq, port, Tempo(600000),
            Event(0xF8), EndOfTrack()},
           2);
  // The event asks for running status, yet its 90 must still appear in the output.
  m.Chunks[0].Data[1].RunStatMode = true;
  QByteArray F;
  ASSERT_TRUE(m.WriteXMI(F));
  // Skipping 8 bytes passes the chunk name and its length. The note-off also carries a duration
  // byte, 00. The data come to 54 bytes, an even number, so no pad follows the end of track.
  EXPECT_EQ(ToHex(F.mid(F.indexOf("EVNT") + 8)),
            ToHex(Hex("90 3C 64 60  90 40 64 81 48  80 3C 00 00  B0 07 00  C1 05"
                      "7F 49 E0 00 40  F2 48 01  FF 03 02 61 62  F0 02 7E F7"
                      "FF 00 02 01 02  FF 21 01 03  FF 51 03 09 27 C0  F8  FF 2F 00")));
  // The derived bytes are kept in the events.
  const std::vector<Command>& d = m.Chunks[0].Data;
  EXPECT_EQ(d[5].BParm2, 0x40);
  EXPECT_EQ(d[6].BParm1, 0x48);
  EXPECT_EQ(d[11].DataArray, (std::vector<uint8_t>{0x09, 0x27, 0xC0}));
  EXPECT_EQ(d[9].DataArray, (std::vector<uint8_t>{0x01, 0x02}));
}

// The list is a count in two bytes, low byte first, followed by pairs of patch and bank.
// Controller 114 fills in the bank of the latest patch only while that is still open; a patch
// whose bank is never given gets 0. In the fourth case bank 2 goes to patch 5, the 7 finds no open
// patch and is dropped, and the 4 goes to patch 6.
TEST(WriteXMI, BuildsTheTimbreListByItsRules) {
  struct TimbreCase {
    const char* name;
    std::vector<Command> events;
    const char* timb;  // the TIMB chunk's content after its length, empty for none
  };
  auto ctl114 = [](uint8_t bank) {
    Command c = Event(0xB0, 114);
    c.BParm2 = bank;
    return c;
  };
  // Repeats are looked for among the patches only and regardless of channel: patch 5 on channel 2
  // is a repeat of the one on channel 0, but patch 6 is still added after a bank of 6.
  const std::vector<TimbreCase> cases = {
      {"no programs", {Event(0xB0, 7)}, ""},
      {"one patch, an odd list closed with 0", {Event(0xC0, 5)}, "01 00 05 00"},
      {"controller 114 gives the bank",
       {Event(0xC0, 5), ctl114(3), Event(0xC1, 9)},
       "02 00 05 03 09 00"},
      {"114 before the next patch goes to the previous one",
       {Event(0xC0, 5), ctl114(2), ctl114(7), Event(0xC0, 6), ctl114(4)},
       "02 00 05 02 06 04"},
      {"114 with every patch banked is ignored", {ctl114(9), Event(0xC0, 1)}, "01 00 01 00"},
      {"a repeated patch adds nothing",
       {Event(0xC0, 5), ctl114(1), Event(0xC2, 5), ctl114(8)},
       "01 00 05 01"},
      {"a bank value equal to a patch does not hide it",
       {Event(0xC0, 5), ctl114(6), Event(0xC0, 6)},
       "02 00 05 06 06 00"},
  };
  for (const TimbreCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    std::vector<Command> events = c.events;
    events.push_back(EndOfTrack());
    OneTrack(m, events, 2);
    QByteArray F;
    ASSERT_TRUE(m.WriteXMI(F));
    // The file header takes 34 bytes, so the track's FORM starts here. Its length is at 4, its
    // type at 8 and its first chunk at 12, with that chunk's length at 16 and content at 20.
    const QByteArray form = F.mid(34);
    if (!*c.timb) {
      // Without programs the chunk is left out altogether instead of being written with a count of
      // 0.
      EXPECT_EQ(form.mid(12, 4), "EVNT");
      continue;
    }
    const QByteArray timb = Hex(c.timb);
    ASSERT_EQ(form.mid(12, 4), "TIMB");
    // Chunk lengths have the high byte first, in contrast to the count inside the list. One byte
    // is enough for the small sizes here.
    EXPECT_EQ(ToHex(form.mid(16, 4)), ToHex(Hex("00 00 00") + char(timb.size())));
    EXPECT_EQ(ToHex(form.mid(20, timb.size())), ToHex(timb));
    EXPECT_EQ(form.mid(20 + timb.size(), 4), "EVNT");
    // A length leaves out the 8 bytes of name and length themselves; with one track the FORM runs
    // to the end of the file.
    EXPECT_EQ(ToHex(form.mid(4, 4)), ToHex(Hex("00 00 00") + char(form.size() - 8)));
  }
}

TEST(WriteXMI, PadsOddEventDataAndCountsThePad) {
  MidiFileModel m;
  OneTrack(m, {Event(0xC0, 5), EndOfTrack()}, 2);  // C0 05 FF 2F 00: five bytes
  QByteArray F;
  ASSERT_TRUE(m.WriteXMI(F));
  const qsizetype evnt = F.indexOf("EVNT");
  EXPECT_EQ(ToHex(F.mid(evnt)), ToHex("EVNT" + Hex("00 00 00 06 C0 05 FF 2F 00 00")));
  EXPECT_EQ(F.size() % 2, 0);
  // A status of F8 has no parameters, so the 5 still held in the event is not written.
  m.Chunks[0].Data[0].Status = 0xF8;  // F8 FF 2F 00: even, no pad
  F.clear();
  ASSERT_TRUE(m.WriteXMI(F));
  EXPECT_EQ(ToHex(F.mid(F.indexOf("EVNT"))), ToHex("EVNT" + Hex("00 00 00 04 F8 FF 2F 00")));
}

TEST(WriteXMI, TypeZeroWritesTheSelectedTrackOnlyAndTypeOneWarnsAndWritesAll) {
  MidiFileModel m;
  OpenSong(m, {"One", "Two"}, 1);
  m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(0));
  QByteArray F;
  ASSERT_TRUE(m.WriteXMI(F));
  // Bytes 20 and 21 hold the number of tracks, low byte first.
  EXPECT_EQ(ToHex(F.mid(20, 2)), "01 00");
  // One XMID belongs to the catalogue around the tracks and one to the single track written.
  EXPECT_EQ(F.count("XMID"), 2);

  m.SetTrkChIndex(-1);
  F.clear();
  ASSERT_TRUE(m.WriteXMI(F));
  // Type 0 without a selected track still succeeds and gives the bare header. The catalogue length
  // is then 4, for its XMID tag alone.
  EXPECT_EQ(F.size(), 34);
  EXPECT_EQ(ToHex(F.mid(20, 2)), "00 00");
  EXPECT_EQ(ToHex(F.mid(26, 4)), "00 00 00 04");

  m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(1));
  m.Log.clear();
  F.clear();
  ASSERT_TRUE(m.WriteXMI(F));
  EXPECT_EQ(ToHex(F.mid(20, 2)), "03 00");
  EXPECT_EQ(m.Log[1], "[*] Warning: MIDI Type-1 is not supported by XMIDI.");
  // The catalogue length counts everything after its own field, which ends at byte 30.
  EXPECT_EQ(ToHex(F.mid(26, 4)), ToHex(Hex("00 00 00") + char(F.size() - 30)));

  m.SongVars.DelVar(QStringLiteral("MIDIType"));
  F.clear();
  EXPECT_FALSE(m.WriteXMI(F));
  EXPECT_EQ(m.Log.last(), "[-] MIDI Type is not defined.");
}

// Both directions of conversion share this form; the expected text is what Notes prints for the
// converted track.
struct ConvertCase {
  const char* name;
  std::vector<Command> events;
  const char* expected;
};

// XMIDI counts 120 ticks a second, so a quarter of 96 ticks lasting half a second becomes 60.
// Note-offs vanish and their delays pass to the next event kept: in the first case 30 and 60 add
// up to the end's 90. In the second, the first note-off closes both notes of the key, which leaves
// the last one unmatched. The final case shows 2.5 going to 2 and 7.5 to 8.
TEST(ConvertMidXmi, PairsNotesIntoDurationsAndRescalesTheDelays) {
  // Division 96 at the initial tempo 500000: a delay of 96 becomes 60.
  const std::vector<ConvertCase> cases = {
      {"note-off and a velocity-0 note-on close notes",
       {Note(0x90, 60, 100, 0), Note(0x90, 64, 90, 48), Note(0x80, 60, 0, 48),
        Note(0x90, 64, 0, 96), EndOfTrack()},
       "90 60 100 +0 len 60, 90 64 90 +30 len 90, end+90"},
      {"overlapping notes of one key close at the first matching note-off",
       {Note(0x90, 60, 100, 0), Note(0x90, 60, 80, 96), Note(0x80, 60, 0, 96),
        Note(0x80, 60, 0, 96), EndOfTrack()},
       "90 60 100 +0 len 120, 90 60 80 +60 len 60, end+120"},
      {"an unmatched note-off goes, its delay with the next event",
       {Note(0x81, 50, 0, 96), Note(0x91, 50, 100, 96), Note(0x81, 50, 0, 96), EndAfter(96)},
       "91 50 100 +120 len 60, end+120"},
      {"a note open at the end lasts to the track's end",
       {Note(0x92, 40, 100, 0), Note(0x92, 41, 100, 96), EndAfter(192)},
       "92 40 100 +0 len 180, 92 41 100 +60 len 120, end+120"},
      {"another channel's note-off leaves the note open",
       {Note(0x90, 60, 100, 0), Note(0x81, 60, 0, 96), EndOfTrack()},
       "90 60 100 +0 len 60, end+60"},
      {"halves round to even",
       {Note(0x90, 60, 100, 4), Note(0x80, 60, 0, 12), EndOfTrack()},
       "90 60 100 +2 len 8, end+8"},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OneTrack(m, c.events, 0);
    m.ConvertEvents("xmi");
    EXPECT_EQ(Notes(m.Chunks[0].Data), c.expected);
    EXPECT_EQ(m.EventProfile, "xmi");
    // The number in the log is that of the events remaining after the note-offs were taken out.
    EXPECT_EQ(m.Log,
              (QStringList{
                  "[*] Converting Standard MIDI to Extended MIDI...",
                  QStringLiteral("[+] Track #0: %1 events converted.").arg(m.Chunks[0].Data.size()),
                  "[+] Done."}));
  }
}

TEST(ConvertMidXmi, FollowsTheTempoAcrossTracksAndMergesTypeOne) {
  MidiFileModel m;
  OpenSong(m, {"Two"});
  m.Chunks[0].Data = {Tempo(250000, 96), Note(0x90, 60, 100, 96), Note(0x80, 60, 0, 96),
                      EndOfTrack()};
  // This note has no note-off and the end comes at the same time, so its duration is 0.
  m.Chunks[1].Data = {Note(0x91, 62, 100, 96), EndOfTrack()};
  m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(2));
  m.ConvertEvents("xmi");
  // Track 0: 96 at 500000 gives 60, after the tempo event 250000 halves it.
  EXPECT_EQ(Notes(m.Chunks[0].Data), "FF 81 0 +60, 90 60 100 +30 len 30, end+30");
  // The tempo carries into track 1.
  EXPECT_EQ(Notes(m.Chunks[1].Data), "91 62 100 +30 len 0, end+0");

  MidiFileModel merged;
  OpenSong(merged, {"Two"});
  merged.Chunks[0].Data = {Note(0x90, 60, 100, 0), Note(0x80, 60, 0, 96), EndOfTrack()};
  merged.Chunks[1].Data = {Note(0x91, 62, 100, 48), Note(0x81, 62, 0, 96), EndOfTrack()};
  merged.Log.clear();
  // New leaves the type at 1, which makes the conversion join the tracks by absolute time before
  // pairing notes. The second note runs from 48 to 144, that is 96 ticks or 60 after scaling.
  merged.ConvertEvents("xmi");
  ASSERT_EQ(merged.Chunks.size(), 1u);
  EXPECT_EQ(Notes(merged.Chunks[0].Data), "90 60 100 +0 len 60, 91 62 100 +30 len 60, end+60");
  EXPECT_EQ(merged.Log[1], "[*] Warning: MIDI Type-1 is not supported by XMIDI.");
  uint16_t type = 0, division = 0;
  ASSERT_TRUE(merged.SongVars.GetVar(QStringLiteral("MIDIType"), type));
  ASSERT_TRUE(merged.SongVars.GetVar(QStringLiteral("Division"), division));
  // The conversion also updates the song variables: the joined result is type 2, and its division
  // is the 60 ticks that a quarter has at tempo 500000.
  EXPECT_EQ(type, 2);
  EXPECT_EQ(division, 60);
}

// A missing division and a division of 0 are both refused before any event is touched, since there
// would be nothing to scale the delays by.
TEST(ConvertMidXmi, WithoutADivisionChangesNothing) {
  for (const char* division : {"", "0"}) {
    SCOPED_TRACE(division);
    MidiFileModel m;
    OneTrack(m, {Note(0x90, 60, 100, 0), Note(0x80, 60, 0, 96), EndOfTrack()}, 0);
    if (*division)
      m.SongVars.SetVar(QStringLiteral("Division"), QString::fromLatin1(division));
    else
      m.SongVars.DelVar(QStringLiteral("Division"));
    const midiseq::ChunkList before = m.Chunks;
    m.ConvertEvents("xmi");
    EXPECT_EQ(m.Chunks, before);
    EXPECT_EQ(m.EventProfile, "mid");
    EXPECT_EQ(m.Log.last(), "[-] Division is not defined.");
  }
}

// Each duration becomes a note-off with velocity 0, placed where the note ends, and the length is
// reset to 0. In the third case the notes end at 5 and 12 and the program change comes at 20, so
// its delay of 20 is split into 5, 7 and 8. In the fourth, the end of track moves from 30 to 90 so
// that the longer note can finish.
TEST(ConvertXmiMid, PutsNoteOffsWhereTheDurationsEnd) {
  // "InitTempo" 500000 and no tempo event: the delays stay as they are.
  const std::vector<ConvertCase> cases = {
      {"a zero duration is closed at once",
       {Note(0x90, 60, 100, 5, 0), EndAfter(3)},
       "90 60 100 +5 len 0, 80 60 0 +0, end+3"},
      {"notes ending together, in start order, only the first with the delay",
       {Note(0x90, 60, 100, 0, 20), Note(0x91, 64, 100, 10, 10), Note(0x90, 67, 100, 0, 10),
        EndAfter(30)},
       "90 60 100 +0 len 0, 91 64 100 +10 len 0, 90 67 100 +0 len 0, 80 60 0 +10, "
       "81 64 0 +0, 80 67 0 +0, end+20"},
      {"an offending event's delay is split around the note-offs",
       {Note(0x90, 60, 100, 0, 5), Note(0x90, 62, 100, 0, 12), Event(0xC0, 1, 20), EndOfTrack()},
       "90 60 100 +0 len 0, 90 62 100 +0 len 0, 80 60 0 +5, 80 62 0 +7, C0 1 0 +8, end+0"},
      {"notes sounding at the end close before it, which follows with delay 0",
       {Note(0x90, 60, 100, 0, 50), Note(0x90, 62, 100, 10, 80), EndAfter(20)},
       "90 60 100 +0 len 0, 90 62 100 +10 len 0, 80 60 0 +40, 80 62 0 +40, end+0"},
      {"a note-off in the profile goes, its delay with the next event",
       {Note(0x90, 60, 100, 0, 8), Note(0x80, 61, 0, 3), EndAfter(7)},
       "90 60 100 +0 len 0, 80 60 0 +8, end+2"},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OneTrack(m, c.events, 2);
    // The profile tells the model how its events are to be read, so it has to be set by hand for
    // events that were built with durations.
    m.EventProfile = "xmi";
    m.ConvertEvents("mid");
    EXPECT_EQ(Notes(m.Chunks[0].Data), c.expected);
    EXPECT_EQ(m.EventProfile, "mid");
    EXPECT_EQ(m.Log.last(), "[+] Done.");
  }
}

// There is no end of track here, so nothing triggers the closing of the open notes: they lose
// their durations, get no note-offs and are only counted in the warning. At tempo 250000 a quarter
// lasts 30 XMIDI ticks but must come out as 60, so the delay of 30 doubles.
TEST(ConvertXmiMid, WarnsOfNotesLeftWithoutAnEndAndRescalesByTheTempo) {
  MidiFileModel m;
  OneTrack(m, {Tempo(250000, 0), Note(0x90, 60, 100, 30, 60), Note(0x90, 62, 100, 0, 90)}, 2);
  m.EventProfile = "xmi";
  m.ConvertEvents("mid");
  EXPECT_EQ(Notes(m.Chunks[0].Data), "FF 81 0 +0, 90 60 100 +60 len 0, 90 62 100 +0 len 0");
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Extended MIDI to Standard MIDI...",
                                "[*] Warning: There are 2 active notes at track end.",
                                "[+] Track #0: 3 events converted.", "[+] Done."}));
}

TEST(ConvertXmiMid, WithoutAnInitialTempoChangesNothing) {
  MidiFileModel m;
  OneTrack(m, {Note(0x90, 60, 100, 0, 10), EndOfTrack()}, 2);
  m.EventProfile = "xmi";
  m.SongVars.DelVar(QStringLiteral("InitTempo"));
  // The copy is taken before the call, to show that a refused conversion leaves no track half
  // converted.
  const midiseq::ChunkList before = m.Chunks;
  m.ConvertEvents("mid");
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.EventProfile, "xmi");
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");
}

// A played note: where it starts and ends, and how many distinct event times lie up to its end
// (each a delay that a conversion rounds).
struct Played {
  uint8_t channel;
  uint8_t key;
  uint64_t start;
  uint64_t end;
  int roundings;
};

// Times are absolute, the running sum of the delays. A note-off, or a note-on with velocity 0,
// closes all open notes of its channel and key, the same rule that the converter follows. A note
// that is never closed keeps its start as its end.
std::vector<Played> PlayedNotes(const std::vector<Command>& data) {
  std::vector<Played> notes;
  // These are positions in the notes vector and not pointers, because adding a note may move its
  // elements.
  std::vector<size_t> open;
  uint64_t now = 0;
  int times = 0;
  for (const Command& e : data) {
    // Delays of 0 stay exact when scaled, so only the others count as a possible rounding.
    if (e.Ticks > 0) ++times;
    now += e.Ticks;
    const uint8_t kind = e.Status & 0xF0, channel = e.Status & 0x0F;
    if (kind == 0x90 && e.BParm2 > 0) {
      notes.push_back({channel, e.BParm1, now, now, times});
      open.push_back(notes.size() - 1);
    } else if (kind == 0x80 || kind == 0x90) {
      std::erase_if(open, [&](size_t k) {
        if (notes[k].channel != channel || notes[k].key != e.BParm1) return false;
        notes[k].end = now;
        notes[k].roundings = times;
        return true;
      });
    }
  }
  return notes;
}

TEST(XmiRoundTrip, AnExportedSongKeepsItsNotesWithinTheRoundingOfBothConversions) {
  QTemporaryDir dir;
  MidiFileModel m;
  OpenSong(m);
  BuildExportSong(m, [&] { m.BAddTrackClick(); });
  std::vector<int> all(m.Chunks.size());
  for (size_t t = 0; t < all.size(); ++t) all[t] = int(t);
  // The export joins all tracks into one, so the notes to compare with are taken from a merged
  // copy before saving changes the model.
  const std::vector<Played> before = PlayedNotes(m.MergeTracksUsingTicks(all, true).Data);
  // A fixed count keeps the comparison below from passing on an empty list.
  ASSERT_EQ(before.size(), 58u);

  // Saving under this extension converts the events in the model itself, not just in the file,
  // which is why the way back can start from memory.
  ASSERT_TRUE(m.SaveFile(dir.filePath("song.xmi")));
  EXPECT_EQ(m.EventProfile, "xmi");
  EXPECT_EQ(ReadAll(dir.filePath("song.xmi")).left(4), "FORM");
  m.ConvertEvents("mid");
  EXPECT_EQ(m.EventProfile, "mid");
  ASSERT_EQ(m.Chunks.size(), 1u);
  const std::vector<Played> after = PlayedNotes(m.Chunks[0].Data);
  ASSERT_EQ(after.size(), before.size());
  // 60 ticks a quarter now; the tempo event at the start scales each delay on the way there
  // and back, each time to the nearest tick.
  const double back = 500000.0 / 461538.0;
  // Each delay is rounded on its own, so the errors add up along the track. The first rounding, at
  // most half a tick, is stretched by about 1.083 on the way back and the second adds another
  // half, so the limit is about 1.04 ticks per delay, or 10.4 after ten. The factor 0.625 is 60 /
  // 96.
  for (size_t k = 0; k < before.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(after[k].channel, before[k].channel);
    EXPECT_EQ(after[k].key, before[k].key);
    EXPECT_NEAR(double(after[k].start), before[k].start * 0.625,
                before[k].roundings * (0.5 * back + 0.5) + 1e-9);
    EXPECT_NEAR(double(after[k].end), before[k].end * 0.625,
                before[k].roundings * (0.5 * back + 0.5) + 1e-9);
  }

  const QString midi = dir.filePath("back.mid");
  ASSERT_TRUE(m.SaveFile(midi));
  const ReaderRun mido = ReadWithMido(midi);
  // The comparison above has already run by now; only the check by an independent reader is
  // skipped.
  if (!mido.available) GTEST_SKIP() << "python3-mido is not installed";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  // Type and division come from the variables set by the first conversion, which the way back
  // leaves alone.
  EXPECT_TRUE(mido.output.startsWith("type 2 tracks 1 division 60\n")) << mido.output.toStdString();
  EXPECT_EQ(mido.output.count("note_on"), 58);
  // The restored note-offs must be real ones, as the reader would list a note-on with velocity 0
  // under note_on.
  EXPECT_EQ(mido.output.count("note_off"), 58);
}

}  // namespace
