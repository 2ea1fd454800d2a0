#include "platform/core/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

bool StartProgram(const QString& path) {
  return QFileInfo(path).isExecutable() && QProcess::startDetached(path, {});
}

bool OpenDocument(const QString& path) {
  return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace platform
