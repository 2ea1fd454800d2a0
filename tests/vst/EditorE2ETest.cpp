// End to end under a virtual X server: a VST 2 and a VST 3 effect loaded through the main
// window's loader open their editors in windows of their own; screenshots are written as PNG
// files for a person to look at. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "platform/core/Processes.h"
#include "platform/vst/EditorWindow.h"
#include "platform/vst/Vst2Host.h"
#include "platform/vst/Vst3Host.h"
#include "sequencer/vst/UnitVstEff.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/PrivateHome.h"
#include "tests/TestSupport.h"
#include "tests/vst/VstTestSupport.h"
#include "ui/Application.h"
#include "ui/Led.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

using namespace vst_test;
using test_support::SpinUntil;

namespace {

bool g_haveDisplay = false;

// Distinct colours in the window's area of `shot`.
int Colours(const QPixmap& shot, QWidget& window) {
  const QImage area = shot.toImage().copy(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
  QSet<QRgb> colours;
  for (int y = 0; y < area.height(); y += 2)
    for (int x = 0; x < area.width(); x += 2) colours.insert(area.pixel(x, y));
  return static_cast<int>(colours.size());
}

// Distinct colours in the window's area of the screen, and the screenshot written beside.
int ShotColours(QWidget& window, const QString& name) {
  const QPixmap shot = window.screen()->grabWindow(0);
  const QString dir = qEnvironmentVariable("ZT_SCREENSHOT_DIR", QDir::currentPath());
  const QString path = QDir(dir).filePath(name);
  shot.save(path, "PNG");
  std::printf("screenshot: %s\n", qPrintable(path));
  return Colours(shot, window);
}

// The plug-in has sized its window and drawn into it.
bool Drawn(QWidget& window) {
  return window.width() > 100 && window.height() > 100 &&
         Colours(window.screen()->grabWindow(0), window) > 16;
}

}  // namespace

TEST(EditorUnderX, EditorsOfAVst2AndAVst3EffectOpenInTheirOwnWindows) {
  if (!g_haveDisplay) GTEST_SKIP() << "no Xvfb to show editors on";
  if (!Present(kLspEqualizer) || !Present(kZamEq2Vst2) || !Present(kZamEq2Vst3))
    GTEST_SKIP() << "plug-ins missing";
  CreateZentrilloWindows();
  FormStart->TimerStart->SetEnabled(false);
  TFormMain* f = FormMain;
  f->ALAudioOut->Close();
  ui::ScriptedDialogService dialogs;

  struct Case {
    QString file;
    QString shot;
  };
  const Case cases[] = {{kLspEqualizer, QStringLiteral("vst2-editor.png")},
                        {kZamEq2Vst2, QStringLiteral("vst2-main-editor.png")},
                        {kZamEq2Vst3, QStringLiteral("vst3-editor.png")}};
  platform::vst::EffectHost* previous = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    dialogs.QueueFile(c.file);
    f->SpBtnOpenVST->Click();
    ASSERT_TRUE(SpinUntil([] { return !VstEffectBusy(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    ASSERT_TRUE(f->LedVST->Active());
    auto* host = static_cast<platform::vst::EffectHost*>(f->Audio->effectSlot.Effect().get());
    ASSERT_NE(host, nullptr);
    // The old effect's editor went with it (the VST 2 host serves every VST 2 load).
    if (previous && previous != host) {
      EXPECT_FALSE(previous->EditorWindowOpen());
    }
    ASSERT_TRUE(host->EditorWindowOpen());
    QWidget* window = host->Window();
    // The plug-in sizes its window and draws into it.
    SpinUntil([window] { return Drawn(*window); });
    EXPECT_GT(window->width(), 100);
    EXPECT_GT(window->height(), 100);
    EXPECT_GT(ShotColours(*window, c.shot), 16);
    // Closed by the user, the window comes back with Play.
    window->close();
    EXPECT_FALSE(host->EditorWindowOpen());
    f->BringEffectEditorsForward();
    EXPECT_TRUE(host->EditorWindowOpen());
    previous = host;
  }
  f->SpBtnCloeVST->Click();
  ASSERT_TRUE(SpinUntil([] { return !VstEffectBusy(); }));
  EXPECT_FALSE(f->LedVST->Active());
  EXPECT_FALSE(previous->EditorWindowOpen());
  EXPECT_FALSE(previous->Opened());
  test_support::SpinFor(300);  // the plug-in's last events arrive after its unload
}

// Starts a private X server for the run, then the tests on it.
int main(int argc, char** argv) {
  QTemporaryDir home;
  test_support::UsePrivateHome(home);

  QProcess xvfb;
  const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (!server.isEmpty()) {
    for (int n = 90 + static_cast<int>(QCoreApplication::applicationPid() % 50); n < 200; ++n) {
      if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
          QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        continue;
      xvfb.start(server, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
      xvfb.waitForStarted(test_support::kDeadlineMs);
      for (int wait = 0; wait < test_support::kDeadlineMs / 50 && xvfb.state() == QProcess::Running;
           ++wait) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
          g_haveDisplay = true;
          break;
        }
        QThread::msleep(50);
      }
      if (g_haveDisplay) {
        qputenv("DISPLAY", QStringLiteral(":%1").arg(n).toUtf8());
        break;
      }
      xvfb.kill();
      xvfb.waitForFinished(2000);
    }
  }
  qputenv("QT_QPA_PLATFORM", g_haveDisplay ? "xcb" : "offscreen");
  int result = 0;
  {
    ui::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (xvfb.state() == QProcess::Running) {
    xvfb.terminate();
    if (!xvfb.waitForFinished(3000)) xvfb.kill();
    xvfb.waitForFinished(2000);
  }
  return result;
}
