#pragma once
// Names of MIDI manufacturers by their system-exclusive ID.
#include <QString>
#include <cstdint>
#include <span>

namespace midiseq {

// One entry of the manufacturer table: the packed ID (first ID byte in bits 0-7, second in
// 8-15, third in 16-23) and the name.
struct ManufacturerEntry {
  uint32_t id;
  const char* name;
};

// The whole table.
std::span<const ManufacturerEntry> ManufacturerTable();

// Looks up a packed ID. idLength is 3 when the first byte is 0, else 1, found or not; name is
// empty when the ID has no entry (a byte of 0x80 or above never has one).
void GetManufacturerName(uint32_t id, uint8_t& idLength, QString& name);

}  // namespace midiseq
