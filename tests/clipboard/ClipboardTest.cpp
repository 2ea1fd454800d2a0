// The box clipboard worked with the mouse and the keys: the Copy and Paste buttons and their
// modes, copies and pastes by clicks on the box panels, the edit signal after a paste, the
// modes ended by a lost focus, and a pasted box heard in the playing song.
#include "tests/SteppedTimers.h"
#include "tests/clipboard/ClipboardFixture.h"

namespace clipboard_test {
namespace {

// Pressed state and image of Copy, then of Paste, then the two mode flags.
struct Modes {
  bool copyPressed;
  int copyImage;
  bool pastePressed;
  int pasteImage;
  bool copyBox;
  bool pasteBox;
  bool operator==(const Modes&) const = default;
};
void PrintTo(const Modes& m, std::ostream* os) {
  *os << "Copy " << m.copyPressed << "/" << m.copyImage << " Paste " << m.pastePressed << "/"
      << m.pasteImage << " flags " << m.copyBox << m.pasteBox;
}

class ClipboardModes : public Clipboard {
 protected:
  Modes Now() const {
    return {f->SpBtnCopy->IsPressed(),
            f->SpBtnCopy->ImageIndex,
            f->SpBtnPaste->IsPressed(),
            f->SpBtnPaste->ImageIndex,
            f->CopyBox,
            f->PasteBox};
  }
};

const Modes kOff{false, 33, false, 33, false, false};
const Modes kCopyOn{true, 34, false, 33, true, false};
const Modes kPasteOn{false, 33, true, 34, false, true};

TEST_F(ClipboardModes, TheButtonsSitOnTheManagerRowAndPressingOneReleasesTheOther) {
  EXPECT_EQ(f->SpBtnCopy->parentWidget(), f->PanelBtnCopy2);
  EXPECT_EQ(f->SpBtnPaste->parentWidget(), f->PanelBtnPaste2);
  EXPECT_EQ(f->PanelBtnCopy2->parentWidget(), f->PanelManagerBtns);
  EXPECT_EQ(f->PanelBtnPaste2->parentWidget(), f->PanelManagerBtns);
  EXPECT_EQ(f->SpBtnCopy->text(), QStringLiteral("Copy"));
  EXPECT_EQ(f->SpBtnCopy->toolTip(), QStringLiteral("Enable copy"));
  EXPECT_EQ(f->SpBtnPaste->text(), QStringLiteral("Paste"));
  EXPECT_EQ(f->SpBtnPaste->toolTip(), QStringLiteral("Enable paste"));
  EXPECT_EQ(Now(), kOff);

  Click(f->SpBtnCopy);
  EXPECT_EQ(Now(), kCopyOn);
  Click(f->SpBtnPaste);
  EXPECT_EQ(Now(), kPasteOn);
  Click(f->SpBtnCopy);
  EXPECT_EQ(Now(), kCopyOn);
  Click(f->SpBtnCopy);
  EXPECT_EQ(Now(), kOff);
}

TEST_F(ClipboardModes, TheKeysSetTheFlagsAloneAndTheNextClickTakesThemFromTheButtons) {
  Click(f->SpBtnPaste);
  Press(Qt::Key_Control);
  EXPECT_EQ(Now(), (Modes{false, 33, true, 34, true, true}));
  Release(Qt::Key_Control);
  EXPECT_EQ(Now(), kPasteOn);

  Click(f->SpBtnCopy);
  Press(Qt::Key_Insert);
  EXPECT_EQ(Now(), (Modes{true, 34, false, 33, true, true}));
  Release(Qt::Key_Insert);
  Release(Qt::Key_Control);  // ends copy mode while the button still shows it on
  EXPECT_EQ(Now(), (Modes{true, 34, false, 33, false, false}));
  Click(f->SpBtnPaste);
  EXPECT_EQ(Now(), kPasteOn);

  // During a lyric-timing run the keys turn nothing on; letting go still turns a mode off.
  Click(f->SpBtnPaste);
  f->AddProgress = true;
  Press(Qt::Key_Insert);
  EXPECT_FALSE(f->PasteBox);
  f->PasteBox = true;
  Release(Qt::Key_Insert);
  EXPECT_FALSE(f->PasteBox);
  f->AddProgress = false;
}

TEST_F(ClipboardModes, ResetReleasesAPressedButtonAndKeepsTheClipboard) {
  SetStep(2, 1, 1, {song::kLime, 64, "E4", 0});
  Click(f->SpBtnCopy);
  ClickBox(2, 1);
  f->ReleaseCopyPasteButtons();
  EXPECT_EQ(Now(), kOff);
  EXPECT_EQ(f->BoxClip.Kind, clipboard::TBoxKind::Tr1_4);
  EXPECT_EQ(f->BoxClip.Hint[1], QStringLiteral("E4"));

  Click(f->SpBtnPaste);
  f->ReleaseCopyPasteButtons();
  EXPECT_EQ(Now(), kOff);

  // With no button pressed the keys' flags stay.
  Press(Qt::Key_Control);
  f->ReleaseCopyPasteButtons();
  EXPECT_TRUE(f->CopyBox);
  Release(Qt::Key_Control);
}

TEST_F(ClipboardModes, LosingTheWindowFocusEndsTheModesOfTheHeldKeys) {
  SetStep(1, 1, 1, {song::kLime, 60, "C4", 0});
  Press(Qt::Key_Control);
  Press(Qt::Key_Insert);
  ASSERT_TRUE(f->CopyBox && f->PasteBox);
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(f, &deactivate);
  EXPECT_FALSE(f->CopyBox);
  EXPECT_FALSE(f->PasteBox);
  // Back in the window without the keys: a click on a box does nothing.
  ClickBox(1, 1);
  EXPECT_EQ(f->BoxClip.Kind, clipboard::TBoxKind::Nothing);
  EXPECT_FALSE(f->WriteUndoProj);
  Release(Qt::Key_Control);
  Release(Qt::Key_Insert);

  // A key let go over another window, such as an open list, ends its mode too.
  QWidget other;
  Press(Qt::Key_Insert);
  ASSERT_TRUE(f->PasteBox);
  Key(QEvent::KeyRelease, Qt::Key_Insert, &other);
  EXPECT_FALSE(f->PasteBox);
  Press(Qt::Key_Insert);
  EXPECT_TRUE(f->PasteBox) << "a new hold starts as before";
  Release(Qt::Key_Insert);
}

TEST_F(Clipboard, ABoxPastesIntoAnotherTrackOfItsKindWithColoursAsTheyStandAndTheTargetsKeys) {
  // Track 3, box 2: a chord-variant note in minor, a pending step, a rest, a note.
  const Step source[] = {{song::kFuchsia, 62, "D4", 1},
                         {song::kYellow, 40, "E2", 1},
                         {song::kSkyBlue, 0, "", 0},
                         {song::kLime, 67, "G4", 1}};
  for (int s = 0; s < 4; ++s) SetStep(3, 2, s + 1, source[s]);
  // Track 1, box 5: something in every step, all major.
  for (int s = 1; s <= 16; ++s) SetStep(1, 5, s, {song::kLime, 72, "C5", 0});

  Click(f->SpBtnCopy);
  ClickBox(3, 2);
  EXPECT_FALSE(f->WriteUndoProj) << "a copy alone is no edit";
  EXPECT_FALSE(f->TimerChanging->Enabled());
  Click(f->SpBtnPaste);
  ClickBox(1, 5);
  EXPECT_TRUE(UndoDue());

  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(StepOf(1, 5, s + 1), (Step{source[s].color, source[s].note, source[s].hint, 0}))
        << "step " << s + 1;
  for (int s = 5; s <= 16; ++s)  // empty steps of the clipboard empty the target's
    EXPECT_EQ(StepOf(1, 5, s), (Step{song::kCadetBlue, 0, "", 0})) << "step " << s;
  // The source box is as it was, and pasting it back onto itself changes nothing.
  const std::vector<uint32_t> before = Colors();
  ClickBox(3, 2);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(StepOf(3, 2, s + 1), source[s]);
  EXPECT_EQ(Colors(), before);
}

TEST_F(Clipboard, DrumBoxesPasteBothRowsOrTheMainRowAndARefusedPasteIsStillAnEdit) {
  Paint(song::MainCellNr(6, 1, 1), song::kAqua);
  Paint(song::OffBeatCellNr(6, 1, 2), song::kFuchsia);
  Paint(song::OffBeatCellNr(8, 3, 1), song::kFuchsia);  // to be replaced by an empty off-beat
  Paint(song::MainCellNr(11, 4, 16), song::kAqua);

  ClickBoxHolding(Qt::Key_Control, 6, 1);
  ClickBoxHolding(Qt::Key_Insert, 8, 3);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(8, 3, 1)), song::kAqua);
  EXPECT_EQ(f->Song.Cells.Color(song::OffBeatCellNr(8, 3, 1)), song::kTomato);
  EXPECT_EQ(f->Song.Cells.Color(song::OffBeatCellNr(8, 3, 2)), song::kFuchsia);

