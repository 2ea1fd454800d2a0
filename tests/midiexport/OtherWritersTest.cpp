// The RIFF, raw and SysEx writers, the tempo fix before a MIDI file, the percussion maps.
#include <gtest/gtest.h>

#include "midiexport/sequence/save/Percussion.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// The length is passed apart from the data so that a case can make the two disagree.
Command SysEx(std::vector<uint8_t> data, uint64_t len) {
  Command c = Event(0xF0);
  c.DataArray = std::move(data);
  c.Len = len;
  return c;
}

TEST(WriteRMI, WrapsTheMidiFileInARiffFormWithAnEvenLength) {
  MidiFileModel m;
  OpenSong(m);
  Command text = Event(0xFF, 0x01);
  text.DataString = QByteArray(21, 'x');
  m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), text);
  QByteArray midi;
  ASSERT_TRUE(m.WriteMIDI(midi));
  // 14 bytes of file header, 8 of track header and 29 of events: 4 + 21 for the text and 4 for the
  // end of track. The odd size is what calls for a pad byte.
  ASSERT_EQ(midi.size(), 51);

  m.Log.clear();
  QByteArray rmi;
  ASSERT_TRUE(m.WriteRMI(rmi));
  ASSERT_EQ(rmi.size(), 72);
  // The RIFF size 0x40 is 64, the 72 bytes of the file less the 8 of its own header, and includes
  // the pad byte. The data size 0x33 is 51, the MIDI file without the pad.
  EXPECT_EQ(ToHex(rmi.left(20)),
            ToHex("RIFF" + Hex("40 00 00 00") + "RMIDdata" + Hex("33 00 00 00")));
  EXPECT_EQ(ToHex(rmi.mid(20, 51)), ToHex(midi));
  EXPECT_EQ(rmi.at(71), '\0');
  EXPECT_EQ(m.Log, (QStringList{"[*] Writing RIFF header...", "[*] Writing RIFF data...",
                                "[*] Writing MIDI header...", "[*] Writing track 0...",
                                "[+] Wrote 29 bytes.", "[*] Finalizing RIFF header..."}));

  // An even file takes no pad byte.
  m.Chunks[0].Data[0].DataString = QByteArray(22, 'x');
  rmi.clear();
  ASSERT_TRUE(m.WriteRMI(rmi));
  EXPECT_EQ(rmi.size(), 20 + 52);
  // 52 bytes without a pad take the same room as 51 with one, so the RIFF size is again 64.
  EXPECT_EQ(ToHex(rmi.mid(4, 4)), "40 00 00 00");

  // A failure inside the MIDI writer has to come out as a failure of the RMI writer, with the MIDI
  // writer's message last in the log.
  m.SongVars.DelVar(QStringLiteral("Division"));
  rmi.clear();
  EXPECT_FALSE(m.WriteRMI(rmi));
  EXPECT_EQ(m.Log.last(), "[-] Division is not defined.");
}

TEST(WriteRaw, WritesTheSelectedTrackDataOnlyUnderTheMidiEventFormat) {
  MidiFileModel m;
  OpenSong(m, {"Two"}, 1);
  m.Chunks[1].Data.insert(m.Chunks[1].Data.begin(), Event(0xC1, 4, 200));
  m.Log.clear();
  QByteArray raw;
  ASSERT_TRUE(m.WriteRaw(raw));
  // The delay 200 is 1 * 128 + 72, so it takes the two bytes 81 48. No track header precedes the
  // events.
  EXPECT_EQ(ToHex(raw), "81 48 C1 04 00 FF 2F 00");
  EXPECT_EQ(m.Log, (QStringList{"[*] Writing raw MIDI data...", "[+] Wrote 8 bytes."}));

  // Another event format is no error: the call succeeds and writes nothing.
  m.EventFormat = "xmi";
  raw.clear();
  ASSERT_TRUE(m.WriteRaw(raw));
  EXPECT_TRUE(raw.isEmpty());
  EXPECT_EQ(m.Log.last(), "[+] Wrote 0 bytes.");

  // The format is put back first, so that the missing selection is the only reason left to fail.
  m.EventFormat = "mid";
  m.SetTrkChIndex(-1);
  EXPECT_FALSE(m.WriteRaw(raw));
  EXPECT_EQ(m.Log.last(), "[-] No track selected.");
}

