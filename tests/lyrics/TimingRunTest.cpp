// A whole timing run: Add on an opened audio file, the dialog, one stamp per key press, and
// Stop writing the timing file that then lights the lyrics.
#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/audio/FilePlayer.h"
#include "tests/audiofile/AudioFileFixture.h"

namespace {

class TimingRun : public AudioFileTest {
 protected:
  // The base class goes first because `f` is used right after it; TearDown runs in the opposite
  // order, putting the handler back before the base class cleans up.
  void SetUp() override {
    AudioFileTest::SetUp();
    savedPlay = f->SpBtnPlay->OnClick;
    f->SpBtnPlay->OnClick = [](QObject*) {};  // the positions come from the test
  }
  void TearDown() override {
    f->SpBtnPlay->OnClick = savedPlay;
    AudioFileTest::TearDown();
  }
  // The position is set before the key goes out, since the stamp takes the player's current
  // sample. sendEvent delivers at once, so the stamp is done when this returns.
  void StampAt(int64_t sample) {
    f->ALDSAudioPlayer->SetCurrentSample(sample);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(f->MemoATxt, &e);
    }
  }
  ui::Handler savedPlay;
};

TEST_F(TimingRun, StampedRunIsWrittenAndLoaded) {
  const QString song = Wave(QStringLiteral("song.wav"), 100000);
  Open(song);
  ASSERT_FALSE(f->ALDSAudioPlayer->FileName().isEmpty());
  f->MemoATxt->setPlainText(QStringLiteral("one two\n\nthree, four"));
  // The script has to be queued before the click on Add, which opens the dialog.
  dialogs.QueueModal([](QDialog&) {
    FormAdd->ComboBoxAdd->SetItemIndex(TFormAdd::AddWords);
    FormAdd->BtnContinue->click();
    FormAdd->BtnContinue->click();
  });
  f->SpBtnAdd->Click();
  ASSERT_TRUE(f->AddProgress);
  int64_t sample = 0;
  // One stamp for each of the four words, at 20000, 40000, 60000 and 80000, all within the 100000
  // samples of the file.
  for (int i = 0; i < 4; ++i) StampAt(sample += 20000);
  f->SpBtnStop->Click();

  EXPECT_EQ(dialogs.messages, QStringList{"Adding finished"});
  QFile file(dir.filePath(QStringLiteral("song_wav.lkar")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The blank row is gone, and each stamp stands on the line before its piece. "/three, " carries
  // the row sign and keeps its comma, which is not at the start of the word.
  EXPECT_EQ(
      file.readAll(),
      QByteArray("Audio lyrics data file\r\n2/4/27/100000/1/\r\none two\r\nthree, four\r\n"
                 "20000\r\none \r\n40000\r\ntwo \r\n60000\r\n/three, \r\n80000\r\nfour \r\n"));
  EXPECT_TRUE(f->PlayAKar);
  EXPECT_FALSE(f->AddProgress);
  EXPECT_EQ(f->MemoATxt->toPlainText(), QStringLiteral("one two\nthree, four"));
}

}  // namespace
