// The raw MIDI file: the selected track's data exactly as inside its "MTrk" chunk.
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

bool MidiFileModel::WriteRaw(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing raw MIDI data..."));
  if (EventFormat == "mid") {
    if (!IsTrack(TrkCh.ItemIndex)) {
      AddLog(QStringLiteral("[-] No track selected."));
      return false;
    }
    WriteTrackData(F, Chunks[size_t(TrkCh.ItemIndex)]);
  }
  AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(F.size()));
  Progress = 0;
  return true;
}

}  // namespace midiseq
