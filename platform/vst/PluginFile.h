#pragma once
// Checks a plug-in file before any of its code runs: a VST 2 plug-in is an ELF shared object of
// this machine's architecture that exports "VSTPluginMain" or "main"; a VST 3 plug-in is a
// ".vst3" bundle (a folder) whose Contents/<arch>-linux/<name>.so exports "GetPluginFactory",
// or such a shared object itself. Nothing is loaded: the file is only read.
#include <QString>
#include <QStringList>

namespace platform::vst {

// The exported function names of a readable ELF shared object of this machine; false when the
// file is not one (missing, not ELF, another class, byte order or machine, not a shared object,
// or malformed).
bool ExportedFunctions(const QString& path, QStringList* names);

// The library to load for a VST 3 plug-in path: the bundle's binary for a folder, else the path.
QString Vst3LibraryPath(const QString& path);
// The folder name of this machine's binaries inside a VST 3 bundle ("x86_64-linux").
QString Vst3ArchFolder();

// Empty when the file passes, else what is wrong with it (for logs and tests).
QString CheckVst2File(const QString& path);
QString CheckVst3File(const QString& path);

}  // namespace platform::vst
