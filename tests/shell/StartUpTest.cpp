// Start-up and shut-down of the real windows, with scripted dialogs and this machine's devices.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/MainBlock.h"
#include "platform/core/TextFile.h"
#include "shell/AppFolders.h"
#include "shell/DeviceAccess.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

namespace pf = prop_file;
using test_support::SpinUntil;

QString PropPath() {
  return AppFolders::For(QString(), QString()).propertiesFile;
}

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    QDir().mkpath(QFileInfo(PropPath()).absolutePath());
  }
  // Creates the windows and lets the splash and the staged start-up run to their end. Call it
  // through ASSERT_NO_FATAL_FAILURE: a test must not go on over a start-up that never ended.
  void Start() {
    CreateZentrilloWindows();
    FormStart->show();
    ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(StartUp, FirstRunAsksForSettingsOffersDemosAndWritesDefaultsAtShutDown) {
  QFile::remove(PropPath());
  dialogs.QueueClose();   // the properties dialog
  dialogs.QueueFile("");  // the demo offer, cancelled
  ASSERT_NO_FATAL_FAILURE(Start());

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

  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written, golden;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  ASSERT_TRUE(platform::LoadLines(ZT_TEST_DATA "/shell/Zentrillo72Properties.default", golden));
  EXPECT_EQ(written, golden);
}

TEST_F(StartUp, AValidFileIsAppliedWithoutAnyDialogAndWrittenBackAsItWas) {
  QStringList lines = pf::DefaultLines();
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
  EXPECT_EQ(FormMain->TrackBarASync->toolTip(), "-1");
  EXPECT_EQ(FormMain->TrackBar[10]->RoundedValue(), 12);
  EXPECT_TRUE(FormProp->SpBtnOgg->IsPressed());
  EXPECT_EQ(FormMain->sRExt, ".ogg");

  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(PropPath(), written));
  EXPECT_EQ(written, lines);
}

TEST_F(StartUp, AnInvalidFileIsDeletedAndTheDefaultsAreUsed) {
  QStringList lines = pf::DefaultLines();
  lines << "";  // a 61st line
  ASSERT_TRUE(platform::SaveLines(PropPath(), lines));
  dialogs.QueueClose();
  dialogs.QueueFile("");
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(QFile::exists(PropPath()));
  EXPECT_EQ(FormMain->LBoxProp, pf::DefaultLines());
  EXPECT_EQ(dialogs.modalTexts, QStringList{"AudioProperties"});
}

TEST_F(StartUp, AChosenDemoThatIsGoneStartsAnEmptySong) {
  QFile::remove(PropPath());
  dialogs.QueueClose();
  dialogs.QueueFile("/nowhere/1 Guitar melody in C3_1.ztl");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_EQ(dialogs.messages.last(), "Project file not exists!");
  EXPECT_EQ(FormMain->iUndoNr, 1);
  EXPECT_TRUE(FormMain->sUndoProjName.endsWith("/Zentrillo72/Zentrillo7Undo1.ztl"));
  EXPECT_TRUE(FormMain->sNewProjName.isEmpty());
}

}  // namespace
