// A song entered on the grid and played with the program's own devices: the built-in
// synthesizer's sound reaches the sound card. Runs against the PulseAudio test server: the
// program plays into a sink of the test's own, chosen in the properties dialog, and what that
// sink plays is recorded from its monitor. The other tests of the run play into the default
// sink meanwhile.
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
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/PrivateSink.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

// Root mean square of 16-bit samples, 0 to 1.
double Rms(const QByteArray& pcm) {
  const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
  const qsizetype n = pcm.size() / 2;
  double sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) / 32768.0 : 0;
}

// Records what `sink` plays while the event loop runs, until `enough` holds for what was
// recorded so far.
QByteArray RecordSink(const test_support::PrivateSink& sink,
                      const std::function<bool(const QByteArray&)>& enough) {
  QProcess rec;
  rec.start(QStringLiteral("parec"), {"-d", sink.Monitor(), "--format=s16le", "--rate=44100",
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
  ZT_NEED_SERVER(test_support::PrivateSink::ServerRuns(), "no PulseAudio server is running");
  const test_support::PrivateSink sink(QStringLiteral("song_sounds"),
                                       test_support::PrivateSink::Silence::Playing);
  ASSERT_TRUE(sink.Loaded());
  ASSERT_TRUE(SpinUntil([&] { return devices::PlaybackNames().contains(sink.Description()); }));
  QFile::remove(AppFolders::For(QString(), QString()).propertiesFile);
  ui::ScriptedDialogService dialogs;
  // The first run's properties dialog: the test's own sink as the playback device.
  dialogs.QueueModal([&](QDialog&) {
    const int item = FormProp->CBoxPlay->findText(sink.Description());
    ASSERT_GE(item, 0) << "the properties dialog does not list the test's sink";
    FormProp->CBoxPlay->SetItemIndex(item);
    FormProp->SpBtnOK->Click();
  });
  dialogs.QueueFile("");  // the demo offer, declined
  CreateZentrilloWindows();
  FormStart->show();
  ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
  TFormMain& f = *FormMain;
  ASSERT_TRUE(SpinUntil([&] { return !f.TimerProp->Enabled(); }));
  ASSERT_EQ(f.CBoxPlay->currentText(), sink.Description());
  ASSERT_TRUE(f.MidiOut()) << "the built-in synthesizer did not open";
  // Notes played before the SoundFont is in are silent.
  ASSERT_TRUE(platform::midi::SharedSynth()->WaitUntilLoaded(std::chrono::seconds(60)));

  const QByteArray before =
      RecordSink(sink, [](const QByteArray& pcm) { return pcm.size() >= kBytesPerSecond * 2 / 5; });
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
  const double playing = LoudestTenth(
      RecordSink(sink, [](const QByteArray& pcm) { return LoudestTenth(pcm) > 0.005; }));
  f.SpBtnStop->Click();
  EXPECT_FALSE(f.IsPlaying());
  EXPECT_GT(playing, 0.005) << "the song was not heard";
}

}  // namespace
