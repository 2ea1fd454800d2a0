// The Song button: volumes, the cleared pick and chord tracks, a melody, track 1's root and key
// on tracks 2 to 4, one of seven patterns and a bass line that follows it.
#include <gtest/gtest.h>

#include "compose/generators/GeneratorRules.h"
#include "platform/core/RandomSource.h"
#include "tests/compose/DrumBeatFixture.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

using namespace compose_test;

// Builds on the beat library's fixture, because the Song button loads its pattern through the same
// lists and the same delayed load.
class SongCommand : public DrumBeats {
 protected:
  void TearDown() override {
    platform::ScriptRandom(nullptr);
    DrumBeats::TearDown();
  }
  // Every draw of 0..6 gives `beat`; the generators' draws run through their ranges.
  void DrawBeat(int beat) {
    // The counter advances only on draws of other ranges, and the remainder keeps each result
    // below n: a count of 8 with n = 5 gives 3. `beat` must lie in 0..6.
    platform::ScriptRandom(
        [beat, count = 0](int n) mutable { return n == 7 ? beat : count++ % n; });
  }
  // The preset loads after a pause and the bass follows the pattern, so the song is complete only
  // after the wait.
  void PressSong() {
    QTest::mouseClick(f->SpBtnSong, Qt::LeftButton, {}, QPoint(2, 2));
    WaitForBeat();
  }
  int Notes(int track) {
    int n = 0;
    for (int b = 1; b <= 8; ++b)
      for (int s = 1; s <= 16; ++s)
        if (f->Song.Cells.Color(song::MainCellNr(track, b, s)) == kLime) ++n;
    return n;
  }
};

TEST_F(SongCommand, MakesAWholeSongOverOneOfSevenPatterns) {
  // List and item for each value of the draw. Items count from the list's title at 0, so they
  // differ from the numbers in the names: item 7 of list 1 is RockBeat_4.
  const std::pair<int, int> beats[7] = {{1, 7},  {1, 8},  {1, 13}, {1, 18},
                                        {1, 26}, {1, 30}, {3, 11}};
  const char* names[7] = {"RockBeat_4",  "RockBeat_5",  "RockBeat_10",  "RockBeat_15",
                          "RockBeat_23", "RockBeat_27", "ReggaeBeat_10"};
  // A value set by hand, like the tempo below, to show that the loaded preset replaces the drum
  // side only.
  f->Song.Settings.repeat = 2;
  const double tempo = f->UpDownBPM->Value();
  for (int n = 0; n < 7; ++n) {
    f->ResetDrumBeats();
    Settle();
    // Gives tracks 2 and 3 a note to lose; otherwise their count of zero would prove nothing.
    for (int t = 2; t <= 3; ++t) f->Song.Cells.SetColor(song::MainCellNr(t, 1, 1), kLime);
    // Root, key and width change from round to round, so values left over from the round before
    // cannot pass.
    f->CBoxRoot[1]->SetItemIndex(40 + n);
    f->CBoxKey[1]->setCurrentIndex(n % 2);
    f->SpinWidth[1]->SetValue(10 + n);
    f->ProjChange = false;
    DrawBeat(n);
    PressSong();

    const auto [list, item] = beats[n];
    EXPECT_EQ(f->CBoxDrumBeat[list]->currentText(), names[n]);
    EXPECT_EQ(f->CBoxDrumBeat[list]->ItemIndex(), item);
    ExpectDrumsOf(Preset(list, item), names[n]);
    EXPECT_GT(Notes(1), 0) << n;
    EXPECT_EQ(Notes(2), 0) << n;
    EXPECT_EQ(Notes(3), 0) << n;
    EXPECT_GT(Notes(4), 0) << n;
    for (int t = 2; t <= 3; ++t) EXPECT_EQ(f->CBoxRoot[t]->ItemIndex(), 40 + n) << n;
    for (int t = 2; t <= 4; ++t) EXPECT_EQ(f->CBoxKey[t]->currentIndex(), n % 2) << n;
    EXPECT_EQ(f->SpinWidth[4]->Value(), 10 + n);
    EXPECT_TRUE(f->ProjChange);
    EXPECT_EQ(f->UpDownBPM->Value(), tempo);
    EXPECT_EQ(f->Song.Settings.repeat, 2);
    EXPECT_EQ(dialogs.messages, QStringList());
  }

  // What the saved song holds: the four melodic volumes.
  f->sProjName = Path("Song.ztl");
  ClickSave();
  const QStringList lines = FileLines(Path("Song.ztl"));
  ASSERT_EQ(lines.size(), 3541);
  // Index 113 is the 114th line; tracks 1 to 4 follow each other from there.
  EXPECT_EQ(lines.mid(113, 4), (QStringList{"126", "94", "80", "126"}));
  f->Song.Settings.repeat = 0;
}

TEST_F(SongCommand, TheBassRootIsTrackOnesPitchInTheLowestOctaves) {
  // The drawn pattern is the one its list shows: nothing is loaded, the drums stay as they are.
  Choose(1, 7);
  WaitForBeat();
  // A mark on the last drum cell: loading the preset again would wipe it.
  f->Song.Cells.SetColor(song::MainCellNr(12, 8, 16), kAqua);
  // The bass item is the root item modulo 12, except that a multiple of 12 above 0 gives 12: 50
  // gives 2, 95 gives 11, 36 and 96 give 12, and 0 stays 0.
  const std::pair<int, int> roots[] = {{36, 12}, {0, 0}, {1, 1}, {96, 12}, {95, 11}, {50, 2}};
  for (const auto& [root, bass] : roots) {
    f->CBoxRoot[1]->SetItemIndex(root);
    DrawBeat(0);
    PressSong();
    EXPECT_EQ(f->CBoxRoot[4]->ItemIndex(), bass) << root;
    EXPECT_EQ(f->Root[4], bass + compose::generators::kLowestRootNote) << root;
    EXPECT_GT(Notes(4), 0) << root;
  }
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(12, 8, 16)), kAqua);
  EXPECT_EQ(f->CBoxDrumBeat[1]->ItemIndex(), 7);
}

TEST_F(SongCommand, AMissingPresetStillGivesTheSongItsBass) {
  QTemporaryDir empty;
  f->sBeatDir = empty.path();
  // Draws the Reggae pattern, whose file the empty folder lacks. The failed load returns list 3 to
  // its title, yet the bass is still made.
  DrawBeat(6);
  PressSong();
  EXPECT_EQ(dialogs.messages, QStringList{"Project file not exists!"});
  EXPECT_EQ(f->CBoxDrumBeat[3]->ItemIndex(), 0);
  EXPECT_GT(Notes(4), 0);
  EXPECT_TRUE(f->ProjChange);
}

}  // namespace
