// From the AdLib ROL profile to Standard MIDI: tempo multipliers become tempos, timbres
// programs, volumes and pitches controllers and bends, notes get their releases, and the four
// tracks of each voice become one.
#include <QList>
#include <algorithm>
#include <cmath>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/rol/RolBytes.h"
#include "midiexport/sequence/save/Percussion.h"
#include "midiexport/sequence/save/XmiScale.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

constexpr uint32_t kQuarterTempo = 500000;
constexpr int64_t kLargestTempo = 0xFFFFFF;  // the tempo event holds three bytes

bool IsNote(const Command& e) {
  return (e.Status & 0xF0) == 0x90;
}

Command EndOfTrackEvent() {
  Command eot;
  eot.Status = kMetaStatus;
  eot.BParm1 = kMetaEndOfTrack;
  return eot;
}

uint64_t TotalTicks(const std::vector<Command>& data) {
  uint64_t total = 0;
  for (const Command& e : data) total += e.Ticks;
  return total;
}

// A tempo multiplier as microseconds per quarter note; 500000 for none that makes sense.
int64_t TempoOf(float multiplier) {
  if (!std::isfinite(multiplier) || multiplier <= 0) return kQuarterTempo;
  const long double v = std::nearbyintl(kQuarterTempo / static_cast<long double>(multiplier));
  return int64_t(std::clamp<long double>(v, 1, kLargestTempo));
}

void ConvertTempo(Command& e) {
  if (!IsRolEvent(e, 0, 5)) return;
  const int64_t tempo = TempoOf(rol::FloatAt(e.DataArray, 1));
  e.Status = kMetaStatus;
  e.BParm1 = 0x51;
  e.Value = tempo;
  e.DataArray = {uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)};
  e.Len = 3;
}

// The release of a note: a note-on of velocity 0.
Command Release(uint8_t status, uint8_t key, uint64_t ticks, bool percussive) {
  Command r;
  r.Status = status;
  r.BParm1 = key;
  r.BParm2 = 0;
  r.Ticks = ticks;
  if (percussive) MapPercussion(r);
  return r;
}

// Each note releases the one sounding before it, a rest releases it alone, and the end of the
// track releases the last note.
void ConvertNotes(std::vector<Command>& data, bool percussive) {
  std::vector<Command> out;
  out.reserve(data.size() * 2);
  uint8_t prev = 0;
  uint8_t prevStatus = 0x90;
  for (Command& e : data) {
    if (IsEndOfTrack(e) && prev > 0) {
      out.push_back(Release(prevStatus, prev, e.Ticks, percussive));
      e.Ticks = 0;
      prev = 0;
    } else if (IsNote(e) && e.BParm1 == 0 && e.BParm2 == 0) {
      e.BParm1 = prev;
      prev = 0;
      if (percussive) MapPercussion(e);
    } else if (IsNote(e)) {
      if (prev > 0) {
        out.push_back(Release(e.Status, prev, e.Ticks, percussive));
        e.Ticks = 0;
      }
      prev = e.BParm1;
      prevStatus = e.Status;
      if (percussive) MapPercussion(e);
    }
    out.push_back(std::move(e));
  }
  data = std::move(out);
}

// Timbre names to program numbers, one list for the whole sequence, letter case ignored.
int ProgramOf(QStringList& names, const QString& name) {
  for (qsizetype k = 0; k < names.size(); ++k)
    if (names[k].compare(name, Qt::CaseInsensitive) == 0) return int(k);
  names.append(name);
  return int(names.size() - 1);
}

QString TimbreName(const std::vector<uint8_t>& data) {
  QByteArray bytes;
  for (size_t k = 1; k < data.size() && data[k] != 0; ++k) bytes.append(char(data[k]));
  return FromAnsi(bytes);
}

