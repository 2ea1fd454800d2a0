// The audio file's open and close, the samples of tracks 9 and 10, the position bar and the
// equalizer, through the main window.
#include <QLabel>
#include <QProcess>

#include "platform/audio/GraphicEqualizer.h"
#include "tests/TestSupport.h"
#include "tests/audiofile/AudioFileFixture.h"
#include "ui/Led.h"

namespace {

// A wave file is measured in sample frames, and that length becomes the range of the position bar.
// The label keeps the name as written, while the suffix is held in lower case.
TEST_F(AudioFileTest, OpenMeasuresTheFileAndCloseClearsIt) {
  Open(Wave(QStringLiteral("Song.WAV"), 60000));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  EXPECT_EQ(f->sExt1, ".wav");
  EXPECT_EQ(f->LblPlayFile->text(), "Song.WAV");
  EXPECT_TRUE(f->LedAudio->Active());
  EXPECT_FALSE(f->PlayingA);
  EXPECT_FALSE(f->WillOpenA);
  EXPECT_EQ(f->iAudioLength, 60000);
  EXPECT_EQ(f->TrackBarPlayPos->Max(), 60000);
  EXPECT_EQ(f->ALDSAudioPlayer->FileName(), dir.filePath("Song.WAV"));
  EXPECT_FALSE(f->ALAudioSwitch->Enabled());

  // The open has already reset WillOpenA, so this second click only closes.
  f->SpBtnCloseA->Click();
  EXPECT_TRUE(f->sOrigFile.isEmpty());
  EXPECT_TRUE(f->sExt1.isEmpty());
  EXPECT_TRUE(f->ALDSAudioPlayer->FileName().isEmpty());
  EXPECT_TRUE(f->LblPlayFile->text().isEmpty());
  EXPECT_FALSE(f->LedAudio->Active());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The shortest length accepted is 50000 frames: 50000 opens and 49999 is refused. The flac case
// holds ordinary wave data from Wave(), so it is the suffix that gets it refused, not the content.
TEST_F(AudioFileTest, LengthCheckAndRefusedFiles) {
  struct Case {
    QString name;
    int frames;
    QString message;
  };
  const Case cases[] = {
      {"exact.wav", 50000, {}},
      {"short.wav", 49999, "Audio file is too short"},
      {"song.flac", 60000, "The selected file has an invalid file format."},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    Open(Wave(c.name, c.frames));
    // value(0) yields an empty string for an empty list, so one comparison covers both the case
    // that opens silently and those that complain.
    EXPECT_EQ(dialogs.messages.value(0), c.message) << c.name.toStdString();
    EXPECT_EQ(f->sOrigFile.isEmpty(), !c.message.isEmpty()) << c.name.toStdString();
    EXPECT_FALSE(f->WillOpenA);
  }
  // A file the decoder cannot read is refused with its reason and leaves nothing open.
  const QString noise = dir.filePath("noise.mp3");
  QFile file(noise);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An MPEG frame starts with a 0xFF byte, and a run of 'x' has none, so the suffix passes but the
  // decoder finds nothing to play.
  file.write(QByteArray(4096, 'x'));
  file.close();
  dialogs.messages.clear();
  Open(noise);
  // Only the number of messages is checked, as the wording is the decoder's reason.
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(f->sOrigFile.isEmpty());
  EXPECT_FALSE(f->LedAudio->Active());
}

TEST_F(AudioFileTest, AnOggFileIsMeasuredInPackets) {
  // Returns the path, or an empty string when ffmpeg is absent, too slow or fails, which the
  // caller turns into a skip. The suffix of the name tells ffmpeg which container to write.
  auto makeOgg = [this](const QString& name, double seconds) {
    const QString path = dir.filePath(name);
    QProcess p;
    p.start(
        QStringLiteral("ffmpeg"),
        {"-loglevel", "error", "-f", "lavfi", "-i",
         QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:a", "libvorbis", path});
    return p.waitForFinished(60000) && p.exitCode() == 0 ? path : QString();
  };
  const QString song = makeOgg(QStringLiteral("Song.Ogg"), 3), blip = makeOgg("blip.ogg", 0.05);
  if (song.isEmpty() || blip.isEmpty()) GTEST_SKIP() << "ffmpeg cannot write Ogg Vorbis here";
  Open(song);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  EXPECT_EQ(f->sExt1, ".ogg");
  EXPECT_GE(f->iOggSampCnt, 50u);
  // The timing length counts 1000 units for each packet, so 130 packets would give 130000. The
  // widening to 64 bits comes before the multiplication, so a large count cannot overflow.
  EXPECT_EQ(f->AudioTimingLength(), 1000 * int64_t{f->iOggSampCnt});
  EXPECT_EQ(f->iOggCurSamp, 0);
  // Ogg files go to a player of their own, and the one for the other formats must stay empty.
  EXPECT_TRUE(f->ALOggPlayer->FileName() == song && f->ALDSAudioPlayer->FileName().isEmpty());
  // The song is still open here. A refused file does not bring it back: afterwards neither is
  // open.
  Open(blip);
  EXPECT_EQ(dialogs.messages, QStringList{"Audio file is too short"});
  EXPECT_TRUE(f->sOrigFile.isEmpty());
}

TEST_F(AudioFileTest, OpenCommandChecksTheChosenFile) {
  if (f->Audio->engine.PlaybackDevices().isEmpty()) {
    // Without a playback device the properties dialog is opened instead.
    f->SpBtnOpenA->Click();
    EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
    ZT_NEED_SERVER(false, "no playback device for the file checks");
  }
  // Puts the engine's devices into the play list and picks the first, so that the open command
  // gets as far as its file checks.
  f->CBoxPlay->Clear();
  f->CBoxPlay->AddItems(f->Audio->engine.PlaybackDevices());
  f->CBoxPlay->SetItemIndex(0);
  const QString song = Wave(QStringLiteral("song.wav"), 60000);
  Open(song);
  struct Case {
    QString path, message;
  };
  // The first path is never written. The second holds valid wave data under a wrong suffix, and
  // its message differs by a word from the one in LengthCheckAndRefusedFiles: the command refuses
  // the file itself, before the open file is closed.
  for (const Case& c :
       {Case{dir.filePath("gone.wav"), "File not exists!"},
        Case{Wave("other.aiff", 60000), "The selected file has invalid file format."}}) {
    dialogs.messages.clear();
    dialogs.QueueFile(c.path);
    f->SpBtnOpenA->Click();
    EXPECT_EQ(dialogs.messages, QStringList{c.message});
    EXPECT_TRUE(f->OpenAudioDlgFileName.isEmpty());
    // The open file stays as it was.
    EXPECT_EQ(f->sOrigFile, song);
    EXPECT_EQ(f->sExt1, ".wav");
  }
  // No file is queued for this click, since the busy check has to come before the file dialog.
  f->AddProgress = true;
  dialogs.messages.clear();
  f->SpBtnOpenA->Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Zentrillo is busy. Adding process is running."});
  // Left set, the flag would make the next open be refused as well.
  f->AddProgress = false;

  dialogs.QueueFile(Wave("next.wave", 70000));
  f->SpBtnOpenA->Click();
  EXPECT_EQ(f->sOrigFile, dir.filePath("next.wave"));
  EXPECT_EQ(f->sExt1, ".wave");
}

// A sample replaces the drum sound of its track: while it is loaded the drum list is disabled with
// nothing selected, and closing it enables the list with a fixed item for that track.
TEST_F(AudioFileTest, WaveSamplesTakeTheDrumListsAndGiveThemBack) {
  struct Case {
    int track, drumItem;
  };
  // The lists start at 27, so item 8 is drum 35 for track 9 and item 21 is drum 48 for track 10.
  for (const Case c : {Case{9, 8}, Case{10, 21}}) {
    // Item 3 differs from both expected items, which shows that closing sets the track's default
    // and does not restore the earlier choice.
    f->CBoxDrum[c.track]->SetItemIndex(3);
    dialogs.QueueFile(Wave(QStringLiteral("hit%1.wav").arg(c.track), 8000));
    f->SpBtnOpenWave[c.track]->Click();
    EXPECT_TRUE(f->HasWaveSample(c.track));
    EXPECT_EQ(f->LblWave[c.track]->text(), QStringLiteral("hit%1.wav").arg(c.track));
    EXPECT_EQ(f->CBoxDrum[c.track]->ItemIndex(), -1);
    EXPECT_FALSE(f->CBoxDrum[c.track]->isEnabled());

    f->SpBtnCloseWave[c.track]->Click();
    EXPECT_FALSE(f->HasWaveSample(c.track));
    EXPECT_TRUE(f->LblWave[c.track]->text().isEmpty());
    EXPECT_EQ(f->CBoxDrum[c.track]->ItemIndex(), c.drumItem);
    EXPECT_TRUE(f->CBoxDrum[c.track]->isEnabled());
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // A missing file and one the decoder cannot read leave the track as it was.
  dialogs.QueueFile(dir.filePath("gone.wav"));
  f->SpBtnOpenWave[9]->Click();
  const QString bad = dir.filePath("bad.wav");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The RIFF and WAVE marks are in place but no format or data chunk follows, so a look at the
  // marks alone would accept this file.
  file.write("RIFF----WAVEjunk");
  file.close();
  dialogs.QueueFile(bad);
  f->SpBtnOpenWave[9]->Click();
  // The messages were not cleared between the two attempts, so both are here in order. The
  // assertion also guards the index below.
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(dialogs.messages[0], "File not exists!");
  EXPECT_FALSE(f->HasWaveSample(9));
  EXPECT_TRUE(f->CBoxDrum[9]->isEnabled());
}

TEST_F(AudioFileTest, PositionBarSeeksOnlyWithCtrlAndBeyondTheProgressSlack) {
  Open(Wave(QStringLiteral("song.wav"), 100000));
  auto at = [this] { return f->ALDSAudioPlayer->CurrentSample(); };
  ASSERT_EQ(at(), 0);
  f->TrackBarPlayPos->SetValue(50000);
  EXPECT_EQ(at(), 0) << "no seek without Ctrl";
  // Stands for the Ctrl key being held.
  f->DoPosChange = true;
  f->TrackBarPlayPos->SetValue(800);
  EXPECT_EQ(at(), 0) << "800 samples are within the slack";
  // The slack is measured from the player's position, not from the bar's last value: the bar moves
  // by 1 here, but 801 is more than 800 away from sample 0.
  f->TrackBarPlayPos->SetValue(801);
  EXPECT_EQ(at(), 801);
  // The player is at 801, so 0.5 is 800.5 away and still beyond the slack; the seek ends on sample
  // 0.
  f->TrackBarPlayPos->SetValue(0.5);
  EXPECT_EQ(at(), 0);
  f->PlayAKar = true;
  f->TrackBarPlayPos->SetValue(60000);
  EXPECT_EQ(at(), 0) << "no seek while timed lyrics are loaded";
  f->PlayAKar = false;
}

// The bars run upside down: gain is (40 - value) / 10, so 0 gives 4.0, 30 gives 1.0 and 40 mutes
// the band. Bar k drives band k - 1. The hints are coarser than the gain: 15, 20 and 25 all read
// "6 dB".
TEST_F(AudioFileTest, EqualizerBarsSetTheirBandsAndHints) {
  struct Case {
    int value;
    double gain;
    const char* hint;
  };
  const Case cases[] = {{0, 4.0, "18 dB"},  {5, 3.5, "18 dB"}, {15, 2.5, "6 dB"},
                        {25, 1.5, "6 dB"},  {30, 1.0, "0 dB"}, {35, 0.5, "-6 dB"},
                        {40, 0.0, "-6 dB"}, {20, 2.0, "6 dB"}, {10, 3.0, "12 dB"}};
  for (const Case& c : cases) {
    f->TrackBar[4]->SetValue(c.value);
    EXPECT_NEAR(f->ALGraphicEQ->BandGain(3), c.gain, 1e-9) << c.value;
    EXPECT_EQ(f->TrackBar[4]->toolTip(), c.hint) << c.value;
    // Every change rewrites all ten hints.
    EXPECT_EQ(f->TrackBar[9]->toolTip(), "0 dB");
  }
  f->LoadUndoProj = true;
  // The bar moves above may have started the timer. Stopping it first makes the check below speak
  // for this one change.
  f->TimerChanging->SetEnabled(false);
  f->TrackBar[1]->SetValue(12);
  EXPECT_NEAR(f->ALGraphicEQ->BandGain(0), 2.8, 1e-9);
  EXPECT_FALSE(f->TimerChanging->Enabled()) << "no snapshot while one is loading";
  f->LoadUndoProj = false;

  // With the cells emptied and the bars back at 30 nothing differs from an empty project, which
  // the last check on ProjChange relies on.
  f->ClearAllCells();
  f->SpBtnEQReset->Click();
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(f->ALGraphicEQ->BandGain(k - 1), 1.0) << k;
  // Bars 1 and 4 stood at 12 and 10, so this reset did change bands and asks for a snapshot.
  EXPECT_TRUE(f->TimerChanging->Enabled());
  // A reset with every bar at 30 changes no band, but recomputes the changed flag.
  f->TimerChanging->SetEnabled(false);
  f->ProjChange = true;
  f->SpBtnEQReset->Click();
  EXPECT_FALSE(f->TimerChanging->Enabled());
  EXPECT_FALSE(f->ProjChange);
}

}  // namespace
