// Shortcuts: keys reach the window through its key filter, also while a child has the focus.
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/core/Processes.h"
#include "tests/ScoreStandIns.h"
#include "tests/TestSupport.h"
#include "tests/keyboard/KeyboardFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

namespace {

using Strings = std::vector<std::string>;

class Shortcuts : public KeyboardFixture {
 protected:
  void SetUp() override {
    KeyboardFixture::SetUp();
    for (ui::TSpeedButton* b : {FormMain->SpBtnPlay, FormMain->SpBtnPause, FormMain->SpBtnSaveProj,
                                FormMain->SpBtnUndo, FormMain->SpBtnRedo, FormMain->SpBtnHelp}) {
      saved.push_back(b->OnClick);
      b->OnClick = [this](QObject* s) { fired << s->objectName(); };
    }
    Transport(false, false, true);
    FormMain->AddProgress = FormMain->Recording = false;
    // As the end of the start-up leaves them.
    FormMain->SpBtnPlay->setEnabled(true);
    FormMain->SpBtnSaveProj->setEnabled(true);
    target = FormMain->CBoxStyle;  // a child of the window holds the focus
  }
  void TearDown() override {
    int i = 0;
    for (ui::TSpeedButton* b : {FormMain->SpBtnPlay, FormMain->SpBtnPause, FormMain->SpBtnSaveProj,
                                FormMain->SpBtnUndo, FormMain->SpBtnRedo, FormMain->SpBtnHelp})
      b->OnClick = saved[i++];
    KeyboardFixture::TearDown();
  }
  static void Transport(bool play, bool pause, bool stop) {
    FormMain->SpBtnPlay->SetIsPressed(play);
    FormMain->SpBtnPause->SetIsPressed(pause);
    FormMain->SpBtnStop->SetIsPressed(stop);
  }
  void Press(int qtKey, bool autoRepeat = false) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &e);
  }
  void Release(int qtKey, bool autoRepeat = false) {
    QKeyEvent e(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &e);
  }
  void Tap(int qtKey) {
    Press(qtKey);
    Release(qtKey);
  }

  QWidget* target = nullptr;
  QStringList fired;
  std::vector<ui::Handler> saved;
};

TEST_F(Shortcuts, FunctionKeysFireTheirButtonsOnce) {
  const std::pair<int, QString> table[] = {
      {Qt::Key_F9, "SpBtnSaveProj"}, {Qt::Key_F10, "SpBtnUndo"},    {Qt::Key_F11, "SpBtnRedo"},
      {Qt::Key_F1, "SpBtnHelp"},     {Qt::Key_Return, "SpBtnPlay"}, {Qt::Key_Enter, "SpBtnPlay"}};
  for (const auto& [key, button] : table) {
    fired.clear();
    Tap(key);
    EXPECT_EQ(fired, QStringList{button}) << button.toStdString();
  }
}

TEST_F(Shortcuts, HeldEnterPlaysOnEveryKeyDownButNotOverTheLyricsPage) {
  Press(Qt::Key_Return);
  Press(Qt::Key_Return, true);
  Press(Qt::Key_F9);
  EXPECT_EQ(fired, (QStringList{"SpBtnPlay", "SpBtnPlay", "SpBtnPlay", "SpBtnSaveProj"}));
  Release(Qt::Key_Return);
  // Play did not start the step clock: the buttons keep the look they had.
  EXPECT_TRUE(FormMain->SpBtnStop->IsPressed());
  EXPECT_FALSE(FormMain->SpBtnPlay->IsPressed());

  fired.clear();
  FormMain->SpBtnSeqLyricsClick(FormMain->SpBtnSeqLyrics);
  Tap(Qt::Key_Return);
  FormMain->SpBtnSeqLyricsClick(FormMain->SpBtnSeqLyrics);
  EXPECT_TRUE(fired.isEmpty());
}

TEST_F(Shortcuts, PauseAndTheMediaKeyFollowTheTransport) {
  Tap(Qt::Key_Pause);  // stopped: nothing to pause
  EXPECT_TRUE(fired.isEmpty());
  Tap(Qt::Key_MediaTogglePlayPause);  // stopped: plays
  EXPECT_EQ(fired, QStringList{"SpBtnPlay"});

  fired.clear();
  Transport(true, false, false);
  Tap(Qt::Key_MediaTogglePlayPause);
  EXPECT_EQ(fired, QStringList{"SpBtnPause"});
  EXPECT_TRUE(FormMain->SpBtnPause->IsPressed());
  EXPECT_FALSE(FormMain->SpBtnPlay->IsPressed());

  fired.clear();
  Transport(true, false, false);
  FormMain->Recording = true;
  Tap(Qt::Key_Pause);
  EXPECT_TRUE(fired.isEmpty());
  EXPECT_EQ(dialogs.messages, QStringList{"Recording in progress"});
  EXPECT_TRUE(FormMain->SpBtnPlay->IsPressed());
  FormMain->Recording = false;

  fired.clear();
  Transport(false, false, false);
  Tap(Qt::Key_MediaTogglePlayPause);
  EXPECT_TRUE(fired.isEmpty());
}

