// The properties dialog over the running start-up, with scripted dialogs.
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
#include "tests/FileSizeLimit.h"
#include "tests/TestSupport.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

namespace pf = prop_file;
using test_support::SpinUntil;

QString PropertiesPath() {
  return AppFolders::For(QString(), QString()).propertiesFile;
}

class PropertiesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    QDir().mkpath(QFileInfo(PropertiesPath()).absolutePath());
    // The file has to be in place before the windows are created, so that the start-up reads known
    // defaults and not what an earlier run left.
    ASSERT_TRUE(platform::SaveLines(PropertiesPath(), pf::DefaultLines()));
    CreateZentrilloWindows();
    FormStart->show();
    // The play button comes on late in the start-up, so the dialog is not opened before then.
    ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
    // With the file removed, its presence later in a test proves that the dialog's OK wrote it.
    QFile::remove(PropertiesPath());
  }
  // Opens the dialog through the properties button; `inside` acts on the open dialog.
  void OpenDialog(std::function<void()> inside) {
    // The action is queued before the click because the handler stays in the modal dialog until it
    // closes. It is captured by value, so the queue holds its own copy.
    dialogs.QueueModal([inside](QDialog&) { inside(); });
    FormMain->BtnPropClick(FormMain->BtnProp);
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(PropertiesDialog, AWriteThatRunsOutOfDiskSaysSoAndKeepsTheOldFile) {
  QStringList old = pf::DefaultLines();
  // A changed lyric offset tells this file apart from plain defaults, so a rewrite from the
  // defaults could not pass for the old file.
  old[pf::kLyricOffset] = QStringLiteral("-250");
  ASSERT_TRUE(platform::SaveLines(PropertiesPath(), old));
  QFile file(PropertiesPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  {
    // The disk fills up after the first hundred bytes of the new file.
    test_support::FileSizeLimit full(100);
    // Without an active limit the save would succeed and the test would prove nothing.
    ASSERT_TRUE(full.Active());
    OpenDialog([] { FormProp->SpBtnOK->click(); });
  }
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("The properties file could not be saved: "))
      << dialogs.messages[0].toStdString();
  // The limit ended with the block above. The old file must be intact byte for byte, which rules
  // out writing over it in place.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  // The properties file must be the only one in its folder, so the failed attempt may not leave a
  // partial file beside it.
  EXPECT_EQ(QDir(QFileInfo(PropertiesPath()).absolutePath()).entryList(QDir::Files),
            QStringList({QFileInfo(PropertiesPath()).fileName()}));
}

TEST_F(PropertiesDialog, OkWithoutChangesWritesTheFileAtOnce) {
  OpenDialog([] {
    EXPECT_EQ(FormProp->SpinBoxCh->RoundedValue(), 1);
    EXPECT_EQ(FormProp->CBoxMInstr->ItemIndex(), FormMain->iChInstr[1]);
    // Programs are grouped in eights, so the group is the program divided by 8: program 25 lies in
    // group 3.
    EXPECT_EQ(FormProp->CBoxGroup->ItemIndex(), FormMain->iChInstr[1] / 8);
    FormProp->SpBtnOK->click();
  });
  EXPECT_FALSE(FormMain->PropCancel);
  // With nothing to apply the staged timer is not started, and the file is there as soon as the
  // dialog closes.
  EXPECT_FALSE(FormMain->TimerProp->Enabled());
  EXPECT_TRUE(QFile::exists(PropertiesPath()));
}

TEST_F(PropertiesDialog, OkWithAnotherProgramAppliesItOverTheStagesAndWritesTheFile) {
  OpenDialog([] {
    FormProp->SpinBoxCh->SetValue(2);
    // Group 4 begins at program 4 * 8 = 32 counted from 0, which the label shows as 33 counted
    // from 1.
    FormProp->CBoxGroup->SetItemIndex(4);  // "33-40 Bass": the program moves into the group
    EXPECT_EQ(FormProp->CBoxMInstr->ItemIndex(), 32);
    FormProp->SpBtnOK->click();
  });
  // The program table changes as soon as the dialog closes. The track's instrument box and the
  // file follow in stages driven by TimerProp, so they are checked after it stops.
  EXPECT_EQ(FormMain->iChInstr[2], 32);
  EXPECT_EQ(FormMain->iChInstr[10], 0);
  EXPECT_TRUE(FormMain->TimerProp->Enabled());
  ASSERT_TRUE(SpinUntil([] { return !FormMain->TimerProp->Enabled(); }));
  EXPECT_EQ(FormMain->TimerProp->Tag, 0);
  EXPECT_EQ(FormMain->CBoxInstrTr[2]->ItemIndex(), 32);
  // Applying the stages must leave channel 1 selected, although the change was made on channel 2.
  EXPECT_EQ(FormMain->FChannel, 1);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(PropertiesPath(), written));
  EXPECT_EQ(written.at(pf::kFirstInstr + 1), "32");
}

