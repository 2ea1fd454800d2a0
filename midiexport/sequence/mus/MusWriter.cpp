// The AdLib MUS writer: the 70-byte header, one track's event data, the IMS name trailer and the
// SND bank beside the file.
#include <numeric>
#include <optional>

#include "midiexport/sequence/bytes/DeltaCodes.h"
#include "midiexport/sequence/bytes/EventBytes.h"
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/mus/SndBank.h"

namespace midiseq {

namespace {

constexpr uint64_t kTicksPerOverflowByte = 240;
constexpr uint8_t kSongEnd = 0xFC;
constexpr qsizetype kTotalsOffset = 38;
constexpr int kTuneNameBytes = 29;
constexpr int kTuneNameField = 30;
constexpr int kImsNameBytes = 8;
constexpr int kImsNameField = 9;
constexpr uint16_t kImsSignature = 0x7777;
// Each 240 ticks of a delay take one byte: a delay beyond this many bytes is refused rather
// than grown into a file of gigabytes.
constexpr uint64_t kMostDelayBytes = uint64_t(1) << 26;

// A numeric variable, or `fallback` when it is missing or no number.

bool ReadInt(const SongVarStore& vars, const char* key, int32_t& value) {
  int32_t read = 0;
  if (!vars.GetVar(QLatin1String(key), read)) return false;
  value = read;
  return true;
}

void WriteMusEventBody(QByteArray& F, Command& e) {
  const uint8_t s = e.Status;
  if (s < 0x80) return;
  switch (s < 0xF0 ? s & 0xF0 : s) {
    case 0x80:
    case 0x90:
    case 0xB0:
      F.append(DataByte(e.BParm1));
      F.append(DataByte(e.BParm2));
      return;
    case 0xA0:  // the voice's volume, one byte
    case 0xC0:
    case 0xD0:
    case 0xF1:
    case 0xF3:
      F.append(DataByte(e.BParm1));
      return;
    case 0xE0: {  // pitch bend: low part first
      const auto v = static_cast<uint64_t>(e.Value);
      e.BParm1 = uint8_t(v & 0x7F);
      e.BParm2 = uint8_t((v >> 7) & 0x7F);
      F.append(static_cast<char>(e.BParm1));
      F.append(static_cast<char>(e.BParm2));
      return;
    }
    case 0xF2: {  // song position: high part first
      const auto v = static_cast<uint64_t>(e.Value);
      e.BParm1 = uint8_t((v >> 7) & 0x7F);
      e.BParm2 = uint8_t(v & 0x7F);
      F.append(static_cast<char>(e.BParm1));
      F.append(static_cast<char>(e.BParm2));
      return;
    }
    case 0xF0:  // no length: the message runs to its F7
      if (e.DataArray.empty() || e.DataArray.back() != 0xF7) {
        e.DataArray.push_back(0xF7);
        e.Len = e.DataArray.size();
      }
      AppendBytes(F, e.DataArray);
      return;
    case kMetaStatus:
      WriteMetaEvent(F, e);
      return;
  }
}

// The header fields filled in after the event data.
struct Totals {
  uint32_t ticks = 0;
  uint32_t commands = 0;
};

Totals CountTotals(const Chunk& trk) {
  Totals t;
  for (const Command& e : trk.Data) {
    t.ticks += uint32_t(e.Ticks);
    t.commands += 1 + uint32_t(e.Ticks / kTicksPerOverflowByte);
  }
  return t;
}

bool DelaysFit(const Chunk& trk) {
  uint64_t bytes = 0;
  for (const Command& e : trk.Data) {
    bytes += e.Ticks / kTicksPerOverflowByte;
    if (e.Ticks / kTicksPerOverflowByte > kMostDelayBytes || bytes > kMostDelayBytes) return false;
  }
  return true;
}

void AppendImsTrailer(QByteArray& F, const SongVarStore& vars) {
  const int n = adlib::CountNumberedKeys(vars, {"IMS_Name#"}, 0xFFFF);
  AppendLE16(F, kImsSignature);
  AppendLE16(F, uint16_t(n));
  for (int i = 0; i < n; ++i) {
    QString name;
    vars.GetVar(QStringLiteral("IMS_Name#") + QString::number(i), name);
    adlib::AppendNameField(F, name, kImsNameBytes, kImsNameField);
  }
}

// The whole song in one track, as a MUS file holds it: the tracks merged by time, and of their
// song ends only one, last, where the latest of them stood.
Chunk MergedSong(const MidiFileModel& m) {
  std::vector<int> all(m.Chunks.size());
  std::iota(all.begin(), all.end(), 0);
  Chunk merged = m.MergeTracksUsingTicks(all, false);
  std::vector<Command> kept;
  kept.reserve(merged.Data.size());
  std::optional<Command> end;
  uint64_t carry = 0;  // the delays of the song ends taken out
  for (Command& e : merged.Data) {
    if (e.Status == kSongEnd) {
      carry += e.Ticks;
      end = e;
      continue;
    }
    e.Ticks += carry;
    carry = 0;
    kept.push_back(std::move(e));
  }
  if (end) {
    end->Ticks = carry;
    kept.push_back(*end);
  }
  merged.Data = std::move(kept);
  return merged;
}

}  // namespace

void MidiFileModel::WriteTrackData_MUS(QByteArray& F, Chunk& Trk) {
  std::vector<Command>& data = Trk.Data;
  for (size_t i = 0; i < data.size(); ++i) {
    Command& e = data[i];
    WriteDeltaMUS(F, e.Ticks);
    if (i == 0 || e.Status != data[i - 1].Status || e.Status >= 0xF0) e.RunStatMode = false;
    if (!e.RunStatMode) F.append(static_cast<char>(e.Status));
    WriteMusEventBody(F, e);
  }
}

bool MidiFileModel::WriteMUS(QByteArray& F, const QString& FileName) {
  const bool ims = EventProfile == "ims";
  AddLog(ims ? QStringLiteral("[*] Writing AdLib IMS file...")
             : QStringLiteral("[*] Writing AdLib MUS file..."));
  AppendLE16(F, uint16_t(VarOr<int32_t>(SongVars, "MUS_Version", 1)));
  AppendLE32(F, VarOr<uint32_t>(SongVars, "MUS_ID", 0));
  QString tuneName;
  SongVars.GetVar(QStringLiteral("MUS_TuneName"), tuneName);
  adlib::AppendNameField(F, tuneName, kTuneNameBytes, kTuneNameField);

  int32_t ticksPerBeat = 0;
  if (!ReadInt(SongVars, "MUS_TicksPerBeat", ticksPerBeat) || ticksPerBeat == 0) {
    AddLog(
        QStringLiteral("[-] Ticks Per Beat is not defined. The song holds no AdLib clock: "
                       "save it as .mus, which converts its events to AdLib MUS."));
    return false;
  }
  F.append(static_cast<char>(ticksPerBeat));
  int32_t beats = 2;
  if (!ReadInt(SongVars, "MUS_BeatPerMeasure", beats)) {
    AddLog(QStringLiteral("[-] Warning: Beat Per Measure is not defined."));
    beats = 2;
  }
  F.append(static_cast<char>(beats));
  F.append(QByteArray(12 + 8, '\0'));

  struct HeaderByte {
    const char* key;
    const char* missing;
    bool wide;
  };
  const HeaderByte fields[] = {
      {"MUS_Percussive", "[-] Percussive is not defined.", false},
      {"MUS_PitchBendRange", "[-] Pitch Bend Range is not defined.", false},
      {"MUS_BasicTempo", "[-] Basic Tempo is not defined.", true},
  };
  for (const HeaderByte& field : fields) {
    int32_t value = 0;
    if (!ReadInt(SongVars, field.key, value)) {
      AddLog(QLatin1String(field.missing));
      return false;
    }
    if (field.wide)
      AppendLE16(F, uint16_t(value));
    else
      F.append(static_cast<char>(value));
  }
  F.append(QByteArray(8, '\0'));

  // The file has one track: the song's only track, or all of its tracks merged, whichever
  // track the window shows.
  QByteArray events;
  Totals totals;
  Chunk merged;
  Chunk* written = nullptr;
  if (Chunks.size() == 1) {
    written = &Chunks[0];
  } else if (!Chunks.empty()) {
    merged = MergedSong(*this);
    written = &merged;
  }
  if (written) {
    if (!DelaysFit(*written)) {
      AddLog(QStringLiteral("[-] The song holds delays too long for a MUS file."));
      return false;
    }
    WriteTrackData_MUS(events, *written);
    totals = CountTotals(*written);
  }
  F.append(events);
  AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(events.size()));
  PatchLE32(F, kTotalsOffset, totals.ticks);
  PatchLE32(F, kTotalsOffset + 4, uint32_t(events.size()));
  PatchLE32(F, kTotalsOffset + 8, totals.commands);

  if (EventProfile == "mus") {
    AddLog(QStringLiteral("[*] Saving instrument bank file..."));
    const QString bankName = SndBankFileName(FileName);
    if (WriteSNDBank(bankName, SongVars))
      AddLog(QStringLiteral("[*] Saved instrument bank: ") + bankName);
    else
      AddLog(QStringLiteral("[-] Failed to save instrument bank file."));
  }
  if (ims) AppendImsTrailer(F, SongVars);
  Progress = 0;
  return true;
}

}  // namespace midiseq
