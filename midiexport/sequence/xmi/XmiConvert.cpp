// Between the Standard MIDI profile and the Extended MIDI one: note-offs become durations on
// the note-ons and back, and delays move between the song's tempo and a fixed clock.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/save/XmiScale.h"

namespace midiseq {

namespace {

constexpr uint32_t kDefaultTempo = 500000;
constexpr uint16_t kXmiDivision = 60;

bool IsNoteOn(const Command& e) {
  return (e.Status & 0xF0) == 0x90 && e.BParm2 > 0;
}

// A note-off, or a note-on of velocity 0.
bool IsNoteOff(const Command& e) {
  const uint8_t kind = e.Status & 0xF0;
  return kind == 0x80 || (kind == 0x90 && e.BParm2 == 0);
}

bool IsTempo(const Command& e) {
  return e.Status == kMetaStatus && e.BParm1 == 0x51;
}

// The tempo that the next delays run at; a tempo event's value from its position on.
struct TempoFollower {
  long double current;
  void Pass(const Command& e) {
    if (IsTempo(e)) current = static_cast<long double>(e.Value);
  }
};

// Gives every note-on the time to the next note-off of its channel and key (to the track's end
// when none follows) and removes the note-offs, their delays going to the events after them.
void PairNotes(std::vector<Command>& data) {
  struct Pending {
    uint8_t channel;
    uint8_t key;
    size_t index;
    uint64_t time;
  };
  std::vector<Pending> pending;
  for (size_t i = 0; i < data.size(); ++i) {
    Command& e = data[i];
    if (e.Ticks > 0)
      for (Pending& p : pending) p.time += e.Ticks;
    const uint8_t channel = e.Status & 0x0F;
    if (IsNoteOff(e)) {
      std::erase_if(pending, [&](const Pending& p) {
        if (p.channel != channel || p.key != e.BParm1) return false;
        data[p.index].Len = p.time;
        return true;
      });
    } else if (IsNoteOn(e)) {
      pending.push_back({channel, e.BParm1, i, 0});
    }
  }
  for (const Pending& p : pending) data[p.index].Len = p.time;

  std::vector<Command> kept;
  kept.reserve(data.size());
  uint64_t carry = 0;
  for (Command& e : data) {
    if (IsNoteOff(e)) {
      carry += e.Ticks;
      continue;
    }
    e.Ticks += carry;
    carry = 0;
    kept.push_back(std::move(e));
  }
  data = std::move(kept);
}

Command NoteOff(uint8_t channel, uint8_t key, uint64_t ticks, const std::vector<Command>& out) {
  Command off;
  off.Status = uint8_t(0x80 | channel);
  off.BParm1 = key;
  off.Ticks = ticks;
  off.RunStatMode = !out.empty() && out.back().Status == off.Status;
  return off;
}

// Puts a note-off after each note-on where its duration ends: notes ending together in the
// order they started, the first carrying the delay. Notes that outlast a final end of track
// end before it, which then moves to the end of the longest. Gives the number of notes still
// sounding at the end, which are dropped.
size_t UnpairNotes(std::vector<Command>& data) {
  struct Pending {
    uint8_t channel;
    uint8_t key;
    uint64_t remaining;
  };
  std::vector<Pending> pending;
  std::vector<Command> out;
  out.reserve(data.size() * 2);
  uint64_t carry = 0;  // the delay of a removed note-off, for the event after it
  for (size_t i = 0; i < data.size(); ++i) {
    Command e = std::move(data[i]);
    e.Ticks += carry;
    carry = 0;
    // A note-off of the profile goes before its delay ends any note: the whole delay moves to
    // the next event, which places the note-offs within it.
    if ((e.Status & 0xF0) == 0x80) {
      carry = e.Ticks;
      continue;
    }
    for (bool again = true; again;) {
      again = false;
      while (e.Ticks > 0) {
        uint64_t m = 0;
        bool ends = false;
        for (const Pending& p : pending)
          if (p.remaining <= e.Ticks && (!ends || p.remaining < m)) {
            m = p.remaining;
            ends = true;
          }
        if (!ends) {
          for (Pending& p : pending) p.remaining -= e.Ticks;
          break;
        }
        bool first = true;
        std::vector<Pending> still;
        for (Pending& p : pending) {
          if (p.remaining != m) {
            p.remaining -= m;
            still.push_back(p);
            continue;
          }
          out.push_back(NoteOff(p.channel, p.key, first ? m : 0, out));
          first = false;
        }
        pending = std::move(still);
        e.Ticks -= m;
      }
      if (!pending.empty() && i + 1 == data.size() && IsEndOfTrack(e)) {
        // The remaining times count from this event; the end moves past the longest of them.
        uint64_t longest = 0;
        for (Pending& p : pending) {
          longest = std::max(longest, p.remaining);
          p.remaining += e.Ticks;
        }
        e.Ticks += longest;
        again = true;
      }
    }
    const uint8_t kind = e.Status & 0xF0;
    if (kind == 0x90 && e.Len == 0) {
      const uint8_t channel = e.Status & 0x0F, key = e.BParm1;
      out.push_back(std::move(e));
      out.push_back(NoteOff(channel, key, 0, out));
      continue;
    }
    if (kind == 0x90) {
      pending.push_back({uint8_t(e.Status & 0x0F), e.BParm1, e.Len});
      e.Len = 0;
    }
    out.push_back(std::move(e));
  }
  data = std::move(out);
  return pending.size();
}

}  // namespace

void MidiFileModel::Convert_MID_XMI() {
  AddLog(QStringLiteral("[*] Converting Standard MIDI to Extended MIDI..."));
  uint32_t t0 = kDefaultTempo;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), t0)) t0 = kDefaultTempo;
  uint16_t type = 0, division = 0;
  SongVars.GetVar(QStringLiteral("MIDIType"), type);
  if (!SongVars.GetVar(QStringLiteral("Division"), division) || division == 0) {
    RefuseConversion(QStringLiteral("[-] Division is not defined."));
    return;
  }
  if (type == 1) {
    AddLog(QStringLiteral("[*] Warning: MIDI Type-1 is not supported by XMIDI."));
    MergeTracksByTicks({});
  }
  // Division × T0 in 64 bits, the whole scale in extended precision.
  const long double base = static_cast<long double>(uint64_t(division) * t0);
  TempoFollower tempo{static_cast<long double>(t0)};
  for (size_t t = 0; t < Chunks.size(); ++t) {
    std::vector<Command>& data = Chunks[t].Data;
    RescaledDelays delays;
    for (Command& e : data) {
      e.Ticks = delays.Next(e.Ticks, 60.0L * tempo.current / base);
      tempo.Pass(e);
    }
    PairNotes(data);
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(data.size()));
  }
  SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(2));
  SongVars.SetVar(QStringLiteral("Division"), int32_t(kXmiDivision));
  AddLog(QStringLiteral("[+] Done."));
}

void MidiFileModel::Convert_XMI_MID() {
  AddLog(QStringLiteral("[*] Converting Extended MIDI to Standard MIDI..."));
  uint32_t t0 = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), t0)) {
    RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  TempoFollower tempo{static_cast<long double>(t0)};
  for (size_t t = 0; t < Chunks.size(); ++t) {
    std::vector<Command>& data = Chunks[t].Data;
    const size_t open = UnpairNotes(data);
    if (open > 0)
      AddLog(QStringLiteral("[*] Warning: There are %1 active notes at track end.").arg(open));
    RescaledDelays delays;
    for (Command& e : data) {
      // A tempo of 0 would stretch every delay without end; the delays then keep their length.
      const long double factor =
          tempo.current > 0 ? static_cast<long double>(t0) / tempo.current : 1.0L;
      e.Ticks = delays.Next(e.Ticks, factor);
      tempo.Pass(e);
    }
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(data.size()));
  }
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
