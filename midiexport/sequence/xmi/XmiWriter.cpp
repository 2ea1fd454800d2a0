// The Extended MIDI writer: the header form, the catalogue of one "XMID" form per track, and
// the event bytes with note durations.
#include <limits>

#include "midiexport/sequence/bytes/DeltaCodes.h"
#include "midiexport/sequence/bytes/EventBytes.h"
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

void WriteXmiEventBody(QByteArray& F, Command& e) {
  const uint8_t s = e.Status;
  if (s < 0x80) return;
  if (s < 0xA0) {  // notes carry their duration
    F.append(DataByte(e.BParm1));
    F.append(DataByte(e.BParm2));
    WriteVarLen(F, e.Len);
  } else if (s < 0xC0) {
    F.append(DataByte(e.BParm1));
    F.append(DataByte(e.BParm2));
  } else if (s < 0xE0) {
    F.append(DataByte(e.BParm1));
  } else if (s < 0xF0 || s == 0xF2) {
    WriteFourteenBits(F, e);
  } else if (s == 0xF0 || s == 0xF7) {
    WriteVarLen(F, e.DataArray.size());
    AppendBytes(F, e.DataArray);
  } else if (s == 0xF1 || s == 0xF3) {
    F.append(DataByte(e.BParm1));
  } else if (s == kMetaStatus) {
    WriteMetaEvent(F, e);
  }
}

// (patch, bank) pairs in the order the patches first appear. Controller 114 gives the bank of
// the last patch while that one has none; a patch already listed adds nothing.
QByteArray TimbreList(const Chunk& trk) {
  QByteArray list;
  for (const Command& e : trk.Data) {
    const uint8_t kind = e.Status & 0xF0;
    if (kind == 0xB0 && e.BParm1 == 114) {
      if (list.size() % 2 == 1) list.append(static_cast<char>(e.BParm2));
    } else if (kind == 0xC0) {
      bool listed = false;
      for (qsizetype k = 0; k < list.size(); k += 2)
        listed = listed || uint8_t(list[k]) == e.BParm1;
      if (listed) continue;
      if (list.size() % 2 == 1) list.append('\0');
      list.append(static_cast<char>(e.BParm1));
    }
  }
  if (list.size() % 2 == 1) list.append('\0');
  return list;
}

// The TIMB chunk (when there are timbres) and the EVNT chunk, padded to an even length.
QByteArray TrackChunks(MidiFileModel& m, Chunk& trk) {
  QByteArray body;
  const QByteArray timbres = TimbreList(trk);
  if (!timbres.isEmpty()) {
    body.append("TIMB", 4);
    AppendBE32(body, uint32_t(timbres.size() + 2));
    AppendLE16(body, uint16_t(timbres.size() / 2));
    body.append(timbres);
  }
  QByteArray events;
  m.WriteTrackData_XMI(events, trk);
  if (events.size() % 2 == 1) events.append('\0');
  body.append("EVNT", 4);
  AppendBE32(body, uint32_t(events.size()));
  body.append(events);
  return body;
}

}  // namespace

void MidiFileModel::WriteTrackData_XMI(QByteArray& F, Chunk& Trk) {
  for (Command& e : Trk.Data) {
    WriteDeltaXMI(F, e.Ticks);
    F.append(static_cast<char>(e.Status));
    WriteXmiEventBody(F, e);
  }
}

bool MidiFileModel::WriteXMI(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing Extended MIDI file..."));
  uint16_t type = 0;
  if (!SongVars.GetVar(QStringLiteral("MIDIType"), type)) {
    AddLog(QStringLiteral("[-] MIDI Type is not defined."));
    return false;
  }
  if (type == 1) AddLog(QStringLiteral("[*] Warning: MIDI Type-1 is not supported by XMIDI."));
  if (type != 0 && Chunks.size() > std::numeric_limits<uint16_t>::max()) {
    AddLog(QStringLiteral("[-] Sequence too large for this format."));
    return false;
  }

  AddLog(QStringLiteral("[*] Writing XMIDI header..."));
  F.append("FORM", 4);
  AppendBE32(F, 14);
  F.append("XDIRINFO", 8);
  AppendBE32(F, 2);
  AppendLE16(F, 0);  // the form count, filled in at the end
  F.append("CAT ", 4);
  AppendBE32(F, 0);  // the catalogue's size, filled in at the end
  F.append("XMID", 4);

  uint16_t forms = 0;
  for (size_t i = 0; i < Chunks.size(); ++i) {
    if (type == 0 && int64_t(i) != TrkCh.ItemIndex) continue;
    AddLog(QStringLiteral("[*] Writing track %1...").arg(i));
    F.append("FORM", 4);
    const QByteArray body = TrackChunks(*this, Chunks[i]);
    AppendBE32(F, uint32_t(body.size() + 4));
    F.append("XMID", 4);
    F.append(body);
    AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(body.size()));
    ++forms;
  }
  F[20] = static_cast<char>(forms);
  F[21] = static_cast<char>(forms >> 8);
  PatchBE32(F, 26, uint32_t(F.size() - 30));
  if (type == 0) CountLeftOutTracks(int(TrkCh.ItemIndex), "MIDI Type-0", kTypeZeroAdvice);
  Progress = 0;
  return true;
}

}  // namespace midiseq
