// Audio recording through the real windows: the Rec command with scripted dialogs, and a tone
// that plays through the main output into a null sink of the test's own on the PulseAudio test
// server while the capture records the sink's monitor. Skipped without a server.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <vector>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "platform/audio/RecordMixer.h"
#include "platform/core/Processes.h"
#include "platform/core/TextFile.h"
#include "shell/AppFolders.h"
#include "shell/DeviceAccess.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/PrivateSink.h"
#include "tests/SteppedTimers.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

QString RunTool(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What a finished recording holds, read back by sox and libsndfile.
struct Take {
  bool readable = false;
  int soxRate = 0;
  int soxBits = 0;
  int rate = 0;
  int format = 0;
  sf_count_t frames = 0;
  double peak = 0;
};

Take ReadTake(const QString& path) {
  Take t;
  t.soxRate = RunTool(QStringLiteral("sox"), {"--i", "-r", path}).toInt();
  t.soxBits = RunTool(QStringLiteral("sox"), {"--i", "-b", path}).toInt();
  SF_INFO info{};
  SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!file) return t;
  t.readable = true;
  t.rate = info.samplerate;
  t.format = info.format;
  t.frames = info.frames;
  std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, data.data(), info.frames);
  sf_close(file);
  for (float v : data) t.peak = std::max(t.peak, static_cast<double>(std::fabs(v)));
  return t;
}

void SelectItem(ui::TComboBox* box, const QString& text) {
  const int i = box->findText(text);
  ASSERT_GE(i, 0) << "no item " << text.toStdString();
  box->SetItemIndex(i);
}

// Counts the frames handed to the recorders from the first loud one on.
struct TonePassing : platform::audio::RecordSink {
  void Write(const float* stereo, int frames) override {
    for (int i = 0; i < frames && toneFrames.load() == 0; ++i)
      if (std::fabs(stereo[2 * i]) > 0.1f) toneFrames.store(1);
    if (toneFrames.load() > 0) toneFrames.fetch_add(frames);
  }
  std::atomic<long> toneFrames{0};
};

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(test_support::PrivateSink::ServerRuns(), "no PulseAudio server is running");
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty() && !devices::CaptureNames().isEmpty(),
                   "the sound server lists no playback or no capture device");
    ASSERT_TRUE(sink.Loaded());
    ASSERT_TRUE(SpinUntil([this] {
      return devices::PlaybackNames().contains(sink.Description()) &&
             devices::CaptureNames().contains(MonitorName());
    }));
    // A valid properties file: the start-up shows no dialog.
    const QString props = AppFolders::For(QString(), QString()).propertiesFile;
    QDir().mkpath(QFileInfo(props).absolutePath());
    ASSERT_TRUE(platform::SaveLines(props, prop_file::DefaultLines()));
    CreateZentrilloWindows();
    FormStart->show();
    ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
    f = FormMain;
    ASSERT_TRUE(dir.isValid());
    tone = dir.filePath(QStringLiteral("tone.wav"));
    RunTool(QStringLiteral("sox"), {"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth",
                                    "30", "sine", "1000", "vol", "0.5"});
    ASSERT_TRUE(QFile::exists(tone));
  }
  void TearDown() override {
    if (f && f->ALDSAudioPlayer) f->ALDSAudioPlayer->SetEnabled(false);
  }

  // The capture device that hears the test's sink.
  QString MonitorName() const { return QStringLiteral("Monitor of ") + sink.Description(); }
  // The properties dialog as Rec shows it: the record format, rate and bits, the test's sink and
  // its monitor, then OK.
  void QueueProperties(bool wave, int rateIndex = 1, int bitsIndex = 1) {
    dialogs.QueueModal([=](QDialog&) {
      EXPECT_TRUE(FormProp->LblRec->isVisible());
      (wave ? FormProp->SpBtnWave : FormProp->SpBtnOgg)->Click();
      FormProp->CBoxSRate->SetItemIndex(rateIndex);
      FormProp->CBoxBits->SetItemIndex(bitsIndex);
      SelectItem(FormProp->CBoxPlay, sink.Description());
      SelectItem(FormProp->CBoxRec, MonitorName());
      FormProp->SpBtnOK->Click();
    });
  }
  // Clicks Rec and lets the confirmed properties be applied.
  void ClickRec() {
    f->SpBtnRec->Click();
    ASSERT_TRUE(SpinUntil([this] { return !f->TimerProp->Enabled(); }));
    WaitForTheRecordingStart();
  }
  // The steps of a recording's start have run.
  void WaitForTheRecordingStart() {
    ASSERT_TRUE(SpinUntil([this] { return !f->RecordingStarting(); }));
  }
  // Rec with the properties confirmed and `typed` chosen in the save dialog.
  void Rec(const QString& typed, bool wave = true, int rateIndex = 1, int bitsIndex = 1) {
    QueueProperties(wave, rateIndex, bitsIndex);
    dialogs.QueueFile(typed);
    ClickRec();
  }
  // The audio file plays a tone, whether or not Play started it.
  void PlayTone() {
    if (f->ALDSAudioPlayer->FileName() != tone) f->ALDSAudioPlayer->SetFileName(tone);
    f->ALAudioSwitch->SetEnabled(true);
    if (!f->ALDSAudioPlayer->IsPlaying()) f->ALDSAudioPlayer->Start();
    ASSERT_TRUE(f->ALDSAudioPlayer->IsPlaying()) << f->ALDSAudioPlayer->ErrorText().toStdString();
  }
  // Lets the recording run until the recorders have been handed a second and a half of sound
  // with the tone in it, however long the sound takes to come on a loaded machine.
  void LetItRecord() {
    TonePassing seen;
    f->ALAudioRecMixer->AddSink(&seen);
    const long enough = f->ALAudioRecMixer->SampleRate() * 3L / 2;
    EXPECT_TRUE(SpinUntil([&] { return seen.toneFrames.load() > enough; }))
        << "the tone did not come through the recording mixer";
    f->ALAudioRecMixer->RemoveSink(&seen);
  }
  bool Idle() const {
    return f->sRecFileName.isEmpty() && !f->Recording && !f->RecordingSetUp() &&
           !f->SpBtnRec->IsPressed() && f->LblMess->text().isEmpty() && !f->ClosingRec;
  }

  const test_support::PrivateSink sink{QStringLiteral("Rec"),
                                       test_support::PrivateSink::Silence::Playing};
  TFormMain* f = nullptr;
  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
  QString tone;
};

