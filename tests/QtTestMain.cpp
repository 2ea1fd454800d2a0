// Test entry for tests that need a QApplication: a private home and runtime folder per run,
// offscreen windows, and a process end that throws instead of ending the test.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/core/Processes.h"
#include "tests/TestSupport.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("share")).toUtf8());
  qputenv("XDG_MUSIC_DIR", QDir(home.path()).filePath(QStringLiteral("Music")).toUtf8());
  platform::SetProcessExitForTests([](int code) { throw test_support::ProcessEnded(code); });
  ui::TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
