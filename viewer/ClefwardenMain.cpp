#include "viewer/DumpCommand.h"
#include "viewer/UnitViewerMain.h"
#include "viewer/WriteCommand.h"

int main(int argc, char** argv) {
  if (const auto dumped = clefwarden::RunDumpCommand(argc, argv)) return *dumped;
  if (const auto written = clefwarden::RunWriteCommand(argc, argv)) return *written;
  return clefwarden::RunClefwarden(argc, argv);
}