// Rec, then what Play and Stop do with a waiting recording, for both kinds of file.
TEST_F(RecordingTest, RecordsWhatTheSoundCardPlaysInTheChosenFormat) {
  struct Case {
    bool wave;
    int rateIndex, bitsIndex;
    int rate, bits;
    const char* file;
  };
  const Case cases[] = {{true, 2, 2, 48000, 24, "take1.wav"},
                        {true, 0, 0, 11025, 8, "take2.wav"},
                        {false, 3, 3, 44100, 16, "take3.ogg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString typed = dir.filePath(QString::fromLatin1(c.file).chopped(4));
    const QString file = dir.filePath(QString::fromLatin1(c.file));
    Rec(typed, c.wave, c.rateIndex, c.bitsIndex);
    EXPECT_EQ(dialogs.fileDialogs.last().filter,
              c.wave ? "WaveFile (*.wav)" : "OggVorbisFile (*.ogg)");
    ASSERT_EQ(f->sRecFileName, file);
    EXPECT_EQ(f->LblMess->text(), QString::fromLatin1(c.file));
    EXPECT_TRUE(f->SpBtnRec->IsPressed());
    EXPECT_FALSE(f->Recording);
    EXPECT_FALSE(QFile::exists(file));  // nothing is written before Play

    f->StartArmedRecording();
    WaitForTheRecordingStart();
    ASSERT_TRUE(f->Recording) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(f->ALAudioRecMixer->SampleRate(), c.rate);
    EXPECT_EQ(f->ALAudioRecMixer->Bits(), c.bits);
    PlayTone();
    LetItRecord();
    EXPECT_GT(f->GaugeRecVol1->value(), 0);

    // Rec while recording leaves the recording alone.
    const qsizetype shown = dialogs.messages.size();
    f->SpBtnRec->Click();
    EXPECT_EQ(dialogs.messages.mid(shown), QStringList{"Recording in progress"});
    EXPECT_TRUE(f->SpBtnRec->IsPressed());
    EXPECT_TRUE(f->Recording);

    f->ClosingRec = true;
    f->StopRecording();
    f->ALDSAudioPlayer->SetEnabled(false);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(f->GaugeRecVol1->value(), 0);
    // Without a file the format is the properties' again.
    EXPECT_EQ(f->ALAudioRecMixer->SampleRate(), static_cast<int>(f->iSampleRate));

    const Take take = ReadTake(file);
    ASSERT_TRUE(take.readable);
    EXPECT_EQ(take.soxRate, c.rate);
    EXPECT_EQ(take.rate, c.rate);
    if (c.wave) {
      EXPECT_EQ(take.soxBits, c.bits);
      EXPECT_EQ(take.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    } else {
      EXPECT_EQ(take.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    }
    EXPECT_GT(take.frames, c.rate);
    EXPECT_GT(take.peak, 0.1) << "the recording is silent";
  }
}

TEST_F(RecordingTest, TheFileNameGetsTheFormatsExtensionOnlyWhenItHasNone) {
  struct Case {
    const char* typed;
    bool wave;
    const char* recorded;
  };
  const Case cases[] = {{"song", true, "song.wav"},
                        {"song", false, "song.ogg"},
                        {"song.ogg", true, "song.ogg"},
                        {"my.take.mp3", false, "my.take.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Rec(dir.filePath(c.typed), c.wave);
    EXPECT_EQ(f->sRecFileName, dir.filePath(c.recorded));
    EXPECT_EQ(f->sRExt, c.wave ? ".wav" : ".ogg");
    f->StopRecording();
    EXPECT_TRUE(Idle());
  }
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  // The save dialog opens where the last file was chosen.
  EXPECT_EQ(dialogs.fileDialogs.last().folder, dir.path());
}

TEST_F(RecordingTest, CancelledDialogsOrASecondRecChooseNothing) {
  // The save dialog cancelled.
  QueueProperties(true);
  dialogs.QueueFile(QString());
  ClickRec();
  EXPECT_TRUE(Idle());

  // A chosen file waiting for Play is dropped by the next Rec, whose properties dialog is
  // cancelled: no save dialog follows.
  Rec(dir.filePath("take1"));
  ASSERT_FALSE(f->sRecFileName.isEmpty());
  const qsizetype files = dialogs.fileDialogs.size();
  dialogs.QueueClick(QStringLiteral("SpBtnCancel"));
  ClickRec();
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(f->PropCancel);
  EXPECT_EQ(dialogs.fileDialogs.size(), files);
  EXPECT_FALSE(FormProp->LblRec->isVisible());

  // The properties dialog closed without a button is a Cancel too.
  dialogs.QueueClose();
  ClickRec();
  EXPECT_TRUE(Idle());
  EXPECT_EQ(dialogs.fileDialogs.size(), files);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

TEST_F(RecordingTest, AnExistingFileIsReplacedOnlyAfterYes) {
  const QString existing = dir.filePath("take1.wav");
  struct Case {
    const char* answer;  // button of the question dialog; empty: closed without a button
    bool chosen;
  };
  const Case cases[] = {
      {"SpBtnYes", true}, {"SpBtnNo", false}, {"SpBtnCancel", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier take");
    old.close();
    QueueProperties(true);
    dialogs.QueueFile(dir.filePath("take1"));  // only the name with ".wav" appended exists
    if (*c.answer)
      dialogs.QueueClick(QString::fromLatin1(c.answer));
    else
      dialogs.QueueClose();
    const qsizetype asked = dialogs.modalTexts.size();
    ClickRec();
    // The properties dialog, then the question naming the file as typed.
    ASSERT_EQ(dialogs.modalTexts.size(), asked + 2);
    EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to replace existing file take1?");
    EXPECT_FALSE(f->DlgYes || f->DlgNo || f->DlgCancel);
    EXPECT_EQ(f->sRecFileName, c.chosen ? existing : QString());
    f->StartArmedRecording();  // what Play does
    WaitForTheRecordingStart();
    EXPECT_EQ(f->Recording, c.chosen);
    if (c.chosen) {
      f->StopRecording();
      EXPECT_TRUE(ReadTake(existing).readable);
    } else {
      QFile kept(existing);
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), "an earlier take");
    }
    EXPECT_TRUE(Idle());
  }
}

TEST_F(RecordingTest, PropertiesConfirmedWhileRecordingDeleteTheFinishedFileAndKeepItsName) {
  Rec(dir.filePath("take1"));
  const QString file = f->sRecFileName;
  f->StartArmedRecording();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->Recording);
  PlayTone();
  LetItRecord();

  f->DropRecordingForProperties();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_FALSE(f->Recording);
  EXPECT_FALSE(f->ALWaveLogger->IsWriting());
  EXPECT_EQ(f->sRecFileName, file);

  // Play, once the properties are applied, records the file anew.
  f->StartArmedRecording();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->Recording);
  LetItRecord();
  f->ClosingRec = true;
  f->StopRecording();
  EXPECT_TRUE(Idle());
  EXPECT_GT(ReadTake(file).peak, 0.1);
}

TEST_F(RecordingTest, AChosenFileThatWasNeverRecordedIsNotDeleted) {
  const QString existing = dir.filePath("take1.wav");
  QFile old(existing);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an earlier take");
  old.close();
  QueueProperties(true);
  dialogs.QueueFile(existing);
  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  ClickRec();
  ASSERT_EQ(f->sRecFileName, existing);
  f->DropRecordingForProperties();
  EXPECT_TRUE(QFile::exists(existing));
}

TEST_F(RecordingTest, AnUnwritableFileIsReportedAndNothingIsRecording) {
  Rec(dir.filePath("no-such-folder/take1"));
  ASSERT_FALSE(f->sRecFileName.isEmpty());
  f->StartArmedRecording();
  WaitForTheRecordingStart();
  EXPECT_TRUE(Idle());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages.at(0).startsWith("Could not create the record file"))
      << dialogs.messages.at(0).toStdString();
}

// Through the transport: Play starts the waiting recording, Pause refuses, Stop finishes it.
TEST_F(RecordingTest, PlayRecordsTheChosenFileAndStopFinishesIt) {
  Rec(dir.filePath("take1"));
  const QString file = dir.filePath("take1.wav");
  f->ALDSAudioPlayer->SetFileName(tone);
  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->IsPlaying());
  ASSERT_TRUE(f->Recording) << dialogs.messages.join('|').toStdString();
  PlayTone();
  LetItRecord();

  f->SpBtnPause->Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Recording in progress"});
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_TRUE(f->Recording);

  f->SpBtnStop->Click();
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_TRUE(Idle());
  const Take take = ReadTake(file);
  EXPECT_EQ(take.soxRate, 44100);
  EXPECT_EQ(take.soxBits, 16);
  EXPECT_GT(take.peak, 0.1) << "the recording is silent";
}

