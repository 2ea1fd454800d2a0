#include "project/format/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

}  // namespace

QString LyricsPathFor(const QString& projectPath) {
  const QFileInfo info(projectPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot >= 0 ? name.left(dot) : name;
  return info.dir().filePath(base + QStringLiteral(".txt"));
}

QString RecordedLyricsPath(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = platform::SplitLines(platform::DecodeText(file.readAll()));
  if (lines.size() != kLineCount || !IsProjectHeader(lines.at(0))) return {};
  return lines.at(line::kLyricsFile);
}

// Atomic, and a write the disk cuts short fails instead of replacing the old file.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  return platform::SaveBytes(path, bytes, error);
}

SaveOutcome SaveProject(ProjectSave save) {
  SaveOutcome outcome;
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

  QString error;
  if (!WriteWholeFile(save.path, WriteProjectBytes(save.value), &error))
    return Failure(outcome, save.path, error);
  outcome.projectWritten = true;

  if (save.lyrics == LyricsRule::Write) {
    if (!WriteWholeFile(save.lyricsPath, save.lyricsBytes, &error))
      return Failure(outcome, save.lyricsPath, error);
  } else if (save.lyrics == LyricsRule::Remove && !recorded.isEmpty() &&
             QFileInfo(recorded) == QFileInfo(save.lyricsPath)) {
    // A file that cannot be deleted stays; the project no longer names it.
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
    if (!WriteWholeFile(save.lyricsPath, save.lyricsBytes, &error))
      return Failure(outcome, save.lyricsPath, error);
  } else if (QFileInfo::exists(save.lyricsPath)) {
    QFile::remove(save.lyricsPath);
  }
  if (!WriteWholeFile(save.path, WriteProjectBytes(save.value), &error))
    return Failure(outcome, save.path, error);
  outcome.projectWritten = true;
  outcome.ok = true;
  return outcome;
}

}  // namespace project
