// A song entered on the grid and played with the program's own devices: the built-in
// synthesizer's sound reaches the sound card. Runs against the PulseAudio test server; what the
// server's default sink plays is recorded from its monitor.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "app/MainBlock.h"
#include "platform/midi/SynthDevice.h"
#include "shell/AppFolders.h"
#include "shell/DeviceAccess.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using test_support::SpinUntil;

bool PulseRuns() {
  QProcess p;
  p.start(QStringLiteral("pactl"), {QStringLiteral("info")});
  return p.waitForFinished(test_support::kDeadlineMs) && p.exitStatus() == QProcess::NormalExit &&
         p.exitCode() == 0;
}

// Root mean square of 16-bit samples, 0 to 1.
double Rms(const QByteArray& pcm) {
  const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
  const qsizetype n = pcm.size() / 2;
  double sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) / 32768.0 : 0;
}

// Records what the default sink plays while the event loop runs, until `enough` holds for what
// was recorded so far.
QByteArray RecordSink(const std::function<bool(const QByteArray&)>& enough) {
  QProcess rec;
  rec.start(QStringLiteral("parec"), {"-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=44100",
                                      "--channels=2", "--latency-msec=50"});
  if (!rec.waitForStarted(test_support::kDeadlineMs)) return {};
  QByteArray pcm;
  SpinUntil([&] {
    pcm += rec.readAllStandardOutput();
    return enough(pcm);
  });
  rec.terminate();
  rec.waitForFinished(test_support::kDeadlineMs);
  pcm += rec.readAllStandardOutput();
  return pcm;
}

constexpr qsizetype kBytesPerSecond = 44100 * 2 * 2;

// The loudest tenth of a second in `pcm`, as a root mean square.
double LoudestTenth(const QByteArray& pcm) {
  const qsizetype window = kBytesPerSecond / 10;
  double loudest = 0;
  for (qsizetype at = 0; at + window <= pcm.size(); at += window)
    loudest = std::max(loudest, Rms(pcm.mid(at, window)));
  return loudest;
}

TEST(SongSounds, DrumsAndAMelodyPlayedThroughTheBuiltInSynthesizerAreHeard) {
  ZT_NEED_SERVER(PulseRuns(), "no PulseAudio server is running");
  ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
  QFile::remove(AppFolders::For(QString(), QString()).propertiesFile);
  ui::ScriptedDialogService dialogs;
  dialogs.QueueClose();   // the properties dialog: the default devices
  dialogs.QueueFile("");  // the demo offer, declined
  CreateZentrilloWindows();
  FormStart->show();
  ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
  TFormMain& f = *FormMain;
  ASSERT_TRUE(f.MidiOut()) << "the built-in synthesizer did not open";
  // Notes played before the SoundFont is in are silent.
  ASSERT_TRUE(platform::midi::SharedSynth()->WaitUntilLoaded(std::chrono::seconds(60)));

  const QByteArray before =
      RecordSink([](const QByteArray& pcm) { return pcm.size() >= kBytesPerSecond * 2 / 5; });
  EXPECT_LT(Rms(before), 0.001) << "sound before Play";

  // Bass drum on every beat of box 1, a melody note on its first and ninth step.
  for (int s = 1; s <= 16; s += 4) f.a1Click(song::MainCellNr(5, 1, s));
  for (int s : {1, 9}) {
    const int n = song::MainCellNr(1, 1, s);
    f.Song.Cells.SetColor(n, 0xFF00FF00);
    f.Song.Cells.SetNoteNumber(n, 60);
    f.Song.Cells.SetHint(n, song::NoteNames(60));
  }
  f.SpBtnPlay->Click();
  ASSERT_TRUE(f.IsPlaying());
  // However long the sound takes to come out on a loaded machine, it comes.
  const double playing =
      LoudestTenth(RecordSink([](const QByteArray& pcm) { return LoudestTenth(pcm) > 0.005; }));
  f.SpBtnStop->Click();
  EXPECT_FALSE(f.IsPlaying());
  EXPECT_GT(playing, 0.005) << "the song was not heard";
}

}  // namespace