  ClickBoxHolding(Qt::Key_Control, 11, 4);
  ClickBoxHolding(Qt::Key_Insert, 9, 8);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(9, 8, 16)), song::kAqua);

  // A box of tracks 9 to 12 into tracks 1 to 8: nothing changes, yet a snapshot is due.
  const std::vector<uint32_t> before = Colors();
  for (auto [track, box] : {std::pair{1, 1}, {4, 8}, {5, 2}, {8, 8}}) {
    NoUndoDue();
    ClickBoxHolding(Qt::Key_Insert, track, box);
    EXPECT_TRUE(UndoDue()) << track << "/" << box;
  }
  EXPECT_EQ(Colors(), before);
}

TEST_F(Clipboard, BothModesCopyAndPasteBackAndAPasteWhileAnUndoLoadsStopsTheTimer) {
  SetStep(4, 6, 3, {song::kLime, 50, "D3", 1});
  Press(Qt::Key_Control);
  Press(Qt::Key_Insert);
  ClickBox(4, 6);
  Release(Qt::Key_Insert);
  Release(Qt::Key_Control);
  EXPECT_EQ(StepOf(4, 6, 3), (Step{song::kLime, 50, "D3", 1}));
  EXPECT_EQ(f->BoxClip.Note[3], 50);
  EXPECT_TRUE(UndoDue());

  // Two pastes in a row: the second sets the count of the debounce back.
  f->TimerChanging->Tag = 2;
  ClickBoxHolding(Qt::Key_Insert, 2, 2);
  EXPECT_TRUE(UndoDue());

  f->LoadUndoProj = true;
  f->TimerChanging->Tag = 2;
  ClickBoxHolding(Qt::Key_Insert, 3, 3);
  EXPECT_TRUE(f->WriteUndoProj);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  EXPECT_EQ(f->TimerChanging->Tag, 0);
}

