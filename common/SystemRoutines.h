#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "platform/core/Processes.h"

// Ends every running process of this user whose program file name matches `ExeName` (the file
// name part of its executable, or its whole path; letters a to z compare without case).
// The result is that of the last attempt (non-zero when that process ended), 0 when none matched.
//
// A name that matches this program's own executable ends only this process, in order
// (platform::EndOwnProcess): other running instances of the program are never killed.
int KillProcessByExeName(const QString& ExeName);

namespace system_routines {

// Upper-cases a to z only; other characters compare as they are.
QString UpperAscii(const QString& s);

// True when a process with executable path `exePath` matches `exeName`.
bool ExeNameMatches(const QString& exePath, const QString& exeName);

// The walk behind KillProcessByExeName over a given process list, with the way of ending one.
int KillMatching(const std::vector<platform::ProcessEntry>& processes, const QString& exeName,
                 const std::function<bool(pid_t)>& terminate);

}  // namespace system_routines