TEST(WriteSYX, WritesEachSysExOfTheSelectedTrackEndedOnce) {
  struct SyxCase {
    const char* name;
    std::vector<Command> events;
    const char* bytes;
  };
  // The bytes written are limited by both the length field and the real data size: length 1 over
  // three bytes gives 7E alone, length 1000 over one byte gives that one byte. F7 is then added
  // unless the last byte written is already F7. In the case of length 0 the stored F7 is not
  // reached, so the one in the output is the added one.
  const std::vector<SyxCase> cases = {
      {"ends with F7", {SysEx({0x7E, 0x7F, 0xF7}, 3)}, "F0 7E 7F F7"},
      {"without F7", {SysEx({0x7E, 0x7F}, 2)}, "F0 7E 7F F7"},
      {"no data", {SysEx({}, 0)}, "F0 F7"},
      {"length 0 over data", {SysEx({0xF7}, 0)}, "F0 F7"},
      {"length below the data", {SysEx({0x7E, 0x7F, 0xF7}, 1)}, "F0 7E F7"},
      {"length past the data", {SysEx({0x7E}, 1000)}, "F0 7E F7"},
      {"other events skipped",
       {Event(0x90, 60), SysEx({0x41}, 1), Event(0xF7), Event(0xFF, 0x7F), SysEx({0x42}, 1)},
       "F0 41 F7 F0 42 F7"},
  };
  for (const SyxCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OpenSong(m);
    // The events go in front of the end of track, which must be skipped by the writer too.
    m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), c.events.begin(), c.events.end());
    m.Log.clear();
    QByteArray syx;
    ASSERT_TRUE(m.WriteSYX(syx));
    EXPECT_EQ(ToHex(syx), ToHex(Hex(c.bytes)));
    EXPECT_EQ(m.Log, (QStringList{"[*] Writing System Exclusive data...",
                                  QStringLiteral("[+] Wrote %1 bytes.").arg(syx.size())}));
  }

  MidiFileModel m;
  OpenSong(m);
  m.SetTrkChIndex(-1);
  QByteArray syx;
  EXPECT_FALSE(m.WriteSYX(syx));
  EXPECT_EQ(m.Log.last(), "[-] No track selected.");
}

TEST(ConvertMidFixTempo, PutsAnInitialTempoAtTheHeadOfTrackZeroOnce) {
  MidiFileModel m;
  OpenSong(m, {"Two"});
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
  m.ConvertEvents("mid");
  ASSERT_EQ(m.Chunks[0].Data.size(), 2u);
  const Command& tempo = m.Chunks[0].Data[0];
  EXPECT_EQ(tempo.Status, 0xFF);
  EXPECT_EQ(tempo.BParm1, 0x51);
  EXPECT_EQ(tempo.Value, 600000);
  EXPECT_EQ(tempo.Ticks, 0u);
  EXPECT_EQ(m.Chunks[1].Data.size(), 1u);
  QString init;
  ASSERT_TRUE(m.SongVars.GetVar(QStringLiteral("InitTempo"), init));
  // The tempo has moved into the track, so the variable falls back to 500000 microseconds per
  // beat, the tempo MIDI assumes when none is given.
  EXPECT_EQ(init, "500000");
  EXPECT_EQ(m.EventProfile, "mid");

  // With the variable back at the default, neither a direct call nor another conversion may add a
  // second tempo event.
  m.Convert_MID_FixTempo();
  m.ConvertEvents("mdi");
  EXPECT_EQ(m.Chunks[0].Data.size(), 2u);
  QByteArray file;
  ASSERT_TRUE(m.WriteMIDI(file));
  // Offset 22 is the first event of track 0, after 14 bytes of file header and 8 of track header.
  // 600000 is 0x0927C0.
  EXPECT_EQ(ToHex(file.mid(22, 7)), "00 FF 51 03 09 27 C0");

  // Through the profile "mdi", and not at all without a track or a tempo to carry.
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(400000));
  m.ConvertEvents("mdi");
  EXPECT_EQ(m.Chunks[0].Data[0].Value, 400000);
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
  // With no track to take the event, the variable must keep its 600000; resetting it would lose
  // the tempo.
  m.Chunks.clear();
  m.Convert_MID_FixTempo();
  ASSERT_TRUE(m.SongVars.GetVar(QStringLiteral("InitTempo"), init));
  EXPECT_EQ(init, "600000");
}

