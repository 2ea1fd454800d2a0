// The Bass button and the drum tracks' Randomize buttons on the window: their places and
// settings boxes, what a press does to the tracks, the undo state and the sound, and presses
// while the song plays.
#include <QBoxLayout>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "platform/core/RandomSource.h"
#include "song/NoteCells.h"
#include "tests/compose/TrackFixture.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace compose_test {
namespace {

using generators_test::ScriptedDraws;
using song::MainCellNr;
using song::OffBeatCellNr;
using Strings = std::vector<std::string>;

class BassDrums : public TrackControls {
 protected:
  struct Cell {
    uint32_t color;
    int32_t note;
    QString hint;
    uint8_t key;
    bool operator==(const Cell&) const = default;
    friend void PrintTo(const Cell& c, std::ostream* os) {
      *os << std::hex << c.color << std::dec << " " << int(c.note) << " \"" << c.hint.toStdString()
          << "\" " << int(c.key);
    }
  };
  void SetUp() override {
    TrackControls::SetUp();
    f->SpinWidth[4]->SetValue(17);
    f->SpinDens[4]->SetValue(40);
    f->CBoxRoot[4]->SetItemIndex(12);
    f->TakeTrackRoots();
    for (int t = 5; t <= 12; ++t) {
      f->SpinSeq[t]->SetValue(1);
      f->SpinDens[t]->SetValue(-20);
      f->CBoxDrum[t]->SetItemIndex(0);  // no kick or snare anywhere
    }
    for (int t = 1; t <= 12; ++t) f->ClearTrack(t);
    for (int n = 0; n < song::kMainCellCount; ++n)
      if (song::IsNoteCell(n)) f->Song.Cells.SetKey(n, 0);
    f->TimerChanging->SetEnabled(false);
    f->WriteUndoProj = false;
    Clear();
  }
  void TearDown() override {
    platform::ScriptRandom({});
    f->LoadUndoProj = false;
    TrackControls::TearDown();
  }
  Cell At(int track, int box, int step) {
    const int n = MainCellNr(track, box, step);
    return {f->Song.Cells.Color(n), f->Song.Cells.NoteNumber(n), f->Song.Cells.Hint(n),
            f->Song.Cells.Key(n)};
  }
  static Cell NoteCell(uint8_t note, uint8_t key) {
    return {song::kLime, note, song::NoteNames(note), key};
  }
  static Cell Empty(uint8_t key = 0) { return {song::kCadetBlue, 0, QString(), key}; }
  void HandNote(int track, int box, int step, uint8_t note) {
    const int n = MainCellNr(track, box, step);
    f->Song.Cells.SetHint(n, song::NoteNames(note));
    f->Song.Cells.SetNoteNumber(n, note);
    f->Song.Cells.SetColor(n, song::kLime);
  }
  void Hit(int track, int box, int step) {
    f->Song.Cells.SetColor(MainCellNr(track, box, step), song::kAqua);
  }
  std::vector<uint32_t> Colors() {
    std::vector<uint32_t> v;
    for (int n = 0; n < song::kCellCount; ++n) v.push_back(f->Song.Cells.Color(n));
    return v;
  }
  // A click on the spin box's up or down arrow.
  static void ClickArrow(ui::TSpinBox* box, bool up) {
    QStyleOptionSpinBox opt;
    opt.initFrom(box);
    opt.subControls = QStyle::SC_All;
    opt.buttonSymbols = box->buttonSymbols();
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect r = box->style()->subControlRect(
        QStyle::CC_SpinBox, &opt, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
  }
  static Strings NotesOffAfterBass(int divides) {
    Strings s = {NotesOff(4), NotesOff(4)};
    for (int i = 0; i < divides; ++i) s.push_back(NotesOff(4));
    for (int c = 1; c <= 4; ++c) s.push_back(NotesOff(c));
    return s;
  }
};

TEST_F(BassDrums, TheButtonsAndSettingsSitOnTheirTracksRows) {
  ASSERT_NE(f->SpBtnBass, nullptr);
  EXPECT_TRUE(f->PanelTrBtns[4]->isAncestorOf(f->SpBtnBass));
  EXPECT_EQ(f->SpBtnBass->objectName(), "SpBtnBass");
  EXPECT_EQ(f->SpBtnBass->text(), "Bass");
  EXPECT_EQ(f->SpBtnBass->toolTip(), "Randomize");
  struct Setting {
    ui::TSpinBox* box;
    int track;
    QString name;
    const char* hint;
    int min, max;
  };
  std::vector<Setting> settings = {
      {f->SpinWidth[4], 4, "SpinWidth4", "Scale width", 3, 24},
      {f->SpinDens[4], 4, "SpinDens4", "Density", 1, 40},
  };
  for (int t = 5; t <= 12; ++t) {
    ui::TSpeedButton* b = f->SpBtnRandom[t];
    ASSERT_NE(b, nullptr) << t;
    EXPECT_TRUE(f->PanelTrBtns[t]->isAncestorOf(b)) << t;
    EXPECT_EQ(b->objectName(), QStringLiteral("SpBtnRandom%1").arg(t));
    EXPECT_EQ(b->text(), QString());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->toolTip(), "Randomize");
    EXPECT_EQ(b->Tag, t);
    EXPECT_EQ(b->ImageIndex, 21);
    settings.push_back({f->SpinSeq[t], t, QStringLiteral("SpinSeq%1").arg(t), "Sequences", 1, 5});
    settings.push_back(
        {f->SpinDens[t], t, QStringLiteral("SpinDens%1").arg(t), "Density", -20, -1});
    EXPECT_EQ(f->SpinSeq[t]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f->SpinDens[t]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f->SpinSeq[t]->Tag, t);
    EXPECT_EQ(f->SpinDens[t]->Tag, t);
    // Sequences to the left of Density.
    auto* row = qobject_cast<QBoxLayout*>(f->SpinSeq[t]->parentWidget()->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_LT(row->indexOf(f->SpinSeq[t]), row->indexOf(f->SpinDens[t])) << t;
  }
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name.toStdString());
    ASSERT_NE(s.box, nullptr);
    EXPECT_TRUE(f->PanelTrBtns[s.track]->isAncestorOf(s.box));
    EXPECT_EQ(s.box->objectName(), s.name);
    EXPECT_EQ(s.box->toolTip(), s.hint);
    EXPECT_EQ(s.box->minimum(), s.min);
    EXPECT_EQ(s.box->maximum(), s.max);
    s.box->SetValue(s.min + 1);
    Wheel(s.box, 120);
    Wheel(s.box, -240);
    EXPECT_EQ(s.box->Value(), s.min + 1);
  }
}

