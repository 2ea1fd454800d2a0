// The tick against a recording MIDI output: what each cell sends, in which order, on which
// tick; the slot walk; the fade and end of a repeated song; the hand-off from the timer.
#include <QCoreApplication>

#include "sequencer/StepLights.h"
#include "tests/TestSupport.h"
#include "tests/sequencer/SequencerFixture.h"
#include "ui/SpeedButton.h"

using namespace song;

TEST_F(SequencerTest, LeadInPlaysNothingThenANoteIsAllNotesOffAndNoteOn) {
  Note(2, 1, 1, 62);
  f->TrVol[2] = 126;
  Ticks(1);
  EXPECT_TRUE(out->Sent().empty());
  EXPECT_EQ(f->Lnr, 1);
  EXPECT_EQ(f->Song.Slot[1].Led, 100);
  EXPECT_EQ(f->Song.Slot[2].Led, 30);
  EXPECT_EQ(f->TimerBPM->Tag, 1);
  EXPECT_TRUE(f->Kesz);
  Ticks(1);
  EXPECT_EQ(out->Sent(), (std::vector<Bytes>{{0xB1, 0x7B, 0x00}, {0x91, 0x3E, 0x7E}}));
  EXPECT_EQ(f->dP[2], 62);

  // A rest silences the track; yellow and cadet blue leave the note sounding.
  Paint(MainCellNr(2, 1, 2), kSkyBlue);
  Paint(MainCellNr(2, 1, 3), kYellow);
  out->Clear();
  Ticks(4);
  EXPECT_EQ(out->Sent(), (std::vector<Bytes>{{0xB1, 0x7B, 0x00}}));
}

TEST_F(SequencerTest, ACellsKeyGoesToTheKeyBoxAndItsSilenceComesBeforeTheNote) {
  QComboBox* key = f->CBoxKey[2];
  ASSERT_NE(key, nullptr);
  key->setCurrentIndex(0);
  int changes = 0;
  const auto c = QObject::connect(key, &QComboBox::currentIndexChanged, [&] { ++changes; });
  Note(2, 1, 1, 62, 0);
  Note(2, 1, 2, 64, 0);
  Note(2, 1, 3, 65, 1);
  Ticks(4);  // lead-in, step 1, off-beat, step 2: same key
  EXPECT_EQ(changes, 0);
  out->Clear();
  Ticks(2);
  QObject::disconnect(c);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(key->currentIndex(), 1);
  // The key change silences the track, then the step's own silence and its note: nothing
  // after the note cuts it off.
  EXPECT_EQ(out->Sent(),
            (std::vector<Bytes>{{0xB1, 0x7B, 0x00}, {0xB1, 0x7B, 0x00}, {0x91, 65, 100}}));
  key->setCurrentIndex(0);
}

TEST_F(SequencerTest, DrumsGoOutInTrackOrderAndOffBeatsOneTickLater) {
  for (int t : {12, 9, 5, 7}) {
    f->dP[t] = static_cast<uint8_t>(30 + t);
    f->TrVol[t] = static_cast<uint8_t>(60 + t);
    Paint(MainCellNr(t, 1, 1), kAqua);
  }
  f->dP[6] = 42;
  Paint(OffBeatCellNr(6, 1, 1), kFuchsia);
  Paint(OffBeatCellNr(7, 1, 1), kSkyBlue);  // a silenced off-beat does nothing
  Paint(MainCellNr(5, 1, 2), kSkyBlue);     // nor a rest on a drum track without a sample
  Ticks(2);
  EXPECT_EQ(out->Sent(),
            (std::vector<Bytes>{{0x99, 35, 65}, {0x99, 37, 67}, {0x99, 39, 69}, {0x99, 42, 72}}));
  out->Clear();
  Ticks(1);
  EXPECT_EQ(out->Sent(), (std::vector<Bytes>{{0x99, 42, 100}}));
  out->Clear();
  Ticks(1);
  EXPECT_TRUE(out->Sent().empty());
}

TEST_F(SequencerTest, StepLightsAndTheNoteEntryPositionFollowThePlayedStep) {
  f->Song.Slot[1].Box = 3;
  f->SpBtnKeyBrd[1]->SetIsPressed(true);
  Ticks(1 + 6);  // lead-in, then ticks 1 to 6 of box 3
  EXPECT_EQ(f->TimerAddNote->Tag, 35);
  Ticks(1);  // tick 7: step 4
  EXPECT_EQ(f->TimerAddNote->Tag, 36);
  f->ResetStepLights();
  Ticks(1);  // tick 8 leaves it
  EXPECT_EQ(f->TimerAddNote->Tag, 36);
  f->SpBtnKeyBrd[1]->SetIsPressed(false);
  Ticks(9);  // to tick 17
  f->ResetStepLights();
  Ticks(1);  // tick 18 lights the third quarter of box 3
  EXPECT_EQ(f->StepLights->Color(3, 3), kStepLit);
  EXPECT_EQ(f->StepLights->Color(3, 2), kStepDark);
  f->TimerAddNote->Tag = 0;
}