TEST(MapPercussion, MovesThePercussionVoicesToTheDrumChannelWithADrumKey) {
  using Map = void (*)(Command&);
  struct MapCase {
    Map map;
    uint8_t status, key;
    uint8_t wantStatus, wantKey;
  };
  const Map adlib = midiseq::MapPercussion;
  const Map cmf = midiseq::MapPercussionCMF;
  // Both maps turn a voice's channel into channel 9 and choose the drum key by voice and key. The
  // AdLib map takes channels 6 to 10, the CMF map 11 to 15, and the rows they share agree: key 39
  // on 0x98 and on 0x9D both give 43. Rows such as 0x95 and 0x9B for AdLib, or 0x9A for CMF, lie
  // just outside and stay as they are. The last two rows have a low nibble in the CMF range but
  // are system events, so the nibble is no channel.
  const MapCase cases[] = {
      {adlib, 0x96, 36, 0x99, 35},
      {adlib, 0x96, 37, 0x99, 36},
      {adlib, 0x87, 40, 0x89, 38},
      {adlib, 0x97, 41, 0x99, 40},
      {adlib, 0x98, 38, 0x99, 41},
      {adlib, 0x98, 39, 0x99, 43},
      {adlib, 0x98, 40, 0x99, 45},
      {adlib, 0x98, 41, 0x99, 47},
      {adlib, 0x98, 42, 0x99, 48},
      {adlib, 0x98, 43, 0x99, 50},
      {adlib, 0x99, 50, 0x99, 49},
      {adlib, 0x99, 51, 0x99, 57},
      {adlib, 0x99, 65, 0x99, 57},
      {adlib, 0x99, 66, 0x99, 55},
      {adlib, 0x9A, 44, 0x99, 42},
      {adlib, 0xAA, 45, 0xA9, 44},
      {adlib, 0x95, 36, 0x95, 36},
      {adlib, 0x9B, 36, 0x9B, 36},
      {cmf, 0x9B, 37, 0x99, 36},
      {cmf, 0x9C, 40, 0x99, 38},
      {cmf, 0x9D, 39, 0x99, 43},
      {cmf, 0x9E, 70, 0x99, 55},
      {cmf, 0x8F, 45, 0x89, 44},
      {cmf, 0x9A, 36, 0x9A, 36},
      // Only channel events move, and only notes have a key to replace.
      {adlib, 0xB6, 7, 0xB9, 7},
      {adlib, 0xC8, 5, 0xC9, 5},
      {cmf, 0xFF, 0x2F, 0xFF, 0x2F},
      {cmf, 0xFB, 0, 0xFB, 0},
  };
  for (const MapCase& c : cases) {
    Command e = Event(c.status, c.key);
    e.BParm2 = 0x7F;
    c.map(e);
    EXPECT_EQ(e.Status, c.wantStatus) << std::hex << int(c.status) << " key " << int(c.key);
    EXPECT_EQ(e.BParm1, c.wantKey)
        << std::hex << int(c.status) << " key " << std::dec << int(c.key);
    // The second parameter, such as a velocity, is left alone by both maps.
    EXPECT_EQ(e.BParm2, 0x7F);
  }
}

}  // namespace
