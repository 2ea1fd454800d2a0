/*
 * Offers the command line to the dump, write and render commands in turn, and calls RunClefwarden
 * only when each returns nothing.
 */
#include "viewer/DumpCommand.h"
#include "viewer/RenderCommand.h"
#include "viewer/WriteCommand.h"
#include "viewer/window/UnitMain.h"

int main(int argc, char** argv) {
  if (const auto dumped = clefwarden::RunDumpCommand(argc, argv)) return *dumped;
  if (const auto written = clefwarden::RunWriteCommand(argc, argv)) return *written;
  if (const auto rendered = clefwarden::RunRenderCommand(argc, argv)) return *rendered;
  return clefwarden::RunClefwarden(argc, argv);
}
