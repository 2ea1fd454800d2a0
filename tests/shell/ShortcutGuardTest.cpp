// Keys typed before the start-up has finished, or at buttons that cannot be clicked, do nothing.
#include <gtest/gtest.h>
#include <QKeyEvent>

#include "app/MainBlock.h"
#include "shell/DeviceAccess.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

void Tap(int qtKey) {
  // A child of the window holds the focus, as when the user works in it.
  QWidget* target = FormMain->CBoxStyle;
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

class ShortcutGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    CreateZentrilloWindows();
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(ShortcutGuard, EnterBeforeTheStartUpHasFinishedDoesNotPlay) {
  dialogs.QueueClose();   // a first run's properties dialog
  dialogs.QueueFile("");  // and its demo offer
  // Shown as the splash shows it; the staged start-up has not had its first tick yet.
  FormStart->TimerStart->SetEnabled(false);
  FormMain->show();
  ASSERT_FALSE(FormMain->SpBtnPlay->isEnabled());
  Tap(Qt::Key_Return);
  Tap(Qt::Key_F9);
  EXPECT_FALSE(FormMain->IsPlaying());
  EXPECT_FALSE(FormMain->SpBtnPlay->IsPressed());

  ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
  Tap(Qt::Key_Return);
  EXPECT_TRUE(FormMain->IsPlaying());
  EXPECT_TRUE(FormMain->SpBtnPlay->IsPressed());
  FormMain->SpBtnStop->click();
  EXPECT_FALSE(FormMain->IsPlaying());
}

TEST_F(ShortcutGuard, KeysOfAWindowWhoseControlsAreDisabledDoNothing) {
  FormStart->TimerStart->SetEnabled(false);
  FormMain->SpBtnPlay->setEnabled(true);
  int fired = 0;
  for (ui::TSpeedButton* b : {FormMain->SpBtnPlay, FormMain->SpBtnPause, FormMain->SpBtnHelp})
    b->OnClick = [&](QObject*) { ++fired; };
  // A fatal start-up condition disables the whole content before its message.
  FormMain->ScaledLayout1->setEnabled(false);
  FormMain->SpBtnPlay->SetIsPressed(true);
  for (int key : {Qt::Key_Return, Qt::Key_F1, Qt::Key_MediaTogglePlayPause, Qt::Key_Pause})
    Tap(key);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(FormMain->SpBtnPlay->IsPressed());  // no paused look without a pause

  FormMain->ScaledLayout1->setEnabled(true);
  Tap(Qt::Key_F1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
