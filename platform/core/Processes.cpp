#include "platform/core/Processes.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform {

namespace {

std::mutex g_hookMutex;
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
std::function<void(int)>& ExitFn() {
  static std::function<void(int)> fn;
  return fn;
}

// A zombie or a vanished process counts as ended.
bool ProcessGone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const int paren = line.lastIndexOf(')');
  return paren >= 0 && paren + 2 < line.size() && line.at(paren + 2) == 'Z';
}

}  // namespace

std::vector<ProcessEntry> UserProcesses() {
  std::vector<ProcessEntry> result;
  const uid_t me = ::getuid();
  const QStringList names =
      QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    bool ok = false;
    const pid_t pid = name.toInt(&ok);
    if (!ok || pid <= 0) continue;
    struct stat st {};
    if (::stat(QFile::encodeName(QStringLiteral("/proc/") + name).constData(), &st) != 0) continue;
    if (st.st_uid != me) continue;
    result.push_back({pid, QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()});
  }
  std::sort(result.begin(), result.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return result;
}

QString OwnExecutablePath() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

bool TerminateProcess(pid_t pid, int graceMs) {
  if (pid <= 0 || pid == ::getpid()) return false;
  if (::kill(pid, SIGTERM) != 0) return false;
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(graceMs);
  while (steady_clock::now() < deadline) {
    if (ProcessGone(pid)) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  for (int i = 0; i < 100 && !ProcessGone(pid); ++i) std::this_thread::sleep_for(milliseconds(10));
  return ProcessGone(pid);
}

void AddProgramEndHook(std::function<void()> hook) {
  std::lock_guard lock(g_hookMutex);
  Hooks().push_back(std::move(hook));
}

void SetProcessExitForTests(std::function<void(int)> exitFn) {
  ExitFn() = std::move(exitFn);
}

void EndOwnProcess(int code) {
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(g_hookMutex);
    hooks.swap(Hooks());
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  if (ExitFn()) {
    ExitFn()(code);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Windows, timers and devices are never torn down one by one: the process ends as a whole,
  // the way it always has, without running destructors of objects still in use on other threads.
  ::_exit(code);
}

}  // namespace platform
