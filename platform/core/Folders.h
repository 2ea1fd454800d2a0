#pragma once
// The folders the programs work in. Paths are returned without a trailing separator.
#include <sys/types.h>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Folder of the running executable.
QString ProgramFolder();

// The system's temporary folder: $XDG_RUNTIME_DIR when it is set and a writable folder of this
// user that no one else can reach (owned by the user, not a link, no access for group or
// others), else a per-user folder "zentrillo-<uid>" under QDir::tempPath(), created with mode
// 0700. An existing per-user folder that is a link, not a folder, or owned by another user is
// refused: the result is then empty.
QString SystemTempFolder();

// The rule behind SystemTempFolder, with its inputs given, for tests.
QString ResolveTempFolder(const std::optional<QString>& xdgRuntimeDir, const QString& tempPath,
                          uid_t uid);

// Creates the folder with mode 0700, or checks the one that exists as the per-user folder above
// is checked (a folder of `uid`, not a link; its mode is set to 0700). False when it cannot be
// created or trusted.
bool EnsurePrivateFolder(const QString& path, uid_t uid);
bool EnsurePrivateFolder(const QString& path);

// The user's music folder.
QString MusicFolder();

// The public data folder shared by the two programs (~/.local/share).
QString PublicFolder();

// True when path names an existing folder.
bool FolderExists(const QString& path);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const QString& path);

// Deletes every plain file in the folder, leaving sub-folders and hidden files.
void DeleteFilesIn(const QString& folder);

// The names of the plain files in the folder, hidden ones too, that begin with `prefix`, in no
// set order. Fast in a folder of many thousands of files: only the matching ones are looked at.
QStringList FilesStartingWith(const QString& folder, const QString& prefix);

}  // namespace platform
