// Saving the sequence: the extension table, the atomic save and its failures, the golden files
// and what independent readers make of them.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "midiexport/sequence/save/SaveFile.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/RolSong.h"
#include "tests/midiexport/SmallSong.h"

namespace {

using midiseq::FileKind;
using midiseq::MidiFileModel;
using namespace midiseq_test;

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The small song of the golden files, built on a model after New.
void OpenSmallSong(MidiFileModel& m) {
  OpenSong(m);
  BuildSmallSong(m, [&] { m.BAddTrackClick(); });
}

TEST(FileExtension, IsTheLastPartsSuffixInAsciiLowerCase) {
  // The last dot after the last slash starts the suffix: "a.tar.RMID" gives ".rmid", while the dot
  // in "/dir.d/name" counts for nothing. A trailing dot is kept as ".", which differs from no
  // extension. Lower-casing touches ASCII letters alone, so U+0130 stays as it is between "m" and
  // "d".
  const std::pair<const char*, const char*> cases[] = {
      {"song.mid", ".mid"},
      {"/music/Song.MID", ".mid"},
      {"x.Mid", ".mid"},
      {"a.tar.RMID", ".rmid"},
      {"name", ""},
      {"/dir.d/name", ""},
      {"song.", "."},
      {"/music/.kar", ".kar"},
      {"song.M\u0130D", ".m\u0130d"},
  };
  for (const auto& [name, ext] : cases)
    EXPECT_EQ(midiseq::FileExtension(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}

TEST(FileKindOfExtension, NamesContainerEventFormatAndProfile) {
  using K = FileKind;
  EXPECT_EQ(midiseq::FileKindOfExtension(".kar"), (K{"smf", "mid", "mid"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".mdi"), (K{"smf", "mid", "mdi"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".rmid"), (K{"rmi", "mid", "mid"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".ims"), (K{"ims", "mus", "ims"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".cmf"), (K{"cmf", "mid", "cmf"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".m32"), (K{"herad", "herad", "herad"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".ha2"), (K{"herad", "herad", "herad_v2"}));
  EXPECT_EQ(midiseq::FileKindOfExtension(".syx"), (K{"syx", "mid", "mid"}));
  // An extension outside the table gives an empty result, the case in which SaveFile falls back to
  // the model's current container.
  EXPECT_FALSE(midiseq::FileKindOfExtension(".wav"));
  EXPECT_FALSE(midiseq::FileKindOfExtension(""));
  EXPECT_FALSE(midiseq::FileKindOfExtension(".MID"));  // names come lower-cased
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    OpenSmallSong(m);
    m.Log.clear();
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
  MidiFileModel m;
};

TEST_F(SaveFileTest, WritesTheGoldenFilesByTheirExtensions) {
  const std::pair<const char*, const char*> files[] = {{"song.mid", "small.mid"},
                                                       {"song.rmi", "small.rmi"},
                                                       {"song.raw", "small.raw"},
                                                       {"song.syx", "small.syx"}};
  for (const auto& [name, golden] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(m.SaveFile(Path(name)));
    EXPECT_EQ(ToHex(ReadAll(Path(name))), ToHex(ReadAll(GoldenPath(golden))));
    EXPECT_EQ(m.Log.last(), "[+] Saved.");
  }
}

TEST_F(SaveFileTest, AnyLetterCaseChoosesTheSameRowAndNoExtensionTheCurrentContainer) {
  const QByteArray midi = ReadAll(GoldenPath("small.mid"));
  for (const char* name : {"a.MID", "b.Mid", "c.midi", "d.KAR", "e.mdi"}) {
    ASSERT_TRUE(m.SaveFile(Path(name))) << name;
    EXPECT_EQ(ToHex(ReadAll(Path(name))), ToHex(midi)) << name;
  }
  ASSERT_TRUE(m.SaveFile(Path("f.RMID")));
  EXPECT_EQ(ToHex(ReadAll(Path("f.RMID"))), ToHex(ReadAll(GoldenPath("small.rmi"))));

  // Without an extension the table gives no row and Container decides, "syx" here. An unknown
  // extension, as in "song.unknown" below, takes the same path.
  m.Container = "syx";
  ASSERT_TRUE(m.SaveFile(Path("no_extension")));
  EXPECT_EQ(ToHex(ReadAll(Path("no_extension"))), ToHex(ReadAll(GoldenPath("small.syx"))));
  m.Container = "rmi";
  ASSERT_TRUE(m.SaveFile(Path("song.unknown")));
  EXPECT_EQ(ReadAll(Path("song.unknown")).left(4), "RIFF");
}

TEST_F(SaveFileTest, LogsTheStepsAndRestoresTheTrackSelection) {
  const QString name = Path("song.mid");
  // Starts with no track selected, so the save has no earlier selection to return to and ends on
  // track 0.
  m.SetTrkChIndex(-1);
  ASSERT_TRUE(m.SaveFile(name));
  // Comparing whole lists checks the order of the steps and also that no further line is logged.
  // The selection is empty, yet both tracks are written, because a type 1 file takes them all.
  EXPECT_EQ(m.Log, (QStringList{"[*] Saving to " + name + "...", "[*] Writing MIDI header...",
                                "[*] Writing track 0...", "[+] Wrote 42 bytes.",
                                "[*] Writing track 1...", "[+] Wrote 52 bytes.", "[+] Saved."}));
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  EXPECT_EQ(m.Events.RowCount(), int(m.Chunks[0].Data.size()) + 1);

  m.SetTrkChIndex(1);
  ASSERT_TRUE(m.SaveFile(Path("song.syx")));
  EXPECT_EQ(m.TrkCh.ItemIndex, 1);
  EXPECT_EQ(m.Events.RowCount(), int(m.Chunks[1].Data.size()) + 1);
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 18");
}

// A file that holds one track of several is saved, and the log names the tracks with messages
// that are not in it, and what keeps them. A track of meta events alone is not counted.
TEST_F(SaveFileTest, ASaveThatLeavesTracksOutSaysSoInsteadOfSaved) {
  const QString typeZero = QStringLiteral(
      "[*] Warning: MIDI Type-0 holds one track: 1 other track with messages is left out. "
      "Change the MIDI type to 1, or merge the tracks (Track, Merge tracks by ticks), to keep "
      "them.");
  const QString cmf = QStringLiteral(
      "[*] Warning: A Creative Music File holds one track: 1 other track with messages is left "
      "out. Merge the tracks (Track, Merge tracks by ticks) to keep them.");
  const QString leftOut = QStringLiteral("[+] Saved without 1 of the song's 2 tracks.");
  // A type 0 save writes the selected track. With track 0 selected, the track with messages is
  // left out and counted; with track 1 selected ("e.mid"), the one left out holds meta events
  // alone, so no warning comes. The CMF rows use type 1 to show that this format's limit does not
  // depend on the MIDI type, and "g.mid" keeps both tracks.
  const struct {
    const char* name;
    const char* profile;
    int type;
    int selected;
    QString warning;  // empty: none, and "[+] Saved."
  } cases[] = {
      {"a.mid", "mid", 0, 0, typeZero}, {"b.rmi", "mid", 0, 0, typeZero},
      {"c.xmi", "xmi", 0, 0, typeZero}, {"d.cmf", "mid", 1, 0, cmf},
      {"e.mid", "mid", 0, 1, {}},       {"f.cmf", "mid", 1, 1, {}},
      {"g.mid", "mid", 1, 0, {}},
  };
  // The CMF writer stops without this value, which the small song does not set, so the CMF rows
  // need it to be saved at all.
  m.SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(120));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.EventProfile = m.ViewProfile = c.profile;
    m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(c.type));
    m.SetTrkChIndex(c.selected);
    m.Log.clear();
    ASSERT_TRUE(m.SaveFile(Path(c.name)));
    if (c.warning.isEmpty()) {
      EXPECT_EQ(m.Log.last(), "[+] Saved.");
      // The model is shared by the rows and "d.cmf" left the count at 1, so 0 here shows that a
      // save resets it.
      EXPECT_EQ(m.LeftOutTracks, 0);
    } else {
      EXPECT_TRUE(m.Log.contains(c.warning)) << m.Log.join(u'\n').toStdString();
      EXPECT_EQ(m.Log.last(), leftOut);
      EXPECT_EQ(m.LeftOutTracks, 1);
    }
  }
}

TEST_F(SaveFileTest, ConvertsAndSetsTheEventFormatAsTheContainerNeeds) {
  // 400000 is the tempo in microseconds per quarter note, 0x061A80 in hex, which the save has to
  // bring into track 0 as a set-tempo event.
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(400000));
  ASSERT_TRUE(m.SaveFile(Path("song.kar")));
  EXPECT_EQ(m.Chunks[0].Data[0].BParm1, 0x51);
  EXPECT_EQ(m.Chunks[0].Data[0].Value, 400000);
  // Offset 22 skips the 14-byte file header chunk and the 8-byte head of track 0. The seven bytes
  // there are delta 00, the meta event FF 51 with length 03, and the tempo 06 1A 80.
  EXPECT_EQ(ReadAll(Path("song.kar")).mid(22, 7), Hex("00 FF 51 03 06 1A 80"));

  // The format now disagrees with the profile, which is still "mid". The save sets it to what the
  // raw container needs, and the bytes match the golden file.
  m.EventFormat = "xmi";
  ASSERT_TRUE(m.SaveFile(Path("track.raw")));
  EXPECT_EQ(m.EventFormat, "mid");
  EXPECT_EQ(ToHex(ReadAll(Path("track.raw"))), ToHex(ReadAll(GoldenPath("small.raw"))));

  // Sets the event format also where the writer then stops at once, for want of the MUS
  // header's values.
  EXPECT_FALSE(m.SaveFile(Path("song.ims")));
  EXPECT_EQ(m.EventFormat, "mus");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_FALSE(QFile::exists(Path("song.ims")));
}

TEST_F(SaveFileTest, AStandardMidiSongIsRefusedWhereNoConversionLeadsIntoTheFormat) {
  const std::pair<const char*, const char*> refusals[] = {
      {"song.rol", "an AdLib ROL file"}, {"song.sop", "a Sopepos' Note file"},
      {"song.sdb", "a Cryo HERAD file"}, {"song.ha2", "a Cryo HERAD file"},
      {"song.M32", "a Cryo HERAD file"},
  };
  SetBankVars(m.SongVars);  // a ROL save would write its bank beside the song
  for (const auto& [name, file] : refusals) {
    SCOPED_TRACE(name);
    m.Log.clear();
    EXPECT_FALSE(m.SaveFile(Path(name)));
    EXPECT_FALSE(QFile::exists(Path(name)));
    // The reason is logged just before the closing "[-] Save failed.", hence the last line but
    // one.
    EXPECT_EQ(m.Log.at(m.Log.size() - 2),
              QStringLiteral("[-] Standard MIDI events cannot be saved as ") + QLatin1String(file) +
                  QStringLiteral(": no conversion leads to that format."));
    EXPECT_EQ(m.Log.last(), "[-] Save failed.");
  }
  EXPECT_FALSE(QFile::exists(Path("song.bnk")));
  EXPECT_EQ(m.EventProfile, "mid");
  ASSERT_TRUE(m.SaveFile(Path("still.mid")));  // the song is as it was
  EXPECT_EQ(ToHex(ReadAll(Path("still.mid"))), ToHex(ReadAll(GoldenPath("small.mid"))));

  // An Extended MIDI song cannot become one of them either.
  m.EventProfile = "xmi";
  EXPECT_FALSE(m.SaveFile(Path("song.sop")));
  EXPECT_TRUE(
      m.Log.contains("[-] Extended MIDI events cannot be saved as a Sopepos' Note file: "
                     "no conversion leads to that format."));
}

TEST_F(SaveFileTest, WritesNothingWhereNoWriterRunsOrTheWriterRefuses) {
  struct Failure {
    const char* name;
    const char* file;
    std::function<void(MidiFileModel&)> spoil;
  };
  // "song" has no extension, so that the container set to "wav" is the one used. A delta is
  // written as at most four groups of seven bits, so 2^28 - 1 is the largest and 2^28 the first
  // that does not fit.
  const std::vector<Failure> failures = {
      {"a container outside the table", "song", [](MidiFileModel& m) { m.Container = "wav"; }},
      {"a conversion that refuses", "song.xmi",
       [](MidiFileModel& m) { m.SongVars.DelVar("Division"); }},
      {"a MUS conversion without its initial tempo", "song.mus",
       [](MidiFileModel& m) { m.SongVars.DelVar("InitTempo"); }},
      {"a SOP song whose conversion to MIDI refuses", "song.mid",
       [](MidiFileModel& m) {
         // With the profile "sop" a ".mid" save has to convert first, and that conversion needs
         // InitTempo.
         m.EventProfile = "sop";
         m.SongVars.DelVar("InitTempo");
       }},
      {"no file type", "song.mid", [](MidiFileModel& m) { m.SongVars.DelVar("MIDIType"); }},
      {"no division", "song.rmi", [](MidiFileModel& m) { m.SongVars.DelVar("Division"); }},
      {"a delta of 2^28", "song.mid",
       [](MidiFileModel& m) { m.Chunks[1].Data[3].Ticks = uint64_t(1) << 28; }},
      {"no track for the SysEx file", "song.syx", [](MidiFileModel& m) { m.TrkCh.ItemIndex = -1; }},
      // Writers that stop where a value of their header is missing.
      {"a CMF file without its ticks per second", "song.cmf", [](MidiFileModel&) {}},
      {"an IMS file without its ticks per beat", "song.ims", [](MidiFileModel&) {}},
      {"a MUS file without its basic tempo", "song.mus",
       [](MidiFileModel& m) {
         // Converting beforehand leaves the save no conversion to do, so the missing value is met
         // by the MUS writer and not by the conversion.
         m.ConvertEvents("mus");
         m.SongVars.DelVar("MUS_BasicTempo");
       }},
      {"an XMI file without its MIDI type", "song.xmi",
       [](MidiFileModel& m) {
         m.ConvertEvents("xmi");
         m.SongVars.DelVar("MIDIType");
       }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    MidiFileModel model;
    OpenSmallSong(model);
    f.spoil(model);
    const QString path = Path(f.file);
    // Several cases share a name such as "song.mid" in the one folder; removing it first ties the
    // check below to this save.
    QFile::remove(path);
    EXPECT_FALSE(model.SaveFile(path));
    EXPECT_TRUE(model.Log.contains(QStringLiteral("[-] Save failed.")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_GE(model.TrkCh.ItemIndex, 0);  // restored, or track 0 when none was selected
  }

  // A refused sequence leaves an existing file whole.
  const QString old = Path("old.mid");
  WriteFile(old, "old contents");
  m.SongVars.DelVar(QStringLiteral("MIDIType"));
  EXPECT_FALSE(m.SaveFile(old));
  EXPECT_EQ(ReadAll(old), "old contents");
}

// Root passes every permission check. For its lifetime this thread gives up the capabilities
// that override file permissions, so that a read-only folder refuses root too.
class PermissionChecks {
 public:
  PermissionChecks() {
    if (geteuid() != 0) {
      enforced_ = true;
      return;
    }
    // Version 3 splits the capability sets over two 32-bit blocks, hence the arrays of two; pid 0
    // means the calling thread.
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved_, sizeof reduced);
    // The index cap / 32 picks the block and cap % 32 the bit: CAP_DAC_OVERRIDE is 1, so bit 1 of
    // block 0 is cleared. The effective set alone changes; the permitted set keeps the bits, which
    // lets the destructor raise them again.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = enforced_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionChecks() {
    // Restores the sets only where the constructor lowered them; otherwise saved_ may hold nothing
    // but zeros, and setting those would drop capabilities.
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionChecks(const PermissionChecks&) = delete;
  PermissionChecks& operator=(const PermissionChecks&) = delete;
  bool Enforced() const { return enforced_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
  bool enforced_ = false;
};

TEST_F(SaveFileTest, ASaveIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
  const QString folder = Path("locked");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString old = QDir(folder).filePath("song.mid");
  WriteFile(old, "old contents");
  // Reading and entering stay allowed while creating and renaming are refused. The old file itself
  // is still writable, so a save that wrote straight into it would succeed and fail this test.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Starts as true so that a save that never ran could not pass for a failed one.
  bool saved = true;
  bool enforced = false;
  {
    // The scope ends before the permissions are changed back, so the thread has its capabilities
    // again by then and nothing later runs without them.
    PermissionChecks checks;
    enforced = checks.Enforced();
    if (enforced) saved = m.SaveFile(old);
  }
  // Must come before the skip and the checks: without write permission the temporary folder could
  // not remove its contents at the end.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!enforced) GTEST_SKIP() << "file permissions cannot be enforced for this user";
  EXPECT_FALSE(saved);
  EXPECT_EQ(m.Log.last(), "[-] Save failed.");
  EXPECT_EQ(ReadAll(old), "old contents");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"song.mid"});

  EXPECT_FALSE(m.SaveFile(Path("missing/song.mid")));
  EXPECT_EQ(m.Log.last(), "[-] Save failed.");
}

// What the readers must see in the golden file's second track.
const char* const kPianoMessages[] = {
    "program_change channel=1 program=5 time=0",
    "control_change channel=1 control=10 value=64 time=0",
    "note_on channel=1 note=64 velocity=100 time=0",
    "note_off channel=1 note=60 velocity=0 time=200",
    "pitchwheel channel=1 pitch=0 time=16384",
    "sysex data=(126,127,9,1) time=0",
    "control_change channel=1 control=121 value=0 time=0",
};

TEST(GoldenMidiFile, PassesAStrictReadByMido) {
  const ReaderRun run = ReadWithMido(GoldenPath("small.mid"));
  if (!run.available) GTEST_SKIP() << "python3-mido is not installed";
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.startsWith("type 1 tracks 2 division 96\n")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("MetaMessage('set_tempo', tempo=600000, time=0)"));
  EXPECT_TRUE(run.output.contains("MetaMessage('track_name', name='Small song', time=0)"));
  // The order of the messages is not checked. mido numbers channels from 0 and gives each time as
  // a delta; 16384 is the first delta that needs three bytes, 81 80 00.
  for (const char* message : kPianoMessages) EXPECT_TRUE(run.output.contains(message)) << message;
}

TEST(GoldenMidiFile, PassesMidicsv) {
  const ReaderRun run = ReadWithMidicsv(GoldenPath("small.mid"));
  if (!run.available) GTEST_SKIP() << "midicsv is not installed";
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  const QString out = run.output;
  EXPECT_TRUE(out.startsWith("0, 0, Header, 1, 2, 96\n")) << out.toStdString();
  EXPECT_EQ(out.count("End_track"), 2);
  EXPECT_TRUE(out.contains("2, 0, Control_c, 1, 10, 64\n"));
  // midicsv gives absolute times and numbers tracks from 1: the pitch bend falls at 200 + 16384 =
  // 16584. Its centre is 8192 here where mido says 0.
  EXPECT_TRUE(out.contains("2, 16584, Pitch_bend_c, 1, 8192\n"));
  EXPECT_TRUE(out.contains("2, 16584, System_exclusive, 2, 65, 16\n"));
  EXPECT_TRUE(out.endsWith("0, 0, End_of_file\n"));
}

// A track without its end of track and data bytes with their top bit set still give a file
// that both readers take.
TEST(SavedMidiFile, StaysReadableWhereTheSequenceIsNot) {
  QTemporaryDir dir;
  MidiFileModel m;
  OpenSong(m, {"Two"});
  // 0x91 is a note-on for channel 1 counted from 0. The save keeps the low seven bits of each data
  // byte: 0xBC becomes 0x3C, 60, and 0xE4 becomes 0x64, 100, which mido reports below as note and
  // velocity.
  midiseq::Command note = Event(0x91, 0xBC, 10);
  note.BParm2 = 0xE4;
  m.Chunks[1].Data = {note};
  const QString path = dir.filePath("song.mid");
  ASSERT_TRUE(m.SaveFile(path));

  const ReaderRun mido = ReadWithMido(path);
  const ReaderRun csv = ReadWithMidicsv(path);
  if (!mido.available && !csv.available) GTEST_SKIP() << "neither reader is installed";
  if (mido.available) {
    EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
    EXPECT_TRUE(mido.output.contains("note_on channel=1 note=60 velocity=100 time=10"));
  }
  if (csv.available) {
    EXPECT_EQ(csv.exitCode, 0) << csv.output.toStdString();
    // Two ends of track for two tracks: the save supplied the one that track 1 did not have.
    EXPECT_EQ(csv.output.count("End_track"), 2);
  }
}

}  // namespace
