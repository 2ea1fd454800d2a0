// Small songs saved in each AdLib-era format and read back by readers that are not ours: the
// AdPlug library (through tests/midiexport/readers/AdplugLength.cpp) for CMF, MUS, IMS, ROL,
// SOP and HERAD, and WildMidi for XMI. Each file must be accepted and last the song's length
// within one step. Under CI=true a missing reader fails the test instead of skipping it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Chunk;
using midiseq::MidiFileModel;
using midiseq_test::Command;
using midiseq_test::EndOfTrack;
using midiseq_test::Event;
using midiseq_test::OpenSong;
using midiseq_test::ReadAll;
using midiseq_test::ReaderRun;

bool OnCi() {
  return qgetenv("CI") == "true";
}

// Skips without the reader, but fails under CI, where every reader is installed.
#define REQUIRE_READER(available, what)                                       \
  do {                                                                        \
    if (!(available)) {                                                       \
      if (OnCi()) FAIL() << what << " is missing (see scripts/install-deps)"; \
      GTEST_SKIP() << what << " is missing";                                  \
    }                                                                         \
  } while (0)

// What AdPlug made of a file: its player's name and the song's length.
struct AdplugRead {
  bool accepted = false;
  QString type;
  double ms = -1;
  QString output;
};

const QString kAdplugLength = QStringLiteral(ZT_ADPLUG_LENGTH);

AdplugRead ReadWithAdplug(const QString& path) {
  AdplugRead read;
  const ReaderRun run = midiseq_test::Run(kAdplugLength, {path});
  read.output = run.output;
  if (run.exitCode != 0) return read;
  const QStringList fields = run.output.trimmed().split(u'\t');
  if (fields.size() != 2) return read;
  read.accepted = true;
  read.type = fields[0];
  read.ms = fields[1].toDouble();
  return read;
}

Command Meta(uint8_t type, const char* text, uint64_t ticks = 0) {
  Command e = Event(0xFF, type, ticks);
  e.DataString = text;
  e.Len = uint64_t(e.DataString.size());
  return e;
}

Command Tempo(int64_t microseconds) {
  Command e = Event(0xFF, 0x51);
  e.Value = microseconds;
  e.Len = 3;
  return e;
}

Command Note(uint8_t status, uint8_t key, uint8_t velocity, uint64_t ticks) {
  Command e = Event(status, key, ticks);
  e.BParm2 = velocity;
  return e;
}

// The Standard MIDI song: a conductor track with its name and a tempo of 130 beats per minute,
// and a melody of 32 sixteenth notes (24 ticks at 96 per quarter) on the second channel.
constexpr int kNotes = 32;
constexpr uint64_t kStepTicks = 24;
constexpr double kStepMs = 60000.0 / 130 / 4;
constexpr double kSongMs = kNotes * kStepMs;

void MidiSong(MidiFileModel& m) {
  OpenSong(m, {"Melody"});
  m.Chunks[0].Data = {Meta(0x03, "Song"), Tempo(461538), EndOfTrack()};
  std::vector<Command>& melody = m.Chunks[1].Data;
  melody = {Meta(0x03, "Melody"), Event(0xC1, 0)};
  for (int n = 0; n < kNotes; ++n) {
    const auto key = uint8_t(60 + n % 12);
    melody.push_back(Note(0x91, key, 100, 0));
    melody.push_back(Note(0x81, key, 0, kStepTicks));
  }
  melody.push_back(EndOfTrack());
  m.Log.clear();
}

class IndependentReaders : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  // Saves the song and has AdPlug read the file.
  AdplugRead SaveAndRead(MidiFileModel& m, const char* name) {
    const QString path = Path(name);
    EXPECT_TRUE(m.SaveFile(path)) << m.Log.join(u'\n').toStdString();
    EXPECT_EQ(m.Log.last(), "[+] Saved.");
    return ReadWithAdplug(path);
  }
  static void ExpectLength(const AdplugRead& read, double ms, double stepMs) {
    ASSERT_TRUE(read.accepted) << read.output.toStdString();
    EXPECT_NEAR(read.ms, ms, stepMs) << read.type.toStdString();
  }

  QTemporaryDir dir;
};

