// The effect loader of the main window with real plug-ins: loading each kind into the chain
// between the mixer and the equalizer, replacing and removing, the refusals and their messages,
// the category question, and the twenty VST 3 hosts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "platform/vst/EditorWindow.h"
#include "sequencer/vst/UnitVstEff.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "tests/vst/VstTestSupport.h"
#include "ui/Led.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

using namespace vst_test;
using test_support::SpinUntil;

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  // The window is never shown: the splash would start the program's start-up mid-test.
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    // The chain is pulled by this test alone.
    f->ALAudioOut->Close();
    f->ALAudioMixer->SetInput(0, &tone);
    f->ALAudioMixer->SetCoefficient(0, 1.0);
  }
  void TearDown() override {
    f->WillOpenVst = false;
    if (f->LedVST->Active()) {
      f->SpBtnCloeVST->Click();
      SpinUntil([] { return !VstEffectBusy(); });
    }
    f->ALAudioMixer->SetInput(0, f->ALAudioSwitch);
  }

  // Chooses `path` in the open dialog and waits until the loader is done.
  void Open(const QString& path) {
    dialogs.QueueFile(path);
    f->SpBtnOpenVST->Click();
    ASSERT_TRUE(SpinUntil([] { return !VstEffectBusy(); }));
  }
  void Close() {
    f->SpBtnCloeVST->Click();
    ASSERT_TRUE(SpinUntil([] { return !VstEffectBusy(); }));
  }
  // The level of the tone after the mixer, the effect slot and the equalizer.
  double ChainLevel() {
    std::vector<float> out, block(2 * 512);
    for (int b = 0; b < 40; ++b) {
      f->ALGraphicEQ->Pull(block.data(), 512);
      if (b >= 20) out.insert(out.end(), block.begin(), block.end());
    }
    return LevelDb(out, 0);
  }
  platform::vst::EffectHost* InChain() {
    return static_cast<platform::vst::EffectHost*>(f->Audio->effectSlot.Effect().get());
  }
  void ExpectNoEffect() {
    EXPECT_FALSE(f->LedVST->Active());
    EXPECT_EQ(f->Audio->effectSlot.Effect(), nullptr);
  }
  int Parameter(platform::vst::EffectHost& host, const QString& name) {
    for (int i = 0; i < host.ParameterCount(); ++i)
      if (host.ParameterName(i) == name) return i;
    return -1;
  }

  TFormMain* f = nullptr;
  audio_test::ToneSource tone{1000, 0.5};
  ui::ScriptedDialogService dialogs;
};

#define SKIP_WITHOUT(path) \
  if (!Present(path)) GTEST_SKIP() << (path).toStdString() << " is not installed"

}  // namespace

