#include "viewer/UnitViewerMain.h"

int main(int argc, char** argv) {
  return clefwarden::RunClefwarden(argc, argv);
}
