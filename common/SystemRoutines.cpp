#include "common/SystemRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <thread>

namespace system_routines {

QString UpperAscii(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return out;
}

namespace {

// The folder as the kernel would report it: links resolved where it exists.
QString CanonicalFolder(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

bool SameExecutable(const platform::ProcessEntry& a, const platform::ProcessEntry& b) {
  return a.exe == b.exe || (!a.exePath.isEmpty() && a.exePath == b.exePath);
}

}  // namespace

ProgramFile ProgramFor(const QString& exeName, const QString& ownFolder) {
  ProgramFile program;
  if (exeName.isEmpty()) return program;
  const QFileInfo named(exeName.contains(u'/') ? exeName : QDir(ownFolder).filePath(exeName));
  program.path = QDir(CanonicalFolder(named.absolutePath())).filePath(named.fileName());
  program.id = platform::FileId(program.path);
  return program;
}

bool RunsProgram(const platform::ProcessEntry& p, const ProgramFile& program) {
  if (program.path.isEmpty() || p.exePath.isEmpty()) return false;
  if (p.exe == program.id) return true;
  const QFileInfo exe(p.exePath), wanted(program.path);
  return exe.absolutePath() == wanted.absolutePath() &&
         UpperAscii(exe.fileName()) == UpperAscii(wanted.fileName());
}

int KillMatching(const std::vector<platform::ProcessEntry>& processes, const ProgramFile& program,
                 const platform::ProcessEntry& self, const std::function<bool(pid_t)>& terminate) {
  int result = 0;
  for (const platform::ProcessEntry& p : processes) {
    if (p.pid == self.pid || SameExecutable(p, self) || !RunsProgram(p, program)) continue;
    result = terminate(p.pid) ? 1 : 0;
  }
  return result;
}

}  // namespace system_routines

int KillProcessByExeName(const QString& ExeName, int graceMs) {
  const platform::ProcessEntry self = platform::OwnProcess();
  const auto program = system_routines::ProgramFor(ExeName, platform::SiblingProgramFolder());
  return system_routines::KillMatching(
      platform::UserProcesses(), program, self,
      [graceMs](pid_t pid) { return platform::TerminateProcess(pid, graceMs); });
}

void EndThisProgram(QObject* context) {
  if (platform::PendingTerminations() == 0) platform::EndOwnProcess(0);
  if (!context || !QCoreApplication::instance()) {
    while (platform::PendingTerminations() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::EndOwnProcess(0);
  }
  auto* poll = new QTimer(context);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    if (platform::PendingTerminations() > 0) return;
    poll->stop();
    platform::EndOwnProcess(0);
  });
  poll->start();
}