// The pointer over the grid shows the mode: over a whole box in copy or paste mode, at once
// when a held key turns the mode on; without a mode the hand over a cell only.
TEST_F(Clipboard, ThePointerOverABoxShowsTheMode) {
  auto cursorAt = [&](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, f->GridPanel->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f->GridPanel, &move);
    return f->GridPanel->cursor();
  };
  auto same = [](const QCursor& a, const QCursor& b) {
    return a.shape() == b.shape() && a.pixmap().toImage() == b.pixmap().toImage();
  };
  const QPoint strip = grid::BoxLabelRect(7, 3).center();
  const QPoint cell = grid::CellRect(song::MainCellNr(7, 3, 1)).center();
  EXPECT_EQ(cursorAt(strip).shape(), Qt::ArrowCursor);
  EXPECT_EQ(cursorAt(cell).shape(), Qt::PointingHandCursor);
  Click(f->SpBtnCopy);
  EXPECT_TRUE(same(cursorAt(strip), f->GridPanel->CopyCursor()));
  EXPECT_TRUE(same(cursorAt(cell), f->GridPanel->CopyCursor()));
  Click(f->SpBtnPaste);
  EXPECT_TRUE(same(cursorAt(cell), f->GridPanel->PasteCursor()));
  Click(f->SpBtnPaste);
  EXPECT_EQ(cursorAt(cell).shape(), Qt::PointingHandCursor);
  // The pointer rests on the cell while Ctrl goes down and up.
  Press(Qt::Key_Control);
  EXPECT_TRUE(same(f->GridPanel->cursor(), f->GridPanel->CopyCursor()));
  Release(Qt::Key_Control);
  EXPECT_EQ(f->GridPanel->cursor().shape(), Qt::PointingHandCursor);
}

