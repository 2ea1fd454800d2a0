// Memory that the process frees stays with it: a block of a screen's image, freed and taken
// again, comes back with its pages in place, so touching it costs no page fault.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// The page faults of taking a block, writing all of it and freeing it.
long FaultsOfABlock(size_t bytes) {
  const long before = MinorFaults();
  auto* block = static_cast<char*>(std::malloc(bytes));
  std::memset(block, 1, bytes);
  asm volatile("" : : "r"(block) : "memory");  // the block is used: it must exist
  std::free(block);
  return MinorFaults() - before;
}

TEST(KeepFreedMemory, AFreedImageComesBackWithItsPages) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizers bring an allocator of their own";
  platform::KeepFreedMemory();
  for (const size_t bytes : {size_t{1366} * 768 * 4, size_t{1920} * 1080 * 4}) {
    SCOPED_TRACE(bytes);
    FaultsOfABlock(bytes);  // the first one may take fresh pages
    const long pages = static_cast<long>(bytes / 4096);
    EXPECT_LT(FaultsOfABlock(bytes), pages / 20) << "of " << pages << " pages";
  }
}

}  // namespace
