#include "viewer/DumpCommand.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "viewer/layout/LayoutDump.h"
#include "viewer/notation/DisplayDump.h"
#include "viewer/notation/NotationDump.h"
#include "viewer/playback/PlaybackDump.h"

namespace clefwarden {

namespace {

struct TDumpMode {
  const char* name;
  // Dumps what the arguments after the mode name ask for: 0 when every file was read as
  // valid, 1 when one was not, 2 for arguments it cannot use.
  int (*dump)(const QStringList& args, QTextStream& out);
};

// Every file given, each under a line naming it.
int DumpNotationFiles(const QStringList& files, QTextStream& out) {
  int result = 0;
  for (const QString& path : files) {
    out << "file: " << path << '\n';
    if (DumpNotationFile(path, out) != 0) result = 1;
  }
  return result;
}

constexpr TDumpMode kDumpModes[] = {
    {"notation", DumpNotationFiles},
    {"playback", playback::DumpPlayback},
    {"display", DumpDisplay},
    {"layout", DumpLayout},
};

int Usage(const char* problem) {
  QTextStream err(stderr);
  err << problem << "\nUsage: Clefwarden --dump <mode> FILE ...\nModes:";
  for (const TDumpMode& mode : kDumpModes) err << ' ' << mode.name;
  err << '\n';
  return 2;
}

}  // namespace

std::optional<int> RunDumpCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--dump") != 0) return std::nullopt;
  if (argc < 3) return Usage("No dump mode given.");
  const TDumpMode* mode = nullptr;
  for (const TDumpMode& m : kDumpModes)
    if (std::strcmp(argv[2], m.name) == 0) mode = &m;
  if (!mode) return Usage("Unknown dump mode.");
  if (argc < 4) return Usage("No file given.");

  QStringList args;
  for (int i = 3; i < argc; ++i) args << QFile::decodeName(argv[i]);
  QTextStream out(stdout);
  const int result = mode->dump(args, out);
  out.flush();
  return result;
}

}  // namespace clefwarden
