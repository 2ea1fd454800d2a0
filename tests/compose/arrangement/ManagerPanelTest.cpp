// The manager panel worked with the mouse: slot clicks and box buttons arrange the song, a
// double click empties a slot, and the repeat and delay buttons set the length shown.
#include "tests/compose/arrangement/ManagerFixture.h"

namespace arrangement_test {
namespace {

using Slot = std::pair<QString, double>;
const Slot kEmptySlot{QString(), 30};
Slot Holds(int box) {
  return {QString::number(box), 0};
}

TEST_F(Manager, TheControlsSitOnTheManagerPanels) {
  for (int b = 1; b <= 8; ++b) {
    ui::TSpeedButton* box = f->SpBtnBox[b];
    EXPECT_EQ(box->parentWidget(), f->PanelManagerBtns);
    EXPECT_EQ(box->text(), QString::number(b));
    EXPECT_EQ(box->toolTip(), QStringLiteral("Add sample box %1").arg(b));
    EXPECT_EQ(box->Tag, b - 1);
  }
  for (QWidget* w : {static_cast<QWidget*>(f->SpBtnRpt), static_cast<QWidget*>(f->SpBtnDly),
                     static_cast<QWidget*>(f->SpBtnLength)})
    EXPECT_EQ(w->parentWidget(), f->PanelManagerBtns) << w->objectName().toStdString();
  EXPECT_EQ(f->SpBtnRpt->toolTip(), QStringLiteral("Play length"));
  EXPECT_EQ(f->SpBtnDly->toolTip(), QStringLiteral("Stop delay"));
  for (int k = 1; k <= 60; ++k) {
    EXPECT_EQ(f->SlotEdits[k]->parentWidget(), f->PanelManEdit);
    EXPECT_TRUE(f->SlotEdits[k]->isReadOnly());
    EXPECT_EQ(f->SlotLeds[k]->parentWidget(), f->PanelManLed);
    EXPECT_EQ(f->SlotLeds[k]->Tag, k - 1);
    EXPECT_EQ(Shown(k), k <= 8 ? Holds(k) : kEmptySlot) << k;
  }
  EXPECT_EQ(f->PanelManagerBtns->parentWidget(), f->PanelManager);
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("Repeat"));
  EXPECT_EQ(f->SpBtnLength->ImageIndex, 32);
}

TEST_F(Manager, SlotClicksThenABoxButtonFillEverySelectedSlot) {
  for (int k : {9, 10, 11}) Click(LedOf(k));
  EXPECT_EQ(Shown(10), (Slot{QString(), 70}));
  EXPECT_EQ(f->SelSlot, 10);
  EXPECT_FALSE(f->TimerChanging->Enabled()) << "a selection is no edit";

  Click(f->SpBtnBox[3]);
  for (int k : {9, 10, 11}) {
    EXPECT_EQ(f->Song.Slot[k].Box, 3);
    EXPECT_EQ(f->Song.Slot[k].Led, 0);
    EXPECT_EQ(Shown(k), Holds(3)) << k;
  }
  EXPECT_EQ(Shown(12), kEmptySlot);
  EXPECT_EQ(f->SelManBxs, 11);
  EXPECT_EQ(f->SelSlot, 61);
  EXPECT_TRUE(UndoDue());

  // Without a slot click since, a box button does nothing at all.
  NoUndoDue();
  Click(f->SpBtnBox[4]);
  EXPECT_EQ(Shown(9), Holds(3));
  EXPECT_FALSE(f->WriteUndoProj);
  EXPECT_FALSE(f->TimerChanging->Enabled());

  // A slot beyond an empty one waits for the gap to be filled.
  Click(LedOf(20));
  Click(f->SpBtnBox[7]);
  EXPECT_EQ(Shown(20), Holds(7));
  EXPECT_EQ(f->SelManBxs, 11);
}

TEST_F(Manager, ADoubleClickEmptiesASlotAndSlotOneGoesBackToBoxOne) {
  Click(LedOf(1));
  Click(f->SpBtnBox[5]);
  ASSERT_EQ(Shown(1), Holds(5));
  NoUndoDue();
  DoubleClick(LedOf(1));
  EXPECT_EQ(Shown(1), Holds(1));
  EXPECT_EQ(f->Song.Slot[1].Box, 1);
  EXPECT_EQ(f->SelSlot, 61);
  EXPECT_TRUE(UndoDue());

  DoubleClick(LedOf(5));
  EXPECT_EQ(Shown(5), kEmptySlot);
  EXPECT_EQ(f->Song.Slot[5].Box, 0);
  EXPECT_EQ(Shown(6), Holds(6));
  EXPECT_EQ(f->SelManBxs, 4);

  // Slots selected before a double click stay selected, but the box buttons wait for the
  // next slot click, which adds its slot to them.
  Click(LedOf(7));
  DoubleClick(LedOf(3));
  Click(f->SpBtnBox[2]);
  EXPECT_EQ(Shown(7), (Slot{QStringLiteral("7"), 70}));
  Click(LedOf(8));
  Click(f->SpBtnBox[2]);
  EXPECT_EQ(Shown(7), Holds(2));
  EXPECT_EQ(Shown(8), Holds(2));
  EXPECT_EQ(f->SelManBxs, 2);
}

TEST_F(Manager, DeselectingShowsSelectedSlotsEmptyButLeavesSlotOne) {
  for (int k : {1, 4, 30}) Click(LedOf(k));
  f->DeselectSlots();
  EXPECT_EQ(Shown(1), (Slot{QStringLiteral("1"), 70}));
  EXPECT_EQ(Shown(4), (Slot{QStringLiteral("4"), 30}));
  EXPECT_EQ(Shown(30), kEmptySlot);
  // The pending click still lets a box button act, but no slot is selected any more.
  Click(f->SpBtnBox[6]);
  EXPECT_EQ(Shown(1), Holds(6));
  EXPECT_EQ(f->Song.Slot[4].Box, 4);
  EXPECT_EQ(f->SelSlot, 61);
  EXPECT_TRUE(UndoDue());
}

TEST_F(Manager, TheLengthFollowsTheSlotsTheRepeatTheDelayAndTheTempo) {
  struct Case {
    int slots, repeat, delay;
    double bpm;
    const char* caption;
  };
  for (const Case c : {Case{8, 1, 1, 130, "0 min 30 s"}, Case{8, 2, 1, 130, "1 min 0 s"},
                       Case{1, 1, 0, 130, "0 min 4 s"}, Case{60, 3, 1, 220, "6 min 33 s"}}) {
    SCOPED_TRACE(c.caption);
    for (int k = 2; k <= 60; ++k) f->Song.Slot[k].Box = k <= c.slots ? 1 : 0;
    f->Song.Settings.repeat = c.repeat;
    f->Song.Settings.delay = c.delay;
    f->UpDownBPM->SetValue(c.bpm);  // the tempo change shows the new length itself
    f->UpdateSongLength();
    EXPECT_EQ(f->SelManBxs, c.slots);
    EXPECT_EQ(f->TotCells, 32 * c.slots * c.repeat);
    EXPECT_EQ(f->ProgrBarSeqPlay->maximum(), f->TotCells);
    EXPECT_EQ(f->SpBtnLength->text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(f->SpBtnLength->ImageIndex, -1);
  }
}

TEST_F(Manager, RepeatButtonCountsUpAndADoubleClickTurnsTheRepeatOff) {
  Click(f->SpBtnRpt);
  EXPECT_EQ(f->Song.Settings.repeat, 1);
  EXPECT_EQ(f->SpBtnRpt->text(), QStringLiteral("1x"));
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("0 min 30 s"));
  EXPECT_EQ(f->TotCells, 256);
  EXPECT_TRUE(UndoDue());
  Click(f->SpBtnRpt);
  Click(f->SpBtnRpt);
  EXPECT_EQ(f->SpBtnRpt->text(), QStringLiteral("3x"));

  // The tempo changes the length at once while the repeat is on.
  f->UpDownBPM->SetValue(220);
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("0 min 53 s"));  // 52.224 + 1

