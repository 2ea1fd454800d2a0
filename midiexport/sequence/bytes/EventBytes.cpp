#include "midiexport/sequence/bytes/EventBytes.h"

#include "midiexport/sequence/bytes/DeltaCodes.h"

namespace midiseq {

void WriteFourteenBits(QByteArray& F, Command& e) {
  const auto v = static_cast<uint64_t>(e.Value);
  e.BParm1 = uint8_t(v & 0x7F);
  e.BParm2 = uint8_t((v >> 7) & 0x7F);
  F.append(static_cast<char>(e.BParm1));
  F.append(static_cast<char>(e.BParm2));
}

void WriteMetaEvent(QByteArray& F, Command& e) {
  const auto v = static_cast<uint64_t>(e.Value);
  F.append(static_cast<char>(e.BParm1));
  switch (e.BParm1) {
    case 0x00:  // sequence number
      e.DataArray = {uint8_t(v >> 8), uint8_t(v)};
      F.append(char(0x02));
      AppendBytes(F, e.DataArray);
      return;
    case 0x20:  // channel prefix
    case 0x21:  // port
      F.append(char(0x01));
      F.append(static_cast<char>(v));
      return;
    case 0x51:  // tempo
      e.DataArray = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
      F.append(char(0x03));
      AppendBytes(F, e.DataArray);
      return;
  }
  if (IsTextMeta(e.BParm1)) {
    WriteVarLen(F, uint64_t(e.DataString.size()));
    F.append(e.DataString);
    return;
  }
  WriteVarLen(F, e.DataArray.size());
  AppendBytes(F, e.DataArray);
}

}  // namespace midiseq
