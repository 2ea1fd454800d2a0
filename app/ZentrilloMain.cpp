#include "app/MainBlock.h"

int main(int argc, char** argv) {
  return RunZentrillo(argc, argv);
}
