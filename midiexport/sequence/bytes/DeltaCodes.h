#pragma once
// Delay encoders of the tool's file formats; each appends bytes to a memory stream.
#include <QByteArray>
#include <cstdint>

namespace midiseq {

// Standard MIDI File variable-length quantity: 7 bits a byte, most significant first, bit 7 set
// on every byte but the last. No length limit (values of 2^28 and above take five or more).
void WriteVarLen(QByteArray& stream, uint64_t value);

// XMI delay: bytes of 127 while above 127, then the rest as one byte; 0 writes nothing.
void WriteDeltaXMI(QByteArray& stream, uint64_t delay);

// AdLib MUS delay: F8 for every 240 ticks, then the remainder as one byte (also when 0).
void WriteDeltaMUS(QByteArray& stream, uint64_t delay);

}  // namespace midiseq
