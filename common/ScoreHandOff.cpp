#include "common/ScoreHandOff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace score_handoff {

QString HandOffFolder(const QString& systemTemp) {
  return QDir(systemTemp).filePath(QStringLiteral("Zentrillo72"));
}

QString KeptOpenFile(const QString& handOffFolder) {
  return QDir(handOffFolder).filePath(QStringLiteral("Zentrillo7ScoreKeptOpen"));
}

bool LeaveKeptOpenFile(const QString& handOffFolder) {
  if (!QFileInfo(handOffFolder).isDir()) return false;
  QFile file(KeptOpenFile(handOffFolder));
  return file.open(QIODevice::WriteOnly);
}

}  // namespace score_handoff
