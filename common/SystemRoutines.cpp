#include "common/SystemRoutines.h"

#include <unistd.h>
#include <QFileInfo>

namespace system_routines {

QString UpperAscii(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return out;
}

bool ExeNameMatches(const QString& exePath, const QString& exeName) {
  if (exePath.isEmpty() || exeName.isEmpty()) return false;
  const QString wanted = UpperAscii(exeName);
  return UpperAscii(QFileInfo(exePath).fileName()) == wanted || UpperAscii(exePath) == wanted;
}

int KillMatching(const std::vector<platform::ProcessEntry>& processes, const QString& exeName,
                 const std::function<bool(pid_t)>& terminate) {
  int result = 0;
  for (const platform::ProcessEntry& p : processes) {
    if (!ExeNameMatches(p.exePath, exeName)) continue;
    result = terminate(p.pid) ? 1 : 0;
  }
  return result;
}

}  // namespace system_routines

int KillProcessByExeName(const QString& ExeName) {
  if (system_routines::ExeNameMatches(platform::OwnExecutablePath(), ExeName))
    platform::EndOwnProcess(0);
  const pid_t self = ::getpid();
  return system_routines::KillMatching(platform::UserProcesses(), ExeName, [self](pid_t pid) {
    return pid != self && platform::TerminateProcess(pid);
  });
}
