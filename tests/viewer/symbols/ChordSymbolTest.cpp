/*
 * Checks chords built by MakeChord from note numbers, start times and lengths, first by what they
 * report and then by the pixels they draw. Most of the reporting tests walk a table of cases,
 * while the drawing tests render a chord and measure its ink or sample its colours. Sizes come
 * from the fixture's shared vars, so a test of large notes sets the size before it makes the
 * chord. The key signature passed to MakeChord carries accidentals from one chord to the next, so
 * a case that should stand alone needs a fresh one.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ChordTestSupport.h"
#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"

namespace clefwarden {
namespace {

using namespace chord_testing;
using namespace testing_images;
using ChordSymbolTest = SymbolsFixture;
using D = TNoteDuration;

struct Head {
  // Octave numbers here change at A, not at C: note 67 is G4, 69 is A5, 71 is B5 and 72 is C5.
  TWhiteNote whitenote;
  // False for a head displaced to the other side of the stem because it is a second away from its
  // neighbour.
  bool leftside;
  TAccid accid;
};

// Direction and side are expected separately: a stem usually stands right when up and left when
// down, but overlapping heads can put a down stem on the right.
struct StemShape {
  int direction, side;
};

TEST_F(ChordSymbolTest, NotesStemsAndDisplacedHeads) {
  const StemShape upRight{StemUp, StemRightSide}, downLeft{StemDown, StemLeftSide};
  struct Case {
    const char* name;
    std::vector<N> notes;
    TClef clef;
    std::vector<Head> heads;
    // Only stems that exist are listed, so a single entry may stand for stem2, as with a quarter
    // over a whole note.
    std::vector<StemShape> stems;  // stem1, then stem2
    // The stem a beam would attach to, which in a two-stem chord is the one with the shorter
    // notes: a quarter below a half gives 1, a half below a quarter gives 2.
    int beamingStem;               // 0 none, 1 stem1, 2 stem2
  };
  const TAccid o = TAccid::None, S = TAccid::Sharp;
  // Heads are listed from the lowest note up, whatever the order given. A single stem points up
  // for a note on the middle line or below and down for one above it, hence the neighbours B5 and
  // C5 in treble and D3 and E3 in bass.
  const Case cases[] = {
      {"a second: D displaced, the overlap puts the up stem right",
       {{60, 0, Q}, {62, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterD, 4}, false, o}},
       {upRight},
       1},
      {"C D E: only D displaced",
       {{60, 0, Q}, {62, 0, Q}, {64, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterD, 4}, false, o}, {{LetterE, 4}, true, o}},
       {upRight},
       1},
      {"given out of order",
       {{64, 0, Q}, {60, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterE, 4}, true, o}},
       {upRight},
       1},
      {"B5 on the middle line: up",
       {{71, 0, Q}},
       TClef::Treble,
       {{{LetterB, 5}, true, o}},
       {upRight},
       1},
      {"C5 above it: down on the left",
       {{72, 0, Q}},
       TClef::Treble,
       {{{LetterC, 5}, true, o}},
       {downLeft},
       1},
      {"bass middle line D3: up",
       {{50, 0, Q}},
       TClef::Bass,
       {{{LetterD, 3}, true, o}},
       {upRight},
       1},
      {"bass E3: down", {{52, 0, Q}}, TClef::Bass, {{{LetterE, 3}, true, o}}, {downLeft}, 1},
      {"a quarter and a half: the quarter's stem down and beaming",
       {{60, 0, Q}, {67, 0, 2 * Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterG, 4}, true, o}},
       {downLeft, upRight},
       1},
      {"a half and a quarter above: the upper quarter beams",
       {{60, 0, 2 * Q}, {67, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterG, 4}, true, o}},
       {downLeft, upRight},
       2},
      {"two whole notes: no stem",
       {{60, 0, 4 * Q}, {64, 0, 4 * Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterE, 4}, true, o}},
       {},
       0},
      {"a quarter over a whole note: only the upper stem",
       {{60, 0, 4 * Q}, {64, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, o}, {{LetterE, 4}, true, o}},
       {upRight},
       2},
      {"sharps on C and G",
       {{61, 0, Q}, {68, 0, Q}},
       TClef::Treble,
       {{{LetterC, 4}, true, S}, {{LetterG, 4}, true, S}},
       {upRight},
       1},
  };
  for (const Case& c : cases) {
    // New for each case, so that a sharp shown in one case cannot suppress the sign in the next.
    TKeySignature key(0, 0);
    const auto chord = MakeChord(c.notes, key, FourFour(), c.clef);
    // Stops the test on a mismatch, since the loop below uses the index of an expected head on the
    // chord's own notes.
    ASSERT_EQ(chord->NoteData().size(), c.heads.size()) << c.name;
    for (size_t i = 0; i < c.heads.size(); ++i) {
      const TNoteData& d = chord->NoteData()[i];
      EXPECT_EQ(WhiteNoteName(d.whitenote), WhiteNoteName(c.heads[i].whitenote)) << c.name;
      EXPECT_EQ(d.leftside, c.heads[i].leftside) << c.name << " note " << i;
      EXPECT_EQ(d.accid, c.heads[i].accid) << c.name << " note " << i;
    }
    // Two durations make two stems even when the whole note's stem is dropped.
    bool twoDurations = false;
    for (const N& n : c.notes) twoDurations = twoDurations || n.length != c.notes[0].length;
    EXPECT_EQ(chord->HasTwoStems(), twoDurations) << c.name;
    // Null stems are skipped and the order stem1, stem2 is kept, so the list lines up with the
    // expected shapes.
    std::vector<const TStem*> stems;
    for (const TStem* s : {chord->Stem1(), chord->Stem2()})
      if (s != nullptr) stems.push_back(s);
    ASSERT_EQ(stems.size(), c.stems.size()) << c.name;
    for (size_t i = 0; i < stems.size(); ++i) {
      EXPECT_EQ(stems[i]->Direction(), c.stems[i].direction) << c.name << " stem " << i;
      EXPECT_EQ(stems[i]->Side(), c.stems[i].side) << c.name << " stem " << i;
    }
    // Compared by address: Stem() has to return that very stem of the chord, or null when no note
    // has one.
    const TStem* expected = c.beamingStem == 1   ? chord->Stem1()
                            : c.beamingStem == 2 ? chord->Stem2()
                                                 : nullptr;
    EXPECT_EQ(chord->Stem(), expected) << c.name;
  }
}

// The length changes between E and G, so each stem reports the lowest and highest note and the
// duration of its own side of that split.
TEST_F(ChordSymbolTest, TwoStemsSplitAtTheFirstDurationChange) {
  TKeySignature key(0, 0);
  // C and E quarters, G and C half notes: the lower group down, the upper up.
  const auto chord =
      MakeChord({{60, 0, Q}, {64, 0, Q}, {67, 0, 2 * Q}, {72, 0, 2 * Q}}, key, FourFour());
  ASSERT_TRUE(chord->HasTwoStems());
  EXPECT_EQ(chord->Stem1()->Bottom(), (TWhiteNote{LetterC, 4}));
  EXPECT_EQ(chord->Stem1()->Top(), (TWhiteNote{LetterE, 4}));
  EXPECT_EQ(chord->Stem1()->Duration(), D::Quarter);
  EXPECT_EQ(chord->Stem2()->Bottom(), (TWhiteNote{LetterG, 4}));
  EXPECT_EQ(chord->Stem2()->Top(), (TWhiteNote{LetterC, 5}));
  EXPECT_EQ(chord->Stem2()->Duration(), D::Half);
  EXPECT_EQ(chord->StartTime(), 0);
  // The chord lasts as long as its longest notes, here the halves, not the quarters that end at Q.
  EXPECT_EQ(chord->EndTime(), 2 * Q);
  EXPECT_EQ(chord->Clef_(), TClef::Treble);
}

// A down stem without a second in its group stands on the left, as for C with G above in the first
// test. Here D is displaced, and that alone moves the lower stem to the right.
TEST_F(ChordSymbolTest, OverlapOfAStemCoversOnlyItsOwnGroup) {
  TKeySignature key(0, 0);
  // C D seconds as quarters (D displaced), G as a half: only the lower stem sees the overlap.
  const auto chord = MakeChord({{60, 0, Q}, {62, 0, Q}, {67, 0, 2 * Q}}, key, FourFour());
  EXPECT_TRUE(chord->Stem1()->NotesOverlap());
  EXPECT_EQ(chord->Stem1()->Side(), StemRightSide);  // down, but beside displaced heads
  EXPECT_FALSE(chord->Stem2()->NotesOverlap());
}

TEST_F(ChordSymbolTest, AccidentalsFollowTheMeasureAcrossChords) {
  // One key for all steps, because it remembers what the measure has shown. Each step's chord is
  // gone before the next is made, so nothing is carried over by the chords themselves.
  TKeySignature key(0, 0);
  const TTimeSignature& time = FourFour();
  const int M = time.Measure();
  struct Step {
    int number, start;
    TWhiteNote whitenote;
    TAccid accid;
  };
  // The first B flat shows its sign and the second, in the same measure, does not. B natural then
  // has to cancel the flat, and at M a new measure starts, so the flat is shown again.
  const Step steps[] = {
      {70, 0, {LetterB, 5}, TAccid::Flat},        {70, Q, {LetterB, 5}, TAccid::None},
      {71, 2 * Q, {LetterB, 5}, TAccid::Natural}, {61, 3 * Q, {LetterC, 4}, TAccid::Sharp},
      {70, M, {LetterB, 5}, TAccid::Flat},
  };
  for (const Step& s : steps) {
    const auto chord = MakeChord({{s.number, s.start, Q}}, key, time);
    EXPECT_EQ(chord->NoteData()[0].whitenote, s.whitenote) << s.number << " at " << s.start;
    EXPECT_EQ(chord->NoteData()[0].accid, s.accid) << s.number << " at " << s.start;
    // A note without a visible sign must add no symbol at all, not an empty one.
    EXPECT_EQ(chord->AccidSymbols().size(), s.accid == TAccid::None ? 0u : 1u);
  }
}

TEST_F(ChordSymbolTest, WidthsAndAccidentalColumns) {
  struct Case {
    const char* name;
    std::vector<int> numbers;
    int letters;
    bool large;
    int minWidth, accidWidth;  // 2 NH + 3 NH/4, plus 3 NH/2 per accidental column, plus 8
  };
  // With NH 6 the plain width is 12 + 18 / 4 = 16 in whole numbers, and each accidental column
  // adds 9: C# and G# take two, so 16 + 18 = 34. With NH 8 it is 16 + 6 = 22, and two columns of
  // 12 plus 8 for names give 54. Signs an octave apart share one column.
  const Case cases[] = {
      {"plain", {60}, 0, false, 16, 0},
      {"with names", {60}, 1, false, 24, 0},
      {"large", {60}, 0, true, 22, 0},
      {"C# and G# staggered", {61, 68}, 0, false, 34, 18},
      {"C#4 and C#5 in one column", {61, 73}, 0, false, 25, 9},
      {"C#4, G#4, C#5: each near its neighbour", {61, 68, 73}, 0, false, 43, 27},
      {"large staggered with names", {61, 68}, 1, true, 22 + 24 + 8, 24},
  };
  for (const Case& c : cases) {
    // Set in each case and before the chord is made, so a large case does not affect the one after
    // it.
    vars->SetNoteSize(c.large);
    TKeySignature key(0, 0);
    std::vector<N> notes;
    for (const int n : c.numbers) notes.push_back({n, 0, Q});
    const auto chord = MakeChord(notes, key, FourFour(), TClef::Treble, c.letters);
    EXPECT_EQ(chord->MinWidth(), c.minWidth) << c.name;
    EXPECT_EQ(chord->Width(), c.minWidth) << c.name;
    // Starts at a value no case expects, so a callback that never ran would fail even where the
    // width should be 0.
    int accidWidth = -1;
    Render(60, 100, 1, [&](TGraphics& g, TPen& pen) { accidWidth = chord->DrawAccid(g, pen, 30); });
    EXPECT_EQ(accidWidth, c.accidWidth) << c.name;
    // A wider setting changes Width() alone; MinWidth() still tells how much room the chord needs.
    chord->SetWidth(c.minWidth + 10);
    EXPECT_EQ(chord->Width(), c.minWidth + 10);
    EXPECT_EQ(chord->MinWidth(), c.minWidth);
  }
}

TEST_F(ChordSymbolTest, ReachAboveAndBelowTheStaffIncludesStemsAndAccidentals) {
  struct Case {
    const char* name;
    std::vector<N> notes;
    TClef clef;
    int above, below;  // small notes, NH 6
  };
  // With 3 per staff step, C4 lies 30 below the top line and its head ends at 33, which is 9 below
  // the bottom line at 24. B5 lies at 12 and its stem ends 9 above the staff, so a stem is 21
  // long. The down stem from C4 then ends at 51, giving 27 below. A side the chord does not pass
  // counts as 0.
  const Case cases[] = {
      {"C4 up: the head below", {{60, 0, Q}}, TClef::Treble, 0, 9},
      {"C#4: the sharp reaches further", {{61, 0, Q}}, TClef::Treble, 0, 21},
      {"C6 down", {{84, 0, Q}}, TClef::Treble, 15, 0},
      {"B5 up: the stem's end above", {{71, 0, Q}}, TClef::Treble, 9, 0},
      {"whole C7 without stem", {{96, 0, 4 * Q}}, TClef::Treble, 36, 0},
      {"two stems: the down stem's end below", {{60, 0, Q}, {67, 0, 2 * Q}}, TClef::Treble, 3, 27},
      {"bass E2 up", {{40, 0, Q}}, TClef::Bass, 0, 9},
  };
  for (const Case& c : cases) {
    TKeySignature key(0, 0);
    const auto chord = MakeChord(c.notes, key, FourFour(), c.clef);
    EXPECT_EQ(chord->AboveStaff(), c.above) << c.name;
    EXPECT_EQ(chord->BelowStaff(), c.below) << c.name;
  }
}

TEST_F(ChordSymbolTest, NoteNamesByMode) {
  struct Case {
    int sharps, flats, mode, number;
    const char* name;
  };
  // Modes 1 and 2 name notes regardless of the key's tonic, apart from the choice between sharp
  // and flat. Mode 4 counts semitones from C, so 71 gives 11 + 1 = 12. Modes 3 and 5 count from
  // the tonic: with one sharp that is G, so 67 is 1 in mode 5, and 62 lies 7 semitones above a
  // lower G and is 8.
  const Case cases[] = {
      {0, 0, 1, 60, "C"},  {0, 0, 1, 61, "C#"}, {0, 0, 1, 63, "D#"}, {0, 0, 1, 66, "F#"},
      {0, 0, 1, 68, "G#"}, {0, 0, 1, 70, "Bb"}, {0, 1, 1, 70, "Bb"}, {0, 3, 1, 63, "Eb"},
      {0, 3, 1, 68, "Ab"}, {0, 5, 1, 61, "Db"}, {0, 6, 1, 66, "Gb"}, {0, 0, 2, 60, "Do"},
      {0, 0, 2, 69, "La"}, {0, 0, 2, 71, "Ti"}, {1, 0, 2, 67, "So"}, {0, 0, 4, 60, "1"},
      {0, 0, 4, 71, "12"}, {1, 0, 3, 67, "Do"}, {1, 0, 3, 69, "Re"}, {1, 0, 3, 66, "Ti"},
      {0, 1, 3, 65, "Do"}, {0, 1, 3, 60, "So"}, {1, 0, 5, 67, "1"},  {1, 0, 5, 62, "8"},
      {2, 0, 5, 62, "1"},  {0, 0, 0, 60, ""},   {0, 0, 9, 60, ""},
  };
  for (const Case& c : cases) {
    TKeySignature key(c.sharps, c.flats);
    const auto chord = MakeChord({{c.number, 0, Q}}, key, FourFour(), TClef::Treble, c.mode);
    // Only the text is checked here, so the staff position of 30 has no effect on the result.
    const auto labels = chord->NoteLabels(30, StaffTopNote(TClef::Treble));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text.toStdString(), c.name)
        << "mode " << c.mode << " note " << c.number << " key " << c.sharps << "/" << c.flats;
  }
}

TEST_F(ChordSymbolTest, NameColumnMovesForOverlapAndDots) {
  constexpr int Ytop = 30;
  const TWhiteNote top = StaffTopNote(TClef::Treble);
  struct Case {
    const char* name;
    std::vector<N> notes;
    bool large;
    std::vector<std::pair<const char*, QPointF>> labels;  // NW + LS/4, plus NW/2
  };
  // y: the head's top edge (ytop + steps below E5 * NH/2) less NH/2.
  const Case cases[] = {
      {"a second: C moves right, D gets none",
       {{60, 0, Q}, {62, 0, Q}},
       false,
       {{"C", QPointF(11, Ytop + 9 * 3 - 3)}}},
      {"C alone", {{60, 0, Q}}, false, {{"C", QPointF(8, Ytop + 27 - 3)}}},
      {"dotted C", {{60, 0, 3 * Q / 2}}, false, {{"C", QPointF(11, Ytop + 27 - 3)}}},
      {"C E G",
       {{60, 0, Q}, {64, 0, Q}, {67, 0, Q}},
       false,
       {{"C", QPointF(8, Ytop + 24)}, {"E", QPointF(8, Ytop + 18)}, {"G", QPointF(8, Ytop + 12)}}},
      {"large second", {{60, 0, Q}, {62, 0, Q}}, true, {{"C", QPointF(16, Ytop + 9 * 4 - 4)}}},
  };
  for (const Case& c : cases) {
    // Both offsets of the column grow with the note size, so it has to be set before the chord is
    // made.
    vars->SetNoteSize(c.large);
    TKeySignature key(0, 0);
    const auto chord = MakeChord(c.notes, key, FourFour(), TClef::Treble, NoteNamesLetters);
    const auto labels = chord->NoteLabels(Ytop, top);
    ASSERT_EQ(labels.size(), c.labels.size()) << c.name;
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text.toStdString(), c.labels[i].first) << c.name;
      EXPECT_EQ(labels[i].origin, c.labels[i].second) << c.name << " " << c.labels[i].first;
    }
  }
}

// A head takes the colour of its note scale and keeps a black outline. F4 and A5 stand in
// spaces, away from the lines.
TEST_F(ChordSymbolTest, HeadsInTheirNoteColours) {
  // Black for all twelve notes of the scale except F, so the A in the same chord shows that the
  // colour stays with its own note.
  std::vector<uint32_t> colors(12, MakeArgb(255, 0, 0, 0));
  colors[NumberToNotescale(65)] = MakeArgb(255, 220, 0, 0);
  vars->SetColors(colors);
  constexpr double Zoom = 8;
  constexpr int Ytop = 20;
  // A quarter has a filled head and a half a hollow one, and their colour has to be looked for in
  // different places.
  for (const int length : {Q, 2 * Q}) {
    TKeySignature key(0, 0);
    const auto chord = MakeChord({{65, 0, length}, {69, 0, length}}, key, FourFour());
    const QImage image = Render(chord->Width(), 60, Zoom,
                                [&](TGraphics& g, TPen& pen) { chord->Draw(g, pen, Ytop); });
    const int NH = vars->Note_Height(), NW = vars->Note_Width(), LS = vars->Line_Space();
    // Centres of the two heads, and a point inside the head's rim for hollow ones.
    const double cx = LS / 4 + NW / 2 + 1;
    // WhiteNoteY gives the top of a head, so half a head height is added to reach its middle.
    const auto centre = [&](TWhiteNote w) {
      return WhiteNoteY(TClef::Treble, w, Ytop) - LW + NH / 2.0;
    };
    // A filled head is sampled at its centre. The centre of a hollow one is white, so the sample
    // moves left by half a head less 1.5, which lands on the rim.
    const double dx = length == Q ? 0 : NW / 2.0 - 1.5;
    // Positions are in drawing units and the image is enlarged, so each is multiplied by Zoom to
    // find its pixel.
    const QColor c = image.pixelColor(int((cx - dx) * Zoom), int(centre({LetterF, 4}) * Zoom));
    const QColor e = image.pixelColor(int((cx - dx) * Zoom), int(centre({LetterA, 5}) * Zoom));
    EXPECT_GT(c.red(), 150) << length;
    EXPECT_LT(c.green(), 80) << length;
    EXPECT_LT(e.red(), 80) << length;
    EXPECT_LT(e.green(), 80) << length;
    if (length != Q) {  // hollow: white inside
      const QColor inside = image.pixelColor(int(cx * Zoom), int(centre({LetterA, 5}) * Zoom));
      EXPECT_GT(inside.green(), 200);
    }
  }
}

// The drawn chord stays inside its width and the extents it reports.
TEST_F(ChordSymbolTest, DrawnChordStaysWithinItsExtents) {
  constexpr double Zoom = 4;
  constexpr int Ytop = 60;
  // Shapes that reach far in different ways: a displaced head, staggered accidentals, flags,
  // ledger lines on both sides and two stems with a dot.
  const std::vector<std::vector<N>> chords = {
      {{60, 0, Q}, {62, 0, Q}},         {{61, 0, Q}, {68, 0, Q}, {73, 0, Q}}, {{84, 0, Q / 2}},
      {{57, 0, 2 * Q}, {93, 0, 2 * Q}}, {{70, 0, 3 * Q}, {72, 0, Q}},         {{66, 0, Q / 4}},
  };
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    for (const auto& notes : chords) {
      TKeySignature key(0, 0);
      const auto chord = MakeChord(notes, key, FourFour());
      // The 5 added here must appear as empty space on the left, which the check of ink.left()
      // relies on.
      chord->SetWidth(chord->MinWidth() + 5);
      // Wider than the chord by 30, so ink that hangs out on the right is measured and not cut off
      // at the image's edge.
      const QImage image = Render(chord->Width() + 30, 160, Zoom,
                                  [&](TGraphics& g, TPen& pen) { chord->Draw(g, pen, Ytop); });
      const QRectF ink = InkBounds(image, Zoom);
      const std::string where = std::to_string(notes[0].number) + (large ? " large" : " small");
      ASSERT_FALSE(ink.isEmpty()) << where;
      EXPECT_GE(ink.left(), 5) << where;  // right-aligned in its width
      // The up stem's flag may hang out to the right of the width; nothing else does.
      EXPECT_LE(ink.right(), chord->Width() + 2 * vars->Line_Space()) << where;
      // AboveStaff() and BelowStaff() count from the outer staff lines, not from ytop; 2 units are
      // allowed for line thickness and soft edges.
      EXPECT_GE(ink.top(), StaffLineY(Ytop, 0) - chord->AboveStaff() - 2) << where;
      EXPECT_LE(ink.bottom(), StaffLineY(Ytop, 4) + chord->BelowStaff() + 2) << where;
    }
  }
}

// A tied note draws a curve from beside its head to beside the head it is tied to, on the side
// away from its stem.
TEST_F(ChordSymbolTest, ATiedNoteDrawsItsTieToTheNextHead) {
  TKeySignature key(3);
  const int NW = vars->Note_Width(), NH = vars->Note_Height();
  constexpr int Ytop = 30;
  constexpr int Span = 60;
  for (const int number : {64, 79}) {  // E4 has its stem up, G5 down
    const std::string where = std::to_string(number);
    auto chord = MakeChord({{number, 0, 2 * Q}}, key, FourFour());
    // Drawn once without the tie, so that the later checks can tell the curve's ink from that of
    // the head and stem.
    const QRectF alone = InkBounds(
        Render(120, 100, 1, [&](TGraphics& g, TPen& pen) { chord->Draw(g, pen, Ytop); }), 1);
    // The tie is marked by note number, but its width is set by the note's index in the chord.
    // Span is the distance between the two head centres, so the curve ends half a head before the
    // second one.
    chord->SetTied(number);
    chord->SetTieWidth(0, Span);
    EXPECT_TRUE(chord->NoteData().front().tied) << where;
    const QRectF tied = InkBounds(
        Render(120, 100, 1, [&](TGraphics& g, TPen& pen) { chord->Draw(g, pen, Ytop); }), 1);
    const double head = chord->HeadCentreX(0);
    EXPECT_NEAR(tied.right(), head + Span - NW / 2.0, 1.5) << where;
    const int yhead = WhiteNoteY(TClef::Treble, chord->NoteData().front().whitenote, Ytop);
    // The curve must pass both the chord's earlier ink and the head's own edge. For E4 with its
    // stem up that means below yhead + NH, for G5 with its stem down above yhead.
    if (chord->Stem()->Direction() == StemUp)
      EXPECT_GT(tied.bottom(), std::max(alone.bottom(), double(yhead + NH))) << where;
    else
      EXPECT_LT(tied.top(), std::min(alone.top(), double(yhead))) << where;
  }
}

// The end of a tie over a row's end comes in from the start of the row to beside the head, on
// the side the tie took before the break.
TEST_F(ChordSymbolTest, ATieFromTheRowBeforeComesInToTheHead) {
  TKeySignature key(3);
  const int NW = vars->Note_Width(), NH = vars->Note_Height();
  constexpr int Ytop = 30;
  constexpr int Span = 40;
  // More than Span, so a tie that starts 40 left of the head still begins inside the image.
  constexpr int Left = 50;  // room left of the chord for the tie
  // The side is handed over and not taken from the stem: the same E4 has to accept a tie below it
  // and one above it.
  for (const int side : {1, -1}) {
    const std::string where = side > 0 ? "below" : "above";
    auto chord = MakeChord({{64, 0, 2 * Q}}, key, FourFour());
    auto draw = [&](TGraphics& g, TPen& pen) {
      g.TranslateTransform(Left, 0);
      chord->Draw(g, pen, Ytop);
    };
    const double head = Left + chord->HeadCentreX(0);
    // What stands left of the head.
    auto leftOfHead = [&](const QImage& image) {
      return InkBounds(image.copy(0, 0, int(head - NW), image.height()), 1);
    };
    // Nothing may stand there before SetTieIn, so any ink found afterwards belongs to the tie.
    EXPECT_TRUE(leftOfHead(Render(120, 100, 1, draw)).isEmpty()) << where;
    chord->SetTieIn(0, Span, side);
    const QRectF tie = leftOfHead(Render(120, 100, 1, draw));
    EXPECT_NEAR(tie.left(), head - Span, 1.5) << where;
    const int yhead = WhiteNoteY(TClef::Treble, chord->NoteData().front().whitenote, Ytop);
    const double centre = yhead + NH / 2.0;
    // The tie stays on its own side of the head's middle, give or take a pixel, and bulges past
    // the head's edge.
    if (side > 0) {
      EXPECT_GE(tie.top(), centre - 1) << where;
      EXPECT_GT(tie.bottom(), yhead + NH) << where;
    } else {
      EXPECT_LE(tie.bottom(), centre + 1) << where;
      EXPECT_LT(tie.top(), yhead) << where;
    }
  }
}

}  // namespace
}  // namespace clefwarden