void ConvertChange(Command& e, RolKind kind, int voice, QStringList& names) {
  const uint8_t channel = uint8_t(voice & 15);
  if (kind == RolKind::Timbre && IsRolEvent(e, 1, 13)) {
    e.Status = uint8_t(0xC0 + channel);
    e.BParm1 = uint8_t(ProgramOf(names, TimbreName(e.DataArray)));
  } else if (kind == RolKind::Volume && IsRolEvent(e, 2, 5)) {
    const float f = rol::FloatAt(e.DataArray, 1);
    const long double v = std::isnan(f) ? 0 : std::nearbyintl(127.0L * f);
    e.Status = uint8_t(0xB0 + channel);
    e.BParm1 = 7;
    e.BParm2 = uint8_t(std::clamp<long double>(v, 0, 127));
    e.DataArray.clear();
    e.Len = 0;
  } else if (kind == RolKind::Pitch && IsRolEvent(e, 3, 5)) {
    const float f = rol::FloatAt(e.DataArray, 1);
    const long double v = std::isnan(f) ? 8192 : std::floor(8192.0L * f);
    e.Status = uint8_t(0xE0 + channel);
    e.Value = int64_t(std::clamp<long double>(v, 0, 16383));
    e.BParm1 = uint8_t(e.Value & 0x7F);
    e.BParm2 = uint8_t((e.Value >> 7) & 0x7F);
    e.DataArray.clear();
    e.Len = 0;
  }
}

// A release moves ahead of the program, volume and pitch changes at its moment.
void ReleasesFirst(std::vector<Command>& data) {
  for (size_t j = 1; j < data.size();) {
    Command& e = data[j];
    Command& before = data[j - 1];
    if (e.Ticks == 0 && IsNote(e) && e.BParm2 == 0 && !IsNote(before)) {
      e.Ticks = before.Ticks;
      before.Ticks = 0;
      std::swap(e, before);
      j = std::max<size_t>(j - 1, 1);
    } else {
      ++j;
    }
  }
}

}  // namespace

void MidiFileModel::Convert_ROL_MID() {
  AddLog(QStringLiteral("[*] Converting AdLib ROL to Standard MIDI..."));
  uint32_t initTempo = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), initTempo)) {
    RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  int32_t melodic = 0;
  if (!SongVars.GetVar(QStringLiteral("ROL_Melodic"), melodic)) melodic = 0;
  uint16_t ticksPerBeat = 4;
  // No ticks per beat would make every delay endless; it counts as the default.
  if (!SongVars.GetVar(QStringLiteral("ROL_TicksPerBeat"), ticksPerBeat) || ticksPerBeat == 0)
    ticksPerBeat = 4;
  const long double tickFactor = 60000000.0L / ticksPerBeat / kQuarterTempo;
  const bool percussive = melodic == 0;

  if (!Chunks.empty()) {
    for (Command& e : Chunks[0].Data) ConvertTempo(e);
    QStringList names;
    for (size_t i = 1; i < Chunks.size(); ++i) {
      const RolKind kind = RolTrackKind(i);
      if (kind == RolKind::Notes)
        ConvertNotes(Chunks[i].Data, percussive);
      else
        for (Command& e : Chunks[i].Data) ConvertChange(e, kind, RolVoice(i), names);
    }

    Chunks[0].Title.clear();
    for (int i = 1; i < int(Chunks.size()); ++i) {
      std::vector<int> list;
      for (int k = i + 1; k <= i + 3; ++k)
        if (k < int(Chunks.size())) list.push_back(k);
      list.push_back(i);
      // The voice's track gets one end of track, after everything merged and no earlier than
      // the end of any of its tracks.
      uint64_t end = 0;
      for (int t : list) {
        end = std::max(end, TotalTicks(Chunks[size_t(t)].Data));
        std::erase_if(Chunks[size_t(t)].Data, IsEndOfTrack);
      }
      Chunk merged = MergeTracksUsingTicks(list, false);
      ReleasesFirst(merged.Data);
      const uint64_t last = TotalTicks(merged.Data);
      if (end > last) {
        merged.Data.push_back(EndOfTrackEvent());
        merged.Data.back().Ticks = end - last;
      }
      for (int k = int(list.size()) - 2; k >= 0; --k) DelTrack(list[size_t(k)]);
      Chunks[size_t(i)] = std::move(merged);
    }

    for (Chunk& trk : Chunks) {
      RescaledDelays delays;
      for (Command& e : trk.Data) e.Ticks = delays.Next(e.Ticks, tickFactor);
      if (trk.Data.empty() || !IsEndOfTrack(trk.Data.back())) trk.Data.push_back(EndOfTrackEvent());
    }
  }

  uint16_t division = 0;
  const bool hasDivision = SongVars.GetVar(QStringLiteral("Division"), division);
  SongVars.Clear();
  SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(1));
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(kQuarterTempo));
  if (hasDivision) SongVars.SetVar(QStringLiteral("Division"), int32_t(division));
  SongVars.SetVar(QStringLiteral("SMPTE"), int32_t(0));
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
