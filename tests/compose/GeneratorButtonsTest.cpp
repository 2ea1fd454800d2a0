// The Melody, Pick and Chord buttons on the window: their places and settings boxes, what a
// press does to the tracks, the key box and the sound, and a press while the song plays.
#include "platform/core/RandomSource.h"
#include "song/NoteCells.h"
#include "tests/compose/TrackFixture.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace compose_test {
namespace {

using generators_test::ScriptedDraws;
using generators_test::Times;
using song::MainCellNr;
using Strings = std::vector<std::string>;

// Compares generated tracks as plain values: each cell is read back as its colour, note number,
// hint and key, so one equality covers what the window shows and what playback reads.
class Generators : public TrackControls {
 protected:
  struct Cell {
    uint32_t color;
    int32_t note;
    QString hint;
    uint8_t key;
    bool operator==(const Cell&) const = default;
    // gtest finds this friend through the argument's type and prints a mismatch with it. The key
    // is a uint8_t, which a stream would write as a character, hence the cast to int.
    friend void PrintTo(const Cell& c, std::ostream* os) {
      *os << std::hex << c.color << std::dec << " " << int(c.note) << " \"" << c.hint.toStdString()
          << "\" " << int(c.key);
    }
  };
  // Fixed widths and a fixed density keep the number and the ranges of the draws the same in each
  // test, unless a test sets its own.
  void SetUp() override {
    TrackControls::SetUp();
    f->SpinWidth[1]->SetValue(17);
    f->SpinDens[1]->SetValue(40);
    f->SpinWidth[3]->SetValue(17);
  }
  // Removes a scripted random source, so that no later test draws from it.
  void TearDown() override {
    platform::ScriptRandom({});
    TrackControls::TearDown();
  }
  Cell At(int track, int box, int step) {
    const int n = MainCellNr(track, box, step);
    return {f->Song.Cells.Color(n), f->Song.Cells.NoteNumber(n), f->Song.Cells.Hint(n),
            f->Song.Cells.Key(n)};
  }
  // The hint is derived from the number, so comparing with this cell also checks that the
  // generator named the note it wrote.
  static Cell NoteCell(uint8_t note, uint8_t key) {
    return {song::kLime, note, song::NoteNames(note), key};
  }
  // An emptied cell has no note and no hint, but its key depends on the generator: Melody leaves
  // 0, Pick leaves the track's key.
  static Cell Empty(uint8_t key = 0) { return {song::kCadetBlue, 0, QString(), key}; }
  // Gives the 128 cells in playing order, box by box, so that whole tracks can be compared before
  // and after a press.
  std::vector<Cell> Track(int track) {
    std::vector<Cell> v;
    for (int b = 1; b <= 8; ++b)
      for (int s = 1; s <= 16; ++s) v.push_back(At(track, b, s));
    return v;
  }
  std::vector<Cell> Box(int track, int box) {
    std::vector<Cell> v;
    for (int s = 1; s <= 16; ++s) v.push_back(At(track, box, s));
    return v;
  }
  // Leaves the cell's key untouched; only colour, number and hint make the note.
  void HandNote(int track, int box, int step, uint8_t note) {
    const int n = MainCellNr(track, box, step);
    f->Song.Cells.SetHint(n, song::NoteNames(note));
    f->Song.Cells.SetNoteNumber(n, note);
    f->Song.Cells.SetColor(n, song::kLime);
  }
  // The generated track is silenced twice, then the four melodic tracks once each in order. For
  // track 1 that makes three messages for its own channel out of six.
  static Strings NotesOffAfterGenerating(int track) {
    return {NotesOff(track), NotesOff(track), NotesOff(1), NotesOff(2), NotesOff(3), NotesOff(4)};
  }
};

TEST_F(Generators, TheButtonsAndSettingsSitOnTheirTracksRows) {
  struct Button {
    ui::TSpeedButton* button;
    int track;
    const char* name;
    const char* text;
    const char* hint;
  };
  for (const Button& b :
       {Button{f->SpBtnMel, 1, "SpBtnMel", "Melody", "Randomize"},
        Button{f->SpBtnPick, 2, "SpBtnPick", "Pick", "Create fingerstyle melody"},
        Button{f->SpBtnChordProg, 3, "SpBtnChord", "Chord", "Create chord progression"}}) {
    ASSERT_NE(b.button, nullptr) << b.name;
    EXPECT_TRUE(f->PanelTrBtns[b.track]->isAncestorOf(b.button)) << b.name;
    EXPECT_EQ(b.button->objectName(), b.name);
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->toolTip(), b.hint);
  }
  struct Setting {
    ui::TSpinBox* box;
    int track;
    const char* name;
    const char* hint;
    int min, max;
  };
  for (const Setting& s : {Setting{f->SpinWidth[1], 1, "SpinWidth1", "Scale width", 3, 24},
                           Setting{f->SpinDens[1], 1, "SpinDens1", "Density", 1, 40},
                           Setting{f->SpinWidth[3], 3, "SpinWidth3", "Scale width", 6, 24}}) {
    ASSERT_NE(s.box, nullptr) << s.name;
    EXPECT_TRUE(f->PanelTrBtns[s.track]->isAncestorOf(s.box)) << s.name;
    EXPECT_EQ(s.box->objectName(), s.name);
    EXPECT_EQ(s.box->toolTip(), s.hint);
    EXPECT_EQ(s.box->minimum(), s.min);
    EXPECT_EQ(s.box->maximum(), s.max);
    const double before = s.box->Value();
    // One notch up and two down cannot cancel out. Density stands at its maximum of 40, where a
    // notch up alone would change nothing even if the box did react.
    Wheel(s.box, 120);
    Wheel(s.box, -240);
    EXPECT_EQ(s.box->Value(), before) << s.name;
  }
  // The arrays are indexed by track, and a track without such a setting holds a null pointer
  // there.
  EXPECT_EQ(f->SpinWidth[2], nullptr);
  EXPECT_EQ(f->SpinDens[2], nullptr);
  EXPECT_EQ(f->SpinDens[3], nullptr);
}

