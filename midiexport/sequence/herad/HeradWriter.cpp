// The Cryo HERAD writer and the conversions of its profile. The file starts with 16-bit
// offsets (the instrument block and one slot per track), the loop and speed settings and, when
// the song has them, 32 parameter bytes; then up to 20 tracks and the 40-byte instruments.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "midiexport/sequence/bytes/DeltaCodes.h"
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

constexpr int kHeradTracks = 20;
constexpr qsizetype kHeaderSize = 44;  // the instrument offset and 21 track slots
constexpr size_t kParamBytes = 32;
constexpr size_t kInstrumentBytes = 40;

void AppendBytes(QByteArray& s, const uint8_t* bytes, size_t count) {
  s.append(reinterpret_cast<const char*>(bytes), qsizetype(count));
}

QString InstrumentKey(int i) {
  return QStringLiteral("HERAD_Inst#%1").arg(i);
}

// The speed as 8.8 fixed point: the whole part in the high byte, 256ths in the low byte.
uint16_t FixedSpeed(float speed) {
  const double s = std::clamp(double(speed), -1e9, 1e9);  // any finite value fits an int64
  const auto whole = static_cast<int64_t>(std::floor(s));
  const auto fraction = static_cast<int64_t>(std::floor((s - std::trunc(s)) * 256));
  return uint16_t(((whole & 0xFF) << 8) | (fraction & 0xFF));
}

}  // namespace

void MidiFileModel::WriteTrackData_HERAD(QByteArray& F, Chunk& Trk) {
  const int32_t track = VarOr<int32_t>(SongVars, QStringLiteral("HERAD_TmpIdx"), 0);
  QString present;
  const bool instruments = SongVars.GetVar(InstrumentKey(0), present);
  const bool version2 = VarOr<int32_t>(SongVars, QStringLiteral("HERAD_V2"), 0) > 0;
  uint64_t carry = 0;  // the delays of the events left out, for the event after them
  for (Command& e : Trk.Data) {
    // The format has no meta events: a reader takes their FF as the end of the track. Of them
    // only the end of track is written; the others leave their delays to the next event.
    if (e.Status == kMetaStatus && !IsEndOfTrack(e)) {
      carry += e.Ticks;
      continue;
    }
    WriteVarLen(F, e.Ticks + carry);
    carry = 0;
    const uint8_t s = e.Status;
    // With instruments the tracks after the first leave the channel to the instrument.
    const bool clearChannel = instruments && track != 0 && s < 0xF0;
    F.append(static_cast<char>(clearChannel ? (s & 0xF0) : s));
    if (s < 0x80) continue;
    switch (s & 0xF0) {
      case 0x80:
        F.append(static_cast<char>(e.BParm1));
        if (!version2) F.append(static_cast<char>(e.BParm2));
        break;
      case 0x90:
      case 0xA0:
      case 0xB0:
        F.append(static_cast<char>(e.BParm1));
        F.append(static_cast<char>(e.BParm2));
        break;
      case 0xC0:
      case 0xD0:
        F.append(static_cast<char>(e.BParm1));
        break;
      case 0xE0: {
        const auto v = static_cast<uint64_t>(e.Value);
        if (instruments) {
          e.BParm1 = 0;
          e.BParm2 = uint8_t(v >> 7);
          F.append(static_cast<char>(e.BParm2));
        } else {
          e.BParm1 = uint8_t(v & 0x7F);
          e.BParm2 = uint8_t((v >> 7) & 0x7F);
          F.append(static_cast<char>(e.BParm1));
          F.append(static_cast<char>(e.BParm2));
        }
        break;
      }
      case 0xF0:
        F.append(QByteArray(uint8_t(e.Value), static_cast<char>(s)));
        break;
    }
  }
}

bool MidiFileModel::WriteHERAD(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing Cryo HERAD music file..."));
  F.append(QByteArray(kHeaderSize, '\0'));
  AppendLE16(F, VarOr<uint16_t>(SongVars, QStringLiteral("HERAD_LoopStart"), 0));
  AppendLE16(F, VarOr<uint16_t>(SongVars, QStringLiteral("HERAD_LoopEnd"), 0));
  AppendLE16(F, VarOr<uint16_t>(SongVars, QStringLiteral("HERAD_LoopCount"), 0));
  AppendLE16(F, FixedSpeed(VarOr<float>(SongVars, QStringLiteral("HERAD_Speed"), 1.0F)));
  std::array<uint8_t, kParamBytes> params{};
  if (SongVars.GetVarBytes(QStringLiteral("HERAD_Params"), params))
    AppendBytes(F, params.data(), params.size());

  const size_t tracks = std::min(Chunks.size(), size_t(kHeradTracks));
  for (size_t t = 0; t < tracks; ++t) {
    AddLog(QStringLiteral("[*] Writing track %1...").arg(t));
    const qsizetype start = F.size();
    if (start <= std::numeric_limits<uint16_t>::max())
      PatchLE16(F, 2 + 2 * qsizetype(t), uint16_t(start - 2));
    SongVars.SetVar(QStringLiteral("HERAD_TmpIdx"), int32_t(t));
    QByteArray data;
    WriteTrackData_HERAD(data, Chunks[t]);
    F.append(data);
    AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(data.size()));
  }
  SongVars.DelVar(QStringLiteral("HERAD_TmpIdx"));

  // Every offset is 16 bits wide: the instrument block must begin within them.
  if (F.size() > std::numeric_limits<uint16_t>::max()) {
    AddLog(QStringLiteral("[-] Sequence too large for this format."));
    return false;
  }
  PatchLE16(F, 0, uint16_t(F.size()));
  QString present;
  for (int i = 0; SongVars.GetVar(InstrumentKey(i), present); ++i) {
    std::array<uint8_t, kInstrumentBytes> record{};
    SongVars.GetVarBytes(InstrumentKey(i), record);
    AppendBytes(F, record.data(), record.size());
  }
  Progress = 0;
  return true;
}

void MidiFileModel::Convert_HERAD_MID() {
  AddLog(QStringLiteral("[*] Converting Cryo HERAD to Standard MIDI..."));
  Convert_MID_FixTempo();
  AddLog(QStringLiteral("[+] Done."));
}

void MidiFileModel::Convert_HERAD_HERAD_V2() {
  uint8_t version2 = 0;
  SongVars.GetVar(QStringLiteral("HERAD_V2"), version2);
  if (version2 > 0) return;
  AddLog(QStringLiteral("[*] Converting Cryo HERAD to version 2..."));
  QString record;
  for (int i = 0; SongVars.GetVar(InstrumentKey(i), record); ++i) {
    // The first value of a record, 0 in the first version, is 1 in the second.
    if (!record.startsWith(QLatin1String("0 "))) continue;
    record[0] = u'1';
    SongVars.SetVar(InstrumentKey(i), record);
  }
  SongVars.SetVar(QStringLiteral("HERAD_V2"), int32_t(1));
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
