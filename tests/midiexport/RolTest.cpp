// The AdLib ROL writer, its BNK instrument bank and the ROL converter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/RolSong.h"

namespace {

using midiseq::Chunk;
using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// The length is taken before the move, since the moved-from vector no longer holds the data.
Command Rol(std::vector<uint8_t> data, uint64_t ticks = 0) {
  Command c = Event(0xFF, 0x7F, ticks);
  c.Len = data.size();
  c.DataArray = std::move(data);
  return c;
}

Command RolNote(uint8_t status, uint8_t key, uint64_t ticks) {
  Command c = Event(status, key, ticks);
  c.BParm2 = key == 0 ? 0 : 100;
  return c;
}

Command EndAfter(uint64_t ticks) {
  Command c = EndOfTrack();
  c.Ticks = ticks;
  return c;
}

// No end of track is added; a case that needs one lists it itself.
Chunk Track(std::vector<Command> events, const char* title = "") {
  Chunk c;
  c.Title = title;
  c.Data = std::move(events);
  return c;
}

// A model without song variables holding the given tracks.
void Bare(MidiFileModel& m, midiseq::ChunkList tracks) {
  m.FormCreate();
  m.Chunks = std::move(tracks);
  m.SongVars.Clear();
}

// Reads a little-endian word. The casts to uint8_t keep bytes from 0x80 up from being
// sign-extended where char is signed.
uint16_t Word(const QByteArray& f, qsizetype at) {
  return uint16_t(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8);
}

// Each test gets a fresh temporary directory, removed with the fixture, so that a bank file found
// there was written by that test.
class RolFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

TEST_F(RolFiles, AnEmptyTempoTrackWithoutKeysGivesTheGoldenFileAndNoBank) {
  MidiFileModel m;
  Bare(m, {Chunk{}});
  m.EventProfile = "rol";
  ASSERT_TRUE(m.SaveFile(Path("empty.rol")));
  EXPECT_EQ(ToHex(ReadAll(Path("empty.rol"))), ToHex(ReadAll(GoldenPath("rol_empty.rol"))));
  // Without bank variables there is nothing to put in a bank. That is logged as a failure, yet the
  // song itself still counts as saved.
  EXPECT_FALSE(QFile::exists(Path("empty.bnk")));
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Saving to " + Path("empty.rol") + "...",
                         "[*] Writing AdLib ROL file...", "[*] Saving instrument bank file...",
                         "[-] Failed to save instrument bank file.", "[+] Saved."}));
}

TEST_F(RolFiles, TheTwoVoiceSongGivesTheGoldenFileAndItsBank) {
  MidiFileModel m;
  OpenSong(m);
  BuildRolSong(m, [&] { m.BAddTrackClick(); });
  m.EventProfile = "rol";
  m.Log.clear();
  // The name has two dots to show that only the last suffix is replaced for the bank.
  const QString rol = Path("Song.v1.rol");
  ASSERT_TRUE(m.SaveFile(rol));
  EXPECT_EQ(ToHex(ReadAll(rol)), ToHex(ReadAll(GoldenPath("rol_song.rol"))));
  EXPECT_EQ(ToHex(ReadAll(Path("Song.v1.bnk"))), ToHex(ReadAll(GoldenPath("rol_song.bnk"))));
  EXPECT_TRUE(m.Log.contains("[*] Saved instrument bank: " + Path("Song.v1.bnk")));
  // The end of track of every track is still an empty one; data arrays are as they were.
  for (const Chunk& t : m.Chunks) {
    ASSERT_TRUE(midiseq::IsEndOfTrack(t.Data.back()));
    EXPECT_TRUE(t.Data.back().DataArray.empty());
  }
  EXPECT_EQ(m.EventProfile, "rol");  // saving converts nothing
}

TEST_F(RolFiles, ABankThatCannotBeSavedLeavesTheSongSaved) {
  MidiFileModel m;
  Bare(m, {Chunk{}});
  m.EventProfile = "rol";
  SetBankVars(m.SongVars);
  // A directory that already has the bank's name keeps the file from being opened for writing.
  ASSERT_TRUE(QDir().mkdir(Path("song.bnk")));
  ASSERT_TRUE(m.SaveFile(Path("song.rol")));
  EXPECT_TRUE(m.Log.contains("[-] Failed to save instrument bank file."));
  // 203 bytes are a song with an empty tempo track: 182 up to the count table's end, 15 of title,
  // 4 of tempo and 2 of event count.
  EXPECT_EQ(ReadAll(Path("song.rol")).size(), 203);
}

