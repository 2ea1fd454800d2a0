// The Creative Music File writer and its converter.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// Fills both data bytes, so it also builds notes: with status 0x90 the second argument is the key
// and the third the velocity.
Command Ctl(uint8_t status, uint8_t controller, uint8_t value, uint64_t ticks = 0) {
  Command c = Event(status, controller, ticks);
  c.BParm2 = value;
  return c;
}

// A model after New whose only CMF key is "CMF_TicksPerSecond" (140), track 0 selected.
void CmfSong(MidiFileModel& m) {
  OpenSong(m);
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(140));
  // The tests compare the whole log or its last line, so what OpenSong logged has to go first.
  m.Log.clear();
}

TEST(WriteCMF, AnEndOfTrackAloneGivesTheGoldenFileWithBothWarnings) {
  MidiFileModel m;
  CmfSong(m);
  QByteArray F;
  ASSERT_TRUE(m.WriteCMF(F));
  EXPECT_EQ(ToHex(F), ToHex(ReadAll(GoldenPath("cmf_end.cmf"))));
  // The 4 bytes are those of the music block alone, a zero delay and FF 2F 00, not the size of the
  // file.
  EXPECT_EQ(m.Log, (QStringList{"[*] Writing Creative Music File...",
                                "[*] Warning: Ticks Per Quarter is not defined.",
                                "[*] Warning: Tempo is not defined.", "[+] Wrote 4 bytes."}));
}

TEST(WriteCMF, VersionTextsAndInstrumentsFollowTheHeader) {
  // The expected bytes are split around the channel table at 20 to 35, which has a test of its
  // own.
  struct CmfCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* header;  // bytes 4 to 19
    const char* after;   // what follows the channel table
  };
  // An instrument block has 16 bytes, so the seventeenth number must not reach the file.
  const char* inst0 = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17";
  // The header fields are two bytes each, low byte first: version, instrument offset, music
  // offset, ticks per quarter, ticks per second, then the offsets of title, composer and remarks.
  // An offset of 0 means the block is absent. In the second case the composer starts at 40 (28 00)
  // and "Me" with its closing zero takes 3 bytes, so the music starts at 43 (2B 00). In the case
  // with instruments, two blocks of 16 bytes from 40 put the music at 72 (48 00); instrument 3 is
  // dropped because 2 is missing.
  const std::vector<CmfCase> cases = {
      {"version 1.0: one-byte count, no tempo, the next block at 37",
       {{"CMF_Version", "256"}, {"CMF_Title", "Hi"}},
       "00 01 00 00 28 00 00 00 8C 00 25 00 00 00 00 00",
       "00 48 69 00 00 FF 2F 00"},
      {"another version: two-byte count and tempo, the next block at 40",
       {{"CMF_Version", "255"},
        {"CMF_TicksPerQuarter", "48"},
        {"CMF_Tempo", "300"},
        {"CMF_Composer", "Me"}},
       "01 01 00 00 2B 00 30 00 8C 00 00 00 28 00 00 00",
       "00 00 2C 01 4D 65 00 00 FF 2F 00"},
      {"a version that is no number is not 256",
       {{"CMF_Version", "256x"}},
       "01 01 00 00 28 00 00 00 8C 00 00 00 00 00 00 00",
       "00 00 00 00 00 FF 2F 00"},
      {"an empty text has neither text nor offset",
       {{"CMF_Title", ""}, {"CMF_Remarks", "R"}},
       "01 01 00 00 2A 00 00 00 8C 00 00 00 00 00 28 00",
       "00 00 00 00 52 00 00 FF 2F 00"},
      {"instruments up to the first gap, a short one padded",
       {{"CMF_Inst#0", inst0}, {"CMF_Inst#1", "9 9"}, {"CMF_Inst#3", "5"}},
       "01 01 28 00 48 00 00 00 8C 00 00 00 00 00 00 00",
       "02 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"
       "09 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF 2F 00"},
      {"without instrument 0 no instrument block",
       {{"CMF_Inst#1", "1"}},
       "01 01 00 00 28 00 00 00 8C 00 00 00 00 00 00 00",
       "00 00 00 00 00 FF 2F 00"},
  };
  for (const CmfCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    CmfSong(m);
    for (const auto& [key, value] : c.vars)
      m.SongVars.SetVar(QLatin1String(key), QString::fromLatin1(value));
    QByteArray F;
    ASSERT_TRUE(m.WriteCMF(F));
    // The first four bytes are the file's signature, so the version starts at 4.
    EXPECT_EQ(ToHex(F.mid(4, 16)), ToHex(Hex(c.header)));
    EXPECT_EQ(ToHex(F.mid(36)), ToHex(Hex(c.after)));
  }
}

