// The RIFF MIDI file: a Standard MIDI File as the "data" chunk of a RIFF "RMID" form.
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

bool MidiFileModel::WriteRMI(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing RIFF header..."));
  F.append("RIFF", 4);
  AppendLE32(F, 0);
  F.append("RMID", 4);
  F.append("data", 4);
  AddLog(QStringLiteral("[*] Writing RIFF data..."));
  QByteArray midi;
  if (!WriteMIDI(midi)) return false;
  AppendLE32(F, uint32_t(midi.size()));
  F.append(midi);
  if (midi.size() % 2 != 0) F.append('\0');  // RIFF chunks keep an even length
  AddLog(QStringLiteral("[*] Finalizing RIFF header..."));
  PatchLE32(F, 4, uint32_t(F.size() - 8));
  Progress = 0;
  return true;
}

}  // namespace midiseq