TEST(WriteBNK, FixedFieldsAreCutOrFilledAndNamesSortedWithoutCase) {
  QTemporaryDir dir;
  MidiFileModel m;
  Bare(m, {});
  const char* names[] = {"beta", "Alpha", "averyverylongname", nullptr, "BETA"};
  for (int n = 0; n < 5; ++n) {
    // The index values 10 to 14 differ from the variable numbers, so the records below show which
    // variable each came from.
    m.SongVars.SetVar(QStringLiteral("BNK_Idx#%1").arg(n), int32_t(10 + n));
    // Number 3 gets no name; it still counts as an instrument and is written with an empty one.
    if (names[n]) m.SongVars.SetVar(QStringLiteral("BNK_Name#%1").arg(n), names[n]);
  }
  m.SongVars.SetVar(QStringLiteral("BNK_Idx#6"), int32_t(1));  // after the gap: not counted
  m.SongVars.SetVar(QStringLiteral("BNK_Signature"), "AB");
  m.SongVars.SetVar(QStringLiteral("BNK_Version"), "x");
  m.SongVars.SetVar(QStringLiteral("BNK_Data#0"), "1 2");
  const QString path = dir.filePath("bank.bnk");
  ASSERT_TRUE(m.WriteBNK(path));
  const QByteArray f = ReadAll(path);
  // A header of 28 bytes, then 12 bytes of name record and 30 of data for each of the five
  // instruments.
  ASSERT_EQ(f.size(), 28 + 5 * 12 + 5 * 30);
  // The signature "AB" is filled with zeros to six bytes. The two offsets are 0x1C = 28 for the
  // names and 0x58 = 28 + 5 * 12 = 88 for the data.
  EXPECT_EQ(ToHex(f.left(28)),
            ToHex(Hex("01 00 41 42 00 00 00 00 05 00 05 00 1C 00 00 00"
                      "58 00 00 00 00 00 00 00 00 00 00 00")));  // a version that is no number is 1
  // "", "Alpha", "averyvery...", "beta", "BETA"
  const char* records[] = {
      "0D 00 00 00 00 00 00 00 00 00 00 00", "0B 00 00 41 6C 70 68 61 00 00 00 00",
      "0C 00 00 61 76 65 72 79 76 65 72 79", "0A 00 00 62 65 74 61 00 00 00 00 00",
      "0E 00 00 42 45 54 41 00 00 00 00 00"};
  // A record is the index word, a flag byte and nine bytes of name, so the long name is cut to
  // "averyvery". "beta" (0x0A) and "BETA" (0x0E) are equal without case and keep the order of
  // their variables.
  for (int r = 0; r < 5; ++r) EXPECT_EQ(ToHex(f.mid(28 + 12 * r, 12)), ToHex(Hex(records[r])));
  // The data records are not sorted with the names: the first one belongs to variable number 0,
  // "beta", whose name comes fourth. Its numbers 1 and 2 follow two leading bytes, and the missing
  // ones are zeros.
  EXPECT_EQ(ToHex(f.mid(88, 6)), "00 00 01 02 00 00");

  MidiFileModel none;
  Bare(none, {});
  EXPECT_FALSE(none.WriteBNK(dir.filePath("none.bnk")));
  EXPECT_FALSE(QFile::exists(dir.filePath("none.bnk")));
}

