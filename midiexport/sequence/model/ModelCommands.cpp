// New and the add and delete commands of the tool window.
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

// Holds NotChange for the time of a command, whichever way it ends.
class NotChangeScope {
 public:
  explicit NotChangeScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~NotChangeScope() { flag_ = false; }
  NotChangeScope(const NotChangeScope&) = delete;
  NotChangeScope& operator=(const NotChangeScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void MidiFileModel::MNewClick(QObject*) {
  Log.clear();
  SongOpen = true;
  Container = "smf";
  EventFormat = EventProfile = ViewProfile = "mid";
  SongVars.Clear();
  Chunks.clear();
  SongVars.SetVar(QStringLiteral("MIDIType"), 1);
  SongVars.SetVar(QStringLiteral("SMPTE"), 0);
  SongVars.SetVar(QStringLiteral("Division"), 96);
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(500000));
  AddLog(QStringLiteral("[*] New sequence created."));
  SetTrkChIndex(-1);
  BAddTrackClick(nullptr);
  AddLog(QString());
  AddLog(QStringLiteral("[*] Default settings:"));
  LogSongInfo();
  AddLog(QString());
  CalculateEvnts();
  ChkButtons();
}

void MidiFileModel::BAddEvntClick(QObject*) {
  if (Events.Col != EventGrid::kEventColumn) return;
  PopUpEventMenu();
}

// The new track is selected only when it is the first; otherwise the selection stays.
void MidiFileModel::BAddTrackClick(QObject*) {
  NotChangeScope quiet(NotChange);
  const int k = TrkCh.ItemIndex;
  AddTrack();
  RefTrackList();
  SetTrkChIndex(k == -1 ? 0 : k);
  FillEvents(TrkCh.ItemIndex);
  CalculateEvnts();
  ChkButtons();
}

// Neither the title row nor the last row (normally the end of track) is deleted.
void MidiFileModel::DeleteSelectedEvent(bool TimeSave) {
  const int r = Events.Row;
  const int t = TrkCh.ItemIndex;
  if (r > 0 && r < Events.RowCount() - 1 && Events.Col == EventGrid::kEventColumn)
    DelEvent(t, r - 1, TimeSave);
  if (IsTrack(t) && r == EventCount(t) + 1) Events.SetRow(r - 1);
  FillEvents(t);
  ChkButtons();
  CalculateEvnts();
}

void MidiFileModel::BDelEvntClick(QObject*) {
  DeleteSelectedEvent(false);
}

void MidiFileModel::BDelEvntTClick(QObject*) {
  DeleteSelectedEvent(true);
}

// The range is set to the whole track and deleted at once, its end of track included.
void MidiFileModel::DeleteRangeOfEvents(bool TimeSave) {
  const int t = TrkCh.ItemIndex;
  const int n = EventCount(t);
  ChnVisible = DeltaTimeVisible = stTicksVisible = stChanVisible = false;
  RangeFrom.SetValue(1);
  RangeTo.SetMax(n);
  RangeTo.SetValue(n);
  RangeTo.SetMin(1);
  RangeFrom.SetMin(1);
  BtnEditModeText = TimeSave ? QStringLiteral("Delete range of events with time saving")
                             : QStringLiteral("Delete range of events");
  const int from = RangeFrom.Rounded();
  const int to = RangeTo.Rounded();
  DelRange(t, from - 1, to - from + 1, TimeSave);
  if (EventCount(t) < Events.Row) Events.SetRow(Events.Row - 1);
  FillEvents(t);
  ChkButtons();
  CalculateEvnts();
}

void MidiFileModel::BDelEvntRangeClick(QObject*) {
  DeleteRangeOfEvents(false);
}

void MidiFileModel::BDelEvntRangeTClick(QObject*) {
  DeleteRangeOfEvents(true);
}

// The selector loses only the deleted track's line: the lines after it keep their numbers
// until the list is rebuilt. With nothing selected the command does nothing.
void MidiFileModel::BDelTrackClick(QObject*) {
  const int k = TrkCh.ItemIndex;
  if (!IsTrack(k)) return;
  {
    NotChangeScope quiet(NotChange);
    DelTrack(k);
    if (k < TrkCh.Items.size()) {
      TrkCh.Items.removeAt(k);
      TrkCh.ItemIndex = -1;  // the selected line is gone
    }
    if (!Chunks.empty()) {
      SetTrkChIndex(IsTrack(k) ? k : k - 1);
      FillEvents(TrkCh.ItemIndex);
    }
    ChkButtons();
    CalculateEvnts();
  }
  if (TrkCh.Items.isEmpty()) Log.clear();
}

// Deletes from the highest index down, so the log names each track by its former index.
// With nothing selected every track goes.
void MidiFileModel::MDelTracksClick(QObject*) {
  const int k = TrkCh.ItemIndex;
  for (int i = int(Chunks.size()) - 1; i >= 0; --i)
    if (i != k) DelTrack(i);
  RefTrackList();
  if (!Chunks.empty()) {
    SetTrkChIndex(0);
    FillEvents(0);
  }
  ChkButtons();
  CalculateEvnts();
}

}  // namespace midiseq