TEST_F(PropertiesDialog, AMidiInputBoxClickedTwiceStillCountsAsAChange) {
  OpenDialog([] {
    FormProp->CheckBoxMIn1Click(FormProp->CheckBoxMIn[1]);
    // The second click puts the box back as it was, yet OK still takes the staged path: a click
    // counts as a change, whatever the final state.
    FormProp->CheckBoxMIn1Click(FormProp->CheckBoxMIn[1]);
    FormProp->SpBtnOK->click();
  });
  EXPECT_TRUE(FormMain->TimerProp->Enabled());
  EXPECT_FALSE(QFile::exists(PropertiesPath()));  // written by the last stage
  ASSERT_TRUE(SpinUntil([] { return QFile::exists(PropertiesPath()); }));
}

// The format buttons take effect on the click itself, so Cancel does not undo them. Once a
// recording file name is set, a click on the other format brings a message, and the pressed button
// and the extension go back to Ogg.
TEST_F(PropertiesDialog, RecordFormatActsAtOnceAndIsRefusedWhileARecordingFileIsChosen) {
  OpenDialog([] {
    FormProp->SpBtnOgg->click();
    FormProp->SpBtnCancel->click();
  });
  EXPECT_TRUE(FormMain->PropCancel);
  EXPECT_EQ(FormMain->sRExt, ".ogg");
  EXPECT_EQ(FormMain->LBoxProp.at(pf::kRecFormat), "1");
  EXPECT_TRUE(dialogs.messages.isEmpty());

  FormMain->sRecFileName = "/music/take.ogg";
  FormProp->SpBtnWave->click();
  EXPECT_EQ(dialogs.messages,
            QStringList{"Recording in progress. Record file format already selected."});
  EXPECT_TRUE(FormProp->SpBtnOgg->IsPressed());
  EXPECT_FALSE(FormProp->SpBtnWave->IsPressed());
  EXPECT_EQ(FormMain->sRExt, ".ogg");
}

TEST_F(PropertiesDialog, ClosingTheDialogWithoutAButtonIsACancel) {
  // Cleared first, so that a true value afterwards can come only from closing the dialog.
  FormMain->PropCancel = false;
  dialogs.QueueClose();
  FormMain->BtnPropClick(FormMain->BtnProp);
  EXPECT_TRUE(FormMain->PropCancel);
  EXPECT_FALSE(FormMain->TimerProp->Enabled());
}

TEST_F(PropertiesDialog, BusyWhileALyricTimingRunIsInProgress) {
  FormMain->AddProgress = true;
  // Nothing is queued, because the handler must return with the message before it opens the
  // dialog.
  FormMain->BtnPropClick(FormMain->BtnProp);
  EXPECT_EQ(dialogs.messages, QStringList{"Zentrillo is busy. Adding process is running."});
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  FormMain->AddProgress = false;
}

}  // namespace
