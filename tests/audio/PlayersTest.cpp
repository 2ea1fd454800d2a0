// The file players and the wave-sample player on fixtures made with sox and ffmpeg.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/Engine.h"
#include "platform/audio/FilePlayer.h"
#include "platform/audio/ManualBackend.h"
#include "platform/audio/OggPlayer.h"
#include "platform/audio/WavePlayer.h"
#include "tests/TestSupport.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::LevelDb;
using audio_test::RmsOf;
using audio_test::RunTool;

class PlayersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    const auto sox = [](const QStringList& args) {
      RunTool(QStringLiteral("sox"), QStringList{"-D"} + args);  // no dither: silence stays 0
    };
    const auto ffmpeg = [](const QString& out, const QStringList& codec) {
      QStringList args{"-v",
                       "error",
                       "-y",
                       "-f",
                       "lavfi",
                       "-i",
                       "aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=2"};
      RunTool(QStringLiteral("ffmpeg"), args + codec + QStringList{out});
    };
    sox({"-n", "-r", "48000", "-c", "2", "-b", "16", Path("tone.wav"), "synth", "2", "sine", "1000",
         "vol", "0.5"});
    ffmpeg(Path("tone.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"});
    ffmpeg(Path("tone.wma"), {"-c:a", "wmav2", "-b:a", "128k"});
    ffmpeg(Path("tone.ogg"), {"-c:a", "libvorbis", "-q:a", "4"});
    sox({"-n", "-r", "44100", "-c", "1", "-b", "16", Path("hit.wav"), "synth", "0.05", "sine",
         "800", "pad", "0", "0.25"});
    sox({"-n", "-r", "22050", "-c", "1", "-b", "16", Path("short.wav"), "synth", "0.2", "sine",
         "600"});
    QFile(Path("empty.wav")).open(QIODevice::WriteOnly);
    QFile text(Path("text.wav"));
    text.open(QIODevice::WriteOnly);
    text.write(QByteArray("This is a shopping list, not a sound.\n").repeated(200));
    text.close();
    QFile::copy(Path("tone.wav"), Path("copy.flac"));
    QFile whole(Path("tone.wav")), cut(Path("truncated.wav"));
    whole.open(QIODevice::ReadOnly);
    cut.open(QIODevice::WriteOnly);
    cut.write(whole.read(44 + 24000 * 4));  // the header of 2 s, half a second of data
  }
  static void TearDownTestSuite() { delete dir_; }
  static QString Path(const QString& name) { return dir_->filePath(name); }

  // Pulls `frames` frames from a player as the render thread would. A streaming player's worker
  // gets the time it needs to decode ahead, however long that takes on a loaded machine, so each
  // block plays what the file holds there; returns what it played.
  static std::vector<float> Play(Node& player, StreamingPlayer* streaming, int frames) {
    std::vector<float> played, block(2 * 512);
    for (int done = 0; done < frames; done += 512) {
      // Chunks may hold less than a block: several of them cover one pull.
      if (streaming)
        test_support::WaitUntil([streaming] {
          return !streaming->IsPlaying() || streaming->DecodedToEnd() ||
                 streaming->BufferedFrames() >= 16 * kBlockFrames;
        });
      player.Pull(block.data(), 512);
      played.insert(played.end(), block.begin(), block.end());
    }
    return played;
  }

  std::shared_ptr<ManualBackend> backend_ = std::make_shared<ManualBackend>();
  Engine engine_{backend_, false};
  static QTemporaryDir* dir_;
};
QTemporaryDir* PlayersTest::dir_ = nullptr;

// Whether a library of that name is mapped into this process.
bool Mapped(const QByteArray& library) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
// Read before main: what the process loaded at its start.
const bool formatsAtStart = Mapped("libavformat");

