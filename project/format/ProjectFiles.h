#pragma once
// Saving a project or an undo snapshot to disk, with the lyrics text that goes with it. Plain
// file work on values prepared elsewhere: it may run on any thread and touches no window.
//
// Every file is replaced atomically (a temporary file in the same folder, flushed and renamed):
// a failed save leaves the old file whole.
#include <QByteArray>
#include <QString>

#include "project/format/ProjectValue.h"

namespace project {

// What becomes of the lyrics text beside a project as it is saved.
enum class LyricsRule {
  Write,   // the text is written beside the project once the project file is saved
  Remove,  // no text: a lyrics file is deleted only when the saved project recorded it
  Keep,  // timed lyrics are shown: line 172 and the lyrics file stay as the saved project had them
};

struct ProjectSave {
  QString path;
  ProjectValue value;  // line 172 is set by the save from the rule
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

// Replaces the file atomically; false with the reason when it could not be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace project
