#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "platform/core/Processes.h"

class QObject;

// Ends every running process of this user that runs the program `ExeName`: a program file name
// (the program in platform::SiblingProgramFolder(), beside this one's executable) or a whole
// path. A process runs it when its executable is that very file, or lies in that folder under
// that file name (letters a to z compare without case), also when the file has been replaced
// since the process started.
// This program is never among them, nor any other process of this program's executable.
//
// Returns at once: each match is sent SIGTERM, and SIGKILL follows off the calling thread
// when it is still there a second later (`graceMs`; platform::kNoKill sends SIGTERM only, for
// a program that may ask its user about unsaved work first). The result is that of the last
// match (non-zero when it was sent its end), 0 when none matched.
int KillProcessByExeName(const QString& ExeName, int graceMs = 1000);

// Ends this program in order (platform::EndOwnProcess), never through a name: at once when no
// end of another process is pending, else as soon as those ends are seen to, with `context`'s
// event loop running meanwhile. Callers return after it.
void EndThisProgram(QObject* context);

namespace system_routines {

// Upper-cases a to z only; other characters compare as they are.
QString UpperAscii(const QString& s);

// The program a name stands for: its absolute path and, when the file exists, its identity.
struct ProgramFile {
  QString path;
  platform::ExecutableId id;
};
ProgramFile ProgramFor(const QString& exeName, const QString& ownFolder);

// True when process `p` runs `program`.
bool RunsProgram(const platform::ProcessEntry& p, const ProgramFile& program);

// The walk behind KillProcessByExeName over a given process list, with this process (`self`)
// and the way of ending one.
int KillMatching(const std::vector<platform::ProcessEntry>& processes, const ProgramFile& program,
                 const platform::ProcessEntry& self, const std::function<bool(pid_t)>& terminate);

}  // namespace system_routines
