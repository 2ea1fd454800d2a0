// Root and key of the melodic tracks: a root change moves the track's notes with it, a key
// change silences the track.
#include <QThread>

#include "compose/TrackHelpers.h"
#include "compose/TrackLists.h"

using compose::kLowestRoot;
using compose::SenderTag;

void TFormMain::TakeTrackRoots() {
  for (int t = 1; t <= 4; ++t) {
    Root[t] = static_cast<int16_t>(CBoxRoot[t]->ItemIndex() + kLowestRoot);
    OldRoot[t] = Root[t];
  }
}

void TFormMain::CBoxRoot1Change(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    Song.Settings.melodic[t].root = CBoxRoot[t]->ItemIndex();
    OldRoot[t] = Root[t];
    Root[t] = static_cast<int16_t>(CBoxRoot[t]->ItemIndex() + kLowestRoot);
    CheckTrackNotes(t);
    if (Created[t]) {
      RootDiff[t] = static_cast<uint8_t>((Root[t] & 0xFF) - (OldRoot[t] & 0xFF));
      TransposeTrack(t);
    } else {
      StopTrack(t);
    }
  }
  EditSignal();
}

void TFormMain::CBoxKey1Change(QObject* Sender) {
  // The step clock hands each played cell's key over on this thread too.
  Q_ASSERT(QThread::currentThread() == thread());
  // While the song plays, the key follows the cells: no edit, and the undo state is left as
  // it is, so a snapshot that an edit scheduled meanwhile is still written.
  const bool playing = IsPlaying();
  if (!playing) WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    Song.Settings.melodic[t].key = CBoxKey[t]->currentIndex();
    Root[t] = static_cast<int16_t>(CBoxRoot[t]->ItemIndex() + kLowestRoot);
    // A key a tick hands over comes with the track already silenced by the tick's notes.
    if (StepHandsKeyOver)
      ResetKeys();
    else
      StopTrack(t);
  }
  if (!playing) EditSignal();
}
