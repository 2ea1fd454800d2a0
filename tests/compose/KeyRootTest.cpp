// Root and key of the melodic tracks: the moved and renamed notes, the silenced channel, the
// undo snapshot while stopped and none while playing, and the key that playback hands over.
#include "tests/compose/TrackFixture.h"

namespace compose_test {
namespace {

using song::MainCellNr;
using test_support::SpinUntil;
using Strings = std::vector<std::string>;

class KeyRoot : public TrackControls {
 protected:
  struct Cell {
    uint32_t color;
    int32_t note;
    QString hint;
    uint8_t key;
    bool operator==(const Cell&) const = default;
  };
  void Put(int n, const Cell& c) {
    f->Song.Cells.SetColor(n, c.color);
    f->Song.Cells.SetNoteNumber(n, c.note);
    f->Song.Cells.SetHint(n, c.hint);
    f->Song.Cells.SetKey(n, c.key);
  }
  Cell At(int n) {
    return {f->Song.Cells.Color(n), f->Song.Cells.NoteNumber(n), f->Song.Cells.Hint(n),
            f->Song.Cells.Key(n)};
  }
};

TEST_F(KeyRoot, ARootChangeMovesTheLimeNotesByTheEightBitDistanceAndRenamesThem) {
  struct Case {
    int track;
    int item;  // the new root item; every track starts at "C3"
    int32_t note;
    const char* hint;
    int32_t moved;
    const char* movedHint;
  };
  const Case cases[] = {
      {1, 38, 60, "C4", 62, "D4"},                // C3 to D3
      {1, 38, 58, "A3# / B3b", 60, "C4"},         // a black key to a white one
      {2, 33, 60, "C4", 57, "A3"},                // C3 to A2: the distance 253
      {3, 48, 61, "C4# / D4b", 73, "C5# / D5b"},  // an octave up
      // Past the MIDI notes the number moves all the same and the cell keeps it, silent.
      {4, 96, 100, "E7", 160, "Note 160 (no MIDI note, not played)"},
      {4, 0, 40, "E2", 4, ""},  // below C0: a MIDI note without a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "track " << c.track << " note " << int(c.note));
    f->ClearAllCells();
    f->CBoxRoot[c.track]->SetItemIndex(36);
    const int note = MainCellNr(c.track, 2, 5);
    const int last = MainCellNr(c.track, 8, 16);
    const int pending = MainCellNr(c.track, 2, 6);
    const int rest = MainCellNr(c.track, 2, 7);
    Put(note, {song::kLime, c.note, c.hint, 1});
    Put(last, {song::kLime, c.note, c.hint, 0});
    Put(pending, {song::kYellow, 60, "C4", 0});
    Put(rest, {song::kSkyBlue, 60, "C4", 0});
    const int other = MainCellNr(c.track == 1 ? 2 : 1, 2, 5);
    Put(other, {song::kLime, 60, "C4", 0});
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    Clear();

    Pick(f->CBoxRoot[c.track], c.item);
    EXPECT_EQ(f->Root[c.track], c.item + 12);
    EXPECT_EQ(f->OldRoot[c.track], 48);
    EXPECT_EQ(f->RootDiff[c.track], uint8_t(c.item - 36));
    EXPECT_EQ(At(note), (Cell{song::kLime, c.moved, c.movedHint, 1}));
    EXPECT_EQ(At(last), (Cell{song::kLime, c.moved, c.movedHint, 0}));
    EXPECT_EQ(At(pending), (Cell{song::kYellow, 60, "C4", 0}));
    EXPECT_EQ(At(rest), (Cell{song::kSkyBlue, 60, "C4", 0}));
    EXPECT_EQ(At(other), (Cell{song::kLime, 60, "C4", 0}));
    EXPECT_TRUE(Sent().empty());  // notes still sounding go on
    EXPECT_TRUE(SnapshotDue());
  }
}

TEST_F(KeyRoot, ATrackWithoutALimeNoteIsSilencedAndKeepsItsCells) {
  // Track 3 with a fuchsia note only, and track 1 empty.
  const int alt = MainCellNr(3, 1, 1);
  Put(alt, {song::kFuchsia, 60, "C4", 0});
  for (int t : {3, 1}) {
    SCOPED_TRACE(t);
    f->RootDiff[t] = 7;
    Clear();
    Pick(f->CBoxRoot[t], 40);
    EXPECT_EQ(f->Root[t], 52);
    EXPECT_EQ(f->OldRoot[t], 48);
    EXPECT_EQ(f->RootDiff[t], 7);
    EXPECT_EQ(Sent(), Strings{NotesOff(t)});
  }
  EXPECT_EQ(At(alt), (Cell{song::kFuchsia, 60, "C4", 0}));
}

TEST_F(KeyRoot, TwoRootChangesBackToTheFirstGiveTheFirstNotes) {
  struct Case {
    int track;
    int via;  // the root item picked first; every track starts at "C3" and goes back to it
    int32_t first, second;
    int32_t firstThere, secondThere;
  };
  const Case cases[] = {
      {2, 31, 64, 60, 59, 55},     // down five
      {4, 24, 20, 40, 8, 28},      // down an octave: 8 is a MIDI note without a name
      {1, 84, 100, 60, 148, 108},  // up four octaves: 148 is kept, silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    f->ClearAllCells();
    const int a = MainCellNr(c.track, 3, 3), b = MainCellNr(c.track, 3, 4);
    Put(a, {song::kLime, c.first, song::NoteNames(c.first), 0});
    Put(b, {song::kLime, c.second, song::NoteNames(c.second), 1});
    Pick(f->CBoxRoot[c.track], c.via);
    EXPECT_EQ(At(a), (Cell{song::kLime, c.firstThere, song::NoteNames(c.firstThere), 0}));
    EXPECT_EQ(At(b).note, c.secondThere);
    Pick(f->CBoxRoot[c.track], 36);
    EXPECT_EQ(At(a), (Cell{song::kLime, c.first, song::NoteNames(c.first), 0}));
    EXPECT_EQ(At(b), (Cell{song::kLime, c.second, song::NoteNames(c.second), 1}));
  }
}

TEST_F(KeyRoot, ANoteMovedPastTheMidiNotesPlaysAsARest) {
  Note(1, 1, 1, 120);
  Note(1, 1, 2, 60);
  f->TrVol[1] = 90;
  Pick(f->CBoxRoot[1], 48);  // up an octave: 132 and 72
  SlowClocks();
  Press(f->SpBtnPlay);
  Clear();
  Ticks(4);
  // Step 1 ends the track's note and starts none; step 2 plays.
  EXPECT_EQ(Sent(), (Strings{NotesOff(1), NotesOff(1), "90 48 5A"}));
}

TEST_F(KeyRoot, TheMovedNotePlaysAtTheTracksNextStep) {
  Note(1, 1, 1, 60);
  f->TrVol[1] = 90;
  Pick(f->CBoxRoot[1], 38);
  SlowClocks();
  Press(f->SpBtnPlay);
  Clear();
  Ticks(2);
  EXPECT_EQ(Sent(), (Strings{NotesOff(1), "90 3E 5A"}));
}

TEST_F(KeyRoot, AKeyChangeSilencesTheTrackAndReReadsTheRootButMovesNoNote) {
  const int n = MainCellNr(4, 1, 1);
  Put(n, {song::kLime, 40, "E2", 0});
  f->Root[4] = 99;
  f->OldRoot[4] = 12;
  KeyOn(Key(4), Qt::Key_Down);
  EXPECT_EQ(Key(4)->currentIndex(), 1);
  EXPECT_EQ(f->Root[4], 48);
  EXPECT_EQ(f->OldRoot[4], 12);
  EXPECT_EQ(At(n), (Cell{song::kLime, 40, "E2", 0}));
  EXPECT_EQ(Sent(), Strings{NotesOff(4)});
  EXPECT_TRUE(SnapshotDue());

  // The item the box shows already: no change, no handler.
  Clear();
  f->WriteUndoProj = false;
  f->TimerChanging->SetEnabled(false);
  Pick(Key(4), 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(f->TimerChanging->Enabled());
}

TEST_F(KeyRoot, AKeyChangeWhilePlayingSchedulesNoSnapshotAndDropsNone) {
  struct Case {
    bool playing;
    bool pending;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.playing << c.pending);
    SlowClocks();
    if (c.playing) Press(f->SpBtnPlay);
    Key(2)->SetItemIndex(0);
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    f->TimerChanging->Tag = 0;
    if (c.pending) PendingEdit(2);
    Clear();
    Pick(Key(2), 1);
    EXPECT_EQ(Sent(), Strings{NotesOff(2)});
    if (!c.playing) {
      EXPECT_TRUE(SnapshotDue());
      EXPECT_EQ(f->TimerChanging->Tag, 0);
    } else {
      // Left as it was: an edit made while playing still gets its snapshot.
      EXPECT_EQ(f->WriteUndoProj, c.pending);
      EXPECT_EQ(f->TimerChanging->Enabled(), c.pending);
      EXPECT_EQ(f->TimerChanging->Tag, c.pending ? 2 : 0);
    }
    if (c.playing) Press(f->SpBtnStop);
  }
}

TEST_F(KeyRoot, PlaybackHandsEachCellsKeyOverAndTheChordFollowsIt) {
  f->UpdateBPM();
  Note(2, 1, 1, 60, 1);  // minor
  Note(2, 1, 2, 60, 0);  // major
  f->TrVol[2] = 90;
  Press(f->SpBtnChord[2]);  // "Chord"
  SlowClocks();
  f->TimerChord[2]->SetInterval(19);
  f->TimerChord[2]->SetResolution(19);
  Press(f->SpBtnPlay);
  // Each hand-over leaves the pending snapshot of an edit alone (looked at before the event
  // loop runs, where the change timer would tick).
  auto expectPendingKept = [&] {
    EXPECT_TRUE(f->WriteUndoProj);
    EXPECT_TRUE(f->TimerChanging->Enabled());
    EXPECT_EQ(f->TimerChanging->Tag, 1);
  };
  PendingEdit(1);
  Clear();
  Ticks(2);
  EXPECT_EQ(Key(2)->currentIndex(), 1);
  expectPendingKept();
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChord[2]->Enabled(); }));
  // The key box's notes-off comes before the chord's own; the third is minor.
  EXPECT_EQ(Sent(),
            (Strings{NotesOff(2), NotesOff(2), "91 30 5A", "91 3C 5A", "91 3F 5A", "91 43 5A"}));
  PendingEdit(1);
  Clear();
  Ticks(2);
  EXPECT_EQ(Key(2)->currentIndex(), 0);
  expectPendingKept();
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChord[2]->Enabled(); }));
  EXPECT_EQ(Sent(),
            (Strings{NotesOff(2), NotesOff(2), "91 30 5A", "91 3C 5A", "91 40 5A", "91 43 5A"}));
}

}  // namespace
}  // namespace compose_test
