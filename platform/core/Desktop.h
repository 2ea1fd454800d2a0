#pragma once
#include <QString>

namespace platform {

// Starts a program with no arguments and no shell in between; false when it cannot start.
bool StartProgram(const QString& path);

// Opens a document with the desktop's default program; false when nothing could open it.
bool OpenDocument(const QString& path);

}  // namespace platform
