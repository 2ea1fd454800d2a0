/*
 * Lists this user's processes from /proc, ends other processes and ends this one. TerminateProcess
 * sends SIGTERM, then passes the pid and, where available, its descriptor to a detached thread,
 * where SeeToEnd waits and sends SIGKILL if needed; g_pending counts these watches. They die with
 * this program, so a SIGKILL still due is lost if it ends first. EndOwnProcess marks the end in
 * g_ending, takes the hooks out under g_hookMutex and runs them before exiting.
 */
#include "platform/core/Processes.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

std::mutex g_hookMutex;
// Built on first use, so a hook can be added even during the static initialisation of another
// source file.
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
std::function<void(int)>& ExitFn() {
  static std::function<void(int)> fn;
  return fn;
}

std::atomic<int> g_pending{0};
std::atomic<bool> g_ending{false};

// A zombie or a vanished process counts as ended.
bool ProcessGone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The command name in parentheses may itself hold spaces or ")", so the search runs from the
  // end. In "42 (a) b) Z 1" the state letter is two bytes after the last ")".
  const int paren = line.lastIndexOf(')');
  return paren >= 0 && paren + 2 < line.size() && line.at(paren + 2) == 'Z';
}

ExecutableId IdOf(const QByteArray& path) {
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

ProcessEntry EntryOf(pid_t pid, const QString& procDir) {
  ProcessEntry e;
  e.pid = pid;
  const QString link = procDir + QStringLiteral("/exe");
  // Following the /proc link reaches the file the process runs even when its path has been deleted
  // or now names another file.
  e.exe = IdOf(QFile::encodeName(link));
  e.exePath = QFileInfo(link).symLinkTarget();
  if (e.exePath.isEmpty() || FileId(e.exePath) == e.exe) return e;
  // The path no longer names the file the process runs. The kernel marks a deleted file's path
  // with " (deleted)"; a file that really has such a name keeps it.
  static const QString kDeleted = QStringLiteral(" (deleted)");
  if (e.exePath.endsWith(kDeleted)) e.exePath.chop(kDeleted.size());
  e.exeReplaced = true;
  return e;
}

int PidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
  // A result of -1, as from a kernel without this call, makes the callers work with the plain pid
  // instead.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

bool PidfdSignal(int fd, int sig) {
#ifdef SYS_pidfd_send_signal
  return ::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0) == 0;
#else
  (void)fd;
  (void)sig;
  return false;
#endif
}

// True when the process ended within `ms`.
bool AwaitEnd(int fd, pid_t pid, int ms) {
  if (fd >= 0) {
    // A pid file descriptor turns readable when its process ends, so poll sleeps until then and
    // returns 0 on a timeout. After an interrupting signal the wait starts again with the full
    // time.
    pollfd p{fd, POLLIN, 0};
    int r = 0;
    do {
      r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
  }
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(ms);
  // Without a descriptor the process is looked up every 10 ms, at least once even when the time
  // allowed is 0.
  while (!ProcessGone(pid)) {
    if (steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// The watch over one end, on a thread of its own: SIGKILL after the grace period.
void SeeToEnd(pid_t pid, int fd, int graceMs) {
  if (!AwaitEnd(fd, pid, graceMs)) {
    if (fd >= 0)
      PidfdSignal(fd, SIGKILL);
    else
      ::kill(pid, SIGKILL);
    // Waits up to a second more, so that PendingTerminations keeps counting the process until it
    // is really gone or that time is up.
    AwaitEnd(fd, pid, 1000);
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace

ExecutableId FileId(const QString& path) {
  if (path.isEmpty()) return {};
  return IdOf(QFile::encodeName(path));
}

std::vector<ProcessEntry> UserProcesses() {
  std::vector<ProcessEntry> result;
  const uid_t me = ::getuid();
  const QStringList names =
      QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    // Entries such as "self" or "sys" are not numbers and drop out here.
    bool ok = false;
    const pid_t pid = name.toInt(&ok);
    if (!ok || pid <= 0) continue;
    const QString dir = QStringLiteral("/proc/") + name;
    struct stat st {};
    // A process may end between the listing and this call; it is then left out.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0) continue;
    if (st.st_uid != me) continue;
    result.push_back(EntryOf(pid, dir));
  }
  std::sort(result.begin(), result.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return result;
}

ProcessEntry OwnProcess() {
  return EntryOf(::getpid(), QStringLiteral("/proc/self"));
}

QString OwnExecutablePath() {
  return OwnProcess().exePath;
}

bool TerminateProcess(pid_t pid, int graceMs) {
  // kill takes 0 and negative numbers as process groups, or as every process it may signal for -1,
  // so they must not get through.
  if (pid <= 0 || pid == ::getpid()) return false;
  const int fd = PidfdOpen(pid);
  if (fd >= 0) {
    if (!PidfdSignal(fd, SIGTERM)) {
      ::close(fd);
      return false;
    }
  } else if (::kill(pid, SIGTERM) != 0) {
    return false;
  }
  if (graceMs == kNoKill) {
    if (fd >= 0) ::close(fd);
    return true;
  }
  // Counted before the thread starts, so a caller asking right after the return cannot read 0
  // while the watch is still starting.
  ++g_pending;
  try {
    // The thread takes over the descriptor, which SeeToEnd closes; this function closes it only
    // when no thread is started.
    std::thread([pid, fd, graceMs] {
      SeeToEnd(pid, fd, graceMs);
      --g_pending;
    }).detach();
  } catch (const std::system_error&) {
    --g_pending;  // no thread for the watch: the SIGTERM has to do
    if (fd >= 0) ::close(fd);
  }
  return true;
}

int PendingTerminations() {
  return g_pending.load();
}

void AddProgramEndHook(std::function<void()> hook) {
  std::lock_guard lock(g_hookMutex);
  Hooks().push_back(std::move(hook));
}

namespace {
QString& SiblingFolderOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString SiblingProgramFolder() {
  if (!SiblingFolderOverride().isEmpty()) return SiblingFolderOverride();
  return QFileInfo(OwnExecutablePath()).absolutePath();
}

void SetSiblingProgramFolderForTests(const QString& folder) {
  SiblingFolderOverride() = folder;
}

void SetProcessExitForTests(std::function<void(int)> exitFn) {
  ExitFn() = std::move(exitFn);
}

bool OwnProcessEnding() {
  return g_ending.load();
}

void EndOwnProcess(int code) {
  g_ending = true;
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(g_hookMutex);
    // Emptying the list under the lock and running the hooks outside it lets a hook call
    // AddProgramEndHook without a deadlock. A hook added from here on is not run by this call, and
    // a second call does not repeat the old ones.
    hooks.swap(Hooks());
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  if (ExitFn()) {
    ExitFn()(code);
  }
  // _exit does not flush the C streams, so text still buffered would be lost without this.
  std::fflush(stdout);
  std::fflush(stderr);
  // Windows, timers and devices are never torn down one by one: the process ends as a whole,
  // the way it always has, without running destructors of objects still in use on other threads.
  ::_exit(code);
}

void LowerThreadPriority(int steps) {
  // On Linux a thread id given with PRIO_PROCESS affects that thread alone, not the whole process.
  const auto self = static_cast<id_t>(gettid());
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells an error from a
  // result.
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, self);
  // From nice 15, 10 steps would give 25, which is held to 19.
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(now + steps, 19));
}

}  // namespace platform
