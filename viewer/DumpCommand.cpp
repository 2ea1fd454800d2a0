#include "viewer/DumpCommand.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "viewer/notation/NotationDump.h"

namespace clefwarden {

namespace {

struct TDumpMode {
  const char* name;
  // Dumps one file; 0 when it was read as valid.
  int (*dump)(const QString& path, QTextStream& out);
};

constexpr TDumpMode kDumpModes[] = {
    {"notation", DumpNotationFile},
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

  QTextStream out(stdout);
  int result = 0;
  for (int i = 3; i < argc; ++i) {
    const QString path = QFile::decodeName(argv[i]);
    out << "file: " << path << '\n';
    if (mode->dump(path, out) != 0) result = 1;
  }
  out.flush();
  return result;
}

}  // namespace clefwarden
