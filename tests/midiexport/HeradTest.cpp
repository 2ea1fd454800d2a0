// The Cryo HERAD writer and the conversions of its profile.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/SopHeradSongs.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// The status goes in unchecked, which lets a case below pass a value under 0x80.
Command Channel(uint8_t status, uint8_t p1, uint8_t p2 = 0, uint64_t ticks = 0) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  return c;
}

// Takes the event by copy, so calls can be nested around a temporary.
Command WithValue(Command c, int64_t value) {
  c.Value = value;
  return c;
}

// Reads a little-endian word: bytes 32 00 give 50. The casts to uint8_t keep a byte of 0x80 or
// more from being sign-extended into the high half.
uint16_t Word(const QByteArray& file, qsizetype at) {
  return uint16_t(uint8_t(file.at(at)) | uint8_t(file.at(at + 1)) << 8);
}

class HeradSong : public ::testing::Test {
 protected:
  // The song is labelled "herad" by hand after it is built, since a song labelled "mid" is refused
  // by this writer. The log is cleared last so that a test can compare all of it with the lines of
  // its own save.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    OpenSong(m);
    BuildHeradSong(m, [&] { m.BAddTrackClick(); });
    m.EventProfile = "herad";
    m.Log.clear();
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
  MidiFileModel m;
};

TEST_F(HeradSong, WithoutParametersOrInstrumentsGivesItsGoldenFile) {
  ASSERT_TRUE(m.SaveFile(Path("Song.sdb")));
  const QByteArray file = ReadAll(Path("Song.sdb"));
  EXPECT_EQ(ToHex(file), ToHex(ReadAll(GoldenPath("herad_plain.sdb"))));
  // Track offsets are counted from byte 2 of the file, so the stored 50 means 50 + 2 = 52, the
  // first byte after the header.
  EXPECT_EQ(Word(file, 2), 50);       // the first track begins at 52
  EXPECT_EQ(Word(file, 50), 0x0100);  // speed 1.0
  EXPECT_EQ(m.EventFormat, "herad");
  EXPECT_EQ(m.EventProfile, "herad");
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Saving to " + Path("Song.sdb") + "...",
                         "[*] Writing Cryo HERAD music file...", "[*] Writing track 0...",
                         "[+] Wrote 18 bytes.", "[*] Writing track 1...", "[+] Wrote 23 bytes.",
                         "[*] Writing track 2...", "[+] Wrote 16 bytes.", "[+] Saved."}));
  QString ignored;
  // The writer keeps the current track number in this variable while it runs and must remove it,
  // or it would stay among the song's variables.
  EXPECT_FALSE(m.SongVars.GetVar("HERAD_TmpIdx", ignored));
}

TEST_F(HeradSong, WithParametersAndInstrumentsGivesItsGoldenFile) {
  SetHeradParamsAndInstruments(m);
  m.SongVars.SetVar("HERAD_TmpIdx", int32_t(7));  // an old entry goes too
  ASSERT_TRUE(m.SaveFile(Path("Song.m32")));
  const QByteArray file = ReadAll(Path("Song.m32"));
  EXPECT_EQ(ToHex(file), ToHex(ReadAll(GoldenPath("herad_full.m32"))));
  EXPECT_EQ(Word(file, 2), 82);  // the first track begins after the parameters, at 84
  EXPECT_EQ(Word(file, 50), 0x0180);
  // The first word is the position where the instrument records start, which is the end of the
  // track data.
  EXPECT_EQ(Word(file, 0), file.size() - 80);  // two instrument records of 40 bytes
  QString ignored;
  EXPECT_FALSE(m.SongVars.GetVar("HERAD_TmpIdx", ignored));

  // The writer stored the pitch bends' bytes as it wrote them: one byte with instruments.
  EXPECT_EQ(m.Chunks[2].Data[2].BParm1, 0);
  // With instruments a bend is written as its upper seven bits alone, so the lower byte is stored
  // as 0.
  EXPECT_EQ(m.Chunks[2].Data[2].BParm2, 0x7F);
  // The events keep their channels.
  EXPECT_EQ(m.Chunks[2].Data[0].Status, 0x92);

  // ".agd" is the same container.
  ASSERT_TRUE(m.SaveFile(Path("Song.AGD")));
  // The extension is matched without regard to case. Equal bytes also show that the bend bytes
  // stored by the first save do not alter the second.
  EXPECT_EQ(ReadAll(Path("Song.AGD")), file);
}