TEST(WriteCMF, TheChannelTableMarksOnlyChannelsWithNoteOns) {
  MidiFileModel m;
  CmfSong(m);
  // Note-ons stand on channels 0, 15 and 10, and the one on 15 counts although its velocity is 0.
  // The note-off on 3, the controller on 4 and the program change on 5 must leave their entries at
  // 0.
  m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(),
                          {Ctl(0x90, 60, 100), Ctl(0x9F, 60, 0), Ctl(0x83, 60, 0), Ctl(0xB4, 7, 1),
                           Event(0xC5, 3), Ctl(0x9A, 36, 100)});
  QByteArray F;
  ASSERT_TRUE(m.WriteCMF(F));
  EXPECT_EQ(ToHex(F.mid(20, 16)), "01 00 00 00 00 00 00 00 00 00 01 00 00 00 00 01");
  // Every event is written with its status byte, after a delay byte of 00, in the order of the
  // track.
  EXPECT_EQ(ToHex(F.mid(40)), ToHex(Hex("00 90 3C 64 00 9F 3C 00 00 83 3C 00 00 B4 07 01"
                                        "00 C5 03 00 9A 24 64 00 FF 2F 00")));
}

TEST(WriteCMF, WithoutEventsOrATrackThereIsNoMusicBlock) {
  MidiFileModel m;
  CmfSong(m);
  m.Chunks[0].Data.clear();
  QByteArray F;
  ASSERT_TRUE(m.WriteCMF(F));
  // What remains is the 20-byte header, the 16-byte channel table, a two-byte instrument count and
  // a two-byte tempo.
  EXPECT_EQ(F.size(), 40);
  // Bytes 8 and 9 are the music offset, which is 0 when there is no music block. The log then ends
  // with the tempo warning, without a line on bytes written.
  EXPECT_EQ(ToHex(F.mid(8, 2)), "00 00");
  EXPECT_EQ(m.Log.last(), "[*] Warning: Tempo is not defined.");

  MidiFileModel none;
  CmfSong(none);
  // The writer takes the events of the selected track, so with no track selected it has none,
  // which counts as an empty track and not as a failure.
  none.SetTrkChIndex(-1);
  F.clear();
  ASSERT_TRUE(none.WriteCMF(F));
  EXPECT_EQ(F.size(), 40);
}

TEST(WriteCMF, RefusesWithoutTicksPerSecondOrWhenAnOffsetWouldOverflow) {
  MidiFileModel m;
  CmfSong(m);
  m.SongVars.DelVar(QStringLiteral("CMF_TicksPerSecond"));
  QByteArray F;
  EXPECT_FALSE(m.WriteCMF(F));
  EXPECT_EQ(m.Log.last(), kNoTicksPerSecond);

  MidiFileModel big;
  CmfSong(big);
  // The title comes before the music, so 70000 characters push the music offset beyond 65535, the
  // largest value its two bytes can hold.
  big.SongVars.SetVar(QStringLiteral("CMF_Title"), QString(70000, u'x'));
  F.clear();
  EXPECT_FALSE(big.WriteCMF(F));
  EXPECT_EQ(big.Log.last(), "[-] Sequence too large for this format.");

  MidiFileModel many;
  CmfSong(many);
  // Version 256 stores the instrument count in one byte. Instruments 0 to 255 make 256, one too
  // many, although their 4096 bytes would fit the offsets. Without the last one the count is 255
  // and the file can be written.
  many.SongVars.SetVar(QStringLiteral("CMF_Version"), int32_t(256));
  for (int j = 0; j < 256; ++j) many.SongVars.SetVar(QStringLiteral("CMF_Inst#%1").arg(j), "1");
  F.clear();
  EXPECT_FALSE(many.WriteCMF(F));
  EXPECT_EQ(many.Log.last(), "[-] Sequence too large for this format.");
  many.SongVars.DelVar(QStringLiteral("CMF_Inst#255"));
  F.clear();
  ASSERT_TRUE(many.WriteCMF(F));
  EXPECT_EQ(uint8_t(F[36]), 255);
}

