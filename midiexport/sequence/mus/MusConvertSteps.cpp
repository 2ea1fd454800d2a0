#include "midiexport/sequence/mus/MusConvertSteps.h"

namespace midiseq::adlib {

Command* Insert(MidiFileModel& m, int trk, size_t at, uint8_t status, uint8_t parm) {
  std::vector<Command>& data = m.Chunks[size_t(trk)].Data;
  const size_t before = data.size();
  m.NewEvent(trk, int(at), status, parm);
  return data.size() > before ? &data[at] : nullptr;
}

bool HasInitTempo(MidiFileModel& m) {
  uint32_t tempo = 0;
  if (m.SongVars.GetVar(QStringLiteral("InitTempo"), tempo)) return true;
  m.RefuseConversion(QStringLiteral("[-] Initial Tempo is not defined."));
  return false;
}

Command* InsertBeforeNote(MidiFileModel& m, int trk, size_t& i, uint8_t status) {
  const uint8_t channel = m.Chunks[size_t(trk)].Data[i].Status & 0x0F;
  Command* e = Insert(m, trk, i, status & 0xF0, 7);
  if (!e) return nullptr;
  Command& note = m.Chunks[size_t(trk)].Data[i + 1];
  e->Status = uint8_t((status & 0xF0) | channel);
  e->Ticks = note.Ticks;
  note.Ticks = 0;
  ++i;
  return e;
}

void VolumeBeforeNote(MidiFileModel& m, int trk, size_t& i, ChannelTable& V) {
  const Command& note = m.Chunks[size_t(trk)].Data[i];
  const uint8_t velocity = note.BParm2;
  V[note.Status & 0x0F] = velocity;
  if (Command* c = InsertBeforeNote(m, trk, i, 0xB0)) {
    c->BParm1 = 7;
    c->BParm2 = velocity;
  }
}

size_t InsertPitchBendRange(MidiFileModel& m, int trk, size_t at, int channels, uint8_t range) {
  struct Controller {
    uint8_t number;
    uint8_t value;
  };
  // RPN 0 (pitch-bend sensitivity) selected, set, then deselected.
  const Controller set[] = {{100, 0}, {101, 0}, {6, range}, {100, 127}, {101, 127}};
  size_t inserted = 0;
  for (int c = 0; c < channels; ++c) {
    for (const Controller& ctl : set) {
      Command* e = Insert(m, trk, at + inserted, 0xB0, ctl.number);
      if (!e) return inserted;
      e->Status = uint8_t(0xB0 | c);
      e->BParm2 = ctl.value;
      ++inserted;
    }
  }
  return inserted;
}

}  // namespace midiseq::adlib
