#pragma once
// One line of readable text for the data bytes of a system-exclusive or sequencer-specific
// event, as the event list shows it.
#include <QString>
#include <cstdint>
#include <vector>

namespace midiseq {

// Empty for no bytes. Blocks of Roland and Ad Lib devices are decoded; any other block reads
// "Manufacturer = " with the name and the bytes after the ID, or "Data = " and every byte when
// the ID has no name.
QString DescribeSysEx(const std::vector<uint8_t>& data);

// The bytes from `first` on, each as two upper-case hexadecimal digits, no separator.
QString HexBytes(const std::vector<uint8_t>& data, size_t first = 0, size_t count = SIZE_MAX);

}  // namespace midiseq
