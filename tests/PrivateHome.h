#pragma once
// A test run's own home, runtime and data folders under `home`, and a process end that throws
// instead of ending the test; the programs this one starts and ends by name are looked for in
// a folder of its own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace test_support {

inline void UsePrivateHome(const QTemporaryDir& home) {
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
