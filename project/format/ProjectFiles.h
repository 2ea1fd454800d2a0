#pragma once
// Saving a project or an undo snapshot to disk, with the lyrics text that goes with it. Plain
// file work on values prepared elsewhere: it may run on any thread and touches no window.
//
// Every file is replaced atomically (a temporary file in the same folder, flushed and renamed):
// a failed save leaves the old file whole. A project and its lyrics are replaced so that they
// always match: the new lyrics wait beside the project under a hidden name that carries the
// new project's fingerprint, the project is renamed into place, then the lyrics; a save cut
// short between the two renames is finished by the next read or save of that project
// (FinishPendingLyrics), one cut short before the project's rename is dropped.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "project/format/ProjectValue.h"

namespace project {

// What becomes of the lyrics text beside a project as it is saved.
enum class LyricsRule {
  Write,   // the text is written beside the project once the project file is saved
  Remove,  // no text: a lyrics file is deleted only when the saved project recorded it
  Keep,  // timed lyrics are shown: line 172 and the lyrics file stay as the saved project had them
};

// What a song had in its file and what the window made of it right after: a line the window
// still gives as it did then is written as the file had it, so a value the program could not
// use (a file not there now, a number out of range) and the lines it never takes back (the
// selected channel, the devices) survive a save. Lines 0 and 172 are the writer's own.
struct LineBaseline {
  QStringList fileLines;    // the lines as the file held them
  QStringList windowLines;  // the lines the window gave right after, as the writer writes them
};

// The lines to write: `lines` with each line that the window still gives as it did after the
// open taken from the file. `skip` lines are always taken from `lines`.
QStringList KeepUnchangedLines(const QStringList& lines, const LineBaseline* baseline,
                               std::initializer_list<int> skip);

struct ProjectSave {
  QString path;
  ProjectValue value;                            // line 172 is set by the save from the rule
  std::shared_ptr<const LineBaseline> baseline;  // null: every line from `value`
  LyricsRule lyrics = LyricsRule::Remove;
  QString lyricsPath;      // LyricsPathFor(path)
  QByteArray lyricsBytes;  // the text as the file holds it, for Write
};

struct SnapshotSave {
  QString path;
  ProjectValue value;  // line 172 is set by the save
  bool withLyrics = false;
  QString lyricsPath;  // the snapshot's own copy; deleted when there is no text
  QByteArray lyricsBytes;
};

struct SaveOutcome {
  bool ok = false;
  bool projectWritten = false;  // the project or snapshot file itself is on disk
  QString failedPath;           // the file that could not be written
  QString error;                // the system's reason
  QString lyricsLine;           // what line 172 of the written file holds
  QStringList fileLines;        // the project file's lines as written
  QStringList windowLines;      // the lines of the value itself, before KeepUnchangedLines
};

// The project file, then its lyrics file.
SaveOutcome SaveProject(ProjectSave save);
// The snapshot's lyrics copy (or its removal), then the snapshot.
SaveOutcome SaveSnapshot(SnapshotSave save);

// The lyrics file beside a project: the file name from its last dot on becomes ".txt"; a name
// without a dot gets ".txt" added.
QString LyricsPathFor(const QString& projectPath);

// Line 172 of the project file at `path`; empty when there is no such file or it is no project
// file.
QString RecordedLyricsPath(const QString& path);

// A save of `projectPath` that was cut short after the project was renamed into place gets its
// lyrics now; new lyrics of a save cut short before that are dropped.
void FinishPendingLyrics(const QString& projectPath);

// Project and import files are far smaller than this; a larger file is refused unread.
inline constexpr qint64 kMaxProjectFileSize = 4 << 20;

enum class FileRead { Ok, Missing, Unreadable, TooLarge };
// Reads a project file whole, at most kMaxProjectFileSize bytes; `error` gets the system's
// reason for Unreadable.
FileRead ReadProjectFile(const QString& path, QByteArray& bytes, QString* error);

}  // namespace project