TEST_F(LoaderTest, Vst2EffectGoesBetweenMixerAndEqualizerAndComesOutAgain) {
  SKIP_WITHOUT(kLspEqualizer);
  const double dry = ChainLevel();
  Open(kLspEqualizer);
  ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_TRUE(f->LedVST->Active());
  EXPECT_FALSE(f->Vst3);
  EXPECT_EQ(f->OpenVstEffDlgFileName, kLspEqualizer);
  ASSERT_EQ(InChain(), f->ALVST2EffHost);
  EXPECT_TRUE(f->ALVST2EffHost->Enabled());
  EXPECT_TRUE(f->ALVST2EffHost->EditorWindowOpen());
  // The dialog offers plug-in files and bundles.
  ASSERT_EQ(dialogs.fileDialogs.size(), 1);
  EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("VST Plugin (*.so *.vst3)"));
  EXPECT_EQ(dialogs.fileDialogs[0].bundleSuffixes, QStringList{QStringLiteral(".vst3")});

  EXPECT_NEAR(ChainLevel(), dry, 0.5);
  platform::vst::EffectHost& host = *f->ALVST2EffHost;
  const int gain = Parameter(host, QStringLiteral("g_out"));
  ASSERT_GE(gain, 0);
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    host.SetParameter(gain, (lo + hi) / 2);
    (host.ParameterDisplay(gain).split(u' ').first().toDouble() < -40 ? lo : hi) = (lo + hi) / 2;
  }
  EXPECT_NEAR(ChainLevel(), dry - 40, 0.5);

  // Play brings the editor window back.
  host.HideEditor();
  f->BringEffectEditorsForward();
  EXPECT_TRUE(host.EditorWindowOpen());

  Close();
  ExpectNoEffect();
  EXPECT_FALSE(f->ALVST2EffHost->Opened());
  EXPECT_FALSE(f->ALVST2EffHost->EditorWindowOpen());
  EXPECT_NEAR(ChainLevel(), dry, 0.01);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LoaderTest, Vst3EffectsReplaceEachOtherAndAVst2OneEachHostOnce) {
  SKIP_WITHOUT(kZamEq2Vst3);
  SKIP_WITHOUT(kZamCompX2Vst3);
  SKIP_WITHOUT(kZamEq2Vst2);
  const double dry = ChainLevel();
  ASSERT_EQ(f->iVst3Nr, 1);
  // A bundle ending in upper case is a VST 3 plug-in all the same.
  QTemporaryDir dir;
  const QString upper = dir.filePath(QStringLiteral("ZamEQ2.VST3"));
  ASSERT_TRUE(QFile::link(kZamEq2Vst3, upper));
  Open(upper);
  ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_TRUE(f->Vst3);
  EXPECT_TRUE(f->LedVST->Active());
  EXPECT_EQ(f->iVst3Nr, 2);
  ASSERT_EQ(InChain(), f->ALVst3EffHost[1]);
  EXPECT_NEAR(ChainLevel(), dry, 0.5);
  platform::vst::EffectHost& eq = *f->ALVst3EffHost[1];
  const int gain = Parameter(eq, QStringLiteral("Master Gain"));
  ASSERT_GE(gain, 0);
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    eq.SetParameter(gain, (lo + hi) / 2);
    (eq.ParameterDisplay(gain).split(u' ').first().toDouble() < -10 ? lo : hi) = (lo + hi) / 2;
  }
  EXPECT_NEAR(ChainLevel(), dry - 10, 0.5);

  // Replacing: the old effect is out and its host spent, the new one sits in the next host.
  Open(kZamCompX2Vst3);
  ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_FALSE(f->ALVst3EffHost[1]->Opened());
  EXPECT_FALSE(f->ALVst3EffHost[1]->EditorWindowOpen());
  EXPECT_EQ(f->iVst3Nr, 3);
  ASSERT_EQ(InChain(), f->ALVst3EffHost[2]);
  EXPECT_GT(ChainLevel(), dry - 20);

  // A VST 2 plug-in that exports only "main" replaces it.
  Open(kZamEq2Vst2);
  ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_FALSE(f->Vst3);
  EXPECT_FALSE(f->ALVst3EffHost[2]->Opened());
  ASSERT_EQ(InChain(), f->ALVST2EffHost);
  EXPECT_EQ(f->iVst3Nr, 3);
  EXPECT_NEAR(ChainLevel(), dry, 0.5);

  Close();
  ExpectNoEffect();
  EXPECT_NEAR(ChainLevel(), dry, 0.01);
}

