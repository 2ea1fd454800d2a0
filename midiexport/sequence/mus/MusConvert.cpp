// Conversion between the Standard MIDI profile and the AdLib MUS and IMS profiles.
//
// In the MUS profile each channel is one voice (0 to 8, or 0 to 10 in percussive mode, where
// 6 to 10 are the drums); a note carries its voice's volume as its velocity, An sets the
// volume with one byte, a tempo change is F0 7F 00 i f F7 (the basic tempo times i + f / 128)
// and FC ends the song. IMS differs in its notes: 8n with a velocity begins a note and ends the
// voice's previous one.
#include <cmath>
#include <limits>

#include "midiexport/sequence/mus/MusConvertSteps.h"
#include "midiexport/sequence/save/Percussion.h"
#include "midiexport/sequence/save/XmiScale.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

using adlib::ChannelTable;
using adlib::kUnset;

constexpr uint32_t kMusDefaultTempo = 500000;  // microseconds per quarter note
constexpr uint8_t kEndOfSong = 0xFC;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaInstrumentName = 0x04;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kLastMelodicVoice = 8;
constexpr uint8_t kLastPercussiveVoice = 10;

uint8_t VolumeOr127(const ChannelTable& V, uint8_t n) {
  // A channel whose entry is no 7-bit value, having no volume yet, plays at full volume.
  return V[n] < 128 ? V[n] : 127;
}

// The tempo as the MUS multiplier of the initial tempo; a tempo of 0 keeps the initial one.
std::vector<uint8_t> MusTempo(uint32_t initTempo, int64_t tempo) {
  const long double m = tempo > 0 ? (long double)initTempo / (long double)tempo : 1.0L;
  const long double whole = std::floor(m);
  // The fraction is in 128ths: an initial tempo of 500000 and a new one of 400000 give 1.25,
  // stored as 1 and 32.
  const long double fraction = std::nearbyint((m - whole) * 128.0L);
  return {0x7F, 0x00, uint8_t(uint64_t(whole)), uint8_t(uint64_t(fraction)), 0xF7};
}

// The tempo in microseconds per quarter note of a MUS tempo change, within the three bytes of
// a tempo event.
int64_t MidiTempo(const std::vector<uint8_t>& data) {
  // The caller makes sure that four bytes exist. Bytes 1 and 32 give 1.25 and so 400000
  // microseconds.
  const long double m = data[2] + data[3] / 128.0L;
  if (m == 0) return kMusDefaultTempo;
  // The smallest multiplier, 1/128, would give 64000000, which three bytes cannot hold, so it is
  // capped.
  return int64_t(std::min(std::nearbyint(kMusDefaultTempo / m), 16777215.0L));
}

// One track of Convert_MID_MUS; the first track name found becomes the tune's name.
void TrackMidiToMus(MidiFileModel& m, int t, uint32_t initTempo, QByteArray& tuneName) {
  std::vector<Command>& data = m.Chunks[size_t(t)].Data;
  ChannelTable V = adlib::UnsetTable();
  size_t i = 0;
  while (i < data.size()) {
    Command& e = data[i];
    const uint8_t n = e.Status & 0x0F;
    bool remove = false;
    if (e.Status >= 0x80 && e.Status < 0xF0) {
      switch (e.Status & 0xF0) {
        case 0x80:
          e.BParm2 = VolumeOr127(V, n);
          break;
        case 0x90:
          // Velocity 0 must stay 0, as it ends the note.
          if (e.BParm2 > 0) e.BParm2 = VolumeOr127(V, n);
          break;
        case 0xA0:
          // Aftertouch has to go because An means volume in the MUS profile and would be read as
          // such.
          remove = true;
          break;
        case 0xB0:
          // Of the controllers only channel volume (7) is kept, and only where it changes the
          // value in V.
          if (e.BParm1 != 7 || e.BParm2 == V[n]) {
            remove = true;
          } else {
            V[n] = e.BParm2;
            // B2 07 64 becomes A2 64: the volume moves into the first parameter.
            e.Status = uint8_t(0xA0 | n);
            e.BParm1 = V[n];
            e.BParm2 = 0;
          }
          break;
      }
    } else if (e.Status == kMetaStatus) {
      if (e.BParm1 == kMetaEndOfTrack) {
        e.Status = kEndOfSong;
      } else if (e.BParm1 == kMetaTempo) {
        e.Status = 0xF0;
        e.DataArray = MusTempo(initTempo, e.Value);
        e.Len = e.DataArray.size();
      } else {
        // The name is taken before the event is deleted. An empty name does not count, so a later
        // one can still be used.
        if (e.BParm1 == kMetaTrackName && tuneName.isEmpty()) tuneName = e.DataString;
        remove = true;
      }
    }
    // After a deletion the next event stands at index i, so i advances only when the event stays.
    if (remove)
      m.DelEvent(t, int(i), true);
    else
      ++i;
  }
  // A track without an end event gets its FC here; an empty track stays empty.
  if (!data.empty() && data.back().Status != kEndOfSong)
    adlib::Insert(m, t, data.size(), kEndOfSong);
}

