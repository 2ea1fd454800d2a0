#pragma once
// A test run's own home, runtime and data folders under `home`, and a process end that throws
// instead of ending the test; the programs this one starts and ends by name are looked for in
// a folder of its own.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace test_support {

// A cache folder that every test program of this account shares, outside the account's own
// home: what lies there (the synthesizer's decoded SoundFont) is made once, not once per test
// program, and the tests leave the user's cache alone.
inline QString SharedCacheFolder() {
  if (qEnvironmentVariableIsSet("ZT_TEST_CACHE")) return qEnvironmentVariable("ZT_TEST_CACHE");
  return QDir(QDir::tempPath()).filePath(QStringLiteral("zentrillo-test-cache-%1").arg(getuid()));
}

inline void UsePrivateHome(const QTemporaryDir& home) {
  qputenv("XDG_CACHE_HOME", SharedCacheFolder().toUtf8());
  const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("share")).toUtf8());
  qputenv("XDG_MUSIC_DIR", QDir(home.path()).filePath(QStringLiteral("Music")).toUtf8());
  platform::SetProcessExitForTests([](int code) { throw ProcessEnded(code); });
  // The score program the windows start and end lives in a folder of the test's own: a test
  // never ends a score program of the user's that runs from the build folder.
  const QString programs = QDir(home.path()).filePath(QStringLiteral("programs"));
  QDir().mkpath(programs);
  platform::SetSiblingProgramFolderForTests(programs);
}

}  // namespace test_support
