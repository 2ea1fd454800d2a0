// From the Creative Music File profile to Standard MIDI: the format's own controllers go,
// rhythm-mode notes move to the drum channel, each track opens with the tempo at which its
// delays last as long as at the file's ticks per second, and the tempos take the Standard MIDI
// scale.
#include <algorithm>
#include <cmath>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/save/Percussion.h"

namespace midiseq {

namespace {

enum : uint8_t {
  kControllerUnused = 99,
  kControllerMarker = 102,
  kControllerRhythm = 103,
  kControllerTransposeUp = 104,
  kControllerTransposeDown = 105,
};

// Converts one event in place; false when the event goes. `rhythm` follows controller 103.
bool ConvertEvent(Command& e, bool& rhythm) {
  if (e.Status < 0x80) return true;
  const uint8_t kind = e.Status & 0xF0;
  const uint8_t channel = e.Status & 0x0F;
  if (kind == 0x80 || kind == 0x90) {
    if (rhythm) MapPercussionCMF(e);
  } else if (kind == 0xB0) {
    switch (e.BParm1) {
      case kControllerUnused:
      case kControllerTransposeUp:
      case kControllerTransposeDown:
        return false;
      case kControllerRhythm:
        rhythm = e.BParm2 > 0;
        return false;
      case kControllerMarker:
        e.Status = kMetaStatus;
        e.BParm1 = 0x06;
        e.DataString = QByteArray::number(e.BParm2);
        e.Len = uint64_t(e.DataString.size());
        e.BParm2 = 0;
        break;
    }
  } else if (kind == 0xC0) {
    if (rhythm && channel >= 11) return false;
  } else if (e.Status == kMetaStatus && e.BParm1 == 0x51) {
    e.Value *= 2;
  }
  return true;
}

// A CMF file plays its delays at its own ticks per second. A Standard MIDI quarter note of
// `division` ticks then lasts division / ticksPerSecond seconds; without a rate a quarter note
// lasts one second. Kept within what a tempo event holds.
int64_t QuarterOfTicksPerSecond(uint16_t division, uint16_t ticksPerSecond) {
  constexpr int64_t kOneSecond = 1000000;
  constexpr long double kLongestQuarter = 0xFFFFFF;
  if (division == 0 || ticksPerSecond == 0) return kOneSecond;
  const long double us = std::nearbyintl(static_cast<long double>(division) * kOneSecond /
                                         static_cast<long double>(ticksPerSecond));
  return static_cast<int64_t>(std::clamp(us, 1.0L, kLongestQuarter));
}

}  // namespace

void MidiFileModel::Convert_CMF_MID() {
  AddLog(QStringLiteral("[*] Converting Creative Music File to Standard MIDI..."));
  uint32_t tempo = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), tempo)) {
    RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  uint16_t division = 0;
  const bool hasDivision = SongVars.GetVar(QStringLiteral("Division"), division);
  uint16_t ticksPerSecond = 0;
  if (!SongVars.GetVar(QStringLiteral("CMF_TicksPerSecond"), ticksPerSecond) ||
      ticksPerSecond == 0) {
    AddLog(QStringLiteral("[*] Warning: Ticks Per Second is not defined."));
  }
  const int64_t quarter = QuarterOfTicksPerSecond(division, ticksPerSecond);
  bool rhythm = false;  // carries from one track into the next
  for (size_t t = 0; t < Chunks.size(); ++t) {
    std::vector<Command>& data = Chunks[t].Data;
    std::vector<Command> kept;
    kept.reserve(data.size() + 1);
    uint64_t carry = 0;  // a removed event's delay goes to the event after it
    for (Command& e : data) {
      if (!ConvertEvent(e, rhythm)) {
        carry += e.Ticks;
        continue;
      }
      e.Ticks += carry;
      carry = 0;
      kept.push_back(std::move(e));
    }
    data = std::move(kept);
    NewEvent(int(t), 0, kMetaStatus, 0x51);
    data[0].Value = quarter;
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(data.size()));
  }
  SongVars.Clear();
  // Type 0 holds one track: a song of several stays type 1, so that a save keeps them all.
  SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(Chunks.size() > 1 ? 1 : 0));
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(500000));
  SongVars.SetVar(QStringLiteral("SMPTE"), int32_t(0));
  if (hasDivision) SongVars.SetVar(QStringLiteral("Division"), int32_t(division));
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