TEST_F(RecordingTest, RecWhileTheSongPlaysRecordsAtOnceUnlessTheFileIsTheOpenAudioFile) {
  Rec(dir.filePath("devices"));  // the test's sink and its monitor chosen
  f->StopRecording();
  f->ALDSAudioPlayer->SetFileName(tone);
  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->IsPlaying());
  PlayTone();

  // The properties confirmed unchanged keep the song playing.
  dialogs.QueueClick(QStringLiteral("SpBtnOK"));
  dialogs.QueueFile(dir.filePath("take1"));
  ClickRec();
  ASSERT_TRUE(f->IsPlaying());
  EXPECT_TRUE(f->Recording);
  EXPECT_TRUE(f->SpBtnRec->IsPressed());
  const QString file = dir.filePath("take1.wav");
  LetItRecord();
  f->SpBtnStop->Click();
  EXPECT_TRUE(Idle());
  EXPECT_GT(ReadTake(file).peak, 0.1);

  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  PlayTone();
  const qint64 size = QFileInfo(tone).size();
  dialogs.QueueClick(QStringLiteral("SpBtnOK"));
  dialogs.QueueFile(tone);
  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  ClickRec();
  EXPECT_EQ(dialogs.messages, QStringList{"Record file is opened in the audio player. Zentrillo "
                                          "is unable to overwrite an opened file."});
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_EQ(QFileInfo(tone).size(), size);
}

