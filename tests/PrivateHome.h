#pragma once
// A test run's own home, runtime and data folders under `home`, and a process end that throws
// instead of ending the test.
#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace test_support {

// The cache folder of the account running the tests. Private homes share it: what lies there
// (the synthesizer's decoded SoundFont) is made once, not once per test program.
inline QString SharedCacheFolder() {
  if (qEnvironmentVariableIsSet("XDG_CACHE_HOME")) return qEnvironmentVariable("XDG_CACHE_HOME");
  const passwd* account = getpwuid(getuid());
  const QString home =
      account && account->pw_dir ? QString::fromLocal8Bit(account->pw_dir) : QDir::homePath();
  return QDir(home).filePath(QStringLiteral(".cache"));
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
}

}  // namespace test_support
