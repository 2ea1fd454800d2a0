#pragma once
// How the process keeps the memory it frees.

namespace platform {

// Memory the process frees, in blocks of up to 32 MB, stays with it for its next allocations
// instead of going back to the system. A window paints each changed area through a fresh image
// as large as the area (a screen's width when a step light and the song's progress bar change
// together), and memory fresh from the system costs a page fault and a clear for every 4 kB of
// it: several milliseconds of the GUI thread for such a paint. Called once, at the start.
void KeepFreedMemory();

}  // namespace platform
