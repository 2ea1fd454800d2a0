// The real program, copied into a folder of its own and rebuilt there while it runs: a
// terminate signal still ends it in order, it ends the score program beside it (one that
// ignores SIGTERM, so that it has to be killed) before its own process ends, and it leaves
// alone another program of its own name elsewhere.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "tests/TestSupport.h"

namespace {

using test_support::SpinUntil;

// Replaces a program file by a new copy while its process runs, as a rebuild does.
bool Rebuild(const QString& from, const QString& path) {
  return QFile::remove(path) && QFile::copy(from, path);
}

TEST(OwnEnd, AReplacedProgramEndsInOrderOnSigtermAndEndsOnlyTheScoreProgramBesideIt) {
  QTemporaryDir home, programDir, elsewhere;
  const QString zentrillo = QDir(programDir.path()).filePath("Zentrillo");
  const QString score = QDir(programDir.path()).filePath("Clefwarden");
  const QString namesake = QDir(elsewhere.path()).filePath("Zentrillo");
  ASSERT_TRUE(QFile::copy(ZT_BIN_DIR "/Zentrillo", zentrillo));
  ASSERT_TRUE(QFile::copy("/bin/sh", score));
  ASSERT_TRUE(QFile::copy("/bin/sleep", namesake));

  // A score program beside it, and an unrelated program of the same name as ours.
  QProcess scoreRun, namesakeRun;
  scoreRun.start(score, {"-c", "trap '' TERM; while :; do sleep 1; done"});
  namesakeRun.start(namesake, {"600"});
  ASSERT_TRUE(scoreRun.waitForStarted(test_support::kDeadlineMs) &&
              namesakeRun.waitForStarted(test_support::kDeadlineMs));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZT_TRACE_WINDOWS", "1");
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime"));
  env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("share"));
  env.insert("XDG_MUSIC_DIR", QDir(home.path()).filePath("Music"));
  QDir().mkpath(QDir(home.path()).filePath("runtime"));
  QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcess zt;
  zt.setProcessEnvironment(env);
  zt.setProcessChannelMode(QProcess::MergedChannels);
  zt.start(zentrillo, {});
  QString output;
  ASSERT_TRUE(SpinUntil([&] {
    zt.waitForReadyRead(20);
    output += QString::fromUtf8(zt.readAll());
    return output.contains("window shown: Zentrillo") || zt.state() == QProcess::NotRunning;
  })) << output.toStdString();
  ASSERT_EQ(zt.state(), QProcess::Running) << output.toStdString();

  ASSERT_TRUE(Rebuild(ZT_BIN_DIR "/Zentrillo", zentrillo));
  ASSERT_TRUE(Rebuild("/bin/sh", score));
  ::kill(static_cast<pid_t>(zt.processId()), SIGTERM);
  ASSERT_TRUE(zt.waitForFinished(60000)) << "SIGTERM did not end the program";
  output += QString::fromUtf8(zt.readAll());
  EXPECT_EQ(zt.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(zt.exitCode(), 0) << output.toStdString();

  // The score program was gone (reaped, or a zombie of this test) before the program's own end.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(scoreRun.processId()));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray line = stat.readAll();
    EXPECT_EQ(line.mid(line.lastIndexOf(')') + 2, 1), "Z") << line.toStdString();
  }
  EXPECT_TRUE(scoreRun.waitForFinished(60000));
  EXPECT_EQ(scoreRun.exitStatus(), QProcess::CrashExit);  // killed, after SIGTERM was ignored
  EXPECT_EQ(namesakeRun.state(), QProcess::Running);
  namesakeRun.kill();
  namesakeRun.waitForFinished(60000);
}

}  // namespace