TEST_F(BassDrums, BassFollowsTheMelodyOnTheKickAndSnareStepsInTheTracksKey) {
  HandNote(1, 1, 1, 60);      // a melody over C3 with the bass over C1: 24 down, 36
  HandNote(1, 1, 5, 72);      // no kick or snare on step 5: removed
  HandNote(4, 6, 6, 50);      // the bass before: lost
  Pick(f->CBoxDrum[5], 9);    // "36 Bass Drum 1"
  Pick(f->CBoxDrum[11], 13);  // "40 Electric Snare"
  Pick(f->CBoxDrum[7], 10);   // "37 Side Stick" does not count
  Hit(5, 1, 1);
  Hit(11, 1, 9);
  Hit(7, 1, 5);
  Pick(Key(4), 1);
  const auto drums = Colors();
  f->BlockUndo = true;  // left by a track page switch: must not swallow this snapshot
  Clear();

  ScriptedDraws draws;
  draws.Add({0, 1});  // melody form, locked to the drums
  draws.Add(7);       // box 1 step 9: 24 + 7
  draws.Add(0);       // no accent
  Press(f->SpBtnBass);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, (std::vector<int>{4, 2, 17, 5}));

  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      Cell want = Empty();
      if (b == 1 && s == 1) want = NoteCell(36, 1);
      if (b == 1 && s == 9) want = NoteCell(31, 1);
      if (b == 1 && s == 5) want = Empty(1);  // its note removed, the key it was written in kept
      ASSERT_EQ(At(4, b, s), want) << "box " << b << " step " << s;
    }
  EXPECT_EQ(At(1, 1, 5), NoteCell(72, 0));  // the melody stays
  for (int n = 0; n < song::kCellCount; ++n)
    if (song::PlaceOf(n).offBeat || song::PlaceOf(n).track != 4) {
      ASSERT_EQ(f->Song.Cells.Color(n), drums[size_t(n)]) << n;
    }
  EXPECT_TRUE(f->Created[1]);
  EXPECT_EQ(f->Root[4], 24);
  EXPECT_EQ(f->NoteNr, 31);
  EXPECT_TRUE(f->ProjChange);
  EXPECT_FALSE(f->BlockUndo);
  EXPECT_TRUE(SnapshotDue());
  EXPECT_EQ(Sent(), NotesOffAfterBass(0));
}

TEST_F(BassDrums, WithoutAMelodyTheBassMakesItsOwnRhythmAndTheDividesLeaveNoPendingCell) {
  f->SpinDens[4]->SetValue(1);
  f->SpinWidth[4]->SetValue(3);
  f->LoadUndoProj = true;  // an undo snapshot is being loaded: the timer stays off
  ScriptedDraws draws;
  draws.Add({0, 1});     // box 1 steps 1 and 2
  draws.Add({2, 1, 0});  // 26, then 1 off the scale and the root
  draws.Add({0, 1});     // all boxes alike, then the divide
  draws.Add({4, 1});     // every empty step the root, then the divide again
  Press(f->SpBtnBass);
  draws.ExpectAllTaken();
  EXPECT_FALSE(f->Created[1]);
  EXPECT_EQ(f->Root[4], 24);
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s)
      ASSERT_EQ(At(4, b, s), s == 1 ? NoteCell(26, 0) : (s % 2 == 1 ? NoteCell(24, 0) : Empty()))
          << "box " << b << " step " << s;
  EXPECT_TRUE(f->WriteUndoProj);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  EXPECT_EQ(Sent(), NotesOffAfterBass(2));
}

