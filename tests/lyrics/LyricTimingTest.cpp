// The timing run: Add, the "Add lyrics" dialog, and one stamp per press of a timing key.
#include <QCoreApplication>
#include <QKeyEvent>

#include "sequencer/audiofile/MemoPositions.h"
#include "tests/lyrics/LyricsFixture.h"
#include "ui/ComboBox.h"

namespace {

class LyricTiming : public LyricsFixture {
 protected:
  void SetUp() override {
    LyricsFixture::SetUp();
    FormAdd->ComboBoxAdd->SetItemIndex(TFormAdd::AddSyllables);
  }
  void TearDown() override {
    FormAdd->MemoWords->clear();
    FormAdd->MemoCopy->clear();
    f->MemoATxt->setReadOnly(false);
    LyricsFixture::TearDown();
  }
  // An Ogg file whose position the test sets through iOggCurSamp.
  void OpenOgg(uint32_t packets) {
    f->ALOggPlayer->SetFileName(Path("song.ogg"));
    f->sExt1 = QStringLiteral(".ogg");
    f->iOggSampCnt = packets;
    f->iOggCurSamp = 0;
  }
  QStringList Words() const { return lyrics::MemoRows(*FormAdd->MemoWords); }
  // The dialog's script: the checks on page 1, then Continue twice.
  void ContinueTwice(std::function<void()> onPage1 = {}) {
    dialogs.QueueModal([this, onPage1](QDialog&) {
      if (onPage1) onPage1();
      FormAdd->BtnContinue->click();
      EXPECT_TRUE(FormAdd->OnPage2());
      header = f->LBoxAddData.value(0);
      FormAdd->BtnContinue->click();
    });
  }
  void Key(QObject* target, QEvent::Type type, int qtKey, bool autoRepeat = false) {
    const QString text = qtKey == Qt::Key_Return ? "\r" : qtKey == Qt::Key_X ? "x" : "";
    QKeyEvent e(type, qtKey, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(target, &e);
  }
  void Tap(QObject* target, int qtKey) {
    Key(target, QEvent::KeyPress, qtKey);
    Key(target, QEvent::KeyRelease, qtKey);
  }
  // The editor's selection, a row break as "\n".
  QString Selected() const {
    return f->MemoATxt->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  }
  QStringList Pairs() const { return f->LBoxAddData.mid(1 + f->sTxtCount.toInt()); }

  QString header;
};

TEST_F(LyricTiming, AddRefusesWithoutTextOrAudioFile) {
  f->SpBtnAdd->Click();
  SetRows({"words"});
  f->SpBtnAdd->Click();
  EXPECT_EQ(dialogs.messages, QStringList({"No lyrics opened", "No audio file opened"}));
  f->PlayAKar = true;
  OpenOgg(100);
  f->SpBtnAdd->Click();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_TRUE(pressed.isEmpty());
}

TEST_F(LyricTiming, RunStampsEachPieceOncePerKeyPress) {
  OpenOgg(5000);
  SetRows({"Hello  -  world", "", "(la la)"});
  ContinueTwice([this] {
    EXPECT_EQ(Words(), QStringList({"Hello ", "world ", "/la ", "la) "}));
    EXPECT_EQ(Rows(), QStringList({"Hello world", "la la)"}));
    EXPECT_TRUE(f->MemoATxt->isReadOnly());
    EXPECT_EQ(f->LBoxDataCopy, Rows());
  });
  f->SpBtnAdd->Click();
  EXPECT_EQ(header, "2/4/26/5000000/0/");
  EXPECT_EQ(f->LBoxAddData.mid(0, 3), QStringList({header, "Hello world", "la la)"}));
  EXPECT_EQ(pressed, QStringList({"Stop", "Play"}));
  EXPECT_TRUE(f->AddProgress && f->Mata);
  EXPECT_FALSE(f->PanelLyrics->isHidden());
  EXPECT_EQ(Selected(), "Hello ");

  QWidget* memo = f->MemoATxt;
  f->iOggCurSamp = 10;
  Key(memo, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(Pairs(), QStringList({"10000", "Hello "}));
  EXPECT_EQ(Rows(), QStringList({"world", "la la)"}));  // read-only: Enter added no break
  EXPECT_EQ(Selected(), "world\n");  // the row's last word reaches into the break
  // Held down: the X11 auto-repeat pairs stamp nothing.
  f->iOggCurSamp = 20;
  for (int i = 0; i < 3; ++i) {
    Key(memo, QEvent::KeyRelease, Qt::Key_Return, true);
    Key(memo, QEvent::KeyPress, Qt::Key_Return, true);
  }
  EXPECT_EQ(Pairs().size(), 2);
  Key(memo, QEvent::KeyRelease, Qt::Key_Return);

  // Ctrl stamps too; the last word of a row takes the row break with it.
  Tap(memo, Qt::Key_Control);
  EXPECT_EQ(Rows(), QStringList({"la la)"}));
  EXPECT_EQ(Selected(), "la ");
  f->iOggCurSamp = 30;
  Tap(memo, Qt::Key_Return);
  f->iOggCurSamp = 40;
  Tap(memo, Qt::Key_Return);
  EXPECT_EQ(Pairs(),
            QStringList({"10000", "Hello ", "20000", "world ", "30000", "/la ", "40000", "la) "}));
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Words().isEmpty());
  // After the last piece a key records nothing.
  Tap(memo, Qt::Key_Return);
  EXPECT_EQ(Pairs().size(), 8);
  EXPECT_TRUE(f->MemoATxt->isReadOnly());
}

TEST_F(LyricTiming, RowsModeStampsWholeRowsAtThePlayersSample) {
  SetRows({"one two", "three"});
  f->ALDSAudioPlayer->SetFileName(Path("song.mp3"));
  f->sExt1 = QStringLiteral(".mp3");
  f->ALDSAudioPlayer->SetCurrentSample(4321);
  f->iAudioLength = 88200;
  ContinueTwice([] { FormAdd->ComboBoxAdd->SetItemIndex(TFormAdd::AddRows); });
  f->SpBtnAdd->Click();
  EXPECT_EQ(Words(), QStringList({"one two  ", "three  "}));
  EXPECT_EQ(header, "2/2/18/88200/2/");
  EXPECT_EQ(Selected(), "one two");
  f->AddLyricTiming();
  EXPECT_EQ(Rows(), QStringList({"three"}));
  EXPECT_EQ(Selected(), "three");
  EXPECT_EQ(Pairs(), QStringList({"4321", "one two  "}));
}

TEST_F(LyricTiming, WordListTakesOnlyDivisions) {
  OpenOgg(100);
  SetRows({"banana"});
  QWidget* words = FormAdd->MemoWords;
  const auto caretAt = [](int pos) {
    QTextCursor c = FormAdd->MemoWords->textCursor();
    c.setPosition(pos);
    FormAdd->MemoWords->setTextCursor(c);
  };
  dialogs.QueueModal([&](QDialog&) {
    caretAt(2);
    Tap(words, Qt::Key_Return);
    caretAt(5);
    Tap(words, Qt::Key_Return);
    EXPECT_EQ(Words(), QStringList({"ba", "na", "na "}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Before the trailing space: a line of a single space is refused.
    caretAt(8);
    Tap(words, Qt::Key_Return);
    EXPECT_EQ(Words(), QStringList({"ba", "na", "na "}));
    caretAt(0);  // a letter, then Backspace
    Key(words, QEvent::KeyPress, Qt::Key_X);
    Key(words, QEvent::KeyRelease, Qt::Key_X);
    Tap(words, Qt::Key_Backspace);
    EXPECT_EQ(Words(), QStringList({"ba", "na", "na "}));
    EXPECT_EQ(dialogs.messages, QStringList(3, "Only word division allowed"));
    // Shift alone, or with an arrow to select, is no edit.
    Key(words, QEvent::KeyPress, Qt::Key_Shift);
    Tap(words, Qt::Key_Right);
    Key(words, QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(dialogs.messages.size(), 3);
    FormAdd->BtnUndo->click();
    EXPECT_EQ(Words(), QStringList({"ba", "nana "}));
    // The length check follows the undone list: the next division is taken.
    caretAt(5);
    Tap(words, Qt::Key_Return);
    EXPECT_EQ(Words(), QStringList({"ba", "na", "na "}));
    FormAdd->BtnCancel->click();
  });
  f->SpBtnAdd->Click();
  EXPECT_FALSE(f->AddProgress);
  EXPECT_FALSE(f->MemoATxt->isReadOnly());
  EXPECT_TRUE(Words().isEmpty() && f->LBoxAddData.isEmpty() && f->LBoxDataCopy.isEmpty());
  EXPECT_EQ(Rows(), QStringList({"banana"}));
}

TEST_F(LyricTiming, AddDuringARunStartsItOver) {
  OpenOgg(100);
  SetRows({"one two"});
  ContinueTwice();
  f->SpBtnAdd->Click();
  f->AddLyricTiming();
  ASSERT_EQ(Rows(), QStringList({"two"}));
  pressed.clear();
  bool onPage1 = false;
  dialogs.QueueModal([&](QDialog& d) {
    onPage1 = !FormAdd->OnPage2();
    EXPECT_EQ(d.size(), QSize(480, 540));
    EXPECT_EQ(Words(), QStringList({"one ", "two "}));
    EXPECT_EQ(Rows(), QStringList({"one two"}));
    d.close();  // the close button leaves the editor read-only
  });
  f->SpBtnAdd->Click();
  EXPECT_TRUE(onPage1);
  EXPECT_FALSE(f->AddProgress);
  EXPECT_EQ(pressed, QStringList({"Stop"}));
  EXPECT_TRUE(f->MemoATxt->isReadOnly());
}

}  // namespace
