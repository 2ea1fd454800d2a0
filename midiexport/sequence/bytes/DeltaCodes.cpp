#include "midiexport/sequence/bytes/DeltaCodes.h"

namespace midiseq {

void WriteVarLen(QByteArray& stream, uint64_t value) {
  char groups[10];
  int n = 0;
  do {
    groups[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n-- > 0) stream.append(static_cast<char>(groups[n] | (n > 0 ? 0x80 : 0)));
}

void WriteDeltaXMI(QByteArray& stream, uint64_t delay) {
  for (; delay > 127; delay -= 127) stream.append(char(0x7F));
  if (delay > 0) stream.append(static_cast<char>(delay));
}

void WriteDeltaMUS(QByteArray& stream, uint64_t delay) {
  for (; delay >= 240; delay -= 240) stream.append(static_cast<char>(0xF8));
  stream.append(static_cast<char>(delay));
}

}  // namespace midiseq
