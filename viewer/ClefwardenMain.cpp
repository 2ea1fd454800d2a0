#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "viewer/UnitViewerMain.h"
#include "viewer/playback/PlaybackDump.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--dump") == 0 && std::strcmp(argv[2], "playback") == 0) {
    QStringList args;
    for (int i = 3; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    return clefwarden::playback::DumpPlayback(args, out);
  }
  return clefwarden::RunClefwarden(argc, argv);
}
