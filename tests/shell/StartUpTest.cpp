// Start-up and shut-down of the real windows, with scripted dialogs and this machine's devices.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/MainBlock.h"
#include "platform/core/TextFile.h"
#include "platform/midi/RecordingMidi.h"
#include "shell/AppFolders.h"
#include "shell/DemoProjectNames.h"
#include "shell/DeviceAccess.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMidiIn.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

namespace pf = prop_file;
using test_support::SpinUntil;

// Both arguments are empty here, so the tests that write the file before Start() and read it after
// the shut-down name the same path the whole time.
QString PropPath() {
  return AppFolders::For(QString(), QString()).propertiesFile;
}

// The path is put together and nothing is created. `demo` counts from 0 and is not checked against
// the length of kDemoProjects, so a caller must pass an index the table has.
QString DemoPath(int demo) {
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  return QDir(AppFolders::For(QString(), music).demoDir)
      .filePath(QString::fromUtf8(shell::kDemoProjects[demo]) + QStringLiteral(".ztl"));
}

// A file that cannot be opened gives a marker instead of an empty array, so a comparison can tell
// a missing file from an empty one.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A demo as the user saved it after changing it.
void ChangeDemo(int demo, const QByteArray& bytes) {
  // The demo folder may not exist before the first start-up, and opening a file for writing does
  // not create its folder.
  QDir().mkpath(QFileInfo(DemoPath(demo)).absolutePath());
  QFile file(DemoPath(demo));
  // A failed ASSERT returns from this helper alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to end the test as well.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Fixture for the tests that run the whole start-up. Each puts the properties file and demos on
// disk in the state it needs, queues the dialog answers in the order the dialogs will come, and
// then calls Start(). The answers must be queued first, because the dialogs open while Start() is
// still waiting.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    // Tests save the properties file before the program has run, so its folder has to exist by
    // then.
    QDir().mkpath(QFileInfo(PropPath()).absolutePath());
  }
  // Creates the windows and lets the splash and the staged start-up run to their end. Call it
  // through ASSERT_NO_FATAL_FAILURE: a test must not go on over a start-up that never ended.
  void Start() {
    CreateZentrilloWindows();
    FormStart->show();
    // The play button becomes enabled at the end of the staged start-up, which makes it the sign
    // to wait for.
    ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(StartUp, FirstRunAsksForSettingsOffersDemosAndWritesDefaultsAtShutDown) {
  QFile::remove(PropPath());
  dialogs.QueueClose();   // the properties dialog
  dialogs.QueueFile("");  // the demo offer, cancelled
  ASSERT_NO_FATAL_FAILURE(Start());

  // An ASSERT, since the lines below index the two messages.
  ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join('|').toStdString();
  EXPECT_EQ(dialogs.messages.at(0), "Please select midi and audio settings for Zentrillo.");
  EXPECT_TRUE(dialogs.messages.at(1).startsWith("There are many demo files in the "));
  EXPECT_EQ(dialogs.modalTexts, QStringList{"AudioProperties"});
  ASSERT_EQ(dialogs.fileDialogs.size(), 1);
  EXPECT_TRUE(dialogs.fileDialogs.at(0).folder.endsWith("/Zentrillo72"));
  EXPECT_TRUE(QDir(dialogs.fileDialogs.at(0).folder).exists());
  EXPECT_TRUE(FormProp->SpBtnWave->IsPressed());
  EXPECT_FALSE(FormProp->SpBtnOgg->IsPressed());
  EXPECT_TRUE(FormMain->SpBtnStop->IsPressed());
  EXPECT_FALSE(FormMain->ProjChange);
  EXPECT_EQ(FormMain->FChannel, 1);
  EXPECT_FALSE(QFile::exists(PropPath()));  // written at shut-down, not before

  // The end of the process reaches the test as an exception, so the test lives on and can read the
  // file that the shut-down wrote.
  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written, golden;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  ASSERT_TRUE(platform::LoadLines(ZT_TEST_DATA "/shell/Zentrillo72Properties.default", golden));
  EXPECT_EQ(written, golden);
}

TEST_F(StartUp, AValidFileIsAppliedWithoutAnyDialogAndWrittenBackAsItWas) {
  QStringList lines = pf::DefaultLines();
  // The first instrument line is track 1's, so the offset is the track less one: +3 is track 4,
  // checked below as CBoxInstrTr[4]. The equalizer bands count likewise, +9 being TrackBar[10].
  lines[pf::kFirstInstr] = "5";
  lines[pf::kFirstInstr + 3] = "38";
  lines[pf::kSampleRate] = "3";
  lines[pf::kRecFormat] = "1";
  lines[pf::kLyricOffset] = "-750";
  lines[pf::kFirstEqBand + 9] = "12";
  lines[pf::kChannel] = "1";
  ASSERT_TRUE(platform::SaveLines(PropPath(), lines));
  ASSERT_NO_FATAL_FAILURE(Start());

  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_EQ(FormMain->CBoxInstrTr[1]->ItemIndex(), 5);
  EXPECT_EQ(FormMain->CBoxInstrTr[4]->ItemIndex(), 38);
  EXPECT_EQ(FormMain->iSampleRate, 96000u);
  // The hint shows -750 as "-1", yet the comparison at the end expects -750 in the file: the
  // rounded text must not be what is written back.
  EXPECT_EQ(FormMain->TrackBarASync->toolTip(), "-1");
  EXPECT_EQ(FormMain->TrackBar[10]->RoundedValue(), 12);
  EXPECT_TRUE(FormProp->SpBtnOgg->IsPressed());
  EXPECT_EQ(FormMain->sRExt, ".ogg");

  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  // Comparing the whole list also catches a change to a line this test never set.
  EXPECT_EQ(written, lines);
}

TEST_F(StartUp, FirstRunDialogShowsTheTracksInstrumentsAndTheTracksPlayWhatIsChosenThere) {
  QFile::remove(PropPath());
  // A recording MIDI system with one output stands in for the machine's devices. It is installed
  // before Start(), so that the start-up finds it.
  auto midi = std::make_shared<platform::midi::RecordingMidiSystem>();
  midi->AddOut({"Synth"});
  platform::midi::InstallSystem(midi);
  ReleaseMidiIn();
  QList<int> shown;
  // Runs inside Start(), while the properties dialog is open. It captures `shown` by reference, so
  // that list must outlive the call.
  dialogs.QueueModal([&](QDialog&) {
    for (int ch = 1; ch <= 4; ++ch) {
      FormProp->SpinBoxCh->SetValue(ch);
      shown << FormProp->CBoxMInstr->ItemIndex();
    }
    // The channel comes first, because the instrument box shows and sets the instrument of the
    // channel chosen at that moment. The index counts from 0 and the names from 1, hence 56 for
    // "57 Trumpet".
    FormProp->SpinBoxCh->SetValue(2);
    FormProp->CBoxMInstr->SetItemIndex(56);  // "57 Trumpet"
    FormProp->SpBtnOK->click();
  });
  dialogs.QueueFile("");
  ASSERT_NO_FATAL_FAILURE(Start());
  // Start() waits for the play button alone; TimerProp must have stopped too before the results of
  // the dialog are checked.
  ASSERT_TRUE(SpinUntil([] { return !FormMain->TimerProp->Enabled(); }));

  EXPECT_EQ(shown, QList<int>({1, 25, 24, 33}));  // the tracks' programs of the defaults
  EXPECT_EQ(FormMain->CBoxInstrTr[2]->currentText(), "57 Trumpet");
  EXPECT_EQ(FormMain->CBoxInstrTr[1]->ItemIndex(), 1);
  EXPECT_EQ(FormMain->iChInstr[2], 56);
  std::string lastProgram;
  // Earlier program changes may have gone out for the same channel, so the last one counts. The
  // status byte is C0 plus the channel less one, so C1 is channel 2, and 38 is hexadecimal for 56.
  for (const std::string& m : midi->Sent(0))
    if (m.rfind("C1 ", 0) == 0) lastProgram = m;
  EXPECT_EQ(lastProgram, "C1 38");  // channel 2 plays program 56
  QStringList written;
  // No shut-down here: confirming the dialog with OK has already written the file, whereas the
  // first run that closes it leaves none.
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  EXPECT_EQ(written.at(pf::kFirstInstr + 1), "56");
}

TEST_F(StartUp, OddValuesThatAreAcceptedKeepTheFileAndTheDemos) {
  QStringList lines = pf::DefaultLines();
  lines[pf::kFirstMidiIn + 4] = "2";  // only "1" opens an input
  lines[pf::kMidiOut] = "-1";         // no output stored: the first one stays
  ASSERT_TRUE(platform::SaveLines(PropPath(), lines));
  ASSERT_NO_FATAL_FAILURE(ChangeDemo(0, "the user's own changes"));
  ASSERT_NO_FATAL_FAILURE(Start());

  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_EQ(FileBytes(DemoPath(0)), "the user's own changes");
  EXPECT_EQ(FormMain->CBoxMOut->ItemIndex(), 0);
  EXPECT_TRUE(FormMain->MidiOut());

  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  // The shut-down writes the state in use, not the odd text: the input that was not opened becomes
  // "0", and the missing output becomes the first one's index.
  lines[pf::kFirstMidiIn + 4] = "0";
  lines[pf::kMidiOut] = "0";
  EXPECT_EQ(written, lines);
}

// A record format other than "0" is Ogg, also one edited by hand into no number: the file is
// no first run's, it stays as it was and the demos are not copied again.
TEST_F(StartUp, ARecordFormatThatIsNoNumberRecordsOggAndKeepsTheFile) {
  QStringList lines = pf::DefaultLines();
  lines[pf::kRecFormat] = "x";
  ASSERT_TRUE(platform::SaveLines(PropPath(), lines));
  // Raw bytes are kept, so that even a rewrite with equal lines but other line ends would show.
  const QByteArray bytes = FileBytes(PropPath());
  ASSERT_NO_FATAL_FAILURE(ChangeDemo(0, "the user's own changes"));
  ASSERT_NO_FATAL_FAILURE(Start());

  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  // Has to be checked before the shut-down, which replaces the "x" with "1".
  EXPECT_EQ(FileBytes(PropPath()), bytes);
  EXPECT_EQ(FileBytes(DemoPath(0)), "the user's own changes");
  EXPECT_TRUE(FormProp->SpBtnOgg->IsPressed());
  EXPECT_FALSE(FormProp->SpBtnWave->IsPressed());
  EXPECT_EQ(FormMain->sRExt, ".ogg");

  // Shut-down writes the format the dialog shows.
  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  lines[pf::kRecFormat] = "1";
  EXPECT_EQ(written, lines);
}

TEST_F(StartUp, AFirstRunKeepsTheDemosTheUserChangedAndCopiesTheMissingOnes) {
  QFile::remove(PropPath());
  ASSERT_NO_FATAL_FAILURE(ChangeDemo(0, "the user's own changes"));
  QFile::remove(DemoPath(1));
  dialogs.QueueClose();
  dialogs.QueueFile("");
  ASSERT_NO_FATAL_FAILURE(Start());
  // Shows that this really was a first run; without one, the untouched demo 0 would prove nothing.
  ASSERT_EQ(dialogs.modalTexts, QStringList{"AudioProperties"});
  EXPECT_EQ(FileBytes(DemoPath(0)), "the user's own changes");
  // The demos are copied from the data folder beside the executable, under the same file names.
  const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath("data");
  EXPECT_EQ(FileBytes(DemoPath(1)),
            FileBytes(QDir(shipped).filePath(QFileInfo(DemoPath(1)).fileName())));
}

TEST_F(StartUp, AnInvalidFileIsDeletedAndTheDefaultsAreUsed) {
  QStringList lines = pf::DefaultLines();
  // The defaults have 60 lines, and one more makes the file invalid even though it is empty.
  lines << "";  // a 61st line
  ASSERT_TRUE(platform::SaveLines(PropPath(), lines));
  dialogs.QueueClose();
  dialogs.QueueFile("");
  ASSERT_NO_FATAL_FAILURE(Start());
  // The file stays gone because this test never shuts the program down; the defaults are held in
  // memory in LBoxProp.
  EXPECT_FALSE(QFile::exists(PropPath()));
  EXPECT_EQ(FormMain->LBoxProp, pf::DefaultLines());
  EXPECT_EQ(dialogs.modalTexts, QStringList{"AudioProperties"});
}

TEST_F(StartUp, AChosenDemoThatIsGoneStartsAnEmptySong) {
  QFile::remove(PropPath());
  dialogs.QueueClose();
  // The answer to the demo offer names a file that does not exist, so the start-up has to go on
  // without it.
  dialogs.QueueFile("/nowhere/1 Guitar melody in C3_1.ztl");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_EQ(dialogs.messages.last(), "Project file not exists!");
  // The empty song has its first undo file, number 1, in the demo folder, and no project name is
  // left waiting to be opened.
  EXPECT_EQ(FormMain->iUndoNr, 1);
  EXPECT_TRUE(FormMain->sUndoProjName.endsWith("/Zentrillo72/Zentrillo7Undo1.ztl"));
  EXPECT_TRUE(FormMain->sNewProjName.isEmpty());
}

}  // namespace
