// The AdLib ROL writer: the header with its defaults, the tempo track and four tracks per
// voice, the count table, and the instrument bank saved beside the file.
#include <algorithm>
#include <array>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/rol/RolBytes.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

constexpr size_t kMaxTracks = 45;  // the tempo track and 11 voices
constexpr uint16_t kFieldMax = 65535;
constexpr qsizetype kCountTable = 54;
constexpr int kTempoCountWord = 44;

uint16_t Held(uint64_t v) {
  return uint16_t(std::min<uint64_t>(v, kFieldMax));
}

float BasicTempo(const SongVarStore& vars) {
  float tempo = 0;
  if (vars.GetVar(QStringLiteral("ROL_BasicTempo"), tempo)) return tempo;
  if (vars.GetVar(QStringLiteral("Division"), tempo)) return tempo;
  return 120.0f;
}

void WriteHeader(QByteArray& F, const SongVarStore& vars) {
  const uint32_t version = VarOr<uint32_t>(vars, "ROL_Version", 0x40000);
  for (int shift = 0; shift <= 24; shift += 8) F.append(static_cast<char>(version >> shift));
  const QString signature =
      VarOr<QString>(vars, "ROL_Signature", QStringLiteral("\\roll\\default"));
  rol::AppendField(F, ToAnsi(signature).left(39), 40);
  AppendLE16(F, VarOr<uint16_t>(vars, "ROL_TicksPerBeat", 4));
  AppendLE16(F, VarOr<uint16_t>(vars, "ROL_BeatPerMeasure", 4));
  AppendLE16(F, VarOr<uint16_t>(vars, "ROL_ScaleY", 48));
  AppendLE16(F, VarOr<uint16_t>(vars, "ROL_ScaleX", 56));
  F.append('\0');
  F.append(static_cast<char>(VarOr<uint8_t>(vars, "ROL_Melodic", 0)));
  F.append(90 + 38, '\0');  // the count table, filled in at the end, and the reserved bytes
}

// The records of a tempo, timbre, volume or pitch track: the count, then per event its time
// and data bytes 1 to dataSize - 1. A shorter data array is lengthened with zeros. The end of
// track that closes a track of the tool is no record of the format and stays as it is.
uint16_t WriteRecords(QByteArray& F, std::vector<Command>& data, size_t dataSize) {
  if (data.size() > kFieldMax) data.resize(kFieldMax);
  const auto count = uint16_t(
      std::count_if(data.begin(), data.end(), [](const Command& e) { return !IsEndOfTrack(e); }));
  AppendLE16(F, count);
  MidiFileModel::ConvertTicks(true, data);
  for (Command& e : data) {
    e.Ticks = Held(e.Ticks);
    if (IsEndOfTrack(e)) continue;
    AppendLE16(F, uint16_t(e.Ticks));
    if (e.DataArray.size() < dataSize) {
      e.DataArray.resize(dataSize, 0);
      e.Len = dataSize;
    }
    F.append(reinterpret_cast<const char*>(e.DataArray.data() + 1), qsizetype(dataSize - 1));
  }
  MidiFileModel::ConvertTicks(false, data);
  return count;
}

// Notes and rests: the total time, then (key, duration) records, a note lasting until the
// event after it. Gives the total time.
uint16_t WriteNotes(QByteArray& F, std::vector<Command>& data) {
  uint64_t total = 0;
  for (const Command& e : data) total = std::min<uint64_t>(total + Held(e.Ticks), kFieldMax);
  AppendLE16(F, uint16_t(total));
  if (total < 2) return uint16_t(total);
  if (!data.empty() && data[0].Ticks > 0 && data[0].BParm1 > 0) {
    data[0].Ticks = Held(data[0].Ticks);
    AppendLE16(F, 0);
    AppendLE16(F, uint16_t(data[0].Ticks));
  }
  for (size_t k = 0; k + 1 < data.size(); ++k) {
    data[k + 1].Ticks = Held(data[k + 1].Ticks);
    AppendLE16(F, data[k].BParm1);
    AppendLE16(F, uint16_t(data[k + 1].Ticks));
  }
  return uint16_t(total);
}

QString BankFileName(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(u'/');
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return (dot > slash ? fileName.left(dot) : fileName) + QStringLiteral(".bnk");
}

}  // namespace

bool MidiFileModel::WriteROL(QByteArray& F, const QString& FileName) {
  AddLog(QStringLiteral("[*] Writing AdLib ROL file..."));
  WriteHeader(F, SongVars);
  std::array<uint16_t, 45> counts{};
  for (size_t i = 0; i < Chunks.size() && i < kMaxTracks; ++i) {
    Chunk& trk = Chunks[i];
    rol::AppendField(F, trk.Title.left(14), 15);
    if (i == 0) {
      rol::AppendFloatLE(F, BasicTempo(SongVars));
      counts[kTempoCountWord] = WriteRecords(F, trk.Data, 5);
      continue;
    }
    const RolKind kind = RolTrackKind(i);
    const size_t word = size_t(11 * int(kind) + RolVoice(i));
    if (kind == RolKind::Notes)
      counts[word] = WriteNotes(F, trk.Data);
    else
      counts[word] = WriteRecords(F, trk.Data, kind == RolKind::Timbre ? 13 : 5);
  }
  for (size_t w = 0; w < counts.size(); ++w)
    rol::PatchLE16(F, kCountTable + qsizetype(2 * w), counts[w]);

  AddLog(QStringLiteral("[*] Saving instrument bank file..."));
  const QString bank = BankFileName(FileName);
  if (WriteBNK(bank))
    AddLog(QStringLiteral("[*] Saved instrument bank: ") + bank);
  else
    AddLog(QStringLiteral("[-] Failed to save instrument bank file."));
  Progress = 0;
  return true;
}

}  // namespace midiseq