TEST_F(RecordingTest, RecDuringALyricTimingRunIsRefused) {
  f->AddProgress = true;
  f->SpBtnRec->Click();
  f->AddProgress = false;
  EXPECT_EQ(dialogs.messages, QStringList{"Zentrillo is busy, adding process is running."});
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_TRUE(f->SpBtnPlay->IsPressed());
  EXPECT_TRUE(Idle());
}

TEST_F(RecordingTest, ASongThatEndsByItselfFinishesTheRecording) {
  // The song's clock moves when the test says, once the tone has been recorded: on a loaded
  // machine the tone may take longer to come through than the song takes to end.
  auto timers = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Box = 0;
  f->Song.Slot[1].Box = 1;
  f->Song.Settings.repeat = 1;  // one box, played once
  f->UpdateSongLength();
  Rec(dir.filePath("take1"));
  const QString file = f->sRecFileName;
  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->IsPlaying());
  ASSERT_TRUE(f->Recording);
  PlayTone();
  LetItRecord();
  const auto ended = [&] { return !f->IsPlaying() && Idle(); };
  for (int ms = 0; ms < 60000 && !ended(); ++ms) {
    timers->Advance(1);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(SpinUntil(ended));
  EXPECT_GT(ReadTake(file).peak, 0.1);
}

