// The event clipboard, the convert and view-profile commands and the release at program end.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

void MidiFileModel::CopyBufRange(int Trk, int From, int Count) {
  if (!IsTrack(Trk)) return;
  const std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  if (From < 0 || Count < 0 || int64_t(From) + Count > int64_t(data.size())) return;
  BufferFilled = true;
  EventBuffer.assign(data.begin() + From, data.begin() + From + Count);
  AddLog(QStringLiteral("[*] %1 events in buffer.").arg(Count));
  ChkButtons();
}

// The same test as the delete commands: the end of track on the last row stays where it is.
void MidiFileModel::PCopyClick(QObject*) {
  const int r = Events.Row;
  if (r > 0 && r < Events.RowCount() - 1 && Events.Col == EventGrid::kEventColumn)
    CopyBufRange(TrkCh.ItemIndex, r - 1, 1);
}

void MidiFileModel::PCutClick(QObject* Sender) {
  const int r = Events.Row;
  if (r <= 0 || r >= Events.RowCount() - 1 || Events.Col != EventGrid::kEventColumn) return;
  PCopyClick(Sender);
  DeleteSelectedEvent(true);
}

void MidiFileModel::PPasteClick(QObject*) {
  if (!EventsHasFocus()) return;
  const int trk = TrkCh.ItemIndex;
  if (!IsTrack(trk)) return;
  std::vector<Command>& data = Chunks[size_t(trk)].Data;
  const size_t at = data.empty() ? 0 : std::min(size_t(std::max(Events.Row - 1, 0)), data.size());
  data.insert(data.begin() + ptrdiff_t(at), EventBuffer.begin(), EventBuffer.end());
  FillEvents(trk);
  ChkButtons();
  CalculateEvnts();
}

void MidiFileModel::PCopyTextClick(QObject*) {
  if (Events.Row < 0 || Events.Row >= Events.RowCount() || Events.Col < 0 ||
      Events.Col >= EventGrid::kColumns)
    return;
  PutOnClipboard(Events.Cells[size_t(Events.Row)][size_t(Events.Col)]);
}

// A conversion that merged tracks may leave the remembered track gone: track 0 is shown then.
void MidiFileModel::MFormatClick(const QByteArray& Profile) {
  const int k = TrkCh.ItemIndex;
  ConvertEvents(Profile);
  RefTrackList();
  SetTrkChIndex(k);
  if (TrkCh.ItemIndex < 0 && !TrkCh.Items.isEmpty()) SetTrkChIndex(0);
  FillEvents(TrkCh.ItemIndex);
  CalculateEvnts();
  ChkButtons();
}

void MidiFileModel::MProfileClick(const QByteArray& Profile) {
  ViewProfile = Profile;
  FillEvents(TrkCh.ItemIndex);
  CalculateEvnts();
  ChkButtons();
}

void MidiFileModel::ReleaseModule() {
  Container.clear();
  EventFormat.clear();
  EventProfile.clear();
  ViewProfile.clear();
  ChunkList().swap(Chunks);
  std::vector<Command>().swap(EventBuffer);
  SearchEvent = TSearchEvent{};
}

}  // namespace midiseq
