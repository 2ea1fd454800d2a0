#include "viewer/DumpCommand.h"
#include "viewer/UnitViewerMain.h"

int main(int argc, char** argv) {
  if (const auto dumped = clefwarden::RunDumpCommand(argc, argv)) return *dumped;
  return clefwarden::RunClefwarden(argc, argv);
}