TEST_F(PlayersTest, FfmpegsFormatsLoadWithTheFirstFileOpened) {
  EXPECT_FALSE(formatsAtStart);
  FilePlayer player(engine_);
  player.SetFileName(Path("tone.mp3"));
  ASSERT_TRUE(player.Open()) << player.ErrorText().toStdString();
  EXPECT_TRUE(Mapped("libavformat"));
  EXPECT_TRUE(Mapped("libzt_audio_ffmpeg.so"));
}

TEST_F(PlayersTest, SampleCountsAndPositionsOfEachFormat) {
  struct Case {
    const char* file;
    std::int64_t count, tolerance, decodedTolerance;  // wma carries its encoder's padding
    int rate;
  };
  const Case cases[] = {{"tone.wav", 96000, 0, 0, 48000},
                        {"tone.mp3", 88200, 2304, 2, 44100},
                        {"tone.wma", 88200, 2048, 4096, 44100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FilePlayer player(engine_);
    player.SetFileName(Path(c.file));
    ASSERT_TRUE(player.Open()) << player.ErrorText().toStdString();
    EXPECT_NEAR(player.SampleCount(), c.count, c.tolerance);
    EXPECT_EQ(player.SourceRate(), c.rate);

    player.Start();
    const std::vector<float> half = Play(player, &player, kChainRate / 2);
    EXPECT_NEAR(player.CurrentSample(), c.rate / 2, c.rate / 50);
    EXPECT_NEAR(LevelDb(half, 2, 0, 1000, kChainRate), -6.0, 1.0);

    player.SetCurrentSample(c.rate);
    EXPECT_EQ(player.CurrentSample(), c.rate);
    Play(player, &player, kChainRate / 4);
    EXPECT_NEAR(player.CurrentSample(), c.rate * 5 / 4, c.rate / 50);

    // Once decoded to its end, the length is what the file really holds.
    Play(player, &player, kChainRate);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(player.SampleCount(), c.count, c.decodedTolerance);
  }
}

TEST_F(PlayersTest, PlayingToTheEndReportsOnTheGuiThreadAndStartsAgain) {
  FilePlayer player(engine_);
  std::vector<std::int64_t> currents;
  std::int64_t end = -1;
  int stops = 0;
  bool onGui = true;
  player.SetOnProgress([&](std::int64_t, std::int64_t e, std::int64_t current) {
    onGui = onGui && QThread::currentThread() == QCoreApplication::instance()->thread();
    end = e;
    currents.push_back(current);
  });
  player.SetOnStop([&] { ++stops; });
  player.SetFileName(Path("short.wav"));
  ASSERT_TRUE(player.Open());
  ASSERT_EQ(currents.size(), 1u);  // Open reports the length before it returns
  EXPECT_EQ(end, 4410);

  player.Start();
  Play(player, &player, kChainRate / 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(onGui);
  EXPECT_EQ(currents.back(), 4410);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(RmsOf(Play(player, &player, 512)), 0.0);

  player.SetCurrentSample(0);
  player.Start();
  EXPECT_GT(RmsOf(Play(player, &player, 2048)), 0.1);
}

TEST_F(PlayersTest, PauseResumeAndDisableKeepThePosition) {
  FilePlayer player(engine_);
  player.SetFileName(Path("tone.wav"));
  player.Start();
  Play(player, &player, 8192);
  const std::int64_t at = player.CurrentSample();
  player.Pause();
  EXPECT_TRUE(player.IsPaused());
  EXPECT_EQ(RmsOf(Play(player, &player, 4096)), 0.0);
  EXPECT_EQ(player.CurrentSample(), at);
  player.Resume();
  EXPECT_GT(RmsOf(Play(player, &player, 1024)), 0.1);
  player.SetEnabled(false);
  const std::int64_t kept = player.CurrentSample();
  EXPECT_EQ(RmsOf(Play(player, &player, 1024)), 0.0);
  EXPECT_EQ(player.CurrentSample(), kept);
  player.Start();
  EXPECT_GT(RmsOf(Play(player, &player, 1024)), 0.1);
}

TEST_F(PlayersTest, AStoppedPlayersDecoderSleepsUntilStart) {
  FilePlayer player(engine_);
  player.SetFileName(Path("tone.wav"));
  ASSERT_TRUE(player.Open()) << player.ErrorText().toStdString();
  // Opened, it decodes ahead until its queue is full, and then waits for the file to play.
  ASSERT_TRUE(test_support::WaitUntil([&] { return player.BufferedFrames() >= 160 * 256; }));
  const long before = audio_test::VoluntarySwitches(QStringLiteral("zt-audio-decode"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(audio_test::VoluntarySwitches(QStringLiteral("zt-audio-decode")) - before, 2);

  player.Start();
  EXPECT_GT(RmsOf(Play(player, &player, 44100)), 0.3);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(PlayersTest, OggPlayerCountsPacketsAndCannotBePositioned) {
  const std::int64_t reference =
      RunTool(QStringLiteral("ffprobe"),
              {"-v", "error", "-select_streams", "a:0", "-count_packets", "-show_entries",
               "stream=nb_read_packets", "-of", "csv=p=0", Path("tone.ogg")})
          .toLongLong();
  ASSERT_GT(reference, 50);

  OggPlayer player(engine_);
  std::int64_t end = -1, last = -1;
  bool sawMark = false;
  int stops = 0;
  player.SetOnProgress([&](std::int64_t, std::int64_t e, std::int64_t current) {
    end = e;
    last = current;
    sawMark = sawMark || current == e - 2;
  });
  player.SetOnStop([&] { ++stops; });
  player.SetFileName(Path("tone.ogg"));
  ASSERT_TRUE(player.Open()) << player.ErrorText().toStdString();
  EXPECT_EQ(end, reference);
  EXPECT_EQ(player.SampleCount(), reference);

  player.Start();
  const std::vector<float> first = Play(player, &player, kChainRate / 2);
  EXPECT_NEAR(LevelDb(first, 2, 0, 1000, kChainRate), -6.0, 1.5);
  const std::int64_t at = player.CurrentSample();
  EXPECT_GT(at, 0);
  player.SetCurrentSample(at + 20);  // not taken
  EXPECT_EQ(player.CurrentSample(), at);

  Play(player, &player, 2 * kChainRate);
  QCoreApplication::processEvents();
  EXPECT_TRUE(sawMark);
  EXPECT_EQ(last, reference);
  EXPECT_EQ(stops, 1);

  // Back to the beginning is allowed.
  player.SetCurrentSample(0);
  player.Start();
  Play(player, &player, 4096);
  EXPECT_GT(player.CurrentSample(), 0);
  EXPECT_LT(player.CurrentSample(), 20);
}

TEST_F(PlayersTest, BadFilesGiveAClearErrorAndNeverCrash) {
  const char* files[] = {"empty.wav", "text.wav", "copy.flac", "missing.wav"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    FilePlayer player(engine_);
    player.SetFileName(Path(file));
    EXPECT_FALSE(player.Open());
    EXPECT_TRUE(player.ErrorText().contains(Path(file))) << player.ErrorText().toStdString();
    player.Start();
    player.SetCurrentSample(100);
    EXPECT_EQ(player.SampleCount(), 0);
    EXPECT_EQ(RmsOf(Play(player, nullptr, 1024)), 0.0);

    WavePlayer wave(engine_);
    wave.SetFileName(Path(file));
    EXPECT_FALSE(wave.Open());
    EXPECT_FALSE(wave.ErrorText().isEmpty());
    wave.Start();
    EXPECT_EQ(RmsOf(Play(wave, nullptr, 512)), 0.0);
  }
  OggPlayer ogg(engine_);
  ogg.SetFileName(Path("tone.wav"));
  EXPECT_FALSE(ogg.Open());
  QFile::copy(Path("text.wav"), Path("text.ogg"));
  ogg.SetFileName(Path("text.ogg"));
  EXPECT_FALSE(ogg.Open());
  EXPECT_FALSE(ogg.ErrorText().isEmpty());
}

TEST_F(PlayersTest, TruncatedFilePlaysWhatItHoldsAndEndsThere) {
  FilePlayer player(engine_);
  std::int64_t end = -1;
  int stops = 0;
  player.SetOnProgress([&](std::int64_t, std::int64_t e, std::int64_t) { end = e; });
  player.SetOnStop([&] { ++stops; });
  player.SetFileName(Path("truncated.wav"));
  ASSERT_TRUE(player.Open()) << player.ErrorText().toStdString();
  player.Start();
  Play(player, &player, kChainRate);
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(end, 24000);
  EXPECT_EQ(player.SampleCount(), 24000);
}

TEST_F(PlayersTest, WaveSampleRestartsFromTheBeginningOnEveryStart) {
  WavePlayer wave(engine_);
  int stops = 0;
  wave.SetOnStop([&] { ++stops; });
  wave.SetFileName(Path("hit.wav"));
  wave.Start();  // opens the sample
  ASSERT_TRUE(wave.IsOpen()) << wave.ErrorText().toStdString();
  EXPECT_EQ(wave.FrameCount(), 13230);
  EXPECT_GT(RmsOf(Play(wave, nullptr, 1024)), 0.3);
  Play(wave, nullptr, 3072);
  EXPECT_EQ(RmsOf(Play(wave, nullptr, 512)), 0.0);  // past the hit
  wave.Start();
  EXPECT_GT(RmsOf(Play(wave, nullptr, 512)), 0.3);  // at once from the beginning

  wave.Pause();
  EXPECT_EQ(RmsOf(Play(wave, nullptr, 512)), 0.0);
  wave.Resume();
  EXPECT_GT(RmsOf(Play(wave, nullptr, 512)), 0.3);

  Play(wave, nullptr, kChainRate / 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
  // A stop event from a run that a new Start replaced is not delivered.
  Play(wave, nullptr, kChainRate / 2);
  wave.Start();
  wave.Start();
  Play(wave, nullptr, kChainRate / 2);
  wave.Start();
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
}

// The step clock restarts a sample from its timer's thread while the GUI thread may be
// delivering the stop event of the run before.
TEST_F(PlayersTest, ARestartFromAnotherThreadOutlivesTheStopHandlerOfTheRunBefore) {
  WavePlayer wave(engine_);
  const auto restartElsewhere = [&] { std::thread([&] { wave.Restart(); }).join(); };
  // The window's handler disables the player at the end of a sample; here a hit comes just
  // before it does.
  int stops = 0;
  wave.SetOnStop([&] {
    ++stops;
    restartElsewhere();
    wave.SetEnabled(false);
  });
  wave.SetFileName(Path("hit.wav"));
  restartElsewhere();
  EXPECT_FALSE(wave.IsOpen()) << "a restart never opens the player";
  EXPECT_FALSE(wave.IsPlaying());
  ASSERT_TRUE(wave.Open());
  EXPECT_TRUE(wave.TakeStartTimes().empty());

  restartElsewhere();
  EXPECT_TRUE(wave.IsPlaying());
  EXPECT_GT(RmsOf(Play(wave, nullptr, 1024)), 0.3);
  Play(wave, nullptr, kChainRate / 2);  // to the end
  EXPECT_FALSE(wave.IsPlaying());
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(wave.Enabled()) << "the handler's disable was for the run that ended";
  EXPECT_TRUE(wave.IsPlaying());
  EXPECT_GT(RmsOf(Play(wave, nullptr, 1024)), 0.3);
  // Each run that played was stamped once, when it began to render.
  EXPECT_EQ(wave.TakeStartTimes().size(), 2u);
  EXPECT_TRUE(wave.TakeStartTimes().empty());

  // Outside a stop handler a disable stops whatever run plays.
  wave.SetEnabled(false);
  EXPECT_FALSE(wave.IsPlaying());
  EXPECT_EQ(RmsOf(Play(wave, nullptr, 512)), 0.0);
}

}  // namespace
}  // namespace platform::audio
