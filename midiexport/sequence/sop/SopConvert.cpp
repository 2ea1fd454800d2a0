// Sopepos' Note events to Standard MIDI: notes that carry their duration become note-on and
// note-off pairs, the format's pitch and tempo controllers become pitch bends and tempo events,
// and the control track moves to the front. One SOP tick stays one MIDI tick.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/save/Percussion.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

constexpr uint32_t kMidiDefaultTempo = 500000;
constexpr uint32_t kMicrosecondsPerMinute = 60000000;
constexpr uint8_t kSopPitchController = 9;
constexpr uint8_t kSopTempoController = 17;

// Microseconds per quarter note of a tempo in beats per minute; a tempo of 0 counts as 120.
uint32_t TempoOfBeatsPerMinute(uint8_t bpm) {
  return kMicrosecondsPerMinute / (bpm == 0 ? 120 : bpm);
}

void SetTempo(Command& e, uint32_t tempo) {
  e.Value = tempo;
  e.DataArray = {uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)};
  e.Len = 3;
}

bool IsChannelKind(const Command& e, uint8_t kind) {
  return e.Status < 0xF0 && (e.Status & 0xF0) == kind;
}

// A note still sounding: its channel and key as the note had them before any percussion
// mapping, and the ticks until it ends, counted from the last event placed.
struct PendingNote {
  uint8_t channel;
  uint8_t key;
  uint64_t remaining;
};

// Converts the events of one track into a new list, closing every note at its own end.
class TrackConversion {
 public:
  explicit TrackConversion(bool percussive) : percussive_(percussive) {}

  std::vector<Command> Run(std::vector<Command>& in) {
    // Note-offs after the track's last other event are dropped; an end of track there is the
    // track's final one.
    size_t last = in.size();
    while (last > 0 && IsChannelKind(in[last - 1], 0x80)) --last;
    uint64_t carried = 0;  // the delay of removed note-offs, kept for the next event
    for (size_t i = 0; i < last; ++i) {
      Command e = std::move(in[i]);
      e.Ticks += carried;
      carried = 0;
      if (IsChannelKind(e, 0x80)) {
        carried = e.Ticks;
        continue;
      }
      // The final end of track waits for the notes that still sound.
      if (i + 1 == last && IsEndOfTrack(e)) e.Ticks = std::max(e.Ticks, LatestEnd());
      CloseNotesWithin(e);
      Place(std::move(e));
    }
    if (out_.empty() || !IsEndOfTrack(out_.back())) {
      Command end;
      end.Status = kMetaStatus;
      end.BParm1 = kMetaEndOfTrack;
      end.Ticks = std::max(carried, LatestEnd());
      CloseNotesWithin(end);
      out_.push_back(std::move(end));
    }
    return std::move(out_);
  }

 private:
  uint64_t LatestEnd() const {
    uint64_t latest = 0;
    for (const PendingNote& p : pending_) latest = std::max(latest, p.remaining);
    return latest;
  }

  void PlaceNoteOff(const PendingNote& p, uint64_t ticks) {
    Command off;
    off.Ticks = ticks;
    off.Status = uint8_t(0x80 | (p.channel & 0x0F));
    off.BParm1 = p.key;
    off.BParm2 = 0;
    if (percussive_) MapPercussion(off);
    out_.push_back(std::move(off));
  }

  // Places the note-offs of the notes that end within the event's delay before it: notes that
  // end together in the order they began, only the first of them carrying the delay. The
  // event keeps what is left of its delay.
  void CloseNotesWithin(Command& e) {
    while (e.Ticks > 0) {
      bool found = false;
      uint64_t m = 0;
      for (const PendingNote& p : pending_)
        if (p.remaining <= e.Ticks && (!found || p.remaining < m)) {
          m = p.remaining;
          found = true;
        }
      if (!found) {
        for (PendingNote& p : pending_) p.remaining -= e.Ticks;
        return;
      }
      bool first = true;
      std::vector<PendingNote> sounding;
      for (PendingNote& p : pending_) {
        if (p.remaining == m) {
          PlaceNoteOff(p, first ? m : 0);
          first = false;
        } else {
          p.remaining -= m;
          sounding.push_back(p);
        }
      }
      pending_ = std::move(sounding);
      e.Ticks -= m;
    }
  }

