// The window's life, the track selector, the event grid and the status figures.
#include <algorithm>
#include <cmath>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

// Keeps the selector, event grid, command states and status figures in step with Chunks and
// SongVars. A new selection passes from SetTrkChIndex to TrkChChange, which refills the grid
// unless NotChange is set. Grid row 0 holds the headings, so event i sits in row i + 1. FillEvents
// has to come before ChkButtons, which reads the grid's row and row count.
void EventGrid::SetRowCount(int count) {
  Cells.resize(size_t(std::max(count, 1)));
  // Shrinking from 10 rows to 4 moves a selection on row 9 to row 3.
  if (Row >= RowCount()) Row = RowCount() - 1;
}

void EventGrid::SetRow(int row) {
  if (row >= 0 && row < RowCount()) Row = row;
}

void RangeSpin::Clamp() {
  // std::clamp is undefined when Min exceeds Max, so SetMin and SetMax adjust the other bound
  // first. With 1 to 5 and value 3, SetMin(8) gives 8 for all three.
  Value = std::clamp(Value, Min, Max);
}

// A new maximum below the minimum takes the minimum with it, and the other way round.
void RangeSpin::SetMin(double v) {
  Min = v;
  Max = std::max(Max, Min);
  Clamp();
}

void RangeSpin::SetMax(double v) {
  Max = v;
  Min = std::min(Min, Max);
  Clamp();
}

void RangeSpin::SetValue(double v) {
  Value = v;
  Clamp();
}

int RangeSpin::Rounded() const {
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(Value));
}

void MidiFileModel::FormCreate() {
  SongVars.Clear();
  TrackName.clear();
  MidiFileName.clear();
  CellNot = 0;
  DeltaTick = OffTicks = OnTicks = DeltaX = 0;
  CurTrack = NoteNr = NoteNr2 = NoteNr3 = NoteNr4 = 0;
  Velocity2 = EmptyDelta = 0;
  Exporting = false;
  SearchEvent = TSearchEvent{};
  ChkButtons();
}

void MidiFileModel::FormDestroy() {
  SongVars.Clear();
}

void MidiFileModel::SetTrkChIndex(int index) {
  if (index < -1 || index >= TrkCh.Items.size()) index = -1;
  // Selecting the current index again refills nothing, so commands that changed the track's events
  // call FillEvents themselves.
  if (index == TrkCh.ItemIndex) return;
  TrkCh.ItemIndex = index;
  TrkChChange(nullptr);
}

void MidiFileModel::TrkChChange(QObject*) {
  if (NotChange) return;
  FillEvents(TrkCh.ItemIndex);
  ChkButtons();
}

int MidiFileModel::EventCount(int Trk) const {
  return IsTrack(Trk) ? int(Chunks[size_t(Trk)].Data.size()) : 0;
}

void MidiFileModel::ChkButtons() {
  CommandInputs in;
  in.SongOpen = SongOpen;
  in.BufferFilled = BufferFilled;
  in.TrackCount = int(Chunks.size());
  in.SelectedTrackEvents = EventCount(TrkCh.ItemIndex);
  in.GridRow = Events.Row;
  in.GridRowCount = Events.RowCount();
  in.EventProfile = EventProfile;
  in.ViewProfile = ViewProfile;
  Enabled = ComputeCommandEnabling(in);
  // FillEvents leaves the grid alone when no track exists, so the last deleted track's rows are
  // cleared here.
  if (Chunks.empty()) {
    Events.SetRowCount(1);
    Events.Cells[0] = EventListHeadings();
  }
}

void MidiFileModel::FillEvents(int Idx) {
  FillEventGrid(Idx, true);
}

void MidiFileModel::FillEventGrid(int Idx, bool reportMissingTempo) {
  if (!IsTrack(Idx)) return;
  const std::vector<Command>& data = Chunks[size_t(Idx)].Data;
  if (data.empty()) {
    // Row 0 survives the resize, so its old headings must be blanked first.
    for (auto& row : Events.Cells) row.fill(QString());
    Events.SetRowCount(1);
    Events.Cells[0][0] = QStringLiteral("No events");
    return;
  }
  Events.SetRowCount(int(data.size()) + 1);
  Events.Cells[0] = EventListHeadings();
  uint32_t tempo = 0;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), tempo)) {
    if (reportMissingTempo) AddLog(QStringLiteral("[-] Initial Tempo is not defined."));
    return;
  }
  EventTextContext ctx{SongVars, ViewProfile, tempo, Exporting,
                       ReadRootKey ? ReadRootKey() : RootKey{}};
  std::vector<EventRow> rows = EventRows(data, ctx);
  // Fits because the grid was sized above to one row more than the track has events.
  std::move(rows.begin(), rows.end(), Events.Cells.begin() + 1);
}

QString MidiFileModel::TrackLabel(int Idx) const {
  // Pads to the digits of the track count: with 12 tracks, index 3 is shown as 03.
  const int width = int(QString::number(Chunks.size()).size());
  QString label = QStringLiteral("%1").arg(Idx, width, 10, QChar(u'0'));
  const QByteArray& title = Chunks[size_t(Idx)].Title;
  return title.isEmpty() ? label + QStringLiteral(" |")
                         : label + QStringLiteral(" | ") + FromAnsi(title);
}

void MidiFileModel::RefTrackList() {
  TrkCh.Items.clear();
  // Set directly, so TrkChChange does not run; a caller that wants to keep the selection saves the
  // index beforehand.
  TrkCh.ItemIndex = -1;
  for (size_t i = 0; i < Chunks.size(); ++i) TrkCh.Items.append(TrackLabel(int(i)));
}

void MidiFileModel::RefTrackChecks() {
  ClbTracks[0] = {QStringLiteral("All tracks"), true, true};
  for (size_t k = 1; k < ClbTracks.size(); ++k) ClbTracks[k] = {};
  // Slot 0 stands for all tracks, so track i takes slot i + 1, and tracks beyond the array get no
  // entry.
  for (size_t i = 0; i < Chunks.size() && i + 1 < ClbTracks.size(); ++i)
    ClbTracks[i + 1] = {TrackLabel(int(i)), true, true};
  AllTracks = false;
}

// Counts two bytes per character of the variables and a flat 28 per event plus its data. One
// untitled track holding just an end of track, with no variables, gives 16 + 28 = 44.
uint64_t MidiFileModel::MemoryEstimate() const {
  uint64_t bytes = 0;
  for (const SongVarStore::Row& r : SongVars.Rows())
    bytes += 2 * uint64_t(r.Key.size()) + 2 * uint64_t(r.Value.size());
  bytes += 16;  // the store's column captions "Key" and "Value"
  for (const Chunk& c : Chunks) {
    bytes += uint64_t(c.Title.size());
    for (const Command& e : c.Data)
      bytes += 28 + e.DataArray.size() + uint64_t(e.DataString.size());
  }
  return bytes;
}

void MidiFileModel::CalculateEvnts() {
  uint64_t events = 0;
  for (const Chunk& c : Chunks) events += c.Data.size();
  StatusBarLbl1 = QStringLiteral("Memory usage: %1 bytes").arg(MemoryEstimate());
  StatusBarLbl2 = QStringLiteral("Total events: %1").arg(events);
}

}  // namespace midiseq