// In copy or paste mode a click on a cell is the box's: a double click pastes once and empties
// no cell, and the box copied last stays outlined only while copy mode lasts.
TEST_F(Clipboard, InAModeTheCellsOfABoxTakeItsClickAndToggleNothing) {
  const Step note{song::kLime, 67, "G4", 0};
  SetStep(2, 1, 5, note);
  const QPoint noteCell = grid::CellRect(song::MainCellNr(2, 1, 5)).center();
  Click(f->SpBtnCopy);
  QTest::mouseClick(f->GridPanel, Qt::LeftButton, {}, noteCell);
  EXPECT_EQ(StepOf(2, 1, 5), note);
  EXPECT_EQ(f->BoxClip.Note[5], 67);
  EXPECT_EQ(f->GridPanel->CopiedBox(), grid::BoxTag(2, 1));
  EXPECT_TRUE(f->GridPanel->CopiedBoxOutlined());

  Click(f->SpBtnPaste);
  EXPECT_FALSE(f->GridPanel->CopiedBoxOutlined());
  const QPoint target = grid::CellRect(song::MainCellNr(4, 7, 5)).center();
  // A double click reaches the grid as press, release, double click, release: the first click
  // pastes, the rest does nothing more.
  NoUndoDue();
  QTest::mouseClick(f->GridPanel, Qt::LeftButton, {}, target);
  EXPECT_EQ(StepOf(4, 7, 5), note);
  EXPECT_TRUE(UndoDue());
  NoUndoDue();
  QTest::mouseDClick(f->GridPanel, Qt::LeftButton, {}, target);
  QTest::mouseRelease(f->GridPanel, Qt::LeftButton, {}, target);
  EXPECT_EQ(StepOf(4, 7, 5), note);
  EXPECT_FALSE(UndoDue());
  Click(f->SpBtnPaste);

  // Ctrl held brings the outline back; without a mode the click is the cell's again.
  Press(Qt::Key_Control);
  EXPECT_TRUE(f->GridPanel->CopiedBoxOutlined());
  Release(Qt::Key_Control);
  EXPECT_FALSE(f->GridPanel->CopiedBoxOutlined());
  QTest::mouseClick(f->GridPanel, Qt::LeftButton, {}, target);
  EXPECT_NE(f->Song.Cells.Color(song::MainCellNr(4, 7, 5)), note.color);
}

std::vector<int> TrackOneNoteOns(const std::vector<Bytes>& sent) {
  std::vector<int> keys;
  for (const Bytes& m : sent)
    if (m.size() == 3 && m[0] == 0x90 && m[2] > 0) keys.push_back(m[1]);
  return keys;
}

TEST_F(Clipboard, ABoxPastedWhileTheSongPlaysIsHeardOnItsNextPass) {
  auto timers = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  for (int k = 2; k <= 60; ++k) f->Song.Slot[k].Box = 0;  // a song of box 1 alone
  f->UpdateSongLength();
  SetStep(1, 1, 1, {song::kLime, 60, "C4", 0});
  SetStep(1, 2, 1, {song::kLime, 72, "C5", 1});
  ClickBoxHolding(Qt::Key_Control, 1, 2);

  Click(f->SpBtnPlay);
  ASSERT_TRUE(f->IsPlaying());
  auto playUntil = [&](size_t notes) {
    for (int ms = 0; ms < 60000 && TrackOneNoteOns(out->Sent()).size() < notes; ++ms) {
      timers->Advance(1);
      QCoreApplication::processEvents();
    }
  };
  playUntil(1);
  ClickBoxHolding(Qt::Key_Insert, 1, 1);
  playUntil(2);
  Click(f->SpBtnStop);
  EXPECT_EQ(TrackOneNoteOns(out->Sent()), (std::vector<int>{60, 72}));
}

}  // namespace
}  // namespace clipboard_test