TEST_F(BassDrums, RandomizeReplacesOnlyItsTrackInTheChosenOrder) {
  for (int b = 1; b <= 8; ++b) f->Song.Cells.SetColor(OffBeatCellNr(7, b, 4), song::kFuchsia);
  Hit(7, 2, 2);
  Hit(6, 3, 3);
  f->Song.Cells.SetColor(OffBeatCellNr(8, 5, 5), song::kFuchsia);
  HandNote(2, 1, 1, 60);
  Pick(f->CBoxDrum[7], 20);
  f->SpinSeq[7]->SetValue(3);
  f->SpinDens[7]->SetValue(-2);
  f->Randomized[7] = false;
  const auto before = Colors();
  f->TimerChanging->SetEnabled(false);
  f->WriteUndoProj = false;
  f->ProjChange = false;
  Clear();

  ScriptedDraws draws;
  draws.Add({0, 0, 5, 6, 15, 14});  // box A loses step 1, B steps 6 and 7, C steps 16 and 15
  Press(f->SpBtnRandom[7]);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, generators_test::Times(6, 16));
  const std::vector<std::vector<int>> emptied = {{1}, {6, 7}, {15, 16}};
  for (int b = 1; b <= 8; ++b) {
    const auto& gaps = emptied[size_t((b - 1) % 3)];
    for (int s = 1; s <= 16; ++s) {
      const bool gap = std::find(gaps.begin(), gaps.end(), s) != gaps.end();
      ASSERT_EQ(f->Song.Cells.Color(MainCellNr(7, b, s)), gap ? song::kCadetBlue : song::kAqua)
          << "box " << b << " step " << s;
      ASSERT_EQ(f->Song.Cells.Color(OffBeatCellNr(7, b, s)), song::kTomato);
    }
  }
  for (int n = 0; n < song::kCellCount; ++n)
    if (song::PlaceOf(n).track != 7) {
      ASSERT_EQ(f->Song.Cells.Color(n), before[size_t(n)]) << n;
    }
  EXPECT_EQ(f->CBoxDrum[7]->ItemIndex(), 20);
  EXPECT_TRUE(f->Randomized[7]);
  EXPECT_TRUE(f->ProjChange);
  EXPECT_TRUE(SnapshotDue());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(BassDrums, EveryDrumTrackAtTheDensestSettingKeepsFifteenHitsABox) {
  platform::SeedRandom(21);
  for (int t = 5; t <= 12; ++t) {
    f->SpinDens[t]->SetValue(-1);
    f->SpinSeq[t]->SetValue(5);
    Press(f->SpBtnRandom[t]);
    for (int b = 1; b <= 8; ++b) {
      int hits = 0;
      for (int s = 1; s <= 16; ++s) hits += f->Song.Cells.Color(MainCellNr(t, b, s)) == song::kAqua;
      EXPECT_EQ(hits, 15) << "track " << t << " box " << b;
    }
  }
}

TEST_F(BassDrums, ADensityChangeSchedulesASnapshotAndASequencesChangeDoesNot) {
  ClickArrow(f->SpinSeq[9], true);
  EXPECT_EQ(f->SpinSeq[9]->Value(), 2);
  EXPECT_FALSE(f->WriteUndoProj);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  ClickArrow(f->SpinDens[9], true);
  EXPECT_EQ(f->SpinDens[9]->Value(), -19);
  EXPECT_TRUE(SnapshotDue());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(BassDrums, ThePlayingSongGetsTheNewDrumsAndABassThatFollowsItsMelody) {
  SlowClocks();
  Press(f->SpBtnPlay);
  ASSERT_TRUE(f->IsPlaying());
  Pick(f->CBoxDrum[5], 9);  // 36
  f->SpinDens[5]->SetValue(-1);
  f->SpinDens[1]->SetValue(1);
  f->SpinWidth[1]->SetValue(17);
  {
    ScriptedDraws draws;
    draws.Add(8);  // drums: step 9 of every box empty
    Press(f->SpBtnRandom[5]);
    draws.Add(0).Add(generators_test::Times(11, 0)).Add(7).Add(generators_test::Times(31, 0));
    draws.Add({1, 0});  // melody: G3 on step 1
    Press(f->SpBtnMel);
    draws.Add({0, 0, 0});  // bass: the melody moved down to C1, no lock, no accent
    Press(f->SpBtnBass);
    draws.ExpectAllTaken();
  }
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_EQ(At(4, 1, 1), NoteCell(31, 0));
  Clear();
  Ticks(2);  // the lead-in and step 1
  const Strings sent = Sent();
  auto sentWith = [&](const std::string& prefix) {
    return std::any_of(sent.begin(), sent.end(),
                       [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(sentWith("99 24 ")) << "kick";
  EXPECT_TRUE(sentWith("93 1F ")) << "bass";
  EXPECT_TRUE(sentWith("90 37 ")) << "melody";
}

}  // namespace
}  // namespace compose_test
