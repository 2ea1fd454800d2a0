#pragma once
// Fixed-width numbers appended to, or patched into, the memory streams of the file writers.
#include <QByteArray>
#include <cstdint>

namespace midiseq {

inline void AppendBE16(QByteArray& s, uint16_t v) {
  s.append(static_cast<char>(v >> 8));
  s.append(static_cast<char>(v));
}

inline void AppendBE32(QByteArray& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.append(static_cast<char>(v >> shift));
}

inline void AppendLE16(QByteArray& s, uint16_t v) {
  s.append(static_cast<char>(v));
  s.append(static_cast<char>(v >> 8));
}

inline void AppendLE32(QByteArray& s, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) s.append(static_cast<char>(v >> shift));
}

inline void PatchBE16(QByteArray& s, qsizetype at, uint16_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v);
}

inline void PatchBE32(QByteArray& s, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

inline void PatchLE16(QByteArray& s, qsizetype at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

inline void PatchLE32(QByteArray& s, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace midiseq