// One track of Convert_MUS_MID (or of Convert_IMS_MID when `ims`).
void TrackMusToMidi(MidiFileModel& m, int t, bool ims, bool percussive) {
  std::vector<Command>& data = m.Chunks[size_t(t)].Data;
  const uint8_t lastVoice = percussive ? kLastPercussiveVoice : kLastMelodicVoice;
  const QString namePrefix = ims ? QStringLiteral("IMS_Name#") : QStringLiteral("SND_Name#");
  // V holds the last volume of each voice, L the key of its latest note. Both start unset for each
  // track.
  ChannelTable V = adlib::UnsetTable();
  ChannelTable L = adlib::UnsetTable();
  size_t i = 0;
  while (i < data.size()) {
    const uint8_t status = data[i].Status;
    const uint8_t n = status & 0x0F;
    if (status < 0xF0 && n > lastVoice) {
      m.DelEvent(t, int(i), true);
      continue;
    }
    // Below F0 the low nibble is the voice and is cut off; from F0 on the whole byte names the
    // event.
    const uint8_t kind = status < 0xF0 ? status & 0xF0 : status;
    if (kind == 0x80 || kind == 0x90) {
      if (data[i].BParm2 > 0) {
        // The note's velocity turns into a volume event, and the note itself then gets a fixed 127
        // or 0. The code indexes data[i] anew after such calls, since an insertion can move the
        // events in memory.
        if (data[i].BParm2 != V[n]) adlib::VolumeBeforeNote(m, t, i, V);
        if (kind == 0x80 && ims) {
          // IMS has no separate end for the previous note, so a 9n with velocity 0 for its key is
          // put in front of the new one.
          if (L[n] != kUnset) {
            if (Command* off = adlib::InsertBeforeNote(m, t, i, 0x90)) {
              off->BParm1 = L[n];
              off->BParm2 = 0;
              // Mapped here because the call after the branches reaches only data[i].
              if (percussive) MapPercussion(*off);
            }
          }
          data[i].Status = uint8_t(0x90 | n);
          data[i].BParm2 = 127;
          // L takes the key before MapPercussion sees it, so the later note end goes through the
          // same mapping from the same key.
          L[n] = data[i].BParm1;
        } else if (kind == 0x80) {
          data[i].BParm2 = 0;
        } else {
          data[i].BParm2 = 127;
          L[n] = data[i].BParm1;
        }
      }
      if (percussive) MapPercussion(data[i]);
    } else if (kind == 0xA0) {
      Command& e = data[i];
      if (e.BParm1 == V[n]) {
        m.DelEvent(t, int(i), true);
        continue;
      }
      V[n] = e.BParm1;
      e.Status = uint8_t(0xB0 | n);
      e.BParm1 = 7;
      e.BParm2 = V[n];
    } else if (kind == 0xC0) {
      // In percussive mode voices 6 to 10 are drums, which take no program.
      if (percussive && n > 5) {
        m.DelEvent(t, int(i), true);
        continue;
      }
      QString name;
      if (m.SongVars.GetVar(namePrefix + QString::number(data[i].BParm1), name)) {
        if (Command* e = adlib::Insert(m, t, i, kMetaStatus, kMetaInstrumentName)) {
          e->DataString = ToAnsi(name);
          // Steps over the new name event to the program change. Without it the loop would meet
          // the same program change again and insert names without end.
          ++i;
        }
      }
    } else if (kind == 0xF0) {
      Command& e = data[i];
      if (e.Len == 5 && e.DataArray.size() >= 4 && e.DataArray[0] == 0x7F) {
        e.Status = kMetaStatus;
        e.BParm1 = kMetaTempo;
        // Reads the MUS bytes before they are overwritten below.
        e.Value = MidiTempo(e.DataArray);
        const auto v = static_cast<uint64_t>(e.Value);
        // Highest byte first: 500000 becomes 07 A1 20.
        e.DataArray = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        e.Len = 3;
      }
    } else if (kind == kEndOfSong) {
      data[i].Status = kMetaStatus;
      data[i].BParm1 = kMetaEndOfTrack;
    }
    ++i;
  }
}

