// The tool window as the program creates it: sequences built through its editor saved as
// Extended MIDI, Creative Music and AdLib ROL files, and converted back to Standard MIDI files
// that an independent reader takes.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/midiexport/ExportSong.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/RolSong.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using namespace midiseq_test;

class ToolWindowFormats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    ASSERT_TRUE(FormMidiFile);
    ASSERT_TRUE(dir.isValid());
    FormMidiFile->MNew->trigger();
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  static void AddTrack() { FormMidiFile->BAddTrack->click(); }

  // Saves as Standard MIDI and reads the file with mido; empty when mido is missing.
  QString SavedAndRead(const char* name) {
    EXPECT_TRUE(FormMidiFile->SaveFile(Path(name)));
    EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
    const ReaderRun run = ReadWithMido(Path(name));
    if (!run.available) return QString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    return run.output;
  }

  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
};

TEST_F(ToolWindowFormats, AnExportedSongSavedAsXmiIsLaidOutAsTheGoldenAndComesBack) {
  BuildExportSong(*FormMidiFile, AddTrack);
  FormMidiFile->Log.clear();
  ASSERT_TRUE(FormMidiFile->SaveFile(Path("Song.xmi")));
  EXPECT_EQ(FormMidiFile->EventProfile, "xmi");
  EXPECT_TRUE(FormMidiFile->Log.contains("[*] Warning: MIDI Type-1 is not supported by XMIDI."));
  const QByteArray xmi = ReadAll(Path("Song.xmi"));
  const QByteArray golden = ReadAll(GoldenPath("xmi_end.xmi"));
  // The header of the golden file, the one merged track's form with its timbres and events.
  EXPECT_EQ(ToHex(xmi.left(20)), ToHex(golden.left(20)));
  EXPECT_EQ(ToHex(xmi.mid(20, 2)), "01 00");
  EXPECT_EQ(xmi.mid(22, 4), "CAT ");
  EXPECT_EQ(xmi.mid(30, 4), "XMID");
  EXPECT_EQ(xmi.mid(34, 4), "FORM");
  EXPECT_EQ(xmi.mid(42, 8), "XMIDTIMB");
  EXPECT_EQ(ToHex(xmi.mid(54, 2)), "04 00");  // four programs, patch 0 listed once
  EXPECT_EQ(xmi.size() % 2, 0);
  EXPECT_TRUE(xmi.endsWith(Hex("FF 2F 00")) || xmi.endsWith(Hex("FF 2F 00 00")));
  EXPECT_EQ(FormMidiFile->TrkCh.Items, QStringList{"0 |"});  // the merged track
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 0);

  FormMidiFile->ConvertEvents("mid");
  const QString read = SavedAndRead("Back.mid");
  if (read.isEmpty()) GTEST_SKIP() << "python3-mido is not installed";
  EXPECT_TRUE(read.startsWith("type 2 tracks 1 division 60\n")) << read.toStdString();
  EXPECT_EQ(read.count("note_on"), 58);
  EXPECT_EQ(read.count("note_off"), 58);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowFormats, TheSelectedTrackSavedAsCmfAndItsProfileConverted) {
  BuildExportSong(*FormMidiFile, AddTrack);
  FormMidiFile->SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(140));
  FormMidiFile->SetTrkChIndex(3);
  FormMidiFile->Log.clear();
  ASSERT_TRUE(FormMidiFile->SaveFile(Path("Song.cmf")));
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 3);
  // The file holds one track: the save says that the others are not in it.
  EXPECT_EQ(FormMidiFile->Log.at(FormMidiFile->Log.size() - 2),
            "[*] Warning: A Creative Music File holds one track: 4 other tracks with messages "
            "are left out. Merge the tracks (Track, Merge tracks by ticks) to keep them.");
  EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved without 4 of the song's 6 tracks.");
  const QByteArray cmf = ReadAll(Path("Song.cmf"));
  const QByteArray golden = ReadAll(GoldenPath("cmf_end.cmf"));
  EXPECT_EQ(ToHex(cmf.left(20)), ToHex(golden.left(20)));  // the music block at 40 again
  EXPECT_EQ(ToHex(cmf.mid(20, 16)), "00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(cmf.right(4), golden.right(4));
  EXPECT_TRUE(
      FormMidiFile->Log.contains(QStringLiteral("[+] Wrote %1 bytes.").arg(cmf.size() - 40)));

  // Read back as a CMF sequence would be, then saved as Standard MIDI.
  FormMidiFile->EventProfile = "cmf";
  const QString read = SavedAndRead("Cmf.mid");
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  if (read.isEmpty()) GTEST_SKIP() << "python3-mido is not installed";
  // The sequence keeps its six tracks, and the file holds them all.
  EXPECT_TRUE(read.startsWith("type 1 tracks 6 division 96\n")) << read.toStdString();
  // Each track opens with the tempo at which 96 ticks last as long as at 140 a second.
  EXPECT_TRUE(read.contains("MetaMessage('set_tempo', tempo=685714, time=0)"));
  EXPECT_EQ(read.count("note_on channel=3"), 12);
}