TEST(WriteROL, HeaderFieldsTakeTheirKeysOrDefaults) {
  struct HeaderCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* fields;  // offsets 44 to 53
    float tempo;
  };
  // The fields are four little-endian words, a zero byte and the melodic byte: ticks per beat 4,
  // beats per measure 4, scales 0x30 = 48 and 0x38 = 56. The basic tempo has two fallbacks, first
  // Division, then 120 when that is missing too.
  const std::vector<HeaderCase> cases = {
      {"defaults", {}, "04 00 04 00 30 00 38 00 00 00", 120.0f},
      {"keys",
       {{"ROL_TicksPerBeat", "120"},
        {"ROL_BeatPerMeasure", "3"},
        {"ROL_ScaleY", "1"},
        {"ROL_ScaleX", "2"},
        {"ROL_Melodic", "1"},
        {"ROL_BasicTempo", "90.5"}},
       "78 00 03 00 01 00 02 00 00 01",
       90.5f},
      {"texts that are no numbers count as missing; the tempo from Division",
       {{"ROL_TicksPerBeat", "4x"},
        {"ROL_ScaleY", ""},
        {"ROL_BasicTempo", "fast"},
        {"Division", "96"}},
       "04 00 04 00 30 00 38 00 00 00",
       96.0f},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    Bare(m, {Chunk{}});
    for (const auto& [key, value] : c.vars) m.SongVars.SetVar(QLatin1String(key), value);
    QByteArray F;
    ASSERT_TRUE(m.WriteROL(F, QString()));
    EXPECT_EQ(ToHex(F.mid(44, 10)), ToHex(Hex(c.fields)));
    float tempo = 0;
    // The tempo float lies at 197, after the 15 bytes of the tempo track's title at 182. It is
    // copied out because that offset is not aligned for a float.
    std::memcpy(&tempo, F.constData() + 197, 4);
    EXPECT_EQ(tempo, c.tempo);
  }

  MidiFileModel m;
  Bare(m, {Track({}, "A title of twenty chars")});
  m.SongVars.SetVar(QStringLiteral("ROL_Version"), int32_t(0x10002));
  m.SongVars.SetVar(QStringLiteral("ROL_Signature"), QString(45, u's'));
  QByteArray F;
  ASSERT_TRUE(m.WriteROL(F, QString()));
  // The version is stored lowest byte first, so 0x10002 becomes 02 00 01 00.
  EXPECT_EQ(ToHex(F.left(4)), "02 00 01 00");
  // Of the 40 bytes for the signature the last stays zero, so 45 characters are cut to 39; the
  // title likewise keeps 14 of its 15.
  EXPECT_EQ(F.mid(4, 40), QByteArray(39, 's') + '\0');
  EXPECT_EQ(F.mid(182, 15), QByteArray("A title of twe") + '\0');
}

TEST(WriteROL, VoiceNotesGiveTheTotalTimeAndKeyDurationRecords) {
  struct NotesCase {
    const char* name;
    std::vector<Command> events;
    const char* body;
  };
  // A body is the total time followed by pairs of key and duration, where a duration is the delay
  // of the event after the note. In the third case the total is 3 + 5 + 7 = 15 = 0x0F; the silence
  // before key 60 becomes the pair 0, 3, then 60 lasts 5 and 62 lasts 7. Totals of 0 and 1 are
  // written without any pair.
  const std::vector<NotesCase> cases = {
      {"delays summing to 0", {RolNote(0x90, 60, 0), RolNote(0x90, 62, 0)}, "00 00"},
      {"delays summing to 1", {RolNote(0x90, 60, 0), RolNote(0x90, 62, 1)}, "01 00"},
      {"a first note after a silence gets a rest record",
       {RolNote(0x90, 60, 3), RolNote(0x90, 62, 5), RolNote(0x90, 0, 7)},
       "0F 00 00 00 03 00 3C 00 05 00 3E 00 07 00"},
      {"a first rest needs none",
       {RolNote(0x90, 0, 3), RolNote(0x90, 62, 5), EndOfTrack()},
       "08 00 00 00 05 00 3E 00 00 00"},
      {"delays held at 65535",
       {RolNote(0x90, 60, 0), RolNote(0x90, 0, 70000), EndOfTrack()},
       "FF FF 3C 00 FF FF 00 00 00 00"},
  };
  for (const NotesCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    Bare(m, {Chunk{}, Track(c.events)});
    QByteArray F;
    ASSERT_TRUE(m.WriteROL(F, QString()));
    // The notes follow the 203 bytes that end the empty tempo track and 15 bytes of title. The
    // comparison runs to the end of the file, so it also shows that tracks the model lacks add
    // nothing.
    EXPECT_EQ(ToHex(F.mid(203 + 15)), ToHex(Hex(c.body)));
    EXPECT_EQ(ToHex(F.mid(54, 2)), ToHex(Hex(c.body).left(2)));  // the count table's word 0
  }
}

