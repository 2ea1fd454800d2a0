/*
 * Launches programs detached and hands documents to the desktop. The watched form runs xdg-open as
 * a child process and learns of a failure later from its exit; without xdg-open it falls back to
 * the plain form, whose answer is known at once.
 */
#include "platform/core/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

bool StartProgram(const QString& path) {
  return QFileInfo(path).isExecutable() && QProcess::startDetached(path, {});
}

bool OpenDocument(const QString& path) {
  return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenDocumentWatched(const QString& path, std::function<void()> failed) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // On this path the callback runs before the function returns, not later from the event loop.
    if (!OpenDocument(path) && failed) failed();
    return;
  }
  // Without a parent: nothing ends the opener (and the viewer it waits for) with this program.
  auto* process = new QProcess();
  process->setProgram(opener);
  process->setArguments({path});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed](int code, QProcess::ExitStatus status) {
                     if ((status != QProcess::NormalExit || code != 0) && failed) failed();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, failed](QProcess::ProcessError error) {
                     // Only a failed start is handled here, because finished never follows it. A
                     // crash raises both signals, so acting on it here too would call failed
                     // twice.
                     if (error != QProcess::FailedToStart) return;
                     if (failed) failed();
                     process->deleteLater();
                   });
  process->start();
}

}  // namespace platform