TEST_F(ToolWindowFormats, ACmfSongConvertedFromTheMenuLastsAsLongAsAtItsTicksPerSecond) {
  // The music block of a CMF file as the tool holds it: one track of three notes over 480
  // ticks, 96 ticks a quarter note, played at 120 ticks a second.
  midiseq_test::AppendNotes(*FormMidiFile, 0, {{60, 0, 96}, {64, 96, 96}, {67, 192, 288}}, 100);
  FormMidiFile->EventProfile = "cmf";
  FormMidiFile->SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(120));
  FormMidiFile->ChkButtons();
  QAction* standard = FormMidiFile->MFormat[0];
  ASSERT_EQ(standard->text(), "Standard MIDI");
  ASSERT_TRUE(standard->isEnabled());
  standard->trigger();
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");

  const QString path = Path("Cmf.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(path));
  const ReaderRun length = ReadLengthWithMido(path);
  if (!length.available) GTEST_SKIP() << "python3-mido is not installed";
  ASSERT_EQ(length.exitCode, 0) << length.output.toStdString();
  EXPECT_NEAR(length.output.trimmed().toDouble(), 480 * 1000.0 / 120, 1.0)
      << length.output.toStdString();
}

TEST_F(ToolWindowFormats, ARolSongGivesTheGoldenFilesAndConvertsToAReadableMidiFile) {
  BuildRolSong(*FormMidiFile, AddTrack);
  FormMidiFile->EventProfile = "rol";  // as a ROL song read from a file
  FormMidiFile->Log.clear();
  ASSERT_TRUE(FormMidiFile->SaveFile(Path("Song.rol")));
  EXPECT_EQ(ToHex(ReadAll(Path("Song.rol"))), ToHex(ReadAll(GoldenPath("rol_song.rol"))));
  EXPECT_EQ(ToHex(ReadAll(Path("Song.bnk"))), ToHex(ReadAll(GoldenPath("rol_song.bnk"))));
  EXPECT_TRUE(FormMidiFile->Log.contains("[*] Saved instrument bank: " + Path("Song.bnk")));
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 1);

  const QString read = SavedAndRead("Rol.mid");
  EXPECT_EQ(FormMidiFile->Chunks.size(), 3u);
  EXPECT_EQ(FormMidiFile->TrkCh.Items.size(), 3);
  if (read.isEmpty()) GTEST_SKIP() << "python3-mido is not installed";
  EXPECT_TRUE(read.startsWith("type 1 tracks 3 division 100\n")) << read.toStdString();
  EXPECT_TRUE(read.contains("MetaMessage('set_tempo', tempo=250000, time=240)"));
  EXPECT_TRUE(read.contains("program_change channel=1 program=1 time=0"));
  EXPECT_TRUE(read.contains("control_change channel=0 control=7 value=64 time=0"));
  EXPECT_EQ(read.count("note_on channel=0"), 6);  // three notes, three releases
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

}  // namespace
