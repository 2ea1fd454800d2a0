// The arrow keys on the lyric timing offset bar: each held arrow moves it by 1000 samples.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>

#include "app/MainBlock.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

void Key(QEvent::Type type, int qtKey) {
  QKeyEvent e(type, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(FormMain->TrackBarASync, &e);
}

class LyricOffsetKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);  // the window is driven by hand here
    FormMain->TrackBarASync->SetValue(0);
    FormMain->TimerChanging->SetEnabled(false);
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(LyricOffsetKeys, EachHeldArrowStepsByAThousandWithinTheRange) {
  ui::TTrackBar* bar = FormMain->TrackBarASync;
  Key(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(bar->Value(), 1000);
  EXPECT_EQ(bar->toolTip(), "2");
  EXPECT_TRUE(FormMain->TimerChanging->Enabled());  // the edit leads to an undo snapshot
  Key(QEvent::KeyPress, Qt::Key_Right);             // repeated while held
  EXPECT_EQ(bar->Value(), 2000);
  Key(QEvent::KeyRelease, Qt::Key_Right);

  Key(QEvent::KeyPress, Qt::Key_Left);
  EXPECT_EQ(bar->Value(), 1000);
  // The right arrow pressed while the left one is held: both steps, no change.
  Key(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(bar->Value(), 1000);
  Key(QEvent::KeyRelease, Qt::Key_Right);
  Key(QEvent::KeyRelease, Qt::Key_Left);

  // Other keys do not step it.
  Key(QEvent::KeyPress, Qt::Key_Up);
  Key(QEvent::KeyRelease, Qt::Key_Up);
  EXPECT_EQ(bar->Value(), 1000);

  bar->SetValue(49500);
  Key(QEvent::KeyPress, Qt::Key_Right);
  Key(QEvent::KeyRelease, Qt::Key_Right);
  EXPECT_EQ(bar->Value(), 50000);
  EXPECT_EQ(bar->toolTip(), "100");
  bar->SetValue(-49999);
  Key(QEvent::KeyPress, Qt::Key_Left);
  Key(QEvent::KeyRelease, Qt::Key_Left);
  EXPECT_EQ(bar->Value(), -50000);
}

}  // namespace
