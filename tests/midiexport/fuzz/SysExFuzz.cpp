// libFuzzer target over the SysEx texts: any block must be described without a crash or a read
// past its end. The first input byte picks a header so that the Roland, MT-32 and Ad Lib paths
// are reached at once; the rest is the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "midiexport/sequence/text/SysExDescribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<uint8_t> kHeaders[] = {
      {}, {0x41}, {0x41, 0x10, 0x16}, {0x00, 0x00, 0x3F}};
  std::vector<uint8_t> block = kHeaders[data[0] % 4];
  block.insert(block.end(), data + 1, data + size);
  // An exactly sized copy, so that the address sanitizer sees any read past the block.
  const std::vector<uint8_t> exact(block.begin(), block.end());
  const QString text = midiseq::DescribeSysEx(exact);
  if (exact.empty() != text.isEmpty()) std::abort();
  return 0;
}