TEST_F(Generators, MelodyReplacesTrack1WithTheDrawnBoxesAndLeavesTheOtherTracks) {
  HandNote(1, 8, 16, 60);  // entered by hand: lost
  HandNote(2, 3, 5, 64);
  HandNote(4, 1, 1, 40);
  const auto track2 = Track(2), track4 = Track(4);
  Pick(Key(1), 1);
  f->SpinWidth[1]->SetValue(24);
  f->SpinDens[1]->SetValue(1);
  Clear();
  // Cleared here so that the snapshot found due after the press can only come from the press
  // itself.
  f->TimerChanging->SetEnabled(false);
  f->WriteUndoProj = false;

  ScriptedDraws draws;
  // Positions count from 0 through both boxes: 17 is 16 + 1, the second step of box 2. The nine
  // further zeros fall on step 1 again and add no note, which makes eleven position draws at
  // density 1.
  draws.Add(0).Add({0, 17}).Add(Times(9, 0));  // two boxes; steps 1 of box 1 and 2 of box 2
  // Pitches are offsets from the root 48: 7 gives 55 and 3 gives 51. The 1 + 31 pitch draws match
  // the 32 steps of two boxes.
  draws.Add(7).Add(Times(31, 3)).Add({1, 0});  // G3, then D#3; no re-copy, no lift
  Press(f->SpBtnMel);
  draws.ExpectAllTaken();

  const Cell g3 = NoteCell(55, 1), ds3 = NoteCell(51, 1);
  EXPECT_EQ(g3.hint, "G3");
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      // The two drawn boxes alternate through the track, so box 7 equals box 1 and box 8 equals
      // box 2. The note put by hand on the last step must therefore be gone.
      const bool odd = b % 2 == 1;
      const Cell want = odd && s == 1 ? g3 : (!odd && s == 2 ? ds3 : Empty());
      ASSERT_EQ(At(1, b, s), want) << "box " << b << " step " << s;
    }
  EXPECT_EQ(Track(2), track2);
  EXPECT_EQ(Track(4), track4);
  EXPECT_EQ(f->Root[1], 48);
  // The last pitch written stays in NoteNr: D#3, not the G3 drawn first.
  EXPECT_EQ(f->NoteNr, 51);
  EXPECT_TRUE(f->ProjChange);
  EXPECT_TRUE(SnapshotDue());
  EXPECT_EQ(Sent(), NotesOffAfterGenerating(1));
}

