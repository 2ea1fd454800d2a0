#include "project/format/ProjectFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/core/Folders.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"

namespace project {

namespace {

SaveOutcome Failure(SaveOutcome outcome, const QString& path, const QString& error) {
  outcome.ok = false;
  outcome.failedPath = path;
  outcome.error = error;
  return outcome;
}

// The hidden name under which new lyrics wait for their project: the project's fingerprint
// tells a save that renamed its project from one that did not get that far.
QString PendingPrefix(const QString& lyricsPath) {
  return QStringLiteral(".") + QFileInfo(lyricsPath).fileName() + QStringLiteral(".");
}
const QString kPendingSuffix = QStringLiteral(".pending");

QString Fingerprint(const QByteArray& projectBytes) {
  return QString::fromLatin1(
      QCryptographicHash::hash(projectBytes, QCryptographicHash::Sha1).toHex().left(16));
}

QString PendingLyricsPath(const QString& lyricsPath, const QByteArray& projectBytes) {
  return QFileInfo(lyricsPath)
      .dir()
      .filePath(PendingPrefix(lyricsPath) + Fingerprint(projectBytes) + kPendingSuffix);
}

}  // namespace

QStringList KeepUnchangedLines(const QStringList& lines, const LineBaseline* baseline,
                               std::initializer_list<int> skip) {
  if (!baseline || baseline->fileLines.size() != lines.size() ||
      baseline->windowLines.size() != lines.size())
    return lines;
  QStringList out = lines;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (std::find(skip.begin(), skip.end(), static_cast<int>(i)) != skip.end()) continue;
    if (out.at(i) == baseline->windowLines.at(i)) out[i] = baseline->fileLines.at(i);
  }
  return out;
}

void FinishPendingLyrics(const QString& projectPath) {
  const QString lyricsPath = LyricsPathFor(projectPath);
  const QDir dir = QFileInfo(lyricsPath).dir();
  const QString prefix = PendingPrefix(lyricsPath);
  const QStringList pending = platform::FilesStartingWith(dir.path(), prefix);
  if (pending.isEmpty()) return;
  QFile project(projectPath);
  const QString current = project.open(QIODevice::ReadOnly) && project.size() <= kMaxProjectFileSize
                              ? Fingerprint(project.readAll())
                              : QString();
  for (const QString& name : pending) {
    if (!name.endsWith(kPendingSuffix)) continue;
    const QString print =
        name.mid(prefix.size(), name.size() - prefix.size() - kPendingSuffix.size());
    const QString path = dir.filePath(name);
    if (!current.isEmpty() && print == current)
      platform::MoveOver(path, lyricsPath);
    else
      QFile::remove(path);
  }
}

FileRead ReadProjectFile(const QString& path, QByteArray& bytes, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!file.exists()) return FileRead::Missing;
    if (error) *error = file.errorString();
    return FileRead::Unreadable;
  }
  if (file.size() > kMaxProjectFileSize) return FileRead::TooLarge;
  bytes = file.read(kMaxProjectFileSize + 1);
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return FileRead::Unreadable;
  }
  if (bytes.size() > kMaxProjectFileSize) return FileRead::TooLarge;
  return FileRead::Ok;
}

QString LyricsPathFor(const QString& projectPath) {
  const QFileInfo info(projectPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot >= 0 ? name.left(dot) : name;
  return info.dir().filePath(base + QStringLiteral(".txt"));
}

QString RecordedLyricsPath(const QString& path) {
  QByteArray bytes;
  if (ReadProjectFile(path, bytes, nullptr) != FileRead::Ok) return {};
  const QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
  if (lines.size() != kLineCount || !IsProjectHeader(lines.at(0))) return {};
  return lines.at(line::kLyricsFile);
}

SaveOutcome SaveProject(ProjectSave save) {
  SaveOutcome outcome;
  FinishPendingLyrics(save.path);
  // What the project on disk recorded decides what may be deleted or kept.
  const QString recorded =
      save.lyrics == LyricsRule::Write ? QString() : RecordedLyricsPath(save.path);
  switch (save.lyrics) {
    case LyricsRule::Write:
      save.value.lyricsFile = save.lyricsPath;
      break;
    case LyricsRule::Remove:
      save.value.lyricsFile.clear();
      break;
    case LyricsRule::Keep:
      save.value.lyricsFile = recorded;
      break;
  }
  outcome.lyricsLine = save.value.lyricsFile;
  if (!TextWithLineBreak(save.value).isEmpty())
    return Failure(outcome, save.path, QStringLiteral("A file name holds a line break."));

  outcome.windowLines = platform::SplitLines(QString::fromUtf8(WriteProjectBytes(save.value)));
  outcome.fileLines =
      KeepUnchangedLines(outcome.windowLines, save.baseline.get(), {0, line::kLyricsFile});
  const QByteArray bytes = platform::EncodeLines(outcome.fileLines);

  QString error;
  // The new lyrics first, beside the project under their waiting name: until the project is
  // renamed into place, the old project and the old lyrics stay together.
  const QString pending =
      save.lyrics == LyricsRule::Write ? PendingLyricsPath(save.lyricsPath, bytes) : QString();
  if (!pending.isEmpty()) {
    if (!platform::ReplaceFile(pending, save.lyricsBytes, &error))
      return Failure(outcome, save.lyricsPath, error);
    if (QFileInfo::exists(save.lyricsPath))
      QFile::setPermissions(pending, QFile::permissions(save.lyricsPath));
  }
  if (!platform::ReplaceFile(save.path, bytes, &error)) {
    if (!pending.isEmpty()) QFile::remove(pending);
    return Failure(outcome, save.path, error);
  }
  outcome.projectWritten = true;

  if (!pending.isEmpty()) {
    if (!platform::MoveOver(pending, save.lyricsPath, &error)) {
      QFile::remove(pending);
      return Failure(outcome, save.lyricsPath, error);
    }
  } else if (save.lyrics == LyricsRule::Remove && !recorded.isEmpty() &&
             QFileInfo(recorded) == QFileInfo(save.lyricsPath)) {
    // Only once the project no longer names it. A file that cannot be deleted stays.
    QFile::remove(save.lyricsPath);
  }
  outcome.ok = true;
  return outcome;
}

SaveOutcome SaveSnapshot(SnapshotSave save) {
  SaveOutcome outcome;
  save.value.lyricsFile = save.withLyrics ? save.lyricsPath : QString();
  outcome.lyricsLine = save.value.lyricsFile;
  if (!TextWithLineBreak(save.value).isEmpty())
    return Failure(outcome, save.path, QStringLiteral("A file name holds a line break."));

  QString error;
  if (save.withLyrics) {
    if (!platform::ReplaceFile(save.lyricsPath, save.lyricsBytes, &error))
      return Failure(outcome, save.lyricsPath, error);
  } else if (QFileInfo::exists(save.lyricsPath)) {
    QFile::remove(save.lyricsPath);
  }
  if (!platform::ReplaceFile(save.path, WriteProjectBytes(save.value), &error))
    return Failure(outcome, save.path, error);
  outcome.projectWritten = true;
  outcome.ok = true;
  return outcome;
}

}  // namespace project
