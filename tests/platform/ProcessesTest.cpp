#include <gtest/gtest.h>
#include <unistd.h>
#include <QProcess>

#include "common/SystemRoutines.h"
#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace {

using system_routines::ExeNameMatches;
using system_routines::KillMatching;

TEST(KillProcessByExeName, MatchesFileNameOrWholePathWithoutCaseOfAtoZ) {
  struct Case {
    const char* exe;
    const char* name;
    bool match;
  } cases[] = {
      {"/opt/zt/Clefwarden", "Clefwarden", true},
      {"/opt/zt/Clefwarden", "clefwarden", true},
      {"/opt/zt/Clefwarden", "CLEFWARDEN", true},
      {"/opt/zt/Clefwarden", "/opt/zt/Clefwarden", true},
      {"/opt/zt/Clefwarden", "/OPT/ZT/clefwarden", true},
      {"/opt/zt/Clefwarden", "/other/Clefwarden", false},
      {"/opt/zt/Clefwarden", "Clefwarden.exe", false},
      {"/opt/zt/Clefwardens", "Clefwarden", false},
      {"/opt/zt/Zentrillo", "Clefwarden", false},
      {"/usr/lib/vst/Éffect.so", "éffect.so", false},  // only a to z fold
      {"/usr/lib/vst/Éffect.so", "ÉFFECT.SO", true},
      {"", "Clefwarden", false},
      {"/opt/zt/Clefwarden", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExeNameMatches(QString::fromUtf8(c.exe), QString::fromUtf8(c.name)), c.match)
        << c.exe << " vs " << c.name;
  }
}

TEST(KillProcessByExeName, EndsEveryMatchAndReportsTheLastAttempt) {
  const std::vector<platform::ProcessEntry> procs = {
      {10, "/a/Clefwarden"}, {11, "/usr/bin/bash"}, {12, "/b/Clefwarden"}, {13, ""}};
  std::vector<pid_t> ended;
  auto ok = [&](pid_t p) {
    ended.push_back(p);
    return true;
  };
  EXPECT_EQ(KillMatching(procs, "clefwarden", ok), 1);
  EXPECT_EQ(ended, (std::vector<pid_t>{10, 12}));

  auto lastFails = [](pid_t p) { return p != 12; };
  EXPECT_EQ(KillMatching(procs, "Clefwarden", lastFails), 0);
  EXPECT_EQ(KillMatching(procs, "nothing", ok), 0);
}

TEST(KillProcessByExeName, EndsARealProcessOfThisUser) {
  QProcess child;
  child.start("/bin/sleep", {"30"});
  ASSERT_TRUE(child.waitForStarted());
  const pid_t pid = static_cast<pid_t>(child.processId());
  bool listed = false;
  for (const auto& p : platform::UserProcesses()) listed |= (p.pid == pid);
  EXPECT_TRUE(listed);
  // Only our own child is named, by its whole path, so nothing else on the machine is touched.
  EXPECT_TRUE(platform::TerminateProcess(pid));
  EXPECT_TRUE(child.waitForFinished(test_support::kDeadlineMs));
}

}  // namespace
