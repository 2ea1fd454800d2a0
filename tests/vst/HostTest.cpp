// The plug-in hosts with real plug-ins from Debian's packages: loading, the file checks,
// processing a tone, parameters reaching the processor, unloading.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/vst/PluginFile.h"
#include "platform/vst/Vst2Host.h"
#include "platform/vst/Vst3Host.h"
#include "tests/TestSupport.h"
#include "tests/vst/VstTestSupport.h"

using namespace vst_test;
using platform::vst::EffectHost;
using platform::vst::Vst2Host;
using platform::vst::Vst3Host;

namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper.
#define SKIP_WITHOUT(path) \
  if (!Present(path)) GTEST_SKIP() << (path).toStdString() << " is not installed"

// Gives the index of the first parameter with exactly this name, or -1; callers assert that it is
// not negative before they use it.
int ParameterNamed(const EffectHost& host, const QString& name) {
  for (int i = 0; i < host.ParameterCount(); ++i)
    if (host.ParameterName(i) == name) return i;
  return -1;
}

// Sets a parameter whose display is a rising number to the setting that shows `target`.
double SetDisplayedValue(EffectHost& host, int index, double target) {
  // Bisection over the normalized range 0 to 1: for a target of -40, a display of -20 at 0.5 moves
  // `hi` to 0.5 and the next try is 0.25. Forty halvings narrow the range to about 1e-12. A
  // falling display would drive the search to the wrong end.
  double lo = 0, hi = 1;
  for (int step = 0; step < 40; ++step) {
    const double mid = (lo + hi) / 2;
    host.SetParameter(index, mid);
    // Only the first word is read, so a unit after a space does not spoil the number. Text that is
    // no number counts as 0.
    const double shown = host.ParameterDisplay(index).split(u' ').first().toDouble();
    (shown < target ? lo : hi) = mid;
  }
  // The loop leaves the last midpoint set, so the final one is set here and its display read back.
  // A target out of reach ends at a limit of the range, which the caller's tolerance check
  // catches.
  host.SetParameter(index, (lo + hi) / 2);
  return host.ParameterDisplay(index).split(u' ').first().toDouble();
}

}  // namespace

TEST(Vst2Host, StereoEqualizerPassesAToneAndItsOutputGainLowersIt) {
  SKIP_WITHOUT(kLspEqualizer);
  Vst2Host host;
  host.SetFileName(kLspEqualizer);
  ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
  EXPECT_TRUE(host.EditorAvailable());
  EXPECT_EQ(host.Category(), 1);  // an effect
  host.Idle();

  // Disabled, the effect passes the sound unchanged.
  const auto bypassed = ToneThrough(host);
  // Half amplitude is 20 * log10(0.5) = -6.02 dB. The bypass must keep that almost exactly, hence
  // 0.01 here against the 0.5 allowed once the plug-in processes.
  EXPECT_NEAR(LevelDb(bypassed), -6.02, 0.01);

  host.SetEnabled(true);
  const auto flat = ToneThrough(host);
  EXPECT_NEAR(LevelDb(flat, 0), -6.02, 0.5);
  EXPECT_NEAR(LevelDb(flat, 1), -6.02, 0.5);

  const int gain = ParameterNamed(host, QStringLiteral("g_out"));
  ASSERT_GE(gain, 0);
  ASSERT_NEAR(SetDisplayedValue(host, gain, -40), -40, 0.05);
  const auto lowered = ToneThrough(host);
  // Measured against the flat run, so the tone's own level drops out: about -46 minus -6 gives
  // -40.
  EXPECT_NEAR(LevelDb(lowered, 0) - LevelDb(flat, 0), -40, 0.5);
  EXPECT_NEAR(LevelDb(lowered, 1) - LevelDb(flat, 1), -40, 0.5);
  host.SetEnabled(false);
}

TEST(Vst2Host, PlugInsExportingOnlyMainAndMonoPlugInsWorkInTheStereoChain) {
  for (const QString& path : {kZamEq2Vst2, kLspEqualizerMono}) {
    SCOPED_TRACE(path.toStdString());
    // A missing plug-in is passed over with continue, since GTEST_SKIP would return and leave the
    // other path untested.
    if (!Present(path)) continue;
    Vst2Host host;
    host.SetFileName(path);
    ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
    host.SetEnabled(true);
    const auto out = ToneThrough(host);
    EXPECT_NEAR(LevelDb(out, 0), -6.02, 0.5);
    EXPECT_NEAR(LevelDb(out, 1), -6.02, 0.5);
  }
}

TEST(Vst3Host, MonoBundleProcessesBothChannelsAndTakesParameterChanges) {
  SKIP_WITHOUT(kZamEq2Vst3);
  Vst3Host host;
  host.SetFileName(kZamEq2Vst3);
  ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
  EXPECT_TRUE(host.EditorAvailable());
  EXPECT_EQ(host.MainInputChannels(), 1);
  EXPECT_EQ(host.MainOutputChannels(), 1);
  host.SetEnabled(true);
  const auto flat = ToneThrough(host);
  EXPECT_NEAR(LevelDb(flat, 0), -6.02, 0.5);
  EXPECT_NEAR(LevelDb(flat, 1), -6.02, 0.5);

  // The controller's value goes to the processor as a parameter change of the next block.
  const int gain = ParameterNamed(host, QStringLiteral("Master Gain"));
  ASSERT_GE(gain, 0);
  ASSERT_NEAR(SetDisplayedValue(host, gain, -10), -10, 0.05);
  const auto lowered = ToneThrough(host);
  // With flat settings an untouched channel would also read -6.02, so the lowered gain is what
  // proves that both channels pass through the one-channel plug-in.
  EXPECT_NEAR(LevelDb(lowered, 0) - LevelDb(flat, 0), -10, 0.5);
  EXPECT_NEAR(LevelDb(lowered, 1) - LevelDb(flat, 1), -10, 0.5);
  host.SetEnabled(false);
}

