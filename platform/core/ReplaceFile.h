#pragma once
// The one way both programs replace a file: the new bytes go to a temporary file beside it,
// which is flushed to the disk and then renamed over the old one, and the rename itself is
// flushed with the folder. A reader (or a crash at any moment) sees the old file or the new one,
// never a part of either. Through a symbolic link the file it names is replaced; an existing
// file keeps its permissions, a new one gets the usual ones (0666 less the umask).
#include <sys/types.h>
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces (or creates) the file at `path` with `bytes`. On failure (a full disk, a missing
// folder, no permission) the old file stays whole, no temporary file is left, and `error` holds
// the system's own reason ("No space left on device").
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Renames the whole file `from` (already on the disk) over `to` in the same folder, and flushes
// the rename with the folder. On failure `error` holds the system's reason.
bool MoveOver(const QString& from, const QString& to, QString* error = nullptr);

namespace replace_file_seam {
// Tests put a failing write in place of write(2), as a disk that fills up would make it fail;
// returns the one it replaced. nullptr puts the system's back.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
WriteFunction SetWriteForTests(WriteFunction write);
}  // namespace replace_file_seam

}  // namespace platform
