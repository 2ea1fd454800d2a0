#pragma once
// Processes of this user, and how this program ends itself.
//
// A process is known by the executable file it runs: its device and inode, and the path the
// kernel reports for it. When that file has been deleted or replaced since the process started
// (an upgrade, a rebuild), the kernel reports the path with " (deleted)" after it; the entries
// here carry the path without it and say that it was replaced.
#include <sys/types.h>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

// The identity of an executable file; inode 0 when it cannot be read.
struct ExecutableId {
  dev_t device = 0;
  ino_t inode = 0;
  bool Known() const { return inode != 0; }
  bool operator==(const ExecutableId& o) const {
    return Known() && device == o.device && inode == o.inode;
  }
};

struct ProcessEntry {
  pid_t pid = 0;
  QString exePath;           // the executable's path, without " (deleted)"; empty when unreadable
  bool exeReplaced = false;  // that path no longer names the file the process runs
  ExecutableId exe;          // the file the process runs
};

// Every process of the calling user, in ascending pid order.
std::vector<ProcessEntry> UserProcesses();

// This process as UserProcesses lists it.
ProcessEntry OwnProcess();
// Path of this process's executable, also after the file was replaced.
QString OwnExecutablePath();
// The folder of the programs this one starts and ends by name (the score program beside it):
// the folder of this process's executable. Tests point it at a folder of their own, so that
// no test ever ends a program it did not start.
QString SiblingProgramFolder();
void SetSiblingProgramFolderForTests(const QString& folder);
// The identity of the file at `path` (links followed).
ExecutableId FileId(const QString& path);

// Ends another process without waiting for it: SIGTERM now, then SIGKILL from a thread of its
// own when the process is still there after `graceMs` (never with kNoKill: the process decides,
// for one that may ask its user about unsaved work). Returns at once; true when the process
// was sent its end. The process is held by a pid file descriptor where the system has them, so
// a pid taken over meanwhile by a new process is never signalled.
constexpr int kNoKill = -1;
bool TerminateProcess(pid_t pid, int graceMs = 1000);
// How many ends started by TerminateProcess are still being seen to.
int PendingTerminations();

// Work to do before this process ends by EndOwnProcess (releasing locks, closing devices).
void AddProgramEndHook(std::function<void()> hook);

// Ends this process in order: runs the end hooks once, newest first, then exits with `code`.
// Tests replace the final step, which must not return.
[[noreturn]] void EndOwnProcess(int code = 0);
// EndOwnProcess has begun: what is raised from here on belongs to the end, not to its callers.
bool OwnProcessEnding();
void SetProcessExitForTests(std::function<void(int)> exitFn);

// The calling thread runs `steps` nice values below the priority it has (at most down to 19):
// background work (a file written, a SoundFont decoded) gives way to the window and the step
// clock when the processors are busy.
void LowerThreadPriority(int steps);

}  // namespace platform
