// Creation of events: the track's channel, the defaults by status, the running-status flag.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

uint8_t ControllerDefault(uint8_t controller) {
  switch (controller) {
    case 7:   // volume
    case 39:  // volume LSB
    case 117:
      return 127;
    case 8:   // balance
    case 10:  // pan
    case 40:
    case 42:
      return 64;
    default:
      return 0;
  }
}

void SetData(Command& e, std::vector<uint8_t> bytes) {
  e.Len = bytes.size();
  e.DataArray = std::move(bytes);
}

void SetMetaDefaults(Command& e, uint8_t type, int trk, uint8_t channel, uint32_t tempo) {
  switch (type) {
    case 0x00:
      e.Value = trk;
      SetData(e, {uint8_t(trk >> 8), uint8_t(trk)});
      break;
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
      e.Len = 0;
      e.DataString.clear();
      break;
    case 0x20:
      e.Value = channel;
      SetData(e, {channel});
      break;
    case 0x21:
      e.Value = 0;
      SetData(e, {0});
      break;
    case 0x51:
      // The writer encodes a tempo from Value; these bytes are a fixed placeholder.
      e.Value = tempo;
      SetData(e, {0x07, 0xA1, 0x20});
      break;
    case 0x54:
      SetData(e, {0x60, 0x00, 0x03, 0x00, 0x00});
      break;
    case 0x58:
      SetData(e, {0x06, 0x03, 0x24, 0x08});
      break;
    case 0x59:
      SetData(e, {0x00, 0x00});
      break;
    default:
      SetData(e, {});
  }
}

// Sets the fields a status names on a new event.
void SetDefaults(Command& e, uint8_t parm, int trk, uint8_t channel, uint32_t tempo) {
  const uint8_t status = e.Status;
  if (status < 0xF0) {
    switch (status & 0xF0) {
      case 0x80:
        e.BParm1 = 48;
        e.BParm2 = 0;
        break;
      case 0x90:
        e.BParm1 = 48;
        e.BParm2 = 127;
        break;
      case 0xA0:
        e.BParm1 = 48;
        e.BParm2 = 64;
        break;
      case 0xB0:
        e.BParm1 = parm;
        e.BParm2 = ControllerDefault(parm);
        break;
      case 0xC0:
        e.BParm1 = 0;
        break;
      case 0xD0:
        e.BParm1 = 64;
        break;
      case 0xE0:
        e.Value = 8192;
        break;
    }
    return;
  }
  switch (status) {
    case 0xF0:
      SetData(e, {0xF7});
      break;
    case 0xF1:
    case 0xF3:
      e.BParm1 = 0;
      break;
    case 0xF2:
      e.Value = 0;
      break;
    case 0xF7:
      SetData(e, {});
      break;
    case kMetaStatus:
      e.BParm1 = parm;
      SetMetaDefaults(e, parm, trk, channel, tempo);
      break;
  }
}

}  // namespace

// The first channel prefix decides (by the low four bits of its byte), else the first channel
// event, else the track's own index when it is a channel number.
uint8_t MidiFileModel::TrackChannel(int Trk) const {
  const std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  for (const Command& e : data)
    if (e.Status == kMetaStatus && e.BParm1 == kMetaChannelPrefix && !e.DataArray.empty())
      return e.DataArray[0] & 0x0F;
  for (const Command& e : data)
    if (e.Status >= 0x80 && e.Status < 0xF0) return e.Status & 0x0F;
  return Trk < 16 ? uint8_t(Trk) : 0;
}

void MidiFileModel::NewEvent(int Trk, int Idx, uint8_t E, uint8_t Parm) {
  InsertEvent(Trk, Idx, E, Parm);
}

bool MidiFileModel::InsertEvent(int Trk, int Idx, uint8_t E, uint8_t Parm) {
  uint32_t tempo = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), tempo)) {
    AddLog(QStringLiteral("[-] Initial Tempo is not defined."));
    return false;
  }
  if (!IsTrack(Trk)) return false;
  std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  if (Idx < 0 || size_t(Idx) > data.size()) return false;

  const uint8_t channel = TrackChannel(Trk);
  if (E < 0xF0) E = uint8_t((E & 0xF0) | channel);
  // What the kind does not name stays zero or empty: nothing comes over from the neighbours.
  Command e;
  e.Status = E;
  e.RunStatMode = E < 0xF0 && Idx > 0 && data[size_t(Idx) - 1].Status == E;
  if (E >= 0x80) SetDefaults(e, Parm, Trk, channel, tempo);
  data.insert(data.begin() + Idx, std::move(e));
  return true;
}

void MidiFileModel::AddEvent(uint8_t E, uint8_t Parm) {
  const int trk = TrkCh.ItemIndex;
  const int row = Events.Row;
  const bool inserted = InsertEvent(trk, std::max(row - 1, 0), E, Parm);
  // A missing tempo has been reported once already by the insertion.
  FillEventGrid(trk, false);
  if (inserted) {
    // The selection stays on the event before which the new one went.
    if (Chunks[size_t(trk)].Data.size() == 1)
      Events.SetRow(1);
    else
      Events.SetRow(row + 1);
  }
  ChkButtons();
  CalculateEvnts();
}

}  // namespace midiseq
