// The Standard MIDI File writer: header chunk, track chunks and the event bytes.
#include <limits>

#include "midiexport/sequence/bytes/DeltaCodes.h"
#include "midiexport/sequence/bytes/EventBytes.h"
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

// Readers of MIDI files take variable-length quantities of at most four bytes.
constexpr uint64_t kQuantityLimit = uint64_t(1) << 28;

// Meta events whose data the writer takes from DataArray (with its length in front).
bool TakesDataArray(uint8_t type) {
  return type != 0x00 && !IsTextMeta(type) && type != 0x20 && type != 0x21 && type != 0x51;
}

// True when every delta and every data length of the track fits a four-byte quantity.
bool FitsMidiQuantities(const Chunk& trk) {
  for (const Command& e : trk.Data) {
    if (e.Ticks >= kQuantityLimit) return false;
    uint64_t length = 0;
    if (e.Status == 0xF0 || e.Status == 0xF7)
      length = e.DataArray.size();
    else if (e.Status == kMetaStatus && IsTextMeta(e.BParm1))
      length = uint64_t(e.DataString.size());
    else if (e.Status == kMetaStatus && TakesDataArray(e.BParm1))
      length = e.DataArray.size();
    if (length >= kQuantityLimit) return false;
  }
  return true;
}

// The bytes after the status byte.
void WriteSmfEventBody(QByteArray& F, Command& e) {
  const uint8_t s = e.Status;
  if (s < 0x80) return;
  if (s < 0xC0) {
    F.append(DataByte(e.BParm1));
    F.append(DataByte(e.BParm2));
  } else if (s < 0xE0) {
    F.append(DataByte(e.BParm1));
  } else if (s < 0xF0 || s == 0xF2) {
    WriteFourteenBits(F, e);
  } else if (s == 0xF0 || s == 0xF7) {
    WriteVarLen(F, e.DataArray.size());
    AppendBytes(F, e.DataArray);
  } else if (s == 0xF1 || s == 0xF3) {
    F.append(DataByte(e.BParm1));
  } else if (s == kMetaStatus) {
    WriteMetaEvent(F, e);
  }
}

}  // namespace

void MidiFileModel::WriteTrackData(QByteArray& F, Chunk& Trk) {
  std::vector<Command>& data = Trk.Data;
  for (size_t i = 0; i < data.size(); ++i) {
    Command& e = data[i];
    WriteVarLen(F, e.Ticks);
    if (i == 0 || e.Status != data[i - 1].Status || e.Status >= 0xF0) e.RunStatMode = false;
    if (!e.RunStatMode) F.append(static_cast<char>(e.Status));
    WriteSmfEventBody(F, e);
  }
}

bool MidiFileModel::WriteMIDI(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing MIDI header..."));
  F.append("MThd", 4);
  AppendBE32(F, 6);
  uint16_t type = 0;
  if (!SongVars.GetVar(QStringLiteral("MIDIType"), type)) {
    AddLog(QStringLiteral("[-] MIDI Type is not defined."));
    return false;
  }
  AppendBE16(F, type);
  if (type != 0 && Chunks.size() > std::numeric_limits<uint16_t>::max()) {
    AddLog(QStringLiteral("[-] A MIDI file holds at most 65535 tracks."));
    return false;
  }
  AppendBE16(F, uint16_t(Chunks.size()));
  int8_t smpte = 0;
  if (!SongVars.GetVar(QStringLiteral("SMPTE"), smpte)) smpte = 0;
  uint16_t division = 0;
  if (!SongVars.GetVar(QStringLiteral("Division"), division)) {
    AddLog(QStringLiteral("[-] Division is not defined."));
    return false;
  }
  if (smpte < 0) {
    F.append(static_cast<char>(smpte));
    F.append(static_cast<char>(division));
  } else {
    AppendBE16(F, division);
  }

  uint16_t written = 0;
  for (size_t i = 0; i < Chunks.size(); ++i) {
    if (type == 0 && int64_t(i) != TrkCh.ItemIndex) continue;
    Chunk& trk = Chunks[i];
    AddLog(QStringLiteral("[*] Writing track %1...").arg(i));
    if (!FitsMidiQuantities(trk)) {
      AddLog(QStringLiteral("[-] Track %1 holds a delta time or a data length too large for a "
                            "MIDI file.")
                 .arg(i));
      return false;
    }
    F.append("MTrk", 4);
    AppendBE32(F, 0);
    const qsizetype start = F.size();
    QByteArray data;
    WriteTrackData(data, trk);
    // Every chunk ends with an end of track, also when the track itself lacks one.
    if (trk.Data.empty() || !IsEndOfTrack(trk.Data.back())) data.append("\x00\xFF\x2F\x00", 4);
    F.append(data);
    const qsizetype length = F.size() - start;
    ++written;
    AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(length));
    PatchBE32(F, start - 4, uint32_t(length));
  }
  PatchBE16(F, 10, written);
  if (type == 0) CountLeftOutTracks(int(TrkCh.ItemIndex), "MIDI Type-0", kTypeZeroAdvice);
  Progress = 0;
  return true;
}

}  // namespace midiseq