TEST_F(RecordingTest, TheOpenAudioFileIsNeverRecordedOver) {
  // The audio file is open under another spelling of the same path.
  QDir(dir.path()).mkdir("sub");
  ASSERT_TRUE(QFile::link(tone, dir.filePath("link.wav")));
  f->ALDSAudioPlayer->SetFileName(dir.filePath("sub/../link.wav"));
  QueueProperties(true);
  dialogs.QueueFile(tone);
  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  ClickRec();
  ASSERT_EQ(f->sRecFileName, tone);
  EXPECT_TRUE(f->RecordFileIsOpenAudioFile());
  const qint64 size = QFileInfo(tone).size();

  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_EQ(dialogs.messages, QStringList{"Record file is opened in the audio player. Zentrillo "
                                          "is unable to overwrite an opened file."});
  EXPECT_TRUE(Idle());
  EXPECT_EQ(QFileInfo(tone).size(), size);
}

// Closing the program while recording: the file is finished first, then the save question
// comes once.
TEST_F(RecordingTest, ClosingWhileRecordingFinishesTheFileThenAsksOnce) {
  struct Case {
    const char* answer;
    bool ends;
  };
  for (const Case& c : {Case{"SpBtnCancel", false}, Case{"SpBtnNo", true}}) {
    SCOPED_TRACE(c.answer);
    f->WillCloseApp = false;
    const QString file = dir.filePath(QStringLiteral("%1.wav").arg(c.answer));
    Rec(file);
    f->SpBtnPlay->Click();
    WaitForTheRecordingStart();
    ASSERT_TRUE(f->IsPlaying());
    ASSERT_TRUE(f->Recording);
    PlayTone();
    LetItRecord();
    f->Song.Cells.SetColor(song::MainCellNr(1, 1, 1), song::kLime);
    f->ProjChange = true;

    const qsizetype asked = dialogs.modalTexts.size();
    dialogs.QueueClick(QString::fromLatin1(c.answer));
    if (c.ends)
      EXPECT_THROW(f->ShutDownApp(), test_support::ProcessEnded);
    else
      f->ShutDownApp();
    EXPECT_EQ(dialogs.modalTexts.mid(asked),
              QStringList{"Do you want to save changes to project untitled?"});
    const Take take = ReadTake(file);
    EXPECT_TRUE(take.readable);
    EXPECT_GT(take.peak, 0.1);
    if (!c.ends) {
      EXPECT_TRUE(Idle());
      EXPECT_FALSE(f->WillCloseApp);
    }
  }
}