TEST_F(IndependentReaders, XmiIsReadByWildMidiWithEveryNoteAndTheSongsLength) {
  const QString wildmidi = QStandardPaths::findExecutable(QStringLiteral("wildmidi"));
  REQUIRE_READER(!wildmidi.isEmpty(), "wildmidi");
  const QString python = QStringLiteral("/usr/bin/python3");
  REQUIRE_READER(
      QFile::exists(python) && midiseq_test::Run(python, {"-c", "import mido"}).exitCode == 0,
      "python3-mido");

  MidiFileModel m;
  MidiSong(m);
  ASSERT_TRUE(m.SaveFile(Path("song.xmi")));
  // WildMidi turns the file into a Standard MIDI file as it would play it.
  const ReaderRun converted =
      midiseq_test::Run(wildmidi, {"-x", Path("back.mid"), Path("song.xmi")});
  ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
  const ReaderRun read =
      midiseq_test::Run(python, {"-c",
                                 "import sys, mido\n"
                                 "f = mido.MidiFile(sys.argv[1])\n"
                                 "n = sum(1 for t in f.tracks for e in t\n"
                                 "        if e.type == 'note_on' and e.velocity > 0)\n"
                                 "print('%d %.1f' % (n, f.length * 1000))\n",
                                 Path("back.mid")});
  ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
  const QStringList figures = read.output.trimmed().split(u' ');
  ASSERT_EQ(figures.size(), 2) << read.output.toStdString();
  EXPECT_EQ(figures[0].toInt(), kNotes);
  EXPECT_NEAR(figures[1].toDouble(), kSongMs, kStepMs);
}

class AdplugReads : public IndependentReaders {
 protected:
  void SetUp() override {
    IndependentReaders::SetUp();
    REQUIRE_READER(!kAdplugLength.isEmpty() && QFile::exists(kAdplugLength),
                   "the AdPlug library (libadplug-dev)");
  }
};

TEST_F(AdplugReads, CmfOfTheMelodyIsAcceptedAndTimedByItsTicksPerSecond) {
  MidiFileModel m;
  MidiSong(m);
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerQuarter"), int32_t(96));
  m.SongVars.SetVar(QStringLiteral("CMF_Tempo"), int32_t(130));
  // Debian's AdPlug (2.3.3) reads a meta event of a CMF music block without its length and
  // data, so a track name there would be read as delays and events: the melody goes without.
  m.Chunks[1].Data.erase(m.Chunks[1].Data.begin());
  m.SetTrkChIndex(1);
  // 96 ticks a quarter at 130 a minute are 208 a second. That reader's clock runs about 3.7
  // times slower than the header's ticks per second say (its own hand-made files too), so
  // the length is checked against the same song at twice the rate.
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(208));
  const AdplugRead normal = SaveAndRead(m, "song.cmf");
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(416));
  const AdplugRead fast = SaveAndRead(m, "fast.cmf");
  ASSERT_TRUE(normal.accepted) << normal.output.toStdString();
  ASSERT_TRUE(fast.accepted) << fast.output.toStdString();
  EXPECT_GT(normal.ms, kSongMs - kStepMs);
  EXPECT_NEAR(fast.ms * 2, normal.ms, kStepMs);
}

TEST_F(IndependentReaders, CmfAndImsThatStopForAMissingValueLeaveNoFileForAReader) {
  // Neither value can come from a Standard MIDI song: a file ending where it is missing would
  // be refused by every reader, so none is written, and the log says why.
  const std::pair<const char*, const char*> stops[] = {
      {"song.cmf", midiseq_test::kNoTicksPerSecond}, {"song.ims", midiseq_test::kNoTicksPerBeat}};
  for (const auto& [name, message] : stops) {
    SCOPED_TRACE(name);
    MidiFileModel m;
    MidiSong(m);
    EXPECT_FALSE(m.SaveFile(Path(name)));
    EXPECT_TRUE(m.Log.contains(QLatin1String(message)));
    EXPECT_EQ(m.Log.last(), "[-] Save failed.");
    EXPECT_FALSE(QFile::exists(Path(name)));
  }
}

TEST_F(AdplugReads, MusOfTheWholeSongAndItsImsTwinLastTheSong) {
  MidiFileModel m;
  MidiSong(m);
  m.SetTrkChIndex(-1);  // no track chosen: the song is written merged, its tempo included
  ExpectLength(SaveAndRead(m, "song.mus"), kSongMs, kStepMs);
  ASSERT_EQ(m.EventProfile, "mus");
  m.SongVars.SetVar(QStringLiteral("IMS_Name#0"), QStringLiteral("piano"));
  m.EventProfile = "ims";
  m.SetTrkChIndex(-1);
  ExpectLength(SaveAndRead(m, "song.ims"), kSongMs, kStepMs);
  EXPECT_TRUE(ReadAll(Path("song.ims")).contains(QByteArray::fromHex("7777")));
}