TEST(WriteCMF, TheSaveWritesTheGoldenFileAndNothingWhenTheWriterStops) {
  QTemporaryDir dir;
  MidiFileModel m;
  CmfSong(m);
  // The upper-case extension checks that the choice of the writer does not depend on case.
  const QString path = dir.filePath("song.CMF");
  ASSERT_TRUE(m.SaveFile(path));
  EXPECT_EQ(ToHex(ReadAll(path)), ToHex(ReadAll(GoldenPath("cmf_end.cmf"))));
  EXPECT_EQ(m.EventProfile, "mid");  // a CMF file takes the events as they are

  // Without its ticks per second the file would end after 12 bytes: the old file stays.
  m.SongVars.DelVar(QStringLiteral("CMF_TicksPerSecond"));
  EXPECT_FALSE(m.SaveFile(path));
  EXPECT_EQ(ToHex(ReadAll(path)), ToHex(ReadAll(GoldenPath("cmf_end.cmf"))));
  // Two lines are logged in this order: the writer's own reason, then the failure of the save.
  EXPECT_EQ(m.Log.at(m.Log.size() - 2), kNoTicksPerSecond);
  EXPECT_EQ(m.Log.last(), "[-] Save failed.");
}

TEST(ConvertCmfMid, RemovesTheFormatsControllersAndMapsRhythmNotes) {
  MidiFileModel m;
  OpenSong(m, {"Two"});
  Command tempo = Event(0xFF, 0x51, 5);
  tempo.Value = 300000;
  // Five of these eleven events go: the controllers 99, 103, 104 and 105 and the program change on
  // channel 11. Controller 102 becomes a marker with its value as text. The delay of a removed
  // event is added to the next one that stays, so no later event moves in time. With the opening
  // tempo added, seven events result.
  m.Chunks[0].Data = {Ctl(0xB0, 99, 1, 2),  Ctl(0xB0, 102, 12, 3),
                      Ctl(0xB0, 103, 1, 4), Ctl(0x9B, 40, 100, 1),
                      Event(0xCB, 3),       Event(0xCA, 4),
                      Ctl(0xB1, 104, 2),    Ctl(0xB1, 105, 2, 6),
                      Ctl(0xB1, 7, 90),     tempo,
                      EndOfTrack()};
  // Rhythm mode carries into the next track; controller 103 with 0 switches it off.
  m.Chunks[1].Data = {Ctl(0x9E, 70, 100), Ctl(0xB0, 103, 0), Ctl(0x9E, 70, 100), EndOfTrack()};
  m.EventProfile = "cmf";
  m.SongVars.SetVar(QStringLiteral("CMF_Tempo"), int32_t(9));
  // As many ticks a second as a quarter note has: each quarter note lasts a second.
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(96));
  m.Log.clear();
  m.ConvertEvents("mid");

  const std::vector<Command>& t0 = m.Chunks[0].Data;
  ASSERT_EQ(t0.size(), 7u);
  EXPECT_EQ(t0[0].BParm1, 0x51);
  EXPECT_EQ(t0[0].Value, 1000000);
  EXPECT_EQ(t0[0].Ticks, 0u);
  EXPECT_EQ(t0[1].Status, 0xFF);  // the marker keeps the delays before it
  EXPECT_EQ(t0[1].BParm1, 0x06);
  EXPECT_EQ(t0[1].DataString, "12");
  // 2 from the removed controller 99 and 3 of its own.
  EXPECT_EQ(t0[1].Ticks, 5u);
  // With rhythm mode on, key 40 on channel 11 becomes key 36 on channel 9, the percussion channel
  // of General MIDI. Its delay is 4 from the removed controller 103 plus 1 of its own.
  EXPECT_EQ(t0[2].Status, 0x99);
  EXPECT_EQ(t0[2].BParm1, 36);
  EXPECT_EQ(t0[2].Ticks, 5u);
  EXPECT_EQ(t0[3].Status, 0xCA);
  EXPECT_EQ(t0[4].Status, 0xB1);
  EXPECT_EQ(t0[4].Ticks, 6u);
  // The song's own tempo event is doubled from 300000, the same ratio as between the opening tempo
  // of 1000000 and the initial tempo of 500000.
  EXPECT_EQ(t0[5].Value, 600000);
  const std::vector<Command>& t1 = m.Chunks[1].Data;
  // The opening tempo, two notes and the end of track: controller 103 is removed here as well. The
  // first note is still mapped, the second keeps channel 14 because rhythm mode is off by then.
  ASSERT_EQ(t1.size(), 4u);
  EXPECT_EQ(t1[0].Value, 1000000);
  EXPECT_EQ(t1[1].Status, 0x99);
  EXPECT_EQ(t1[1].BParm1, 55);
  EXPECT_EQ(t1[2].Status, 0x9E);

  // The CMF variables are gone after the conversion, since the rows below are the complete list.
  EXPECT_EQ(m.EventProfile, "mid");
  // Two tracks: type 1, so that a save writes both.
  EXPECT_EQ(m.SongVars.Rows(),
            (std::vector<midiseq::SongVarStore::Row>{
                {"MIDIType", "1"}, {"InitTempo", "500000"}, {"SMPTE", "0"}, {"Division", "96"}}));
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Creative Music File to Standard MIDI...",
                                "[+] Track #0: 7 events converted.",
                                "[+] Track #1: 4 events converted.", "[+] Done."}));
}