  // Emptying slot 2 makes the song one slot long.
  DoubleClick(LedOf(2));
  EXPECT_EQ(f->TotCells, 3 * 32);

  for (bool releaseOnIt : {true, false}) {
    SCOPED_TRACE(releaseOnIt);
    f->Song.Settings.repeat = 2;
    f->SpBtnRpt->setText(QStringLiteral("2x"));
    f->ProgrBarSeqPlay->setValue(40);
    NoUndoDue();
    DoubleClick(f->SpBtnRpt, releaseOnIt);
    EXPECT_EQ(f->Song.Settings.repeat, 0);
    EXPECT_EQ(f->SpBtnRpt->text(), QStringLiteral("PlayLength"));
    EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("Repeat"));
    EXPECT_EQ(f->SpBtnLength->ImageIndex, 32);
    EXPECT_EQ(f->ProgrBarSeqPlay->value(), 0);
    EXPECT_TRUE(UndoDue());
  }
  // A click from code after a double click released off the button still counts.
  f->SpBtnRpt->Click();
  EXPECT_EQ(f->SpBtnRpt->text(), QStringLiteral("1x"));
  f->UpDownBPM->SetValue(130);
  f->Song.Settings.repeat = 0;
  f->UpdateSongLength();
  f->UpDownBPM->SetValue(220);
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("Repeat")) << "no repeat, no length";
}

TEST_F(Manager, DelayButtonAddsSecondsAndADoubleClickGoesBackToOne) {
  Click(f->SpBtnRpt);
  for (int i = 0; i < 4; ++i) Click(f->SpBtnDly);
  EXPECT_EQ(f->Song.Settings.delay, 5);
  EXPECT_EQ(f->SpBtnDly->text(), QStringLiteral("Delay 5s"));
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("0 min 34 s"));
  for (bool releaseOnIt : {true, false}) {
    SCOPED_TRACE(releaseOnIt);
    f->Song.Settings.delay = 5;
    NoUndoDue();
    DoubleClick(f->SpBtnDly, releaseOnIt);
    EXPECT_EQ(f->Song.Settings.delay, 1);
    EXPECT_EQ(f->SpBtnDly->text(), QStringLiteral("Delay 1s"));
    EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("0 min 30 s"));
    EXPECT_TRUE(UndoDue());
  }
}

}  // namespace
}  // namespace arrangement_test

namespace arrangement_test {
namespace {

TEST_F(Manager, ACountBelowZeroLoopsLikeNoCount) {
  // What an older project file may hold: shown and played as no repeat, never ended.
  f->Song.Settings.repeat = -1;
  f->UpdateSongLength();
  EXPECT_EQ(f->SpBtnLength->text(), QStringLiteral("Repeat"));
  for (int i = 0; i < 8 * 32 * 2 + 1; ++i) f->SequencerTick();
  EXPECT_EQ(f->CellCount, 0u);
  EXPECT_FALSE(f->SeqStop);
  EXPECT_TRUE(f->Kesz);
  EXPECT_EQ(f->PlayedBox, 1);
}

}  // namespace
}  // namespace arrangement_test