  void Place(Command e) {
    if (IsChannelKind(e, 0x90)) {
      const PendingNote note{uint8_t(e.Status & 0x0F), e.BParm1, e.Len};
      e.Len = 0;
      if (percussive_) MapPercussion(e);
      out_.push_back(std::move(e));
      if (note.remaining > 0)
        pending_.push_back(note);
      else
        PlaceNoteOff(note, 0);
      return;
    }
    if (IsChannelKind(e, 0xB0) && e.BParm1 == kSopPitchController) {
      // 100 is the centre of the format's pitch, 8192 that of a pitch bend.
      const int64_t bend = std::min<int64_t>(int64_t(e.BParm2) * 8192 / 100, 0x3FFF);
      e.Status = uint8_t(0xE0 | (e.Status & 0x0F));
      e.Value = bend;
      e.BParm1 = uint8_t(bend);
      e.BParm2 = uint8_t(bend >> 8);
    } else if (IsChannelKind(e, 0xB0) && e.BParm1 == kSopTempoController) {
      const uint8_t bpm = e.BParm2;
      e.Status = kMetaStatus;
      e.BParm1 = 0x51;
      e.BParm2 = 0;
      e.RunStatMode = false;
      SetTempo(e, TempoOfBeatsPerMinute(bpm));
    }
    out_.push_back(std::move(e));
  }

  const bool percussive_;
  std::vector<PendingNote> pending_;
  std::vector<Command> out_;
};

}  // namespace

void MidiFileModel::Convert_SOP_MID() {
  AddLog(QStringLiteral("[*] Converting Sopepos' Note to Standard MIDI..."));
  uint32_t initTempo = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), initTempo)) {
    RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  uint8_t ticksPerBeat = 12;
  if (!SongVars.GetVar(QStringLiteral("SOP_TicksPerBeat"), ticksPerBeat)) ticksPerBeat = 12;
  int32_t percussive = 0;
  SongVars.GetVar(QStringLiteral("SOP_Percussive"), percussive);
  uint8_t basicTempo = 120;
  if (!SongVars.GetVar(QStringLiteral("SOP_BasicTempo"), basicTempo)) basicTempo = 120;

  for (size_t t = 0; t < Chunks.size(); ++t) {
    std::vector<Command>& data = Chunks[t].Data;
    data = TrackConversion(percussive == 1).Run(data);
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(data.size()));
  }

  if (!Chunks.empty()) {
    // The control track, last in the format, leads a MIDI file; the titles stay in place.
    for (size_t t = Chunks.size() - 1; t > 0; --t) std::swap(Chunks[t].Data, Chunks[t - 1].Data);

    const uint32_t tempo = TempoOfBeatsPerMinute(basicTempo);
    if (tempo != kMidiDefaultTempo) {
      NewEvent(0, 0, kMetaStatus, 0x51);
      SetTempo(Chunks[0].Data[0], tempo);
    }
    // Inserted at the head in turn, so that the song name comes first.
    const std::pair<const char*, uint8_t> texts[] = {{"SOP_FileName", 0x01},
                                                     {"SOP_SongName", 0x03}};
    for (const auto& [key, type] : texts) {
      QString text;
      if (!SongVars.GetVar(QLatin1String(key), text) || text.isEmpty()) continue;
      NewEvent(0, 0, kMetaStatus, type);
      Command& e = Chunks[0].Data[0];
      e.DataString = ToAnsi(text);
      e.Len = uint64_t(e.DataString.size());
    }
  }

  SongVars.Clear();
  SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(1));
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(kMidiDefaultTempo));
  SongVars.SetVar(QStringLiteral("Division"), int32_t(ticksPerBeat));
  SongVars.SetVar(QStringLiteral("SMPTE"), int32_t(0));
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
