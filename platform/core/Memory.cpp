#include "platform/core/Memory.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemory() {
  // Blocks below this come from the heap and go back to it, not to fresh mappings each time.
  constexpr int kMappedFrom = 32 * 1024 * 1024;  // the largest the C library allows
  // The heap gives its free top back to the system only once it is this large.
  constexpr int kReturnedFrom = 32 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, kReturnedFrom);
}

}  // namespace platform
