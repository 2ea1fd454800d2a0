#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "common/SystemRoutines.h"
#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace {

using platform::ExecutableId;
using platform::ProcessEntry;
using system_routines::KillMatching;
using system_routines::ProgramFile;
using system_routines::RunsProgram;

const ProgramFile kScore{"/opt/zt/Clefwarden", {1, 100}};

TEST(KillProcessByExeName, AProcessRunsTheProgramByItsFileOrItsPlaceUnderThatName) {
  struct Case {
    const char* exe;
    ExecutableId id;
    bool runs;
  } cases[] = {
      {"/opt/zt/Clefwarden", {1, 100}, true},
      {"/opt/zt/Clefwarden", {1, 77}, true},  // the file was replaced while it ran
      {"/opt/zt/clefwarden", {1, 78}, true},  // a to z compare without case
      {"/opt/zt/CLEFWARDEN", {1, 79}, true},
      {"/moved/Score", {1, 100}, true},       // the same file under another path
      {"/other/Clefwarden", {1, 80}, false},  // another program of the same name
      {"/opt/zt/Clefwardens", {1, 81}, false},
      {"/opt/zt/Zentrillo", {1, 82}, false},
      {"/opt/zt/Clefwarden", {2, 100}, true},  // same place, other device: still its place
      {"", {}, false},
  };
  for (const Case& c : cases) {
    const ProcessEntry p{42, QString::fromUtf8(c.exe), false, c.id};
    EXPECT_EQ(RunsProgram(p, kScore), c.runs) << c.exe;
  }
  const ProgramFile vst{
      "/usr/lib/vst/\xc3\x89"
      "ffect.so",
      {}};
  EXPECT_FALSE(RunsProgram({1,
                            "/usr/lib/vst/\xc3\xa9"
                            "ffect.so",
                            false,
                            {}},
                           vst));  // only a to z fold
  EXPECT_FALSE(RunsProgram({1, "/opt/zt/Clefwarden", false, {}}, ProgramFile{}));
}

TEST(KillProcessByExeName, EndsEveryOtherMatchButNeverThisProgramAndReportsTheLastAttempt) {
  const ProcessEntry self{20, "/opt/zt/Zentrillo", false, {1, 5}};
  const std::vector<ProcessEntry> procs = {
      {10, "/opt/zt/Clefwarden", false, {1, 100}},
      {11, "/usr/bin/bash", false, {1, 7}},
      {12, "/opt/zt/Clefwarden", true, {1, 99}},
      {13, "", false, {}},
      {20, "/opt/zt/Zentrillo", false, {1, 5}},
      {21, "/opt/zt/Zentrillo", true, {1, 4}},  // this program, from before a rebuild
  };
  std::vector<pid_t> ended;
  auto ok = [&](pid_t p) {
    ended.push_back(p);
    return true;
  };
  EXPECT_EQ(KillMatching(procs, kScore, self, ok), 1);
  EXPECT_EQ(ended, (std::vector<pid_t>{10, 12}));

  ended.clear();
  const ProgramFile own{"/opt/zt/Zentrillo", {1, 5}};
  EXPECT_EQ(KillMatching(procs, own, self, ok), 0);
  EXPECT_TRUE(ended.empty());

  auto lastFails = [](pid_t p) { return p != 12; };
  EXPECT_EQ(KillMatching(procs, kScore, self, lastFails), 0);
}

// A program file beside the test whose running process outlives its file, as after a rebuild.
class ReplacedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = QDir(folder.path()).filePath("Clefwarden");
    ASSERT_TRUE(QFile::copy("/bin/sleep", path));
    child.start(path, {"60"});
    ASSERT_TRUE(child.waitForStarted(test_support::kDeadlineMs));
    pid = static_cast<pid_t>(child.processId());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy("/bin/sleep", path));  // the new build of it
  }
  void TearDown() override {
    child.kill();
    child.waitForFinished(60000);
  }
  QTemporaryDir folder;
  QString path;
  QProcess child;
  pid_t pid = 0;
};

TEST_F(ReplacedProgram, IsListedUnderItsPathAndEndedByIt) {
  bool listed = false;
  for (const ProcessEntry& p : platform::UserProcesses()) {
    if (p.pid != pid) continue;
    listed = true;
    EXPECT_EQ(p.exePath, QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(p.exeReplaced);
  }
  EXPECT_TRUE(listed);

  EXPECT_EQ(KillProcessByExeName(path), 1);
  EXPECT_TRUE(child.waitForFinished(60000));
  EXPECT_TRUE(test_support::WaitUntil([] { return platform::PendingTerminations() == 0; }));
}

TEST(KillProcessByExeName, ThisProgramByItsOwnPathIsNeverSignalled) {
  const ProcessEntry self = platform::OwnProcess();
  EXPECT_FALSE(self.exePath.isEmpty());
  EXPECT_FALSE(self.exeReplaced);
  EXPECT_EQ(KillProcessByExeName(self.exePath), 0);
  EXPECT_EQ(KillProcessByExeName(QFileInfo(self.exePath).fileName()), 0);
}

TEST(TerminateProcess, AProcessThatIgnoresSigtermIsKilledOffTheCallingThread) {
  QProcess child;
  // An ignored signal stays ignored across exec.
  child.start("/bin/sh", {"-c", "trap '' TERM; exec /bin/sleep 60"});
  ASSERT_TRUE(child.waitForStarted(test_support::kDeadlineMs));
  ASSERT_TRUE(test_support::WaitUntil([&] {
    QFile exe(QStringLiteral("/proc/%1/comm").arg(child.processId()));
    return exe.open(QIODevice::ReadOnly) && exe.readAll().startsWith("sleep");
  }));
  EXPECT_TRUE(platform::TerminateProcess(static_cast<pid_t>(child.processId())));
  EXPECT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);  // by SIGKILL
  EXPECT_TRUE(test_support::WaitUntil([] { return platform::PendingTerminations() == 0; }));
}

TEST(TerminateProcess, NeverThisProcess) {
  EXPECT_FALSE(platform::TerminateProcess(::getpid()));
  EXPECT_FALSE(platform::TerminateProcess(0));
  EXPECT_EQ(platform::PendingTerminations(), 0);
}

}  // namespace