TEST(WriteROL, ChangeTracksHoldTheirLimitsInTheSequence) {
  MidiFileModel m;
  Bare(m, {Track({Rol({0, 1, 2, 3, 4}, 70000), EndOfTrack()}), Chunk{},
           Track({Rol({1, 'A', 0, 0, 0}, 2), EndOfTrack()}),
           Track({Rol({2}, 40000), Rol({2, 9, 9, 9, 9}, 40000), EndOfTrack()}), Track({})});
  QByteArray F;
  ASSERT_TRUE(m.WriteROL(F, QString()));
  // Offset of the timbre count: 182 of header and count table, 21 of tempo track head, 6 for its
  // one event, 15 + 2 for the empty note track and 15 of timbre title.
  const qsizetype timbre = 182 + 21 + 6 + 15 + 2 + 15;
  EXPECT_EQ(ToHex(F.mid(182 + 15 + 4, 8)), "01 00 FF FF 01 02 03 04");
  EXPECT_EQ(ToHex(F.mid(timbre, 16)), "01 00 02 00 41 00 00 00 00 00 00 00 00 00 00 00");
  // The volume count follows 16 bytes of timbre count and record and 15 of title. The times are
  // sums of the delays: 40000 is 0x9C40, and 80000 is held at 65535.
  EXPECT_EQ(ToHex(F.mid(timbre + 16 + 15, 14)), "02 00 40 9C 00 00 00 00 FF FF 09 09 09 09");
  // The count table groups its words by kind, eleven voices to a kind: timbres from word 11,
  // volumes from 22, pitches from 33, and the tempo count at word 44.
  EXPECT_EQ(Word(F, 54 + 2 * 11), 1);
  EXPECT_EQ(Word(F, 54 + 2 * 22), 2);
  EXPECT_EQ(Word(F, 54 + 2 * 33), 0);
  EXPECT_EQ(Word(F, 54 + 2 * 44), 1);
  // Lengthened arrays and held times stay; the end of track keeps its own data.
  EXPECT_EQ(m.Chunks[2].Data[0].DataArray.size(), 13u);
  // Writing changes the model. A timbre array is brought to 13 bytes, the kind and 12 of name
  // data, and its length field is kept in step.
  EXPECT_EQ(m.Chunks[2].Data[0].Len, 13u);
  EXPECT_EQ(m.Chunks[3].Data[0].DataArray, (std::vector<uint8_t>{2, 0, 0, 0, 0}));
  // The second delay shrinks to 25535, so that 40000 + 25535 gives the held time of 65535.
  EXPECT_EQ(Deltas(m.Chunks[3].Data), (std::vector<uint64_t>{40000, 25535, 0}));
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{65535, 0}));
  EXPECT_TRUE(m.Chunks[3].Data[2].DataArray.empty());
}

TEST(WriteROL, WritesTracksZeroTo44Only) {
  MidiFileModel m;
  Bare(m, midiseq::ChunkList(50));
  // The one-byte array sits in the first track past the limit. A track that is written would have
  // it lengthened, so its unchanged size below shows that the writer never reached it.
  m.Chunks[45].Data = {Rol({2})};
  QByteArray F;
  ASSERT_TRUE(m.WriteROL(F, QString()));
  // 45 tracks are the tempo track and eleven voices of four. An empty voice track takes 17 bytes,
  // 15 of title and 2 of count or total time.
  EXPECT_EQ(F.size(), 182 + 21 + 44 * 17);
  EXPECT_EQ(m.Chunks[45].Data[0].DataArray.size(), 1u);
}

// --- the converter ---

// A ROL sequence: the tempo track and the tracks of one voice after it.
void RolSequence(MidiFileModel& m, midiseq::ChunkList tracks) {
  OpenSong(m);
  m.Chunks = std::move(tracks);
  m.EventProfile = "rol";
  // With Division 120 and the default of 4 ticks per beat, a converted delay is 120 / 4 = 30 times
  // the old one.
  m.SongVars.SetVar(QStringLiteral("Division"), int32_t(120));
  m.Log.clear();
}

// Turns events into one string, each as status in hex, two decimal parameters and the delay, so
// that a whole merged track can be compared at once. The end of track, FF 2F, therefore reads "FF
// 47".
std::string Events(const std::vector<Command>& data) {
  std::string out;
  for (const Command& e : data) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%02X %d %d +%llu", out.empty() ? "" : ", ", e.Status,
                  e.BParm1, e.BParm2, static_cast<unsigned long long>(e.Ticks));
    out += text;
  }
  return out;
}

