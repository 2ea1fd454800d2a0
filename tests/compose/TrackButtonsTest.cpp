// The clear, divide and root controls of the tracks, pressed as a user presses them.
#include "tests/compose/ComposeFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

namespace compose_test {
namespace {

using song::MainCellNr;
using song::OffBeatCellNr;

class TrackButtons : public Compose {
 protected:
  void SetUp() override {
    Compose::SetUp();
    // Item 36 is C3. A root is the item number plus 12, so these four tracks start at 48.
    for (int t = 1; t <= 4; ++t) f->CBoxRoot[t]->SetItemIndex(36);
    f->TakeTrackRoots();
    // Cleared after the boxes and roots are set, so a difference left by those calls cannot pass
    // for the result of a later change.
    f->RootDiff.Fill(0);
    f->Randomized.Fill(true);
    f->TimerChanging->SetEnabled(false);
  }
  bool Empty(int n) { return cells().Color(n) == song::EmptyColor(n); }
};

TEST_F(TrackButtons, ResetClearsOnlyItsTrackAndForgetsTheRandomizer) {
  struct Case {
    int track;
    bool offBeats;
  };
  // A melodic track, a drum track with an off-beat row and a drum track without one.
  for (const Case c : {Case{1, false}, Case{6, true}, Case{12, false}}) {
    SCOPED_TRACE(c.track);
    FillOwn();
    f->Randomized.Fill(true);
    f->SpBtnReset[c.track]->Click();
    for (int b = 1; b <= 8; ++b)
      for (int s = 1; s <= 16; ++s) {
        EXPECT_TRUE(Empty(MainCellNr(c.track, b, s)));
        if (c.offBeats) {
          EXPECT_TRUE(Empty(OffBeatCellNr(c.track, b, s)));
        }
      }
    const int other = c.track == 1 ? 2 : 1;
    EXPECT_EQ(At(MainCellNr(other, 3, 3)), Own(MainCellNr(other, 3, 3)));
    // For track 1 all eight flags must survive; for 6 and 12 just the cleared track's own flag
    // drops.
    for (int t = 5; t <= 12; ++t) EXPECT_EQ(f->Randomized[t], t != c.track) << t;
    EXPECT_TRUE(f->TimerChanging->Enabled());
    f->TimerChanging->SetEnabled(false);
  }
}

TEST_F(TrackButtons, ATagOutsideTheTracksChangesNoCellButEndsTheEdit) {
  FillOwn();
  const auto before = Snapshot();
  ui::TSpeedButton stray(nullptr, QStringLiteral("stray"));
  // One past the last track. The handlers find their track through the sender's Tag, so a bare
  // button is enough to reach this case.
  stray.Tag = 13;
  f->SpBtnReset1Click(&stray);
  f->SpBtnDiv1Click(&stray);
  ExpectGrid(before, "stray tag");
  EXPECT_TRUE(f->TimerChanging->Enabled());
}

TEST_F(TrackButtons, DivideEmptiesTheEvenStepsOfItsTrack) {
  FillOwn();
  f->SpBtnDiv[3]->Click();
  for (int s = 1; s <= 16; ++s) EXPECT_EQ(Empty(MainCellNr(3, 5, s)), s % 2 == 0) << s;
  EXPECT_EQ(At(MainCellNr(4, 5, 2)), Own(MainCellNr(4, 5, 2)));
}

TEST_F(TrackButtons, ARootChangeMovesAndRenamesTheTrackNotes) {
  const int note = MainCellNr(2, 1, 1);
  const int alt = MainCellNr(3, 1, 1);
  SetNote(note, kLime, 60, song::NoteNames(60), 0);
  // Fuchsia does not count as an entered note, so track 3 acts as a track without notes although
  // its cell has a number.
  SetNote(alt, kFuchsia, 60, song::NoteNames(60), 0);
  f->CBoxRoot[2]->SetItemIndex(38);  // C3 up two semitones
  EXPECT_EQ(f->Root[2], 50);
  EXPECT_EQ(f->OldRoot[2], 48);
  // Item 38 gives root 50, and 50 - 48 = 2 moves the note from 60 to 62.
  EXPECT_EQ(f->RootDiff[2], 2);
  EXPECT_EQ(cells().NoteNumber(note), 62);
  EXPECT_EQ(cells().Hint(note), song::NoteNames(62));
  f->CBoxRoot[2]->SetItemIndex(35);  // three down
  // The difference is a byte measured from the previous root: 47 - 50 = -3 is held as 256 - 3 =
  // 253, and the note falls from 62 to 59.
  EXPECT_EQ(f->RootDiff[2], 253);
  EXPECT_EQ(cells().NoteNumber(note), 59);
  EXPECT_TRUE(f->TimerChanging->Enabled());

  // A track without a note keeps its last difference; only its root follows the box.
  f->CBoxRoot[3]->SetItemIndex(40);
  EXPECT_EQ(f->Root[3], 52);
  EXPECT_EQ(f->RootDiff[3], 0);
  EXPECT_EQ(cells().NoteNumber(alt), 60);
}

}  // namespace
}  // namespace compose_test