TEST(ConvertCmfMid, EachTrackOpensWithTheTempoOfTheFilesTicksPerSecond) {
  struct TempoCase {
    const char* ticksPerSecond;  // nullptr: the key is missing
    int division;
    int64_t tempo;  // microseconds a quarter note
    bool warned;
  };
  // The expected tempo is division * 1000000 / ticks per second: 120 / 96 gives 1250000. A result
  // above 16777215, the most that three bytes hold, is cut to that value without a warning. A rate
  // that is zero, no number or missing gives 1000000 and the warning.
  const TempoCase cases[] = {
      {"140", 96, 685714, false},  // 96 / 140 s, to the nearest microsecond
      {"192", 96, 500000, false},  {"96", 120, 1250000, false},
      {"3", 96, 16777215, false},  // 32 s would not fit a tempo event
      {"0", 96, 1000000, true},    // no rate: a quarter note lasts a second
      {"fast", 96, 1000000, true}, {nullptr, 96, 1000000, true},
  };
  for (const TempoCase& c : cases) {
    SCOPED_TRACE(c.ticksPerSecond ? c.ticksPerSecond : "missing");
    MidiFileModel m;
    OpenSong(m, {"Two"});
    m.EventProfile = "cmf";
    m.SongVars.SetVar(QStringLiteral("Division"), int32_t(c.division));
    if (c.ticksPerSecond)
      m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), QLatin1String(c.ticksPerSecond));
    m.Log.clear();
    m.ConvertEvents("mid");
    for (const midiseq::Chunk& track : m.Chunks) {
      // The tempo event and the track's own end of track. Each track gets its own tempo event, not
      // just the first.
      ASSERT_EQ(track.Data.size(), 2u);
      EXPECT_EQ(track.Data[0].BParm1, 0x51);
      EXPECT_EQ(track.Data[0].Value, c.tempo);
    }
    EXPECT_EQ(m.Log.contains("[*] Warning: Ticks Per Second is not defined."), c.warned);
    EXPECT_EQ(m.EventProfile, "mid");
  }
}

TEST(ConvertCmfMid, WithoutAnInitialTempoChangesNothing) {
  MidiFileModel m;
  OpenSong(m);
  m.EventProfile = "cmf";
  // A conversion would remove this controller, so the unchanged chunks show that the missing tempo
  // is noticed before any event is touched.
  m.Chunks[0].Data.insert(m.Chunks[0].Data.begin(), Ctl(0xB0, 99, 1));
  m.SongVars.DelVar(QStringLiteral("InitTempo"));
  const midiseq::ChunkList before = m.Chunks;
  m.ConvertEvents("mid");
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.EventProfile, "cmf");
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");
}

}  // namespace