// Escape with nothing to save while a recording runs: the recording is finished, its file
// closed whole, before the program ends (an ending process closes no file).
TEST_F(RecordingTest, EscapeWhileRecordingFinishesTheFileBeforeTheProgramEnds) {
  const QString file = dir.filePath(QStringLiteral("take.wav"));
  Rec(file);
  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  ASSERT_TRUE(f->Recording);
  PlayTone();
  LetItRecord();
  f->ClearAllCells();
  f->ProjChange = false;
  const qsizetype asked = dialogs.modalTexts.size();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(f->CBoxStyle, &press);  // a child of the window has the focus
  EXPECT_TRUE(SpinUntil([] { return platform::OwnProcessEnding(); }));
  EXPECT_FALSE(f->RecordingSetUp());
  EXPECT_EQ(dialogs.modalTexts.size(), asked);  // nothing to save: no question
  const Take take = ReadTake(file);
  EXPECT_TRUE(take.readable);
  EXPECT_GT(take.peak, 0.1) << "the recording is not whole";
}

// Play with a recording chosen: its device steps wait on timers, so Play returns with the step
// clock running and the GUI thread free; a Stop before the recorder took the file keeps it
// chosen for the next Play.
TEST_F(RecordingTest, PlayStartsTheRecordingInStepsThatLeaveTheGuiThreadFree) {
  Rec(dir.filePath("take1"));
  const QString file = f->sRecFileName;
  f->SpBtnPlay->Click();
  ASSERT_TRUE(f->IsPlaying());
  bool ranBetween = false;
  QMetaObject::invokeMethod(
      f, [&] { ranBetween = f->RecordingStarting(); }, Qt::QueuedConnection);
  EXPECT_TRUE(f->RecordingStarting());
  EXPECT_FALSE(f->Recording);
  EXPECT_FALSE(f->RecordingSetUp());  // the recorder takes the file in a later step
  WaitForTheRecordingStart();
  EXPECT_TRUE(ranBetween) << "the GUI thread ran nothing while the recording started";
  ASSERT_TRUE(f->Recording) << dialogs.messages.join('|').toStdString();
  PlayTone();
  LetItRecord();
  f->SpBtnStop->Click();
  EXPECT_TRUE(Idle());
  EXPECT_GT(ReadTake(file).peak, 0.1);

  // Stopped before its steps ran: nothing records, the file stays chosen.
  Rec(dir.filePath("take2"));
  f->SpBtnPlay->Click();
  f->SpBtnStop->Click();
  EXPECT_FALSE(f->RecordingStarting());
  test_support::SpinFor(300);  // the given-up steps' timers come and go
  EXPECT_FALSE(f->Recording);
  EXPECT_FALSE(f->RecordingSetUp());
  EXPECT_EQ(f->sRecFileName, dir.filePath("take2.wav"));
  EXPECT_TRUE(f->SpBtnRec->IsPressed());
  f->SpBtnPlay->Click();
  WaitForTheRecordingStart();
  EXPECT_TRUE(f->Recording);
  f->SpBtnStop->Click();
  EXPECT_TRUE(Idle());
}

}  // namespace

// The recording file and the open audio file are the same file whatever their spelling.
TEST(RecordFileComparison, FollowsLinksAndRelativePaths) {
  if (!FormMain) CreateZentrilloWindows();
  TFormMain* f = FormMain;
  QTemporaryDir dir;
  const QString song = dir.filePath("song.ogg");
  QFile(song).open(QIODevice::WriteOnly);
  QDir(dir.path()).mkdir("sub");
  ASSERT_TRUE(QFile::link(song, dir.filePath("link.ogg")));
  struct Case {
    QString recording;
    bool same;
  };
  const Case cases[] = {{song, true},
                        {dir.filePath("link.ogg"), true},
                        {dir.filePath("sub/../song.ogg"), true},
                        {dir.filePath("Song.ogg"), false},
                        {dir.filePath("take.ogg"), false}};
  f->ALOggPlayer->SetFileName(song);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording.toStdString());
    f->sRecFileName = c.recording;
    EXPECT_EQ(f->RecordFileIsOpenAudioFile(), c.same);
  }
  f->sRecFileName.clear();
  EXPECT_FALSE(f->RecordFileIsOpenAudioFile());
  f->ALOggPlayer->SetFileName(QString());
}