TEST(ConvertRolMid, TurnsMultipliersIntoTempos) {
  MidiFileModel m;
  RolSequence(m,
              {Track({Rol(RolFloat(0, 2.0f)), Rol(RolFloat(0, 0.0f), 1), Rol(RolFloat(0, -1.0f), 1),
                      Rol(RolFloat(0, 3.0f), 1), Rol({0, 1}), Rol(RolFloat(1, 2.0f))},
                     "Tempo")});
  m.ConvertEvents("mid");
  const std::vector<Command>& t = m.Chunks[0].Data;
  // Six events went in; the seventh is the end of track that the converter adds.
  ASSERT_EQ(t.size(), 7u);
  // The tempo is the initial 500000 divided by the multiplier: 500000 / 2 = 250000 = 0x03D090.
  EXPECT_EQ(t[0].Value, 250000);
  EXPECT_EQ(t[0].DataArray, (std::vector<uint8_t>{0x03, 0xD0, 0x90}));
  EXPECT_EQ(t[0].BParm1, 0x51);
  // A multiplier of zero or below cannot divide the tempo, so the initial one is used unchanged.
  EXPECT_EQ(t[1].Value, 500000);
  EXPECT_EQ(t[2].Value, 500000);
  // 500000 / 3 is 166666.67, rounded to the nearest whole number.
  EXPECT_EQ(t[3].Value, 166667);
  EXPECT_EQ(t[3].Ticks, 30u);    // ticks per beat 4: delays times 30
  EXPECT_EQ(t[4].BParm1, 0x7F);  // too short to be a multiplier
  EXPECT_EQ(t[5].BParm1, 0x7F);  // another kind
  EXPECT_TRUE(midiseq::IsEndOfTrack(t[6]));
  EXPECT_TRUE(m.Chunks[0].Title.isEmpty());
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.SongVars.Rows(),
            (std::vector<midiseq::SongVarStore::Row>{
                {"MIDIType", "1"}, {"InitTempo", "500000"}, {"Division", "120"}, {"SMPTE", "0"}}));
  EXPECT_EQ(m.Log.first(), "[*] Converting AdLib ROL to Standard MIDI...");
  EXPECT_EQ(m.Log.last(), "[+] Done.");
}

TEST(ConvertRolMid, ReleasesNotesAndMergesEachVoice) {
  struct VoiceCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    midiseq::ChunkList voice;  // notes, timbre, volume, pitch
    const char* merged;
  };
  // The volume 0.5 becomes 0.5 * 127 = 63.5, rounded to 64, and values outside 0 to 1 are held at
  // 127 and 0. A pitch of 1.0 is the bend centre 8192, 1.5 is 12288 = 96 * 128, and 3.0 is held at
  // 16383, sent as 127 127. In the end-of-track case the release falls at 3 * 30 = 90, but the
  // merged track ends at (2 + 5) * 30 = 210, the latest end among its tracks. At equal times
  // releases go first, then programs, then new notes.
  const std::vector<VoiceCase> cases = {
      {"two notes in a row",
       {},
       {Track({RolNote(0x90, 60, 0), RolNote(0x90, 62, 4)})},
       "90 60 100 +0, 90 60 0 +120, 90 62 100 +0, FF 47 0 +0"},
      {"a rest releases the note before it, a rest after a rest releases key 0",
       {},
       {Track({RolNote(0x90, 60, 1), RolNote(0x90, 0, 2), RolNote(0x90, 0, 3)})},
       "90 60 100 +30, 90 60 0 +60, 90 0 0 +90, FF 47 0 +0"},
      {"ticks per beat 120 keep the delays",
       {{"ROL_TicksPerBeat", "120"}},
       {Track({RolNote(0x90, 60, 7), RolNote(0x90, 0, 5)})},
       "90 60 100 +7, 90 60 0 +5, FF 47 0 +0"},
      {"the end of track releases the last note and follows it",
       {},
       {Track({RolNote(0x90, 60, 0), EndAfter(3)}), Track({EndOfTrack()}),
        Track({Rol(RolFloat(2, 0.5f), 2), EndAfter(5)})},
       "90 60 100 +0, B0 7 64 +60, 90 60 0 +30, FF 47 0 +120"},
      {"a timbre change at a release comes after it",
       {},
       {Track({RolNote(0x90, 60, 0), RolNote(0x90, 62, 10)}),
        Track({Rol(RolTimbre("a")), Rol(RolTimbre("b"), 10)})},
       "C0 0 0 +0, 90 60 100 +0, 90 60 0 +300, C0 1 0 +0, 90 62 100 +0, FF 47 0 +0"},
      {"volume and pitch",
       {},
       {Track({}), Track({}),
        Track({Rol(RolFloat(2, 0.5f)), Rol(RolFloat(2, 2.0f), 1), Rol(RolFloat(2, -1.0f), 1)}),
        Track({Rol(RolFloat(3, 1.0f)), Rol(RolFloat(3, 1.5f), 1), Rol(RolFloat(3, 3.0f), 1)})},
       "B0 7 64 +0, E0 0 64 +0, B0 7 127 +30, E0 0 96 +0, B0 7 0 +30, E0 127 127 +0, FF 47 0 +0"},
  };
  for (const VoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    midiseq::ChunkList tracks{Chunk{}};
    tracks.insert(tracks.end(), c.voice.begin(), c.voice.end());
    RolSequence(m, tracks);
    for (const auto& [key, value] : c.vars) m.SongVars.SetVar(QLatin1String(key), value);
    m.ConvertEvents("mid");
    // The tempo track and one merged track remain, however many tracks the voice had.
    ASSERT_EQ(m.Chunks.size(), 2u);
    EXPECT_EQ(Events(m.Chunks[1].Data), c.merged);
    EXPECT_TRUE(m.Chunks[1].Title.isEmpty());
  }
}

