#pragma once
// Processes of this user, and how this program ends itself.
#include <sys/types.h>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

struct ProcessEntry {
  pid_t pid = 0;
  QString exePath;  // target of /proc/<pid>/exe; empty when it cannot be read
};

// Every process of the calling user, in ascending pid order.
std::vector<ProcessEntry> UserProcesses();

// Path of this process's executable.
QString OwnExecutablePath();

// Ends another process: SIGTERM, then SIGKILL when it is still there after the grace period.
// True when the process is gone afterwards.
bool TerminateProcess(pid_t pid, int graceMs = 1000);

// Work to do before this process ends by EndOwnProcess (releasing locks, closing devices).
void AddProgramEndHook(std::function<void()> hook);

// Ends this process in order: runs the end hooks once, newest first, then exits with `code`.
// Tests replace the final step, which must not return.
[[noreturn]] void EndOwnProcess(int code = 0);
void SetProcessExitForTests(std::function<void(int)> exitFn);

}  // namespace platform
