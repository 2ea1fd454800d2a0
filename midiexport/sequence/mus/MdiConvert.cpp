// Conversion of the AdLib MDI profile to the Standard MIDI profile. MDI is Standard MIDI with
// Dn as the channel's volume and AdLib commands carried in SysEx or sequencer-specific events:
// timbre changes (28-byte timbres), rhythm mode and pitch-bend range.
#include <algorithm>
#include <array>

#include "midiexport/sequence/mus/MusConvertSteps.h"
#include "midiexport/sequence/save/Percussion.h"

namespace midiseq {

namespace {

using adlib::ChannelTable;
using adlib::kUnset;

constexpr size_t kTimbreBytes = 28;
constexpr size_t kCommandHead = 6;  // the command's code is byte 4, its argument byte 5
using Timbre = std::array<uint8_t, kTimbreBytes>;

enum class AdLibCode : uint8_t { Timbre = 1, Rhythm = 2, BendRange = 3 };

bool IsAdLibCommand(const Command& e) {
  const std::vector<uint8_t>& d = e.DataArray;
  if (d.size() < kCommandHead) return false;
  if (e.Status == 0xF0) return true;
  return e.Status == kMetaStatus && e.BParm1 == 0x7F && d[0] == 0x00 && d[1] == 0x00 &&
         d[2] == 0x3F && d[3] == 0x00;
}

// The state of one conversion: the timbres in the order they first appear, and rhythm mode,
// which carries over from one track to the next.
struct MdiState {
  std::vector<Timbre> timbres;
  bool rhythm = false;

  uint8_t Program(const Timbre& timbre) {
    auto it = std::find(timbres.begin(), timbres.end(), timbre);
    if (it == timbres.end()) it = timbres.insert(timbres.end(), timbre);
    return uint8_t((it - timbres.begin()) % 128);
  }
};

// Converts the AdLib command at `i`; moves `i` past what it leaves in the track.
void ConvertCommand(MidiFileModel& m, int t, size_t& i, MdiState& state) {
  Command& e = m.Chunks[size_t(t)].Data[i];
  const uint8_t argument = e.DataArray[5];
  switch (AdLibCode(e.DataArray[4])) {
    case AdLibCode::Timbre: {
      const uint8_t voice = argument;
      if (voice >= 16) break;
      if ((state.rhythm && voice >= 6 && voice <= 10) ||
          e.DataArray.size() < kCommandHead + kTimbreBytes) {
        m.DelEvent(t, int(i), true);
        return;
      }
      Timbre timbre;
      std::copy_n(e.DataArray.begin() + kCommandHead, kTimbreBytes, timbre.begin());
      e.Status = uint8_t(0xC0 | voice);
      e.BParm1 = state.Program(timbre);
      e.BParm2 = 0;
      e.Len = 0;
      e.DataArray.clear();
      break;
    }
    case AdLibCode::Rhythm:
      state.rhythm = argument > 0;
      m.DelEvent(t, int(i), true);
      return;
    case AdLibCode::BendRange: {
      size_t inserted = 0;
      if (argument > 1)
        inserted = adlib::InsertPitchBendRange(m, t, i + 1, state.rhythm ? 6 : 9, argument);
      // The command's delay passes to the first controller.
      m.DelEvent(t, int(i), true);
      i += inserted;
      return;
    }
    default:
      break;
  }
  ++i;
}

void ConvertTrack(MidiFileModel& m, int t, MdiState& state) {
  std::vector<Command>& data = m.Chunks[size_t(t)].Data;
  ChannelTable V = adlib::UnsetTable();
  ChannelTable L = adlib::UnsetTable();
  size_t i = 0;
  while (i < data.size()) {
    const uint8_t status = data[i].Status;
    const uint8_t n = status & 0x0F;
    if (status >= 0xF0) {
      if (IsAdLibCommand(data[i]))
        ConvertCommand(m, t, i, state);
      else
        ++i;
      continue;
    }
    switch (status < 0x80 ? 0 : status & 0xF0) {
      case 0x80:
        if (data[i].BParm2 > 0) {
          if (data[i].BParm2 != V[n]) adlib::VolumeBeforeNote(m, t, i, V);
          data[i].BParm2 = 0;
        }
        if (L[n] == kUnset) {  // no note sounds on the channel
          m.DelEvent(t, int(i), true);
          continue;
        }
        data[i].Status = uint8_t(0x90 | n);
        if (data[i].BParm1 == 0) {
          data[i].BParm1 = L[n];
          L[n] = kUnset;
        }
        if (state.rhythm) MapPercussion(data[i]);
        break;
      case 0x90:
        if (data[i].BParm2 > 0) {
          if (data[i].BParm2 != V[n]) adlib::VolumeBeforeNote(m, t, i, V);
          data[i].BParm2 = 127;
          L[n] = data[i].BParm1;
        } else {
          L[n] = kUnset;
        }
        if (state.rhythm) MapPercussion(data[i]);
        break;
      case 0xD0: {
        Command& e = data[i];
        if (e.BParm1 == V[n]) {
          m.DelEvent(t, int(i), true);
          continue;
        }
        V[n] = e.BParm1;
        e.Status = uint8_t(0xB0 | n);
        e.BParm1 = 7;
        e.BParm2 = V[n];
        break;
      }
    }
    ++i;
  }
  if (data.empty() || !IsEndOfTrack(data.back())) {
    Command end;
    end.Status = kMetaStatus;
    end.BParm1 = kMetaEndOfTrack;
    data.push_back(end);
  }
}

}  // namespace

void MidiFileModel::Convert_MDI_MID() {
  AddLog(QStringLiteral("[*] Converting AdLib MDI to Standard MIDI..."));
  if (!adlib::HasInitTempo(*this)) return;
  MdiState state;
  for (size_t t = 0; t < Chunks.size(); ++t) {
    ConvertTrack(*this, int(t), state);
    AddLog(QStringLiteral("[+] Track #%1: %2 events converted.").arg(t).arg(Chunks[t].Data.size()));
  }
  AddLog(QStringLiteral("[+] Done."));
}

}  // namespace midiseq