// The first save converts the song in place: the first value of instrument 0 turns into 1 and
// HERAD_V2 is set, while the profile stays "herad". That variable is what stops the second save
// from converting again.
TEST_F(HeradSong, SavedAsVersion2ConvertsTheInstrumentsAndWritesShortNoteOffs) {
  SetHeradVersion1Instruments(m);
  m.EventProfile = "herad";
  ASSERT_TRUE(m.SaveFile(Path("Song.ha2")));
  EXPECT_EQ(ToHex(ReadAll(Path("Song.ha2"))), ToHex(ReadAll(GoldenPath("herad_v2.ha2"))));
  EXPECT_EQ(m.EventProfile, "herad");
  QString value;
  ASSERT_TRUE(m.SongVars.GetVar("HERAD_V2", value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(m.SongVars.GetVar("HERAD_Inst#0", value));
  EXPECT_EQ(value, "1 12 7");
  EXPECT_TRUE(m.Log.contains("[*] Converting Cryo HERAD to version 2..."));

  // Saved again, the song is already of the second version.
  m.Log.clear();
  ASSERT_TRUE(m.SaveFile(Path("Again.ha2")));
  EXPECT_EQ(ReadAll(Path("Again.ha2")), ReadAll(Path("Song.ha2")));
  EXPECT_FALSE(m.Log.contains("[*] Converting Cryo HERAD to version 2..."));
}

TEST_F(HeradSong, AStandardMidiSongIsRefusedInEitherVersion) {
  // No conversion leads from Standard MIDI into the HERAD profile: its events would be written
  // as HERAD events.
  SetHeradVersion1Instruments(m);
  // The events are still those of the HERAD song; the label alone decides the refusal.
  m.EventProfile = "mid";
  for (const char* name : {"Song.sdb", "Song.ha2", "Song.agd", "Song.m32"}) {
    SCOPED_TRACE(name);
    m.Log.clear();
    EXPECT_FALSE(m.SaveFile(Path(name)));
    EXPECT_FALSE(QFile::exists(Path(name)));
    EXPECT_TRUE(
        m.Log.contains("[-] Standard MIDI events cannot be saved as a Cryo HERAD file: "
                       "no conversion leads to that format."))
        << m.Log.join(u'\n').toStdString();
    EXPECT_EQ(m.Log.last(), "[-] Save failed.");
  }
  QString ignored;
  // The refusal has to come before the conversion to version 2, which would otherwise leave its
  // mark on a song that was not saved.
  EXPECT_FALSE(m.SongVars.GetVar("HERAD_V2", ignored));
  EXPECT_EQ(m.EventProfile, "mid");
}

// The delay of an event that is left out is added to the next one written, so later events keep
// their time. As a variable-length number 300 is 2 * 128 + 44, hence 82 2C.
TEST(WriteTrackDataHERAD, MetaEventsOtherThanTheEndAreLeftOutWithTheirDelaysKept) {
  MidiFileModel m;
  OpenSong(m);
  midiseq::Chunk trk;
  Command name = Event(0xFF, 0x03, 5);
  name.DataString = "Track";
  Command tempo = WithValue(Event(0xFF, 0x51, 7), 500000);
  trk.Data = {name, tempo, Channel(0x90, 60, 100, 1), Event(0xFF, 0x01, 300), EndOfTrack()};
  QByteArray out;
  m.WriteTrackData_HERAD(out, trk);
  // 5 + 7 + 1 = 13 before the note; the text's 300 goes to the end of track (82 2C).
  EXPECT_EQ(ToHex(out), ToHex(Hex("0D 90 3C 64 82 2C FF")));
}

// Each case writes a single event. Outside track 0 a song with instruments loses the channel
// nibble, so 93 becomes 90, but system events keep their status. A bend of 8192 is 64 * 128 and
// gives 00 40, or just 40 with instruments. Version 2 drops the velocity of a note-off. System
// events repeat their status as often as Value says, so an end of track with Value 2 is FF FF FF.
TEST(WriteTrackDataHERAD, EncodesStatusAndDataByTrackVariantAndVersion) {
  struct EncodeCase {
    const char* name;
    Command event;
    int track;
    bool instruments;
    bool version2;
    const char* bytes;
  };
  const EncodeCase cases[] = {
      {"status 93 in track 2 with instruments", Channel(0x93, 60, 90), 2, true, false,
       "00 90 3C 5A"},
      {"status 93 in track 0 with instruments", Channel(0x93, 60, 90), 0, true, false,
       "00 93 3C 5A"},
      {"status 93 in track 2 without instruments", Channel(0x93, 60, 90), 2, false, false,
       "00 93 3C 5A"},
      {"a bend of 8192 with instruments", WithValue(Channel(0xE0, 0x2F, 9), 8192), 0, true, false,
       "00 E0 40"},
      {"a bend of 8192 without instruments", WithValue(Channel(0xE0, 0x2F, 9), 8192), 0, false,
       false, "00 E0 00 40"},
      {"a bend of 16383 without instruments", WithValue(Channel(0xE5, 0, 0), 16383), 3, false,
       false, "00 E5 7F 7F"},
      {"end of track with Value 0", EndOfTrack(), 0, false, false, "00 FF"},
      {"end of track with Value 2", WithValue(EndOfTrack(), 2), 0, false, false, "00 FF FF FF"},
      {"a system event keeps its status with instruments", WithValue(Event(0xF8), 1), 4, true,
       false, "00 F8 F8"},
      {"a note-off, first version", Channel(0x81, 62, 64, 200), 1, false, false, "81 48 81 3E 40"},
      {"a note-off, second version", Channel(0x81, 62, 64, 200), 1, false, true, "81 48 81 3E"},
      {"a note-off, second version, instruments", Channel(0x81, 62, 64), 1, true, true, "00 80 3E"},
      {"key pressure and controller", Channel(0xA2, 1, 2), 1, false, false, "00 A2 01 02"},
      {"program", Channel(0xC7, 5, 9), 1, true, false, "00 C0 05"},
      {"channel pressure", Channel(0xD1, 64, 9), 0, false, true, "00 D1 40"},
      {"a data byte as status", Channel(0x45, 7, 9), 1, true, false, "00 40"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OpenSong(m);
    // The track writer is not given a track number; it takes it from this variable, which
    // WriteHERAD would set in a full save.
    m.SongVars.SetVar("HERAD_TmpIdx", int32_t(c.track));
    // The presence of instrument 0 is enough to select the variant with instruments; its value
    // does not matter here.
    if (c.instruments) m.SongVars.SetVar("HERAD_Inst#0", QStringLiteral("0"));
    if (c.version2) m.SongVars.SetVar("HERAD_V2", int32_t(1));
    midiseq::Chunk trk;
    trk.Data = {c.event};
    QByteArray out;
    m.WriteTrackData_HERAD(out, trk);
    EXPECT_EQ(ToHex(out), ToHex(Hex(c.bytes)));
    // The chunk is passed by reference, so a status masked for writing must not end up in the
    // model.
    EXPECT_EQ(trk.Data[0].Status, c.event.Status);
  }
}

TEST(WriteHERAD, TheSpeedIsWrittenAsEightPointEightFixedPoint) {
  const std::pair<const char*, uint16_t> cases[] = {{nullptr, 0x0100}, {"1.5", 0x0180},
                                                    {"2,25", 0x0240},  {"0.999", 0x00FF},
                                                    {"3", 0x0300},     {"fast", 0x0100}};
  for (const auto& [speed, word] : cases) {
    MidiFileModel m;
    OpenSong(m);
    if (speed) m.SongVars.SetVar("HERAD_Speed", QString::fromLatin1(speed));
    QByteArray file;
    ASSERT_TRUE(m.WriteHERAD(file));
    EXPECT_EQ(Word(file, 50), word) << (speed ? speed : "missing");
  }
}

TEST(WriteHERAD, WritesTwentyTracksAtMost) {
  MidiFileModel m;
  OpenSong(m);
  // Copied from the new song's only track, so that all 25 tracks are alike and their offsets easy
  // to work out.
  const midiseq::Chunk endOnly = m.Chunks[0];
  m.Chunks.resize(25, endOnly);
  m.Log.clear();
  QByteArray file;
  ASSERT_TRUE(m.WriteHERAD(file));
  // Each track is its end of track alone: a delay and the status, two bytes.
  ASSERT_EQ(file.size(), 52 + 20 * 2);
  // Track t starts at 52 + 2t and its offset counts from byte 2, which gives 50 + 2t, up to 88 for
  // track 19.
  for (int t = 0; t < 20; ++t) EXPECT_EQ(Word(file, 2 + 2 * t), 50 + 2 * t) << t;
  EXPECT_EQ(Word(file, 42), 0);  // slot 20
  // Without instruments the first word points to the end of the file.
  EXPECT_EQ(Word(file, 0), file.size());
  // One line for the file and two for each written track, 41 in all; the five tracks left out are
  // not mentioned.
  EXPECT_EQ(m.Log.size(), 1 + 20 * 2);
  EXPECT_EQ(m.Log.last(), "[+] Wrote 2 bytes.");
}

// Values are cut to their low byte, so 300 = 0x012C becomes 2C, text that is no number becomes 0,
// and the rest of the 40 bytes is zero. An entry without values still gets its record. Index 2 is
// missing, so the search stops there and index 3 is not written.
TEST(WriteHERAD, InstrumentRecordsAreFortyBytesUpToTheFirstMissingIndex) {
  MidiFileModel m;
  OpenSong(m);
  m.SongVars.SetVar("HERAD_Inst#0", QStringLiteral("1 2 300 x"));
  m.SongVars.SetVar("HERAD_Inst#1", QString());
  m.SongVars.SetVar("HERAD_Inst#3", QStringLiteral("9"));
  QByteArray file;
  ASSERT_TRUE(m.WriteHERAD(file));
  ASSERT_EQ(file.size(), 54 + 80);
  EXPECT_EQ(Word(file, 0), 54);
  EXPECT_EQ(file.mid(54, 40), Hex("01 02 2C 00") + QByteArray(36, '\0'));
  EXPECT_EQ(file.mid(94, 40), QByteArray(40, '\0'));
}

// With the header of 52 bytes and the end of track of 2, the sum is 52 + 254 * 257 + 203 + 2 =
// 65535.
TEST(WriteHERAD, ASequenceTooLargeForItsOffsetsIsRefused) {
  QTemporaryDir dir;
  MidiFileModel m;
  OpenSong(m);
  // An event writes its delay, its status and its status again as often as Value's low byte:
  // 254 events of 257 bytes and one of 203 end the data at 65535, the last offset that fits.
  std::vector<Command>& data = m.Chunks[0].Data;
  data.insert(data.begin(), 254, WithValue(Event(0xFE), 255));
  // Goes in just before the end of track, which puts it at index 254, after the 254 events at 0 to
  // 253.
  data.insert(data.end() - 1, WithValue(Event(0xFE), 201));
  QByteArray file;
  ASSERT_TRUE(m.WriteHERAD(file));
  EXPECT_EQ(file.size(), 65535);
  EXPECT_EQ(Word(file, 0), 65535);

  // One more repeated status makes 65536, which no longer fits a 16-bit offset.
  data[254].Value = 202;
  file.clear();
  EXPECT_FALSE(m.WriteHERAD(file));
  EXPECT_EQ(m.Log.last(), "[-] Sequence too large for this format.");
  QString ignored;
  // The track number is removed on the failing path too.
  EXPECT_FALSE(m.SongVars.GetVar("HERAD_TmpIdx", ignored));

  const QString path = dir.filePath("big.sdb");
  EXPECT_FALSE(m.SaveFile(path));
  EXPECT_EQ(m.Log.last(), "[-] Save failed.");
  EXPECT_FALSE(QFile::exists(path));
}

// Only a leading 0 that is followed by further values becomes 1. Index 1 starts with 10 and index
// 2 has a single value, so both stay. Index 3 is missing, which ends the pass before index 4 is
// reached.
TEST(ConvertHERADHERADV2, MarksTheFirstValueOfEachInstrumentOnce) {
  MidiFileModel m;
  OpenSong(m);
  m.EventProfile = "herad";
  m.SongVars.SetVar("HERAD_Inst#0", QStringLiteral("0 12 7"));
  m.SongVars.SetVar("HERAD_Inst#1", QStringLiteral("10 12 7"));
  m.SongVars.SetVar("HERAD_Inst#2", QStringLiteral("0"));
  m.SongVars.SetVar("HERAD_Inst#4", QStringLiteral("0 5"));  // after a gap
  m.Log.clear();
  m.ConvertEvents("herad_v2");
  // A missing variable leaves the string empty, so it fails the comparison instead of going
  // unnoticed.
  const auto value = [&](const char* key) {
    QString v;
    m.SongVars.GetVar(QLatin1String(key), v);
    return v;
  };
  EXPECT_EQ(value("HERAD_Inst#0"), "1 12 7");
  EXPECT_EQ(value("HERAD_Inst#1"), "10 12 7");
  EXPECT_EQ(value("HERAD_Inst#2"), "0");
  EXPECT_EQ(value("HERAD_Inst#4"), "0 5");
  EXPECT_EQ(value("HERAD_V2"), "1");
  EXPECT_EQ(m.EventProfile, "herad");
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Cryo HERAD to version 2...", "[+] Done."}));

  // Puts back a value that a second conversion would change. As HERAD_V2 is already set, the
  // direct call must leave it alone and log nothing.
  m.SongVars.SetVar("HERAD_Inst#0", QStringLiteral("0 12 7"));
  m.Log.clear();
  m.Convert_HERAD_HERAD_V2();
  EXPECT_EQ(value("HERAD_Inst#0"), "0 12 7");
  EXPECT_TRUE(m.Log.isEmpty());
}

// The new song holds just its end of track. The conversion puts a tempo event ahead of it with the
// value of InitTempo: 600000 microseconds per quarter note, or 100 beats per minute. The view's
// profile changes together with that of the events.
TEST(ConvertHERADMID, PutsTheInitialTempoIntoTrackZero) {
  MidiFileModel m;
  OpenSong(m);
  m.EventProfile = "herad";
  m.SongVars.SetVar("InitTempo", int64_t(600000));
  m.Log.clear();
  m.ConvertEvents("mid");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.ViewProfile, "mid");
  ASSERT_EQ(m.Chunks[0].Data.size(), 2u);
  EXPECT_EQ(m.Chunks[0].Data[0].BParm1, 0x51);
  EXPECT_EQ(m.Chunks[0].Data[0].Value, 600000);
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Cryo HERAD to Standard MIDI...", "[+] Done."}));
}

}  // namespace
