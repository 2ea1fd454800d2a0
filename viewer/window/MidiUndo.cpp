/*
 * Names, finds, deletes and compares a song's numbered snapshots in the temporary folder, and
 * copies files over one another. No state is kept here: the searches and deletions build each path
 * with the same function, so the folder itself is the record of which steps exist.
 */
#include "viewer/window/MidiUndo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"

namespace clefwarden {

namespace {
const QString kExtensions[] = {QStringLiteral(".mid"), QStringLiteral(".kar")};
}

// Only the last extension is cut off: "/a/b.c.mid" gives "b.c".
QString SongNameOf(const QString& path) {
  return QFileInfo(path).completeBaseName();
}

QString LowerExtensionOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

QString UndoSnapshotPath(const QString& tempDir, const QString& song, int number,
                         const QString& ext) {
  return QDir(tempDir).filePath(QStringLiteral("Zentrillo ") + song + QStringLiteral(" UndoRedo") +
                                QString::number(number) + ext);
}

int HighestUndoSnapshot(const QString& tempDir, const QString& song) {
  // Counting down makes gaps harmless: with snapshots 1 and 3 on disk the answer is 3.
  for (int n = MaxUndoSnapshot; n >= 1; --n)
    for (const QString& ext : kExtensions)
      if (QFileInfo::exists(UndoSnapshotPath(tempDir, song, n, ext))) return n;
  return 0;
}

void DeleteUndoSnapshots(const QString& tempDir, const QString& song, int first) {
  // A negative `first` counts as 0, and one above MaxUndoSnapshot deletes nothing. Numbers without
  // a file just fail to be removed, which is ignored.
  for (int n = std::max(first, 0); n <= MaxUndoSnapshot; ++n)
    for (const QString& ext : kExtensions) QFile::remove(UndoSnapshotPath(tempDir, song, n, ext));
}

bool SameFileBytes(const QString& a, const QString& b) {
  QFile first(a);
  QFile second(b);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
  if (first.size() != second.size()) return false;
  const QByteArray bytes = first.readAll();
  // A failed read also returns bytes, fewer or none, so equal bytes prove nothing until both error
  // states are checked.
  return first.error() == QFileDevice::NoError && bytes == second.readAll() &&
         second.error() == QFileDevice::NoError;
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error) {
  QFile source(from);
  QByteArray bytes;
  if (source.open(QIODevice::ReadOnly)) bytes = source.readAll();
  // One check covers a failed open and a failed read, before `to` is touched. An empty source is
  // no error and is copied as an empty file.
  if (source.error() != QFileDevice::NoError) {
    if (error) *error = source.errorString();
    return false;
  }
  return platform::ReplaceFile(to, bytes, error);
}

}  // namespace clefwarden
