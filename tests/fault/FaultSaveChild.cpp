// Saves one file over and over, alternating its two versions, until it is killed:
//   fault_save_child properties|timing|lyrics|project.ztl PATH
// Writes "saving" on its standard output once the first save is done.
#include <QCoreApplication>
#include <cstdio>

#include "tests/fault/SaveContents.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  fault::Kind kind;
  if (argc != 3 || !fault::KindFromName(QString::fromLocal8Bit(argv[1]), kind)) {
    std::fprintf(stderr, "usage: fault_save_child properties|timing|lyrics|project.ztl PATH\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[2]);
  for (int round = 0;; ++round) {
    if (!fault::Save(kind, path, round % 2)) {
      std::fprintf(stderr, "a save failed\n");
      return 1;
    }
    if (round == 0) {
      std::printf("saving\n");
      std::fflush(stdout);
    }
  }
}
