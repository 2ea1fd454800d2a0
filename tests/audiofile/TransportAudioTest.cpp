// The audio file and the samples of tracks 9 and 10 under Play, Pause and Stop, and the end of
// the audio file during a timing run. No device is needed: the players' states are checked.
#include <QElapsedTimer>
#include <QLabel>

#include "platform/core/TextFile.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/TestSupport.h"
#include "tests/audiofile/AudioFileFixture.h"

namespace {

class TransportAudioTest : public AudioFileTest {
 public:
  void TearDown() override {
    if (f->IsPlaying() || f->Paused) f->SpBtnStop->Click();
    AudioFileTest::TearDown();
  }
  void OpenTimed() {
    const QString song = Wave(QStringLiteral("song.wav"), 100000);
    QStringList lines;
    ASSERT_TRUE(platform::LoadLines(QStringLiteral(ZT_AUDIOFILE_DATA "/TwoRows.lkar"), lines));
    lkar = dir.filePath(QStringLiteral("song_wav.lkar"));
    ASSERT_TRUE(platform::SaveLines(lkar, lines));
    Open(song);
    ASSERT_TRUE(f->PlayAKar);
  }
  QString lkar;
};

TEST_F(TransportAudioTest, PauseAndPlayResumeTheFileWhereTheHighlightLastLooked) {
  OpenTimed();
  f->SpBtnPlay->Click();
  ASSERT_TRUE(f->IsPlaying());
  EXPECT_TRUE(f->PlayingA);
  EXPECT_TRUE(f->ALDSAudioPlayer->IsPlaying());
  EXPECT_TRUE(f->ALAudioSwitch->Enabled());
  EXPECT_TRUE(f->TimerAKar->Enabled());
  EXPECT_TRUE(f->MemoATxt->isReadOnly());

  // The highlight has looked at sample 30500 and shown two pieces when the song pauses.
  f->LBoxAddData = kPairs.mid(4);
  f->iPlayedTxt = 8;
  f->iWavPos = 30500;
  f->SpBtnPauseClick(f->SpBtnPause);
  ASSERT_TRUE(f->Paused);
  EXPECT_FALSE(f->PlayingA);
  EXPECT_TRUE(f->ALDSAudioPlayer->IsPaused());
  EXPECT_FALSE(f->ALAudioSwitch->Enabled());
  EXPECT_FALSE(f->TimerAKar->Enabled());
  EXPECT_TRUE(f->MemoATxt->isReadOnly());

  QElapsedTimer sinceResume;
  sinceResume.start();
  f->SpBtnPlay->Click();
  EXPECT_TRUE(f->ALDSAudioPlayer->IsPlaying());
  // The sound server may pull the file on while the test looks: it is no further on than the
  // time since the resume (at the file's 44.1 kHz) and a second of the server's buffer allow.
  const std::int64_t resumedAt = f->ALDSAudioPlayer->CurrentSample();
  EXPECT_GE(resumedAt, 30500);
  EXPECT_LE(resumedAt, 30500 + 44100 * (1 + sinceResume.elapsed() / 1000.0));
  EXPECT_TRUE(f->TimerAKar->Enabled());
  EXPECT_EQ(f->iPlayedTxt, 8) << "the highlight goes on";
  EXPECT_EQ(f->LBoxAddData, kPairs.mid(4));

  f->SpBtnStop->Click();
  EXPECT_FALSE(f->PlayingA);
  EXPECT_FALSE(f->ALDSAudioPlayer->IsPlaying());
  EXPECT_FALSE(f->TimerAKar->Enabled());
  EXPECT_EQ(f->ALDSAudioPlayer->CurrentSample(), 0);
  EXPECT_EQ(f->LBoxAddData, kPairs) << "the next Play starts from the first piece";
  EXPECT_EQ(f->iPlayedTxt, 0);
  EXPECT_TRUE(f->MemoATxt->isReadOnly()) << "timed lyrics stay read-only";
  EXPECT_EQ(f->sOrigFile, dir.filePath("song.wav"));
}

TEST_F(TransportAudioTest, AnEmptyEditorLeavesTheHighlightAlone) {
  Open(Wave(QStringLiteral("song.wav"), 100000));
  f->PlayAKar = true;  // timed lyrics whose text is gone
  f->SpBtnPlay->Click();
  EXPECT_TRUE(f->ALDSAudioPlayer->IsPlaying());
  EXPECT_FALSE(f->TimerAKar->Enabled());
  EXPECT_FALSE(f->MemoATxt->isReadOnly());
  f->SpBtnStop->Click();
  f->PlayAKar = false;
}

TEST_F(TransportAudioTest, SamplesPauseResumeAndStopWithTheSong) {
  dialogs.QueueFile(Wave(QStringLiteral("hit.wav"), 8000));
  f->SpBtnOpenWave[9]->Click();
  ASSERT_TRUE(f->HasWaveSample(9));
  f->SpBtnPlay->Click();
  f->RestartWaveSample(9);
  EXPECT_TRUE(f->ALWavePlayer9->IsPlaying());
  f->SpBtnPauseClick(f->SpBtnPause);
  EXPECT_TRUE(f->ALWavePlayer9->IsPaused());
  f->SpBtnPlay->Click();
  EXPECT_TRUE(f->ALWavePlayer9->IsPlaying());
  f->StopWaveSample(9);
  EXPECT_FALSE(f->ALWavePlayer9->IsPlaying());
  f->RestartWaveSample(9);
  EXPECT_TRUE(f->ALWavePlayer9->IsPlaying());
  f->SpBtnStop->Click();
  EXPECT_FALSE(f->ALWavePlayer9->IsPlaying());
  EXPECT_FALSE(f->ALWavePlayer9->Enabled());
  EXPECT_TRUE(f->HasWaveSample(9)) << "Stop keeps the sample";
}

// A GUI thread held up (as by a long paint) holds no sample hit up: the step's sample starts on
// the timer's thread, and the rest of the step follows when the GUI thread gets to it.
TEST_F(TransportAudioTest, ASamplesHitStartsWhileTheGuiThreadIsHeldUp) {
  // The splash would run the start-up in the middle of the song and restart the step clock.
  FormStart->TimerStart->SetEnabled(false);
  // Long enough that it still plays when this thread looks, however loaded the machine.
  dialogs.QueueFile(Wave(QStringLiteral("long.wav"), 30 * 44100));
  f->SpBtnOpenWave[9]->Click();
  ASSERT_TRUE(f->HasWaveSample(9));
  f->ClearAllCells();
  f->Song.Cells.SetColor(song::MainCellNr(9, 1, 1), song::kAqua);
  const auto slot1 = f->Song.Slot[1];
  f->Song.Slot[1].Box = 1;
  f->UpdateSongLength();

  f->SpBtnPlay->Click();
  ASSERT_FALSE(f->ALWavePlayer9->IsPlaying());
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->TimerBPM->Tag == 1; }));  // the lead-in
  // No event loop meanwhile: the GUI thread does not run.
  EXPECT_TRUE(test_support::WaitUntil([&] { return f->ALWavePlayer9->IsPlaying(); }));
  EXPECT_EQ(f->TimerBPM->Tag, 1) << "the rest of the step waits for this thread";
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->TimerBPM->Tag >= 2; }));
  EXPECT_TRUE(f->ALWavePlayer9->IsPlaying());

  f->SpBtnStop->Click();
  EXPECT_FALSE(f->ALWavePlayer9->IsPlaying());
  f->ClearAllCells();
  f->Song.Slot[1] = slot1;
  f->UpdateSongLength();
}

TEST_F(TransportAudioTest, TheFilesEndDuringATimingRunEndsTheRun) {
  Open(Wave(QStringLiteral("song.wav"), 100000));
  f->SpBtnPlay->Click();
  // Every piece stamped, as the run leaves it.
  f->AddProgress = true;
  f->LBoxDataCopy = QStringList{"one two", "three four"};
  f->LBoxAddData = QStringList{"2/4/26/100000/1/"} + f->LBoxDataCopy + kPairs;
  FormAdd->MemoWords->clear();
  f->ALDSAudioPlayerStop();  // the player's stop event at the end of the file
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_FALSE(f->AddProgress);
  EXPECT_EQ(dialogs.messages, QStringList{"Adding finished"});
  EXPECT_TRUE(QFile::exists(dir.filePath("song_wav.lkar")));
  EXPECT_TRUE(f->PlayAKar);
  EXPECT_EQ(f->LBoxAddData, kPairs);
}

}  // namespace
