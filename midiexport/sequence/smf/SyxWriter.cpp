// The SysEx file: the System Exclusive messages of the selected track, each F0 ... F7.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

bool MidiFileModel::WriteSYX(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing System Exclusive data..."));
  if (!IsTrack(TrkCh.ItemIndex)) {
    AddLog(QStringLiteral("[-] No track selected."));
    return false;
  }
  WriteTrackData_SYX(F, Chunks[size_t(TrkCh.ItemIndex)]);
  AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(F.size()));
  Progress = 0;
  return true;
}

// `Len` bytes of each message's data, never more than the data holds.
void MidiFileModel::WriteTrackData_SYX(QByteArray& F, const Chunk& Trk) {
  for (const Command& e : Trk.Data) {
    if (e.Status != 0xF0) continue;
    const size_t n = size_t(std::min<uint64_t>(e.Len, e.DataArray.size()));
    F.append(static_cast<char>(0xF0));
    F.append(reinterpret_cast<const char*>(e.DataArray.data()), qsizetype(n));
    if (n == 0 || e.DataArray[n - 1] != 0xF7) F.append(static_cast<char>(0xF7));
  }
}

}  // namespace midiseq
