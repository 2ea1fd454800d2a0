// The tempo: tick and chord intervals, and a change while the song plays.
#include "tests/sequencer/SequencerFixture.h"
#include "ui/SpinBox.h"

TEST_F(SequencerTest, TheTempoGivesTheTickAndChordIntervals) {
  struct Row {
    double bpm;
    int interval;
    int chord;
  };
  // The tick interval is 15000 / bpm, with a half rounded to the even neighbour: 15000 / 48 =
  // 312.5 gives 312, while 15000 / 80 = 187.5 gives 188. The chord interval is a sixth of it: 375
  // / 6 = 62.5 gives 62.
  for (const Row& r : {Row{40, 375, 62}, Row{48, 312, 52}, Row{60, 250, 42}, Row{80, 188, 31},
                       Row{90, 167, 28}, Row{120, 125, 21}, Row{128, 117, 20}, Row{130, 115, 19},
                       Row{160, 94, 16}, Row{200, 75, 12}, Row{217, 69, 12}, Row{220, 68, 11}}) {
    f->UpDownBPM->SetValue(r.bpm);
    f->UpdateBPM();
    EXPECT_EQ(f->Interval, r.interval) << r.bpm;
    EXPECT_EQ(f->TimerBPM->Interval(), r.interval) << r.bpm;
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(f->TimerChord[t]->Interval(), r.chord) << r.bpm;
  }
  // The box clamps to 40 to 220 instead of refusing the value.
  f->UpDownBPM->SetValue(10);
  EXPECT_EQ(f->UpDownBPM->Value(), 40);
  f->UpDownBPM->SetValue(300);
  EXPECT_EQ(f->UpDownBPM->Value(), 220);
  f->UpDownBPM->SetValue(130);
}

TEST_F(SequencerTest, ATempoChangeWhilePlayingKeepsThePosition) {
  f->UpDownBPM->SetValue(130);
  Ticks(12);
  f->StartStepClock();
  f->UpDownBPM->SetValue(100);
  EXPECT_TRUE(f->TimerBPM->Enabled());
  EXPECT_EQ(f->TimerBPM->Interval(), 150);
  // The twelve ticks already counted survive the new interval of 15000 / 100 = 150, so the song
  // goes on from where it was.
  EXPECT_EQ(f->TimerBPM->Tag, 12);
  f->ResetPlayPosition();
  f->UpDownBPM->SetValue(130);  // stopped: only the intervals change
  EXPECT_FALSE(f->TimerBPM->Enabled());
  EXPECT_EQ(f->Interval, 115);
}
