// The stage counter, the conductor track, and the event appenders the track stages share.
#include "midiexport/export/ExportStages.h"

#include <algorithm>
#include <utility>

#include "midiexport/export/StepTicks.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiexport {

using midiseq::Command;

namespace {

constexpr uint8_t kMeta = 0xFF;

uint8_t DataByte(int v) {
  return uint8_t(std::clamp(v, 0, 127));
}

void SetText(Command& e, const QString& text) {
  e.DataString = midiseq::ToAnsi(text);
  e.Len = uint64_t(e.DataString.size());
}

// Numerator, denominator as a power of two, clocks per click, 32nd notes per quarter.
std::vector<uint8_t> TimeSignatureBytes(int index) {
  static const uint8_t kRows[7][2] = {{2, 2}, {3, 2}, {4, 2}, {2, 1}, {3, 1}, {4, 1}, {3, 3}};
  // The combo box always holds one of its seven items; anything else reads as its 4/4.
  const auto& row = kRows[index >= 0 && index < 7 ? index : 2];
  return {row[0], row[1], 0x18, 0x08};
}

}  // namespace

ExportStages::ExportStages(midiseq::MidiFileModel& model, ExportSong song)
    : m_(model), song_(std::move(song)) {}

void ExportStages::RunStage() {
  switch (Tag) {
    case 0:
      EditTrack0();
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      EditTrack(Tag);
      break;
    case 5:
      EditTrack5();
      break;
    default:
      break;
  }
}

Command* ExportStages::Append(int Trk, uint8_t status, uint8_t parm) {
  if (Trk < 0 || size_t(Trk) >= m_.Chunks.size()) return nullptr;
  std::vector<Command>& data = m_.Chunks[size_t(Trk)].Data;
  const size_t before = data.size();
  const int idx = before == 0 ? 0 : int(before) - 1;  // just before the end of track
  m_.NewEvent(Trk, idx, status, parm);
  if (data.size() == before) return nullptr;
  return &data[size_t(idx)];
}

Command* ExportStages::AppendController(int Trk, uint8_t controller, int value) {
  Command* e = Append(Trk, 0xB0, controller);
  if (e) e->BParm2 = DataByte(value);
  return e;
}

int ExportStages::AddStageTrack() {
  m_.AddTrack();
  m_.RefTrackList();
  const int trk = int(m_.Chunks.size()) - 1;
  m_.SetTrkChIndex(trk);
  return trk;
}

// Port, name, program, volume, pan, expression 127, reverb 100, chorus 0, all at the song's
// start: a delay here would put every note of the track after its step.
void ExportStages::AppendHead(int Trk, int program, int volume, int pan, uint8_t channel) {
  channel_ = channel;
  Append(Trk, kMeta, 0x21);
  if (Command* name = Append(Trk, kMeta, 0x03)) SetText(*name, m_.TrackName);
  if (Command* prog = Append(Trk, 0xC0)) {
    prog->Status = uint8_t(0xC0 | channel);
    prog->BParm1 = DataByte(program);
  }
  AppendController(Trk, 0x07, volume);
  AppendController(Trk, 0x0A, pan);
  AppendController(Trk, 0x0B, 127);
  AppendController(Trk, 0x5B, 100);
  Append(Trk, 0xB0, 0x5D);
}

void ExportStages::EditNoteOn() {
  AppendNote(true);
}

void ExportStages::EditNoteOff() {
  AppendNote(false);
}

void ExportStages::AppendNote(bool on) {
  const int trk = m_.CurTrack;
  if (trk < 0 || size_t(trk) >= m_.Chunks.size()) return;
  m_.BtnEditModeText = on ? QStringLiteral("Event: Note On") : QStringLiteral("Event: Note Off");
  // On channel 10 the value is the key itself; elsewhere a position in the descending key list.
  const bool drums = channel_ == 9;
  int position = m_.NoteNr;
  if (!drums) {
    if (m_.NoteBass) position = m_.NoteNrBass;
    if (m_.Note2) position = m_.NoteNr2;
    if (m_.Note3) position = m_.NoteNr3;
    if (m_.Note4) position = m_.NoteNr4;
  }
  const int key = drums ? position : 127 - position;
  const int64_t delay = on ? (m_.StartDelay ? int64_t{m_.EmptyDelta} : m_.OnTicks) : m_.OffTicks;
  const uint64_t ticks = uint64_t(std::max<int64_t>(delay, 0)) + carry_;
  if (key < 0 || key > 127) {
    carry_ = ticks;
    return;
  }
  carry_ = 0;
  // The event a new note event gets before the end of track, made here at once: looking up
  // the track's channel for each of many thousand notes would cost the square of their number.
  std::vector<Command>& data = m_.Chunks[size_t(trk)].Data;
  Command e;
  e.Ticks = ticks;
  e.Status = uint8_t((on ? 0x90 : 0x80) | channel_);
  e.BParm1 = uint8_t(key);
  e.BParm2 = on ? DataByte(m_.Velocity2) : 0;
  const size_t idx = data.empty() ? 0 : data.size() - 1;
  e.RunStatMode = idx > 0 && data[idx - 1].Status == e.Status;
  data.insert(data.begin() + std::ptrdiff_t(idx), std::move(e));
}

void ExportStages::CloseTrack(int Trk) {
  std::vector<Command>& data = m_.Chunks[size_t(Trk)].Data;
  if (carry_ && !data.empty()) data.back().Ticks += carry_;
  carry_ = 0;
}

// What the tool window's editor leaves after a stage: the selection on the track's end of track,
// the commands and the counts. The event list itself is filled for the conductor track, the one
// shown when the export ends; filling it with the text of every event of the longer tracks,
// which no one sees, would cost more than building them.
void ExportStages::Refresh(int Trk, bool fillList) {
  if (fillList) m_.FillEvents(Trk);
  m_.Events.SetRow(m_.Events.RowCount() - 1);
  m_.ChkButtons();
  m_.CalculateEvnts();
}

void ExportStages::EditTrack0() {
  m_.MNewClick();
  m_.TrackName = song_.SongName;
  Append(0, kMeta, 0x21);
  if (Command* name = Append(0, kMeta, 0x03)) SetText(*name, m_.TrackName);
  if (Command* copyright = Append(0, kMeta, 0x02)) SetText(*copyright, song_.Copyright);
  if (Command* time = Append(0, kMeta, 0x58)) {
    time->DataArray = TimeSignatureBytes(song_.TimeSignIndex);
    time->Len = time->DataArray.size();
  }
  if (Command* key = Append(0, kMeta, 0x59)) {
    // No sharps or flats; major only when the key box says so.
    key->DataArray = {0, uint8_t(song_.Settings().melodic[1].key == 0 ? 0 : 1)};
    key->Len = 2;
  }
  m_.DeltaTick = TempoOf(song_.Interval());
  if (Command* tempo = Append(0, kMeta, 0x51)) tempo->Value = m_.DeltaTick;
  m_.TrackName.clear();
  // The event list names the key signature by track 1's root while the conductor is shown.
  m_.Exporting = true;
  Refresh(0, true);
  m_.Exporting = false;
  ++Tag;
}

}  // namespace midiexport