TEST_F(Shortcuts, HeldKeysSetTheClipboardAndSeekModes) {
  Press(Qt::Key_Control);
  Press(Qt::Key_Insert);
  EXPECT_TRUE(FormMain->CopyBox && FormMain->DoPosChange && FormMain->PasteBox);
  Release(Qt::Key_Control, true);  // an auto-repeat release ends nothing
  EXPECT_TRUE(FormMain->CopyBox);
  Release(Qt::Key_Shift);
  EXPECT_FALSE(FormMain->DoPosChange);
  EXPECT_TRUE(FormMain->CopyBox);
  Release(Qt::Key_Insert);
  EXPECT_FALSE(FormMain->PasteBox);
  Release(Qt::Key_Control);
  EXPECT_FALSE(FormMain->CopyBox);
  EXPECT_TRUE(FormMain->Mata);
}

TEST_F(Shortcuts, ATimingRunTakesOnlyTheTimingKeysOneStampPerPress) {
  FormMain->AddProgress = true;
  FormMain->Mata = true;
  Press(Qt::Key_Control);
  EXPECT_FALSE(FormMain->Mata);  // stamped
  EXPECT_TRUE(FormMain->SpBtnPlay->IsPressed());
  EXPECT_FALSE(FormMain->SpBtnStop->IsPressed());
  Press(Qt::Key_Control, true);
  EXPECT_FALSE(FormMain->Mata);
  Release(Qt::Key_Control);
  EXPECT_TRUE(FormMain->Mata);
  for (int key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F1}) Tap(key);
  EXPECT_FALSE(FormMain->CopyBox);
  EXPECT_TRUE(fired.isEmpty());
  FormMain->AddProgress = false;
}

// The all-notes-off of every channel, in order: what Escape sends first.
Strings EveryChannelSilenced() {
  Strings expected;
  for (int ch = 0; ch < 16; ++ch)
    expected.push_back(
        platform::midi::HexBytes(std::vector<uint8_t>{uint8_t(0xB0 + ch), 0x7B, 0}.data(), 3));
  return expected;
}

TEST_F(Shortcuts, EscapeSilencesEveryChannelAndEndsTheProgramAtOnce) {
  // Nothing to save: an empty song.
  FormMain->ClearAllCells();
  FormMain->ProjChange = false;
  test_support::ScoreStandInPair score;
  ASSERT_TRUE(score.own->Running() && score.other->Running());
  const bool shown = FormMain->isVisible();
  EXPECT_TRUE(test_support::EndsTheProgram([] { FormMain->FormKeyDown(27); }));
  dialogs.messages.removeAll(QStringLiteral("process ended"));
  FormMain->setVisible(shown);
  // Its own score program ends with it; one of the same name in another folder runs on.
  EXPECT_TRUE(score.own->Ends());
  EXPECT_TRUE(score.other->StillRunningAfter(1500));
  EXPECT_EQ(Sent(), EveryChannelSilenced());
}

// A song with unsaved work: Escape silences at once, then asks as the Close button does.
TEST_F(Shortcuts, EscapeOverUnsavedWorkAsksFirstWhetherToSave) {
  FormMain->ClearAllCells();
  FormMain->sProjName.clear();
  FormMain->a1Click(song::MainCellNr(5, 1, 1));  // a drum hit, as a click on its cell sets it
  const QString question = QStringLiteral("Do you want to save changes to project untitled?");
  struct Case {
    const char* answer;
    QStringList fired;
  } cases[] = {
      {"SpBtnCancel", {}},
      // The save command runs first (here one that saves nothing, so the program stays).
      {"SpBtnYes", {"SpBtnSaveProj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fired.clear();
    sys->ClearSent();
    dialogs.modalTexts.clear();
    dialogs.QueueClick(QString::fromLatin1(c.answer));
    Tap(Qt::Key_Escape);
    EXPECT_EQ(dialogs.modalTexts, QStringList{question});
    EXPECT_EQ(fired, c.fired);
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 16u);
    EXPECT_EQ(Strings(sent.begin(), sent.begin() + 16), EveryChannelSilenced());
    // Still running, and no longer closing: the song and its note are there.
    EXPECT_FALSE(dialogs.messages.contains(QStringLiteral("process ended")));
    EXPECT_FALSE(FormMain->WillCloseApp);
    EXPECT_TRUE(FormMain->ProjChange);
  }
  dialogs.modalTexts.clear();
  dialogs.QueueClick(QStringLiteral("SpBtnNo"));
  EXPECT_TRUE(test_support::EndsTheProgram([&] { Tap(Qt::Key_Escape); }));
  EXPECT_EQ(dialogs.modalTexts, QStringList{question});
}

TEST_F(Shortcuts, EscapeBelongsToAnEditorThatHasTheFocus) {
  auto* editor = new QLineEdit(FormMain);
  target = editor;
  Tap(Qt::Key_Escape);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(dialogs.messages.isEmpty());
  delete editor;
}

TEST_F(Shortcuts, AKeyThatTravelsUpToTheParentsActsOnce) {
  auto* inner = new QWidget(FormMain->PanelKeys);
  target = inner;  // ignores every key: the event goes on to its parents
  Tap(Qt::Key_F9);
  EXPECT_EQ(fired, QStringList{"SpBtnSaveProj"});
  delete inner;
}

}  // namespace