TEST_F(AdplugReads, RolWithItsBankLastsTheSong) {
  // Sixteen notes of two ticks in voice 0, at 8 ticks a beat and 120 beats a minute.
  MidiFileModel m;
  OpenSong(m);
  m.EventProfile = "rol";
  m.Chunks.assign(5, Chunk{});
  for (int n = 0; n < 16; ++n)
    m.Chunks[1].Data.push_back(Note(0x90, uint8_t(60 + n), 100, n ? 2 : 0));
  m.Chunks[1].Data.push_back(Note(0x90, 0, 0, 2));  // the rest after the last note
  Command timbre = Event(0xFF, 0x7F);
  timbre.DataArray = {1, 'P', 'I', 'A', 'N', 'O', '1', 0, 0, 0, 0, 0, 0};
  timbre.Len = timbre.DataArray.size();
  m.Chunks[2].Data = {timbre};
  m.SongVars.SetVar(QStringLiteral("ROL_TicksPerBeat"), int32_t(8));
  m.SongVars.SetVar(QStringLiteral("ROL_BasicTempo"), QStringLiteral("120"));
  m.SongVars.SetVar(QStringLiteral("ROL_Melodic"), int32_t(1));
  m.SongVars.SetVar(QStringLiteral("BNK_Idx#0"), int32_t(0));
  m.SongVars.SetVar(QStringLiteral("BNK_Name#0"), QStringLiteral("PIANO1"));
  m.SongVars.SetVar(QStringLiteral("BNK_Data#0"), QStringLiteral("1 1 3 15 5 0 1 3 15 0 0 0 1 "
                                                                 "0 4 15 2 6 0 1 0 0 0 1 0 0 0 0"));
  ASSERT_TRUE(m.SaveFile(Path("song.rol")));
  // The reader takes its instruments from the bank of the song's folder.
  ASSERT_TRUE(QFile::copy(Path("song.bnk"), Path("standard.bnk")));
  constexpr double kTickMs = 1000.0 / 16;
  ExpectLength(ReadWithAdplug(Path("song.rol")), 16 * 2 * kTickMs, 2 * kTickMs);
}

TEST_F(AdplugReads, SopLastsTheSong) {
  // Sixteen notes of 12 ticks on one channel, and the control track, at 24 ticks a beat and
  // 120 beats a minute.
  MidiFileModel m;
  OpenSong(m, {"Control"});
  m.EventProfile = "sop";
  std::vector<Command>& notes = m.Chunks[0].Data;
  notes = {Event(0xC0, 0)};
  for (int n = 0; n < 16; ++n) {
    Command e = Note(0x90, uint8_t(60 + n), 100, n ? 12 : 0);
    e.Len = 12;
    notes.push_back(e);
  }
  m.Chunks[1].Data = {Note(0xB0, 17, 120, 0)};
  m.SongVars.SetVar(QStringLiteral("SOP_TicksPerBeat"), int32_t(24));
  m.SongVars.SetVar(QStringLiteral("SOP_BasicTempo"), int32_t(120));
  m.SongVars.SetVar(QStringLiteral("SOP_Channels"), QStringLiteral("0"));
  m.SongVars.SetVar(QStringLiteral("SOP_Inst#0"), int32_t(1));
  m.SongVars.SetVar(QStringLiteral("SOP_SName#0"), QStringLiteral("Piano"));
  m.SongVars.SetVar(QStringLiteral("SOP_Data#0"), QStringLiteral("1 1 3 15 5 0 1 3 15 0 0"));
  constexpr double kTickMs = 1000.0 / 48;
  ExpectLength(SaveAndRead(m, "song.sop"), 16 * 12 * kTickMs, 12 * kTickMs);
}

TEST_F(AdplugReads, HeradInBothVersionsLastsTheSongPastItsMetaEvents) {
  // A HERAD song of sixteen notes of 24 ticks, each track opened by its name as a meta event,
  // with one instrument: the reader plays 200.299 ticks a second at the speed 1.0.
  MidiFileModel m;
  OpenSong(m, {"Two"});
  m.EventProfile = "herad";
  for (int t = 0; t < 2; ++t) {
    std::vector<Command>& data = m.Chunks[size_t(t)].Data;
    data = {Meta(0x03, t ? "Two" : "One"), Event(uint8_t(0xC0 | t), 0)};
    for (int n = 0; n < 16; ++n) {
      data.push_back(Note(uint8_t(0x90 | t), uint8_t(48 + 12 * t + n), 100, 0));
      data.push_back(Note(uint8_t(0x80 | t), uint8_t(48 + 12 * t + n), 64, 24));
    }
    data.push_back(EndOfTrack());
  }
  m.SongVars.SetVar(QStringLiteral("HERAD_Inst#0"),
                    QStringLiteral("0 0 1 1 3 15 5 0 1 3 15 0 0 0 1 0 4 15 2 6 0 1 0 0 0 1"));
  constexpr double kTickMs = 1000.0 / 200.299;
  const AdplugRead first = SaveAndRead(m, "song.sdb");
  ExpectLength(first, 16 * 24 * kTickMs, 24 * kTickMs);
  EXPECT_TRUE(first.type.contains("version 1")) << first.type.toStdString();

  const AdplugRead second = SaveAndRead(m, "song.ha2");
  ExpectLength(second, 16 * 24 * kTickMs, 24 * kTickMs);
  EXPECT_TRUE(second.type.contains("version 2")) << second.type.toStdString();
  // The second version writes its note-offs without their velocities.
  EXPECT_LT(ReadAll(Path("song.ha2")).size(), ReadAll(Path("song.sdb")).size());
}

}  // namespace