TEST(ConvertRolMid, PercussionVoicesGoToTheDrumChannelOnlyInPercussiveMode) {
  for (const bool melodic : {false, true}) {
    SCOPED_TRACE(melodic);
    MidiFileModel m;
    // Seven voices of four tracks follow the tempo track. Voice 6 is the last of them, with its
    // notes in track 1 + 4 * 6 = 25.
    midiseq::ChunkList tracks(1 + 4 * 7);
    tracks[1 + 4 * 6].Data = {RolNote(0x96, 40, 0), RolNote(0x96, 0, 2)};  // voice 6, bass drum
    RolSequence(m, tracks);
    m.SongVars.SetVar(QStringLiteral("ROL_Melodic"), int32_t(melodic));
    m.ConvertEvents("mid");
    ASSERT_EQ(m.Chunks.size(), 8u);
    // In percussive mode the release must be moved and given its new key as well; left on key 40
    // of channel 6 it would not end the drum note. The rest's delay of 2 becomes 60.
    EXPECT_EQ(Events(m.Chunks[7].Data), melodic ? "96 40 100 +0, 96 40 0 +60, FF 47 0 +0"
                                                : "99 36 100 +0, 99 36 0 +60, FF 47 0 +0");
  }
}

TEST(ConvertRolMid, TimbreNamesShareProgramsAcrossVoicesWithoutCase) {
  MidiFileModel m;
  RolSequence(
      m, {Chunk{}, Chunk{}, Track({Rol(RolTimbre("Piano")), Rol(RolTimbre("ORGAN"), 1)}), Chunk{},
          Chunk{}, Chunk{}, Track({Rol(RolTimbre("organ")), Rol(RolTimbre("PIANO"))})});
  m.ConvertEvents("mid");
  ASSERT_EQ(m.Chunks.size(), 3u);
  // Programs are numbered as new names turn up: "Piano" is 0 and "ORGAN" is 1.
  EXPECT_EQ(Events(m.Chunks[1].Data), "C0 0 0 +0, C0 1 0 +30, FF 47 0 +0");
  // The second voice finds both names already known despite their case, so it reuses 1 and 0 and
  // only its channel differs.
  EXPECT_EQ(Events(m.Chunks[2].Data), "C1 1 0 +0, C1 0 0 +0, FF 47 0 +0");
}

TEST(ConvertRolMid, WithoutAnInitialTempoChangesNothing) {
  MidiFileModel m;
  RolSequence(m, {Chunk{}, Track({RolNote(0x90, 60, 0), RolNote(0x90, 62, 4)})});
  m.SongVars.DelVar(QStringLiteral("InitTempo"));
  // The copy lets the test show that the conversion stops before touching any track; with no
  // initial tempo the multipliers would have nothing to divide.
  const midiseq::ChunkList before = m.Chunks;
  m.ConvertEvents("mid");
  EXPECT_EQ(m.Chunks, before);
  // The profile stays "rol", so the sequence is still treated as unconverted.
  EXPECT_EQ(m.EventProfile, "rol");
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");
}

}  // namespace
