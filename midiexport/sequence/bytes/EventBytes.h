#pragma once
// The bytes of one event after its status, as the MIDI-like writers (Standard MIDI, XMI, MUS)
// share them.
#include <QByteArray>
#include <cstdint>
#include <vector>

#include "midiexport/sequence/model/Command.h"

namespace midiseq {

inline void AppendBytes(QByteArray& s, const std::vector<uint8_t>& bytes) {
  s.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A data byte keeps its low seven bits: a set top bit would read as a status byte.
inline char DataByte(uint8_t b) {
  return static_cast<char>(b & 0x7F);
}

// Meta events 01 to 07 carry their text in DataString.
inline bool IsTextMeta(uint8_t type) {
  return type >= 0x01 && type <= 0x07;
}

// Two 7-bit halves of a 14-bit value (pitch bend, song position), low half first, stored back
// into the event.
void WriteFourteenBits(QByteArray& F, Command& e);

// A meta event after its FF status: type, length and data. The sequence number and the tempo
// are stored back into DataArray as written.
void WriteMetaEvent(QByteArray& F, Command& e);

}  // namespace midiseq
