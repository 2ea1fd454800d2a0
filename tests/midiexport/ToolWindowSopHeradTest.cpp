// The tool window's sequences, built through its editor, saved as SOP and HERAD files, and a
// SOP song saved as a MIDI file that an independent reader takes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/SopHeradSongs.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using namespace midiseq_test;

class ToolWindowSopHerad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    ASSERT_TRUE(FormMidiFile);
    ASSERT_TRUE(dir.isValid());
    FormMidiFile->MNew->trigger();
  }
  static void AddTrack() { FormMidiFile->BAddTrack->click(); }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  // Saves under `name` and compares the file with the golden one.
  void ExpectSavedAs(const char* name, const char* golden) {
    SCOPED_TRACE(name);
    FormMidiFile->Log.clear();
    ASSERT_TRUE(FormMidiFile->SaveFile(Path(name)));
    EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
    EXPECT_EQ(ToHex(ReadAll(Path(name))), ToHex(ReadAll(GoldenPath(golden))));
  }

  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
};

TEST_F(ToolWindowSopHerad, SavesTheSopSongAndTheEmptySequenceAsTheirGoldenFiles) {
  BuildSopSong(*FormMidiFile, AddTrack);
  FormMidiFile->EventProfile = "sop";  // as a SOP song read from a file
  ExpectSavedAs("Song.sop", "sop3.sop");
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 2);  // the selection is as it was
  EXPECT_EQ(FormMidiFile->EventFormat, "sop");

  FormMidiFile->MNew->trigger();
  FormMidiFile->BDelTrack->click();
  ASSERT_TRUE(FormMidiFile->Chunks.empty());
  FormMidiFile->EventProfile = "sop";
  ExpectSavedAs("Empty.SOP", "sop_empty.sop");
  // The sequence gained its empty track, and the track list shows it.
  EXPECT_EQ(FormMidiFile->Chunks.size(), 1u);
  EXPECT_EQ(FormMidiFile->TrkCh.Items.size(), 1);
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 0);
  EXPECT_EQ(FormMidiFile->Events.Cells[0][0], "No events");
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowSopHerad, SavesTheHeradSongInEachVariantAsItsGoldenFile) {
  BuildHeradSong(*FormMidiFile, AddTrack);
  FormMidiFile->EventProfile = "herad";  // as a HERAD song read from a file
  ExpectSavedAs("Song.sdb", "herad_plain.sdb");

  SetHeradParamsAndInstruments(*FormMidiFile);
  ExpectSavedAs("Song.m32", "herad_full.m32");

  FormMidiFile->MNew->trigger();
  BuildHeradSong(*FormMidiFile, AddTrack);
  SetHeradVersion1Instruments(*FormMidiFile);
  FormMidiFile->EventProfile = "herad";  // as a HERAD song read from a file
  ExpectSavedAs("Song.ha2", "herad_v2.ha2");
  EXPECT_EQ(FormMidiFile->EventProfile, "herad");
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowSopHerad, ASopSongSavedAsMidiIsReadByMido) {
  BuildSopSong(*FormMidiFile, AddTrack);
  FormMidiFile->EventProfile = "sop";  // as a SOP song read from a file
  const QString path = Path("Song.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(path));
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_TRUE(FormMidiFile->Log.contains("[*] Converting Sopepos' Note to Standard MIDI..."));

  const ReaderRun mido = ReadWithMido(path);
  if (!mido.available) GTEST_SKIP() << "python3-mido is not installed";
  ASSERT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  const QString& out = mido.output;
  EXPECT_TRUE(out.startsWith("type 1 tracks 3 division 24\n")) << out.toStdString();
  // The control track first, with the song's texts and tempos.
  const char* const messages[] = {
      "MetaMessage('track_name', name='Three track song', time=0)\n"
      "MetaMessage('text', text='SONG.SOP', time=0)\n"
      "MetaMessage('set_tempo', tempo=600000, time=0)\n"
      "MetaMessage('set_tempo', tempo=500000, time=0)\n"
      "control_change channel=2 control=16 value=90 time=48\n"
      "MetaMessage('set_tempo', tempo=1000000, time=48)\n",
      "note_on channel=0 note=60 velocity=100 time=0\n"
      "note_off channel=0 note=60 velocity=0 time=300\n"
      "note_on channel=0 note=64 velocity=100 time=69700\n"
      "note_off channel=0 note=64 velocity=0 time=12\n",
      "pitchwheel channel=1 pitch=0 time=0\n",
      "note_on channel=1 note=36 velocity=90 time=6\n"
      "control_change channel=1 control=1 value=5 time=3\n"
      "pitchwheel channel=1 pitch=-8192 time=3\n"
      "note_off channel=1 note=36 velocity=0 time=18\n",
  };
  for (const char* m : messages) EXPECT_TRUE(out.contains(QLatin1String(m))) << m;
}

}  // namespace
