/*
 * Loads a MIDI source whole into memory and decodes numbers and texts from it at a moving offset.
 * The constructors differ only in how they fetch and check the bytes; all cap them at what a
 * 32-bit offset can address. Every read then asks Fits first, so a short or negative request
 * changes nothing. Callers cannot tell a real 0 from a failed read by its value and need Remaining
 * or VarlenFits for that.
 */
#include "viewer/notation/MidiFileReader.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/TextFile.h"

namespace clefwarden {

namespace {

// The offset is a 32-bit number: bytes beyond it are out of reach.
constexpr qint64 kMaxData = std::numeric_limits<int32_t>::max();

TByteAry ToBytes(const QByteArray& bytes) {
  const auto* first = reinterpret_cast<const uint8_t*>(bytes.constData());
  return TByteAry(first, first + std::min<qint64>(bytes.size(), kMaxData));
}

}  // namespace

TMidiFileReader::TMidiFileReader(std::span<const uint8_t> bytes)
    : data(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), kMaxData)),
      data_Length(static_cast<int64_t>(data.size())) {}

TMidiFileReader::TMidiFileReader(const QString& filename) {
  QFile file(filename);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  // Only what the file holds is asked for: a read of the limit would reserve all of it.
  const QByteArray bytes = file.read(std::clamp<qint64>(file.size(), 0, kMaxData));
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error(file.errorString().toStdString());
  data = ToBytes(bytes);
  data_Length = static_cast<int64_t>(data.size());
}

TMidiFileReader::TMidiFileReader(QIODevice& stream) {
  if (!stream.isSequential() && !stream.seek(0))
    throw std::runtime_error(stream.errorString().toStdString());
  // Taken before reading, to compare with what arrives; a sequential stream has no known size, and
  // -1 turns the check off.
  const qint64 size = stream.isSequential() ? -1 : stream.size();
  const QByteArray bytes = stream.readAll();
  if (size >= 0 && bytes.size() != size)
    throw std::runtime_error("The stream did not deliver its whole size.");
  data = ToBytes(bytes);
  data_Length = static_cast<int64_t>(data.size());
}

uint8_t TMidiFileReader::Peek() const {
  return Fits(1) ? data[parse_offset] : 0;
}

uint8_t TMidiFileReader::ReadByte() {
  if (!Fits(1)) return 0;
  return data[parse_offset++];
}

TByteAry TMidiFileReader::ReadBytes(int32_t amount) {
  if (!Fits(amount)) return {};
  TByteAry out(data.begin() + parse_offset, data.begin() + parse_offset + amount);
  parse_offset += amount;
  return out;
}

uint16_t TMidiFileReader::ReadShort() {
  if (!Fits(2)) return 0;
  const uint16_t v = static_cast<uint16_t>(data[parse_offset] << 8 | data[parse_offset + 1]);
  parse_offset += 2;
  return v;
}

int32_t TMidiFileReader::ReadInt() {
  if (!Fits(4)) return 0;
  // Built unsigned so the shifts stay defined. A value from 0x80000000 up comes back negative,
  // which Skip and ReadBytes refuse.
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | data[parse_offset + i];
  parse_offset += 4;
  return static_cast<int32_t>(v);
}

QString TMidiFileReader::ReadAscii(int32_t len) {
  const TByteAry bytes = ReadBytes(len);
  return platform::DecodeCp1252(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())));
}

// Seven bits per byte, high group first: 0x81 0x48 gives 1 * 128 + 72 = 200. The fourth byte ends
// the quantity even with its top bit set, so the result stays within 28 bits.
int32_t TMidiFileReader::ReadVarlen() {
  uint8_t b = ReadByte();
  int32_t result = b & 0x7F;
  for (int count = 1; (b & 0x80) && count < 4; ++count) {
    b = ReadByte();
    result = result << 7 | (b & 0x7F);
  }
  return result;
}

// All or nothing: a skip past the end does not move to the end.
void TMidiFileReader::Skip(int32_t amount) {
  if (Fits(amount)) parse_offset += amount;
}

// Keeps the same four-byte limit as ReadVarlen, and the two must change together. With only 0x81
// left this is false, while ReadVarlen would return 128.
bool TMidiFileReader::VarlenFits() const {
  for (int64_t i = 0; i < 4; ++i) {
    if (!Fits(i + 1)) return false;
    if (!(data[parse_offset + i] & 0x80)) return true;
  }
  return true;
}

}  // namespace clefwarden
