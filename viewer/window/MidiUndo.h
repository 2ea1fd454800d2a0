#pragma once
// The files of the score program's MIDI history, apart from the window: the numbered snapshot
// copies of the song in the temporary folder.
//
// A snapshot is "Zentrillo <song> UndoRedo<n><ext>" in the temporary folder: <song> is the song
// file's name without folder and extension, <ext> its extension in lower case with the dot.
// Searches and deletions cover the numbers 0 to MaxUndoSnapshot and both ".mid" and ".kar".
#include <QString>
#include <optional>

namespace clefwarden {

inline constexpr int MaxUndoSnapshot = 100;

// The file name without folder and extension ("song" for "/a/song.mid").
QString SongNameOf(const QString& path);
// The extension in lower case with its dot (".kar" for "SONG.KAR"); empty without one.
QString LowerExtensionOf(const QString& path);

QString UndoSnapshotPath(const QString& tempDir, const QString& song, int number,
                         const QString& ext);
// The highest number from 1 to MaxUndoSnapshot with a snapshot of either extension; 0 when
// there is none.
int HighestUndoSnapshot(const QString& tempDir, const QString& song);
// Deletes the snapshots numbered from `first` to MaxUndoSnapshot, of both extensions.
void DeleteUndoSnapshots(const QString& tempDir, const QString& song, int first = 0);

// Both files can be read and hold the same bytes.
bool SameFileBytes(const QString& a, const QString& b);

// Copies `from` over `to` atomically: false, with `to` left as it was and `error` holding the
// system's reason, when it cannot.
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace clefwarden
