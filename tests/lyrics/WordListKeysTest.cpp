// The word list of the "Add lyrics" dialog with the real message box, as a user meets it: the
// key that closes the box comes up after the box has gone, in the window that has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/MainBlock.h"
#include "platform/audio/OggPlayer.h"
#include "sequencer/lyrics/LyricsText.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

// Makes `window` the one that has the keyboard, asking again as a window manager would when
// a dialog on top of it closes.
bool Focus(QWidget* window) {
  return SpinUntil([window] {
    if (!window->isActiveWindow()) window->activateWindow();
    return QGuiApplication::focusWindow() == window->windowHandle();
  });
}

// A key goes where the window system sends it: to the window that has the focus.
void KeyToFocus(QEvent::Type type, Qt::Key key) {
  QWindow* window = QGuiApplication::focusWindow();
  ASSERT_NE(window, nullptr);
  if (type == QEvent::KeyPress)
    QTest::keyPress(window, key);
  else
    QTest::keyRelease(window, key);
}

// Runs `act` once the dialog is shown (inside its event loop), then closes it with Cancel.
void WhileShown(TFormAdd& dialog, std::function<void()> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &dialog, act] {
    if (!dialog.isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act();
    if (dialog.isVisible()) dialog.BtnCancel->click();
  });
  poll->start(10);
}

// Answers the real message boxes while it lives: the first by pressing `key` in it, as the
// user does, any later one by closing it. Records their texts.
class MessageAnswers {
 public:
  explicit MessageAnswers(Qt::Key key) : key_(key) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
    poll_.start(10);
  }
  QStringList shown;

 private:
  void Answer() {
    if (busy_) return;
    busy_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      shown << box->text();
      if (shown.size() == 1 && Focus(box)) KeyToFocus(QEvent::KeyPress, key_);
      if (box->isVisible()) box->done(QMessageBox::Ok);
      break;
    }
    busy_ = false;
  }
  Qt::Key key_;
  QTimer poll_;
  bool busy_ = false;
};

class WordListKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    savedStop = f->SpBtnStop->OnClick;
    f->SpBtnStop->OnClick = [](QObject*) {};
    lyrics::SetMemoRows(*f->MemoATxt, {QStringLiteral("banana")});
    f->ALOggPlayer->SetFileName(QStringLiteral("/music/song.ogg"));
    f->sExt1 = QStringLiteral(".ogg");
    f->iOggSampCnt = 100;
  }
  void TearDown() override {
    f->ALOggPlayer->SetFileName(QString());
    f->sExt1.clear();
    f->SpBtnStop->OnClick = savedStop;
  }
  TFormMain* f = nullptr;
  ui::Handler savedStop;
};

TEST_F(WordListKeys, TheKeyThatClosesTheMessageShowsItNoMore) {
  for (Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(closing == Qt::Key_Return ? "Enter" : "Escape");
    MessageAnswers answers(closing);
    QStringList words;
    WhileShown(*FormAdd, [&] {
      ASSERT_TRUE(Focus(FormAdd));
      FormAdd->MemoWords->setFocus();
      // A letter is refused with the message, which the key closes as it goes down ...
      KeyToFocus(QEvent::KeyPress, Qt::Key_X);
      KeyToFocus(QEvent::KeyRelease, Qt::Key_X);
      ASSERT_EQ(answers.shown.size(), 1);
      // ... and it comes up in the dialog, where the word list has the focus again.
      ASSERT_TRUE(Focus(FormAdd));
      ASSERT_EQ(QApplication::focusWidget(), FormAdd->MemoWords);
      KeyToFocus(QEvent::KeyRelease, closing);
      words = lyrics::MemoRows(*FormAdd->MemoWords);
    });
    f->SpBtnAdd->Click();
    EXPECT_EQ(answers.shown, QStringList{"Only word division allowed"});
    EXPECT_EQ(words, QStringList{"banana "});
    EXPECT_FALSE(FormAdd->isVisible());
  }
}

}  // namespace