TEST_F(Generators, ChordCellsCarryTheirChordsQualityAndTheKeyBoxShowsItsKeyAgain) {
  struct Case {
    int key;
    std::vector<int> draws;  // form, the four roots' offsets, thinning
    bool fourChords;
    std::array<int, 4> offsets;
  };
  // The two-chord forms make no thinning draw, so their lists are one shorter. A surplus or
  // missing value would fail the check that all draws are taken.
  const Case cases[] = {
      {0, {2, 0, 9, 5, 12, 0}, true, {0, 9, 5, 12}},
      {1, {0, 0, 8, 5, 12, 0}, true, {0, 8, 5, 12}},
      {0, {3, 7, 9, 12, 0}, false, {7, 9, 12, 0}},
      {1, {1, 8, 0, 7, 5}, false, {8, 0, 7, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " four chords " << c.fourChords);
    Pick(Key(3), c.key);
    HandNote(3, 2, 2, 70);
    f->SpinWidth[3]->SetValue(24);
    Clear();
    ScriptedDraws draws;
    draws.Add(c.draws);
    Press(f->SpBtnChordProg);
    draws.ExpectAllTaken();
    EXPECT_EQ(Key(3)->ItemIndex(), c.key);
    EXPECT_EQ(f->Root[3], 48);
    EXPECT_EQ(f->NoteNr, 48 + c.offsets[3]);
    const int sixth = c.key == 0 ? 9 : 8;
    for (int b = 1; b <= 8; ++b)
      for (int s = 1; s <= 16; ++s) {
        // With four chords each lasts four steps and all boxes are alike. Otherwise each lasts
        // eight steps and the line spans two boxes: box 2, step 9 gives 2 + 1, the fourth chord.
        const int chord = c.fourChords ? (s - 1) / 4 : (b % 2 == 1 ? 0 : 2) + (s - 1) / 8;
        const int offset = c.offsets[size_t(chord)];
        // Quality 1 is minor. In major only the chord on the sixth (9) is minor; in minor only the
        // one on the sixth (8) is major. For key 1, offset 8 gives 0 and offset 5 gives 1.
        const uint8_t quality = (offset == sixth) == (c.key == 0) ? 1 : 0;
        const Cell got = At(3, b, s);
        // In the two-chord forms the even steps are rests, and only their colour is fixed here.
        if (!c.fourChords && s % 2 == 0)
          ASSERT_EQ(got.color, song::kCadetBlue) << "box " << b << " step " << s;
        else
          ASSERT_EQ(got, NoteCell(uint8_t(48 + offset), quality)) << "box " << b << " step " << s;
      }
    EXPECT_TRUE(SnapshotDue());
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    // Only the tail is compared, as the number of messages before it is left open. The size check
    // above keeps end() - 4 inside the list.
    EXPECT_EQ(Strings(sent.end() - 4, sent.end()),
              (Strings{NotesOff(1), NotesOff(2), NotesOff(3), NotesOff(4)}));
  }
}

TEST_F(Generators, PickFillsTrack2WithEightEqualBoxesInTheTracksKey) {
  platform::SeedRandom(11);
  Pick(Key(2), 1);
  Pick(f->CBoxRoot[2], 24);  // C2
  HandNote(2, 5, 3, 90);
  Clear();
  Press(f->SpBtnPick);
  EXPECT_EQ(f->Root[2], 36);
  const auto box1 = Box(2, 1);
  // The note 90 put into box 5 would break this equality if it survived the press.
  for (int b = 2; b <= 8; ++b) EXPECT_EQ(Box(2, b), box1) << b;
  EXPECT_EQ(box1[0].color, song::kLime);
  EXPECT_EQ(box1[8].color, song::kLime);
  for (const Cell& c : box1)
    if (c.color == song::kLime) {
      EXPECT_EQ(c, NoteCell(c.note, 1));
      // The root is 36, so the line may reach an octave below it (24) and 16 semitones above it
      // (52).
      EXPECT_GE(c.note, 24);
      EXPECT_LE(c.note, 52);
    } else {
      EXPECT_EQ(c, Empty(1));  // a rest keeps the key its note had
    }
  EXPECT_TRUE(SnapshotDue());
  EXPECT_EQ(Sent(), NotesOffAfterGenerating(2));
}

TEST_F(Generators, EveryPressGivesANewLine) {
  platform::SeedRandom(5);
  for (auto [button, track] :
       {std::pair{f->SpBtnMel, 1}, std::pair{f->SpBtnPick, 2}, std::pair{f->SpBtnChordProg, 3}}) {
    Press(button);
    const auto first = Track(track);
    Press(button);
    EXPECT_NE(Track(track), first) << track;
    bool any = false;
    for (const Cell& c : Track(track)) any = any || c.color == song::kLime;
    EXPECT_TRUE(any) << track;
    for (const Cell& c : Track(track)) ASSERT_NE(c.color, song::kYellow) << track;
  }
}

TEST_F(Generators, ThePlayingSongGoesOnAndPlaysTheNewNotes) {
  SlowClocks();
  Press(f->SpBtnPlay);
  ASSERT_TRUE(f->IsPlaying());
  platform::SeedRandom(3);
  Press(f->SpBtnPick);
  Press(f->SpBtnChordProg);
  f->SpinDens[1]->SetValue(1);
  {
    ScriptedDraws draws;
    // All eleven position draws hit step 1, so the first step surely sounds. The script ends with
    // this block, before playback goes on.
    draws.Add(0).Add(Times(11, 0)).Add(7).Add(Times(31, 0)).Add({1, 0});  // G3 on step 1
    Press(f->SpBtnMel);
  }
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_TRUE(SnapshotDue());
  Clear();
  Ticks(2);  // the lead-in and step 1
  const Strings sent = Sent();
  // 0x37 is 55, the scripted G3, and 0x64 is a velocity of 100. The messages are searched for
  // rather than compared as a list, because the chord track sounds in the same step.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "90 37 64"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), Msg({0x91, At(2, 1, 1).note, 0x64})), sent.end());
}

TEST_F(Generators, ARootBoxShowingNoItemIsTakenAsItsLowestRoot) {
  f->CBoxRoot[1]->setCurrentIndex(-1);
  platform::SeedRandom(8);
  Press(f->SpBtnMel);
  // Item 0 is note 12. Taking the index -1 as it stands would give 11, below the lowest root.
  EXPECT_EQ(f->Root[1], 12);
  for (const Cell& c : Track(1))
    if (c.color == song::kLime) {
      EXPECT_GE(c.note, 12);
      // A width of 17 gives offsets up to 16, and a lift adds at most one octave: 40 is the
      // highest note.
      EXPECT_LE(c.note, 12 + 16 + 12);
    }
}

}  // namespace
}  // namespace compose_test
