#include "common/ScoreHandOff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"

namespace score_handoff {

QString HandOffFolder(const QString& systemTemp) {
  return QDir(systemTemp).filePath(QStringLiteral("Zentrillo72"));
}

QString MidiListFile(const QString& handOffFolder) {
  return QDir(handOffFolder).filePath(QStringLiteral("Zentrillo7MidiFile.ztlmid"));
}

bool WriteMidiListFile(const QString& listPath, const QString& midiPath, QString* error) {
  return platform::ReplaceFile(listPath, QFile::encodeName(midiPath) + "\r\n", error);
}

std::optional<QString> ReadMidiListFile(const QString& listPath) {
  QStringList lines;
  if (!QFileInfo(listPath).isFile() || !platform::LoadLines(listPath, lines)) return std::nullopt;
  if (lines.size() != 1) return std::nullopt;
  const QString& named = lines.constFirst();
  if (named.isEmpty() || !QFileInfo(named).isFile()) return std::nullopt;
  return named;
}

QString KeptOpenFile(const QString& handOffFolder) {
  return QDir(handOffFolder).filePath(QStringLiteral("Zentrillo7ScoreKeptOpen"));
}

bool LeaveKeptOpenFile(const QString& handOffFolder) {
  if (!QFileInfo(handOffFolder).isDir()) return false;
  return platform::ReplaceFile(KeptOpenFile(handOffFolder), {});
}

}  // namespace score_handoff
