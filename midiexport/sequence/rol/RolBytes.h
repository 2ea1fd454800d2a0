#pragma once
// The ROL profile's event data and the little-endian fields of the ROL and BNK files.
#include <QByteArray>
#include <bit>
#include <cstdint>
#include <vector>

#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/Command.h"

namespace midiseq {

// The kinds of the tracks after the tempo track: four per voice.
enum class RolKind { Notes = 0, Timbre = 1, Volume = 2, Pitch = 3 };

inline RolKind RolTrackKind(size_t track) {
  return static_cast<RolKind>((track - 1) % 4);
}
inline int RolVoice(size_t track) {
  return int((track - 1) / 4);
}

namespace rol {

inline void PatchLE16(QByteArray& s, qsizetype at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

inline void AppendFloatLE(QByteArray& s, float v) {
  const auto bits = std::bit_cast<uint32_t>(v);
  for (int shift = 0; shift <= 24; shift += 8) s.append(static_cast<char>(bits >> shift));
}

// The float in bytes `at` to `at` + 3; the caller makes sure they exist.
inline float FloatAt(const std::vector<uint8_t>& data, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t(data[at + size_t(i)]) << (8 * i);
  return std::bit_cast<float>(bits);
}

// A text in a field of `size` bytes: cut to fit, the rest zero.
inline void AppendField(QByteArray& s, const QByteArray& text, qsizetype size) {
  const QByteArray cut = text.left(size);
  s.append(cut);
  s.append(size - cut.size(), '\0');
}

}  // namespace rol

// A ROL meta event of the profile: sequencer-specific, its data of at least `size` bytes
// starting with the kind byte.
inline bool IsRolEvent(const Command& e, uint8_t kindByte, size_t size) {
  return e.Status == kMetaStatus && e.BParm1 == 0x7F && e.DataArray.size() >= size &&
         e.DataArray[0] == kindByte;
}

}  // namespace midiseq
