// Services of the shell that the device layers and the channel set-up fill in.
#include <QDir>
#include <QFileInfo>

#include "shell/UnitMain.h"

QString TFormMain::ProjectDialogFolder() const {
  if (!sProjName.isEmpty()) {
    const QFileInfo project(sProjName);
    if (project.absoluteDir().exists()) return project.absolutePath();
  }
  return sDemoDir;
}

QString TFormMain::ExportFileName() const {
  if (sProjName.isEmpty()) return {};
  return QFileInfo(sProjName).completeBaseName() + QStringLiteral(".mid");
}
