#pragma once
#include <QString>
#include <functional>

namespace platform {

// Starts a program with no arguments and no shell in between; false when it cannot start.
bool StartProgram(const QString& path);

// Opens a document with the desktop's default program; false when nothing could open it.
bool OpenDocument(const QString& path);

// Opens a document with the desktop's opener (xdg-open) and runs `failed` on the calling
// thread's event loop when the opener says that nothing could open it (no program for the
// kind of file) or cannot be started. Without xdg-open, Qt's own opener is used. The opener
// may wait for the program it starts; it is left running when this program ends.
void OpenDocumentWatched(const QString& path, std::function<void()> failed);

}  // namespace platform