TEST_F(LoaderTest, FilesThatAreNoPlugInAreRefusedWithTheirMessages) {
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.so"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no plug-in\n");
  }
  const QString bundle = dir.filePath(QStringLiteral("Empty.vst3"));
  ASSERT_TRUE(QDir().mkpath(bundle));
  struct Case {
    QString path;
    QString message;
    int vst3Used;
  };
  const Case cases[] = {
      {dir.filePath(QStringLiteral("gone.so")), QStringLiteral("VST plugin file not exists!"), 0},
      {text, QStringLiteral("Not supported VST-plugin"), 0},
      {bundle, QStringLiteral("Not supported VST-plugin"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const int before = f->iVst3Nr;
    dialogs.messages.clear();
    Open(c.path);
    EXPECT_EQ(dialogs.messages, QStringList{c.message});
    ExpectNoEffect();
    EXPECT_TRUE(f->OpenVstEffDlgFileName.isEmpty());
    EXPECT_EQ(f->iVst3Nr, before + c.vst3Used);
  }
}

TEST_F(LoaderTest, CancelledDialogAndTimingRunChangeNothing) {
  SKIP_WITHOUT(kLspEqualizer);
  Open(kLspEqualizer);
  ASSERT_TRUE(f->LedVST->Active());
  Open(QString());  // cancelled: the effect stays
  EXPECT_TRUE(f->LedVST->Active());
  EXPECT_EQ(InChain(), f->ALVST2EffHost);
  EXPECT_EQ(f->OpenVstEffDlgFileName, kLspEqualizer);

  f->AddProgress = true;
  const auto shown = dialogs.fileDialogs.size();
  f->SpBtnOpenVST->Click();
  f->SpBtnCloeVST->Click();
  SpinUntil([] { return !VstEffectBusy(); });
  f->AddProgress = false;
  EXPECT_EQ(dialogs.fileDialogs.size(), shown);
  EXPECT_TRUE(f->LedVST->Active());
  EXPECT_EQ(InChain(), f->ALVST2EffHost);

  // Close without an effect only clears the waiting open.
  Close();
  f->WillOpenVst = true;
  Close();
  EXPECT_FALSE(f->WillOpenVst);
  ExpectNoEffect();
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LoaderTest, PlugInOfAnotherCategoryIsAskedAbout) {
  const QString analysis = QStringLiteral("/usr/lib/vst/lsp-plugins/crossover-stereo.so");
  SKIP_WITHOUT(analysis);
  struct Case {
    std::function<void()> answer;
    bool loaded;
  };
  const Case cases[] = {
      {[&] { dialogs.QueueClick(QStringLiteral("SpBtnNo")); }, false},
      {[&] { dialogs.QueueClick(QStringLiteral("SpBtnCancel")); }, false},
      {[&] { dialogs.QueueClose(); }, false},  // closed without a button: Cancel
      {[&] { dialogs.QueueClick(QStringLiteral("SpBtnYes")); }, true},
  };
  for (const Case& c : cases) {
    dialogs.modalTexts.clear();
    c.answer();
    Open(analysis);
    EXPECT_EQ(dialogs.modalTexts,
              QStringList{QStringLiteral("VST-category tag is missing or invalid. Continue?")});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(f->LedVST->Active(), c.loaded);
    EXPECT_EQ(f->ALVST2EffHost->Opened(), c.loaded);
    EXPECT_EQ(f->OpenVstEffDlgFileName.isEmpty(), !c.loaded);
    EXPECT_FALSE(f->DlgNo || f->DlgCancel || f->DlgYes);
  }
}

TEST_F(LoaderTest, TwentyVst3AttemptsUseUpTheHostsThenOnlyVst2Loads) {
  SKIP_WITHOUT(kZamEq2Vst3);
  SKIP_WITHOUT(kLspEqualizer);
  QTemporaryDir dir;
  const QString broken = dir.filePath(QStringLiteral("Broken.vst3"));
  ASSERT_TRUE(QDir().mkpath(broken));
  // A failed attempt spends a host like a good one.
  Open(kZamEq2Vst3);
  for (int n = 2; n <= 20; ++n) Open(broken);
  EXPECT_EQ(dialogs.messages.size(), 19);
  EXPECT_EQ(f->iVst3Nr, 21);
  ExpectNoEffect();  // the replacement failed, so the old effect is out too

  dialogs.messages.clear();
  Open(kZamEq2Vst3);
  EXPECT_EQ(
      dialogs.messages,
      QStringList{QStringLiteral("Unable to load VST 3 plugin file. Please restart Zentrillo.")});
  EXPECT_EQ(f->iVst3Nr, 21);
  ExpectNoEffect();
  EXPECT_TRUE(f->OpenVstEffDlgFileName.isEmpty());
  for (int n = 1; n <= 20; ++n) EXPECT_FALSE(f->ALVst3EffHost[n]->Opened());

  dialogs.messages.clear();
  Open(kLspEqualizer);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(f->LedVST->Active());
}

TEST_F(LoaderTest, ShutDownDropsTheHostsAfterTakingTheEffectOut) {
  SKIP_WITHOUT(kLspEqualizer);
  Open(kLspEqualizer);
  ASSERT_TRUE(f->LedVST->Active());
  // The shut-down comes while a close waits for its pause: the pause ends with nothing to do.
  f->SpBtnCloeVST->Click();
  ASSERT_TRUE(VstEffectBusy());
  f->ClearVstHostRefs();
  ExpectNoEffect();
  ASSERT_TRUE(SpinUntil([] { return !VstEffectBusy(); }));
  EXPECT_EQ(f->ALVST2EffHost, nullptr);
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(f->ALVst3EffHost[n], nullptr);
  // Nothing of the loader runs without its hosts.
  dialogs.QueueFile(kLspEqualizer);
  f->SpBtnOpenVST->Click();
  f->BringEffectEditorsForward();
  EXPECT_TRUE(dialogs.messages.isEmpty());
}
