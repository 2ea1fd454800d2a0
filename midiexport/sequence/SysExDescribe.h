#pragma once
// One line of readable text for the data bytes of a system-exclusive or sequencer-specific
// event, as the event list shows it.
#include <QString>
#include <cstdint>
#include <vector>

namespace midiseq {

// Empty for no bytes; otherwise "Data = " and every byte as two upper-case hexadecimal digits.
QString DescribeSysEx(const std::vector<uint8_t>& data);

// The bytes from `first` on, each as two upper-case hexadecimal digits, no separator.
QString HexBytes(const std::vector<uint8_t>& data, size_t first = 0, size_t count = SIZE_MAX);

}  // namespace midiseq
