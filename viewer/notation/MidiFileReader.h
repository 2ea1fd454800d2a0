#pragma once
// Reads big-endian numbers, variable-length quantities, byte runs and short texts from a MIDI
// file held whole in memory, from a moving offset.
//
// A read succeeds only when every byte it needs lies within the data; it then advances the
// offset by the bytes consumed. A read that does not fit returns 0, an empty text or an empty
// array and leaves the offset where it was.
#include <QString>
#include <cstdint>
#include <span>

#include "viewer/notation/MidiEvent.h"

class QIODevice;

namespace clefwarden {

class TMidiFileReader {
 public:
  TMidiFileReader() = default;
  explicit TMidiFileReader(std::span<const uint8_t> bytes);
  // Loads the file whole; a missing or empty file gives a reader without data. Throws
  // std::runtime_error when the file exists but cannot be read.
  explicit TMidiFileReader(const QString& filename);
  // Reads the whole stream from its beginning; throws std::runtime_error when the stream does not
  // deliver its full size.
  explicit TMidiFileReader(QIODevice& stream);

  uint8_t Peek() const;
  uint8_t ReadByte();
  TByteAry ReadBytes(int32_t amount);
  uint16_t ReadShort();
  int32_t ReadInt();
  // `len` bytes as Windows-1252 text.
  QString ReadAscii(int32_t len);
  // A variable-length quantity of at most 4 bytes; a byte that cannot be read counts as 0 and
  // ends the quantity.
  int32_t ReadVarlen();
  void Skip(int32_t amount);
  int32_t GetOffset() const { return parse_offset; }
  TByteAry GetData() const { return data; }

  // Bytes left behind the offset.
  int64_t Remaining() const { return data_Length - parse_offset; }
  // The variable-length quantity at the offset ends within the data.
  bool VarlenFits() const;

 private:
  bool Fits(int64_t amount) const { return amount >= 0 && amount <= Remaining(); }

  TByteAry data;
  int64_t data_Length = 0;
  int32_t parse_offset = 0;
};

}  // namespace clefwarden