// Shared by both directions to Standard MIDI; `ims` decides the log line, the prefix of the
// instrument names and how 8n is treated. Tracks are changed in place, so the checks for missing
// variables come before the first of them.
void ConvertMusToMidi(MidiFileModel& m, bool ims) {
  m.AddLog(ims ? QStringLiteral("[*] Converting AdLib IMS to Standard MIDI...")
               : QStringLiteral("[*] Converting AdLib MUS to Standard MIDI..."));
  SongVarStore& vars = m.SongVars;
  uint16_t ticksPerBeat = 0;
  if (!vars.GetVar(QStringLiteral("MUS_TicksPerBeat"), ticksPerBeat) || ticksPerBeat == 0) {
    m.RefuseConversion(QStringLiteral("[-] Ticks Per Beat is not defined."));
    return;
  }
  if (!adlib::HasInitTempo(m)) return;
  // Scales the delays to fit the default tempo: 120 ticks per beat give 1, and 60 give 1000000 /
  // 500000 = 2, doubling each delay.
  const long double factor = 60000000.0L / ticksPerBeat / kMusDefaultTempo;
  int32_t percussiveMode = 0;
  const bool percussive =
      vars.GetVar(QStringLiteral("MUS_Percussive"), percussiveMode) && percussiveMode > 0;
  uint8_t bendRange = 0;
  const bool setsBendRange =
      vars.GetVar(QStringLiteral("MUS_PitchBendRange"), bendRange) && bendRange > 1;
  QString tuneName;
  vars.GetVar(QStringLiteral("MUS_TuneName"), tuneName);

  for (size_t t = 0; t < m.Chunks.size(); ++t) {
    TrackMusToMidi(m, int(t), ims, percussive);
    std::vector<Command>& data = m.Chunks[t].Data;
    RescaledDelays delays;
    for (Command& e : data) e.Ticks = delays.Next(e.Ticks, factor);
    // Percussive mode leaves six melodic voices, otherwise there are nine. A range of 0 or 1
    // inserts nothing.
    if (setsBendRange) adlib::InsertPitchBendRange(m, int(t), 0, percussive ? 6 : 9, bendRange);
    if (t == 0 && !tuneName.isEmpty()) {
      // Inserted at index 0 after the bend range, so the name comes first in the track.
      if (Command* e = adlib::Insert(m, 0, 0, kMetaStatus, kMetaTrackName))
        e->DataString = ToAnsi(tuneName);
    }
    m.AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(data.size()));
  }

  // Read before Clear, which drops all variables, including the instrument names that the tracks
  // needed above.
  uint16_t division = 0;
  const bool hasDivision = vars.GetVar(QStringLiteral("Division"), division);
  vars.Clear();
  // Type 0 holds one track: a song of several stays type 1, so that a save keeps them all.
  vars.SetVar(QStringLiteral("MIDIType"), int32_t(m.Chunks.size() > 1 ? 1 : 0));
  vars.SetVar(QStringLiteral("InitTempo"), int64_t(kMusDefaultTempo));
  vars.SetVar(QStringLiteral("SMPTE"), int32_t(0));
  if (hasDivision) vars.SetVar(QStringLiteral("Division"), int32_t(division));
  m.AddLog(QStringLiteral("[+] Done."));
}

}  // namespace

void MidiFileModel::Convert_MID_MUS() {
  AddLog(QStringLiteral("[*] Converting Standard MIDI to AdLib MUS..."));
  uint32_t initTempo = 0;
  // Zero is refused as well because the tempo is a divisor further down.
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), initTempo) || initTempo == 0) {
    RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  QByteArray tuneName;
  for (size_t t = 0; t < Chunks.size(); ++t) {
    TrackMidiToMus(*this, int(t), initTempo, tuneName);
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(Chunks[t].Data.size()));
  }
  SongVars.SetVar(QStringLiteral("MUS_Version"), int32_t(1));
  SongVars.SetVar(QStringLiteral("MUS_ID"), int32_t(0));
  SongVars.SetVar(QStringLiteral("MUS_TuneName"), FromAnsi(tuneName));
  // Whole beats per minute: 500000 gives 120, which ConvertMusToMidi turns back into a factor of
  // 1.
  SongVars.SetVar(QStringLiteral("MUS_TicksPerBeat"), int64_t(60000000 / initTempo));
  SongVars.SetVar(QStringLiteral("MUS_Percussive"), int32_t(1));
  SongVars.SetVar(QStringLiteral("MUS_PitchBendRange"), int32_t(1));
  uint16_t division = 0;
  if (SongVars.GetVar(QStringLiteral("Division"), division))
    SongVars.SetVar(QStringLiteral("MUS_BasicTempo"), int32_t(division));
  // Stores the number as it was read, so a text like "+500000" becomes "500000"; the row keeps its
  // place.
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(initTempo));
  AddLog(QStringLiteral("[+] Done."));
}

void MidiFileModel::Convert_MUS_MID() {
  ConvertMusToMidi(*this, false);
}

void MidiFileModel::Convert_IMS_MID() {
  ConvertMusToMidi(*this, true);
}

}  // namespace midiseq
