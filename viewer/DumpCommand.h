#pragma once
// The developer option `Clefwarden --dump <mode> FILE ...`: prints what a reader makes of each
// file as stable text on standard output and ends, without a window.
#include <optional>

namespace clefwarden {

// The exit code when the arguments ask for a dump (0 when every file was read as valid, 1 when
// one was not, 2 for a wrong command line); nothing when the program is to start as usual.
std::optional<int> RunDumpCommand(int argc, char** argv);

}  // namespace clefwarden
