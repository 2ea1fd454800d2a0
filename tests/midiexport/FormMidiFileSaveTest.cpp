// The tool window's sequence, built through its editor, saved under each writer's extension.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/SmallSong.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using namespace midiseq_test;

// The window is one object for the whole process, so a test inherits whatever the previous one
// left in it. SetUp therefore starts a new sequence and builds the same song again before each
// test.
class ToolWindowSave : public ::testing::Test {
 protected:
  // Another suite in the same process may have created the windows already; the check on FormMain
  // keeps them from being created twice.
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    ASSERT_TRUE(FormMidiFile);
    ASSERT_TRUE(dir.isValid());
    FormMidiFile->MNew->trigger();
    BuildSmallSong(*FormMidiFile, [] { FormMidiFile->BAddTrack->click(); });
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  // Built anew with the fixture, so an empty modalTexts at the end of a test speaks for that test
  // alone.
  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
};

// One song is saved four times in a row without being rebuilt, so a writer that changed the
// sequence could spoil the golden comparison of a later one.
TEST_F(ToolWindowSave, GivesTheGoldenFileOfEachExtension) {
  const std::pair<const char*, const char*> files[] = {{"Song.mid", "small.mid"},
                                                       {"Song.rmi", "small.rmi"},
                                                       {"Song.raw", "small.raw"},
                                                       {"Song.syx", "small.syx"}};
  for (const auto& [name, golden] : files) {
    SCOPED_TRACE(name);
    // Cleared for each file, since first() has to be the line that opens this save.
    FormMidiFile->Log.clear();
    ASSERT_TRUE(FormMidiFile->SaveFile(Path(name)));
    EXPECT_EQ(FormMidiFile->Log.first(), "[*] Saving to " + Path(name) + "...");
    EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
    EXPECT_EQ(ToHex(ReadAll(Path(name))), ToHex(ReadAll(GoldenPath(golden))));
  }
  // The selection and the window's commands are as they were.
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 1);
  EXPECT_TRUE(FormMidiFile->MDelTracks->isEnabled());
  EXPECT_TRUE(FormMidiFile->BDelEvnt->isEnabled());
  EXPECT_FALSE(FormMidiFile->isVisible());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

// The save is asserted before the readers are looked for, so it is still checked on a machine
// where the rest is skipped.
TEST_F(ToolWindowSave, ItsMidiFileIsTakenByBothIndependentReaders) {
  const QString path = Path("Song.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(path));
  const ReaderRun mido = ReadWithMido(path);
  const ReaderRun csv = ReadWithMidicsv(path);
  if (!mido.available || !csv.available) GTEST_SKIP() << "python3-mido or midicsv is missing";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  EXPECT_TRUE(mido.output.startsWith("type 1 tracks 2 division 96\n"));
  EXPECT_EQ(csv.exitCode, 0) << csv.output.toStdString();
  // Fields of midicsv are track, absolute tick, type, channel, key and velocity. Its tracks count
  // from 1 and its channels from 0, so this is key 64 ending at tick 200 in the second track.
  EXPECT_TRUE(csv.output.contains("2, 200, Note_off_c, 1, 64, 0\n")) << csv.output.toStdString();
}

TEST_F(ToolWindowSave, AStandardMidiSongAsCmfOrImsIsRefusedAndTheFileOfThatNameStays) {
  // Neither header can be made from a Standard MIDI song: its first missing value ends the save.
  const std::pair<const char*, const char*> refusals[] = {{"Song.cmf", kNoTicksPerSecond},
                                                          {"Song.ims", kNoTicksPerBeat}};
  for (const auto& [name, reason] : refusals) {
    SCOPED_TRACE(name);
    // A file of that name has to exist beforehand: only its unchanged contents show that the
    // refused save did not truncate or replace it.
    QFile old(Path(name));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    FormMidiFile->Log.clear();
    EXPECT_FALSE(FormMidiFile->SaveFile(Path(name)));
    EXPECT_EQ(ReadAll(Path(name)), "old contents");
    ASSERT_GE(FormMidiFile->Log.size(), 2);
    // The reason comes directly before the closing failure line, hence the second entry from the
    // end.
    EXPECT_EQ(FormMidiFile->Log.at(FormMidiFile->Log.size() - 2), QLatin1String(reason));
    EXPECT_EQ(FormMidiFile->Log.last(), "[-] Save failed.");
  }
  // The exact listing also rules out a leftover temporary file beside the two old ones.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Song.cmf", "Song.ims"}));
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowSave, AFailedSaveIsReportedInTheLogOnly) {
  // The directory "missing" is never created in the temporary directory, so the file cannot be
  // opened for writing.
  const QString path = Path("missing/Song.mid");
  EXPECT_FALSE(FormMidiFile->SaveFile(path));
  EXPECT_EQ(FormMidiFile->Log.last(), "[-] Save failed.");
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

}  // namespace
