// The primitives on tracks and events, and the song summary.
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

void MidiFileModel::AddTrack() {
  Chunk track;
  track.Title = ToAnsi(TrackName);
  Command eot;
  eot.Status = kMetaStatus;
  eot.BParm1 = kMetaEndOfTrack;
  track.Data.push_back(eot);
  Chunks.push_back(std::move(track));
  AddLog(QStringLiteral("[*] Track %1 added.").arg(Chunks.size() - 1));
}

// An index that names no track changes nothing.
void MidiFileModel::DelTrack(int Idx) {
  if (!IsTrack(Idx)) return;
  const QString title = FromAnsi(Chunks[size_t(Idx)].Title);
  Chunks.erase(Chunks.begin() + Idx);
  if (title.isEmpty())
    AddLog(QStringLiteral("[*] Track %1 deleted.").arg(Idx));
  else
    AddLog(QStringLiteral("[*] Track %1 (%2) deleted.").arg(Idx).arg(title));
}

// With TimeSave the removed delay goes to the event that follows, so later events keep their
// times. False, changing nothing, for a track or an event that does not exist.
bool MidiFileModel::DelEvent(int Trk, int Idx, bool TimeSave) {
  if (!IsTrack(Trk)) return false;
  std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  if (Idx < 0 || size_t(Idx) >= data.size()) return false;
  const uint64_t ticks = data[size_t(Idx)].Ticks;
  data.erase(data.begin() + Idx);
  if (TimeSave && size_t(Idx) < data.size()) data[size_t(Idx)].Ticks += ticks;
  return true;
}

// False, changing nothing, for a count of 0, a missing track or a range outside the track.
bool MidiFileModel::DelRange(int Trk, int From, int Count, bool TimeSave) {
  if (Count == 0 || !IsTrack(Trk)) return false;
  std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  if (From < 0 || Count < 0 || int64_t(From) + Count > int64_t(data.size())) return false;
  uint64_t ticks = 0;
  for (int i = From; i < From + Count; ++i) ticks += data[size_t(i)].Ticks;
  data.erase(data.begin() + From, data.begin() + From + Count);
  if (TimeSave && size_t(From) < data.size()) data[size_t(From)].Ticks += ticks;
  return true;
}

void MidiFileModel::LogSongInfo() {
  QString type, division;
  SongVars.GetVar(QStringLiteral("MIDIType"), type);
  SongVars.GetVar(QStringLiteral("Division"), division);
  int8_t smpte = 0;
  if (!SongVars.GetVar(QStringLiteral("SMPTE"), smpte)) smpte = 0;
  AddLog(QStringLiteral("MIDI Type   ") + type);
  AddLog(QStringLiteral("Track count %1").arg(Chunks.size()));
  if (smpte < 0) {
    AddLog(QStringLiteral("Division    ") + division + QStringLiteral(" TPF"));
    AddLog(QStringLiteral("SMPTE       %1 FPS").arg(-int(smpte)));
  } else {
    AddLog(QStringLiteral("Division    ") + division + QStringLiteral(" PPQN"));
  }
}

}  // namespace midiseq