TEST_F(SequencerTest, TheSlotLightsWalkTheSongAndStartOverAfterTheLastSlot) {
  f->Song.Slot[2].Box = 2;
  f->Song.Slot[3].Box = 5;
  f->UpdateSongLength();
  ASSERT_EQ(f->SelManBxs, 3);
  auto lights = [&] {
    return std::vector<double>{f->Song.Slot[1].Led, f->Song.Slot[2].Led, f->Song.Slot[3].Led};
  };
  Ticks(1 + 32);
  EXPECT_EQ(lights(), (std::vector<double>{100, 100, 30}));
  EXPECT_EQ(f->Lnr, 2);
  Ticks(32);
  EXPECT_EQ(lights(), (std::vector<double>{100, 100, 100}));
  EXPECT_EQ(f->Lnr, 5);
  Ticks(32);
  EXPECT_EQ(lights(), (std::vector<double>{100, 30, 30}));
  EXPECT_EQ(f->Lnr, 1);
  EXPECT_EQ(f->CellCount, 0);  // no repeat count: nothing counted
}

TEST_F(SequencerTest, ARepeatedSongFadesOverItsLastTicksAndEnds) {
  f->Song.Slot[2].Box = 1;
  f->Song.Slot[3].Box = 1;
  f->Song.Settings.repeat = 2;
  f->UpdateSongLength();
  ASSERT_EQ(f->TotCells, 192);
  f->TrVol[1] = 127;
  f->TrVol[2] = 10;
  Ticks(176);
  EXPECT_EQ(f->TrVol[1], 127);
  std::vector<int> fade;
  while (!f->SeqStop && f->CellCount < 300) {
    Ticks(1);
    fade.push_back(f->TrVol[1]);
  }
  EXPECT_EQ(f->CellCount, 193);
  EXPECT_EQ(fade,
            (std::vector<int>{117, 107, 97, 87, 77, 67, 57, 47, 37, 27, 17, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(f->TrVol[2], 10);
  EXPECT_FALSE(f->Kesz);
  EXPECT_TRUE(f->TimerStop->Enabled());
  // The song ended on the last tick of slot 3's box in the second pass.
  EXPECT_EQ(f->PlayedBox, 1);
  EXPECT_EQ(f->TimerBPM->Tag, 1);
  f->TimerStop->SetEnabled(false);
}

TEST_F(SequencerTest, TheTimerQueuesOneTickAndDropsEventsUntilItHasRun) {
  f->TimerBPM->SetInterval(60000);
  f->StartStepClock();
  f->TimerBPMTimer(f->TimerBPM);
  EXPECT_FALSE(f->Kesz);
  f->TimerBPMTimer(f->TimerBPM);  // dropped
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->Kesz.load(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(f->TimerBPM->Tag, 1);  // the lead-in ran once

  // A tick that comes to run after the clock was stopped only sets the flag again.
  f->TimerBPMTimer(f->TimerBPM);
  f->TimerBPM->SetEnabled(false);
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->Kesz.load(); }));
  EXPECT_EQ(f->TimerBPM->Tag, 1);
  f->UpdateBPM();
}

// A GUI thread held up (as by a long paint) holds no note up: the tick's notes leave on the
// timer's thread, and the rest of the tick follows when the GUI thread gets to it.
TEST_F(SequencerTest, AStepsNotesLeaveWhileTheGuiThreadIsHeldUp) {
  Note(1, 1, 1, 60);
  f->dP[6] = 42;
  Paint(MainCellNr(6, 1, 1), kAqua);
  f->TimerBPM->SetInterval(20);
  f->StartStepClock();
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->TimerBPM->Tag == 1; }));  // the lead-in
  const std::vector<Bytes> step{{0xB0, 0x7B, 0x00}, {0x90, 60, 100}, {0x99, 42, 100}};
  // No event loop meanwhile: the GUI thread does not run.
  EXPECT_TRUE(test_support::WaitUntil([&] { return out->Sent() == step; }));
  EXPECT_EQ(f->TimerBPM->Tag, 1);  // the rest of the tick waits for this thread
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->TimerBPM->Tag >= 2; }));
  f->ResetPlayPosition();
  f->UpdateBPM();
  // Sent once: the GUI thread's part of the tick did not send the notes again.
  const std::vector<Bytes> sent = out->Sent();
  EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 3), step);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Bytes{0x90, 60, 100}), 1);
}

TEST_F(SequencerTest, TheNoteEntryCursorMovesThePendingCellAroundTheTrack) {
  f->SpBtnKeyBrd[2]->SetIsPressed(true);
  const int h16 = MainCellNr(2, 8, 16), a1 = MainCellNr(2, 1, 1);
  Paint(h16, kYellow);
  f->TimerAddNote->Tag = 1;
  f->MoveNoteEntryCursor();
  EXPECT_EQ(f->Song.Cells.Color(h16), kCadetBlue);
  EXPECT_EQ(f->Song.Cells.Color(a1), kYellow);
  EXPECT_EQ(f->TimerAddNote->Tag, 0);

  // Box 1 then box 3: the predecessor of position 33 is 32, so position 16 stays pending.
  Paint(a1, kCadetBlue);
  const int a16 = MainCellNr(2, 1, 16), c1 = MainCellNr(2, 3, 1), b16 = MainCellNr(2, 2, 16);
  Paint(a16, kYellow);
  Note(2, 2, 16, 60);  // a lime predecessor is left alone
  f->TimerAddNote->Tag = 33;
  f->MoveNoteEntryCursor();
  EXPECT_EQ(f->Song.Cells.Color(a16), kYellow);
  EXPECT_EQ(f->Song.Cells.Color(b16), kLime);
  EXPECT_EQ(f->Song.Cells.Color(c1), kYellow);

  // No button pressed: nothing moves.
  f->SpBtnKeyBrd[2]->SetIsPressed(false);
  f->TimerAddNote->Tag = 34;
  f->MoveNoteEntryCursor();
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(2, 3, 2)), kCadetBlue);
  f->TimerAddNote->Tag = 0;
}
