#pragma once
// The option `Clefwarden --write FILE OUT [--lyric TRACK:TICK:TEXT ...]`: reads FILE, saves each
// lyric into it in the order given and writes the result to OUT, without a window.
#include <optional>

namespace clefwarden {

// The exit code when the arguments ask for a write (0 when OUT was written, 1 when FILE could
// not be read or OUT not written, 2 for a wrong command line); nothing when the program is to
// start as usual.
std::optional<int> RunWriteCommand(int argc, char** argv);

}  // namespace clefwarden