TEST(Vst3Host, StereoBundleGetsStereoBuses) {
  SKIP_WITHOUT(kZamCompX2Vst3);
  Vst3Host host;
  host.SetFileName(kZamCompX2Vst3);
  ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
  EXPECT_EQ(host.MainInputChannels(), 2);
  EXPECT_EQ(host.MainOutputChannels(), 2);
  host.SetEnabled(true);
  const auto out = ToneThrough(host);
  // A compressor may change the level, so this asks only for a clearly audible signal in each
  // channel, not for an exact value.
  EXPECT_GT(LevelDb(out, 0), -30);
  EXPECT_GT(LevelDb(out, 1), -30);
}

// The values the processor gives back (here the output meter) reach the controller, whose
// editor shows them.
TEST(Vst3Host, ProcessorValuesReachTheController) {
  SKIP_WITHOUT(kZamCompX2Vst3);
  Vst3Host host;
  host.SetFileName(kZamCompX2Vst3);
  ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
  const int meter = ParameterNamed(host, QStringLiteral("Output Level"));
  ASSERT_GE(meter, 0);
  // Reads the display anew at each call, because the value changes while the test waits.
  auto level = [&] { return host.ParameterDisplay(meter).split(u' ').first().toDouble(); };
  // The meter has to start low, or the later rise would not prove that a value came from the
  // processor.
  ASSERT_LT(level(), -40);
  host.SetEnabled(true);
  ToneThrough(host);
  // The value may arrive after processing has returned, hence the wait. The tone lies near -6 dB,
  // which leaves some 4 dB of margin above the limit.
  EXPECT_TRUE(test_support::SpinUntil([&] { return level() > -10; }));
}

TEST(Vst3Host, UnloadsAndLoadsAgain) {
  SKIP_WITHOUT(kZamEq2Vst3);
  Vst3Host host;
  // The second round uses the same host object, so anything left over from the first load would
  // show up here.
  for (int round = 0; round < 2; ++round) {
    host.SetFileName(kZamEq2Vst3);
    ASSERT_TRUE(host.Open()) << host.ErrorText().toStdString();
    host.SetEnabled(true);
    // No parameter is moved in this test, so two blocks to settle and two to measure are enough.
    EXPECT_NEAR(LevelDb(ToneThrough(host, 4, 2)), -6.02, 0.5);
    host.ShowEditor();  // a window even where nothing can be embedded
    EXPECT_TRUE(host.EditorWindowOpen());
    // An empty file name unloads the plug-in while it is still enabled and its window is open; the
    // host itself must disable, close the window and drop the parameters.
    host.SetFileName(QString());
    EXPECT_FALSE(host.Opened());
    EXPECT_FALSE(host.Enabled());
    EXPECT_FALSE(host.EditorWindowOpen());
    EXPECT_EQ(host.ParameterCount(), 0);
  }
}

// Files that are no plug-in of the kind are refused before anything of them is loaded.
TEST(PluginFile, RefusesWhatIsNoPlugInOfItsKind) {
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.so"));
  {
    // The inner scope closes the file, so its text is on disk before the checks read it.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no plug-in\n");
  }
  // A plug-in cut short: its section table lies past the end.
  const QString cut = dir.filePath(QStringLiteral("cut.so"));
  // Without the plug-in no cut file is written; its case then tests a missing file, which must be
  // refused as well.
  if (Present(kLspEqualizer)) {
    QFile in(kLspEqualizer);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.read(4096));
  }
  // The folder has the right ending and a Contents folder but no binary inside, so a check of the
  // name alone would let it pass.
  const QString emptyBundle = dir.filePath(QStringLiteral("Empty.vst3"));
  QDir().mkpath(emptyBundle + QStringLiteral("/Contents"));

  struct Case {
    QString path;
    bool vst2, vst3;
  };
  const QString libm = QStringLiteral("/usr/lib/x86_64-linux-gnu/libm.so.6");
  const Case cases[] = {
      {text, false, false},         {dir.filePath(QStringLiteral("missing.so")), false, false},
      {dir.path(), false, false},   {cut, false, false},
      {emptyBundle, false, false},  {libm, false, false},  // a library without an entry point
      {kLspEqualizer, true, false}, {kZamEq2Vst2, true, false},
      {kZamEq2Vst3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Only the cases that rest on installed files may be left out; the others run everywhere.
    if (c.vst2 || c.vst3 || c.path == libm)
      if (!Present(c.path)) continue;
    // An empty result means the file is accepted. Each file goes through both checks, so a good
    // plug-in of one kind must also be refused as the other.
    EXPECT_EQ(platform::vst::CheckVst2File(c.path).isEmpty(), c.vst2);
    EXPECT_EQ(platform::vst::CheckVst3File(c.path).isEmpty(), c.vst3);
  }

  // The hosts must refuse by themselves too and stay unopened: one gets plain text, the other a
  // plug-in of the wrong kind.
  Vst2Host v2;
  v2.SetFileName(text);
  EXPECT_FALSE(v2.Open());
  EXPECT_FALSE(v2.Opened());
  Vst3Host v3;
  v3.SetFileName(kLspEqualizer);
  EXPECT_FALSE(v3.Open());
  EXPECT_FALSE(v3.Opened());
}
