#pragma once
// The option `Clefwarden --render FILE OUT.png [--width W] [name=value ...]`: lays FILE out as
// the sheet panel does, paints the panel offscreen at width W (1084 unless given) and writes
// the title band above the whole sheet image into one PNG, without a window. The name=value
// arguments change the display options as for `--dump layout`.
#include <optional>

namespace clefwarden {

// The exit code when the arguments ask for a render (0 when OUT was written, 1 when FILE could
// not be read or OUT not written, 2 for a wrong command line); nothing when the program is to
// start as usual.
std::optional<int> RunRenderCommand(int argc, char** argv);

}  // namespace clefwarden
