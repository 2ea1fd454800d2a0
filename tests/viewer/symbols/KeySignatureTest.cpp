#include <gtest/gtest.h>

#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/symbols/KeySignature.h"

namespace clefwarden {
namespace {

using KeySignatureTest = SymbolsFixture;

struct Keys {
  int sharps, flats;
};

TEST_F(KeySignatureTest, GuessPicksTheKeyWithStrictlyFewestAccidentals) {
  struct Case {
    const char* name;
    std::vector<int> notes;
    Keys expected;
  };
  const Case cases[] = {
      {"empty", {}, {0, 0}},
      {"C scale", {60, 62, 64, 65, 67, 69, 71, 72}, {0, 0}},
      {"G scale", {67, 69, 71, 72, 74, 76, 78}, {1, 0}},
      {"F scale", {65, 67, 69, 70, 72, 74, 76}, {0, 1}},
      {"B flat alone", {70}, {5, 0}},
      {"F sharp alone", {66}, {1, 0}},
      {"tie keeps the earlier key", {62, 66, 69, 70}, {1, 0}},
      {"E flat scale", {63, 65, 67, 68, 70, 72, 74}, {0, 3}},
      {"G flat scale", {66, 68, 70, 71, 73, 75, 77}, {0, 6}},
  };
  for (const Case& c : cases) {
    const auto key = TKeySignature::Guess(c.notes);
    EXPECT_EQ(key->NumSharps(), c.expected.sharps) << c.name;
    EXPECT_EQ(key->NumFlats(), c.expected.flats) << c.name;
  }
}

TEST_F(KeySignatureTest, AccidentalsHoldForTheRestOfTheMeasure) {
  TKeySignature c(0, 0);
  EXPECT_EQ(c.GetAccidental(61, 1), TAccid::Sharp);
  EXPECT_EQ(c.GetAccidental(61, 1), TAccid::None);
  EXPECT_EQ(c.GetAccidental(60, 1), TAccid::Natural);
  EXPECT_EQ(c.GetAccidental(61, 2), TAccid::Sharp);  // a new measure forgets

  TKeySignature f(0, 1);
  EXPECT_EQ(f.GetAccidental(71, 1), TAccid::Natural);
  EXPECT_EQ(f.GetAccidental(70, 1), TAccid::Flat);  // B flat again after the natural
  EXPECT_EQ(f.GetAccidental(70, 1), TAccid::None);
  // The same pitch in another octave is another key of the map.
  EXPECT_EQ(f.GetAccidental(83, 1), TAccid::Natural);
}

TEST_F(KeySignatureTest, NaturalBetweenTwoBlackKeys) {
  // D natural in E major: C sharp and D sharp belong to the key; after a D natural the D sharp
  // above needs its sharp again.
  TKeySignature e(4, 0);
  EXPECT_EQ(e.GetAccidental(62, 1), TAccid::Natural);
  EXPECT_EQ(e.GetAccidental(63, 1), TAccid::Sharp);
  EXPECT_EQ(e.GetAccidental(61, 1), TAccid::None);
  // In D flat major the same natural gives the D flat below a flat.
  TKeySignature dflat(0, 5);
  EXPECT_EQ(dflat.GetAccidental(62, 1), TAccid::Natural);
  EXPECT_EQ(dflat.GetAccidental(61, 1), TAccid::Flat);
}

TEST_F(KeySignatureTest, NotesAreSpelledOnTheirWhiteNote) {
  struct Case {
    Keys key;
    int note;
    TWhiteNote written;
    TAccid accid;
  };
  const Case cases[] = {
      {{0, 1}, 70, {LetterB, 5}, TAccid::None},     // F major: B flat
      {{0, 1}, 71, {LetterB, 5}, TAccid::Natural},  // F major: B natural
      {{0, 4}, 68, {LetterA, 5}, TAccid::None},     // A flat major: A flat, octave above
      {{0, 6}, 71, {LetterC, 5}, TAccid::None},     // G flat major: C flat
      {{0, 6}, 70, {LetterB, 5}, TAccid::None},     // G flat major: B flat
      {{0, 6}, 72, {LetterC, 5}, TAccid::Natural}, {{0, 0}, 61, {LetterC, 4}, TAccid::Sharp},
      {{0, 0}, 70, {LetterB, 5}, TAccid::Flat},    {{1, 0}, 66, {LetterF, 4}, TAccid::None},
      {{5, 0}, 70, {LetterA, 5}, TAccid::None},  // B major: A sharp
      {{0, 2}, 63, {LetterE, 4}, TAccid::None},  // B flat major: E flat
  };
  for (const Case& c : cases) {
    TKeySignature key(c.key.sharps, c.key.flats);
    EXPECT_EQ(key.GetWhiteNote(c.note), c.written)
        << c.key.sharps << "#" << c.key.flats << "b note " << c.note << " written on "
        << WhiteNoteName(key.GetWhiteNote(c.note));
    EXPECT_EQ(key.GetAccidental(c.note, 1), c.accid) << c.note;
  }
}

TEST_F(KeySignatureTest, SpellingFollowsTheMeasure) {
  // One measure of C major, note by note as a chord asks: where it is written, then its sign.
  struct Step {
    int note;
    TWhiteNote written;
    TAccid accid;
  };
  const Step steps[] = {
      {63, {LetterD, 4}, TAccid::Sharp}, {62, {LetterD, 4}, TAccid::Natural},
      {63, {LetterD, 4}, TAccid::Sharp}, {61, {LetterC, 4}, TAccid::Sharp},
      {61, {LetterC, 4}, TAccid::None},  {60, {LetterC, 4}, TAccid::Natural},
  };
  TKeySignature c(0, 0);
  for (const Step& step : steps) {
    EXPECT_EQ(c.GetWhiteNote(step.note), step.written) << step.note;
    EXPECT_EQ(c.GetAccidental(step.note, 1), step.accid) << step.note;
  }
  // F major: after a B natural the B flat is written on B with its flat.
  TKeySignature f(0, 1);
  EXPECT_EQ(f.GetAccidental(71, 3), TAccid::Natural);
  EXPECT_EQ(f.GetWhiteNote(70), (TWhiteNote{LetterB, 5}));
  EXPECT_EQ(f.GetAccidental(70, 3), TAccid::Flat);
}

TEST_F(KeySignatureTest, MapEdgesAreNeverCrossed) {
  // Note 0 is a C, note 159 a D sharp: each has one neighbour outside the map.
  TKeySignature d(2, 0);
  EXPECT_EQ(d.GetAccidental(0, 1), TAccid::Natural);  // C natural in D major
  EXPECT_EQ(d.GetAccidental(1, 1), TAccid::Sharp);    // so C sharp needs its sharp again
  TKeySignature f(0, 1);
  EXPECT_EQ(f.GetAccidental(159, 1), TAccid::Flat);  // E flat in F major, E above is outside
  EXPECT_EQ(f.GetAccidental(159, 1), TAccid::None);
  EXPECT_EQ(f.GetAccidental(158, 1), TAccid::None);
  TKeySignature c(0, 0);
  EXPECT_EQ(c.GetAccidental(159, 1), TAccid::Sharp);
  EXPECT_EQ(c.GetAccidental(158, 1), TAccid::Natural);

  // Outside the map a note takes what the key says and leaves nothing behind.
  EXPECT_EQ(c.GetAccidental(-2, 1), TAccid::Flat);
  EXPECT_EQ(c.GetAccidental(-2, 1), TAccid::Flat);
  EXPECT_EQ(c.GetAccidental(162, 1), TAccid::Sharp);
  EXPECT_EQ(c.GetAccidental(162, 1), TAccid::Sharp);
  EXPECT_EQ(c.GetAccidental(161, 1), TAccid::None);
  EXPECT_EQ(c.GetWhiteNote(-2), (TWhiteNote{LetterB, -1}));
  EXPECT_EQ(c.GetWhiteNote(162), (TWhiteNote{LetterF, 12}));
}

TEST_F(KeySignatureTest, MajorKeysByNoteScale) {
  const Keys expected[12] = {{3, 0}, {0, 2}, {5, 0}, {0, 0}, {0, 5}, {2, 0},
                             {0, 3}, {4, 0}, {0, 1}, {0, 6}, {1, 0}, {0, 4}};
  for (int s = 0; s < 12; ++s) {
    TKeySignature key(s);
    EXPECT_EQ(key.NumSharps(), expected[s].sharps) << s;
    EXPECT_EQ(key.NumFlats(), expected[s].flats) << s;
    EXPECT_EQ(key.Notescale(), s);
  }
  for (const int s : {3, 99, -1}) {
    TKeySignature key(s);
    EXPECT_EQ(key.NumSharps() + key.NumFlats(), 0) << s;
    EXPECT_EQ(key.ToString(), QStringLiteral("C major, A minor"));
  }
}

TEST_F(KeySignatureTest, KeyNames) {
  const char* const names[12] = {
      "A major, F# minor",          "B-flat major, G minor",      "B major, A-flat minor",
      "C major, A minor",           "D-flat major, B-flat minor", "D major, B minor",
      "E-flat major, C minor",      "E major, C# minor",          "F major, D minor",
      "G-flat major, E-flat minor", "G major, E minor",           "A-flat major, F minor"};
  for (int s = 0; s < 12; ++s) EXPECT_EQ(TKeySignature::KeyToString(s), QString(names[s]));
  EXPECT_TRUE(TKeySignature::KeyToString(12).isEmpty());
  EXPECT_TRUE(TKeySignature::KeyToString(-1).isEmpty());
}

TEST_F(KeySignatureTest, InvalidCountsGiveCMajor) {
  for (const Keys k : {Keys{2, 3}, Keys{6, 0}, Keys{0, 7}, Keys{-1, 0}}) {
    TKeySignature key(k.sharps, k.flats);
    EXPECT_EQ(key.NumSharps() + key.NumFlats(), 0);
    EXPECT_TRUE(key.GetSymbols(TClef::Treble).empty());
    EXPECT_EQ(key.GetAccidental(61, 1), TAccid::Sharp);
  }
}

TEST_F(KeySignatureTest, SignsStandInTheStaffPlacesOfTheKey) {
  // Note numbers of the signs, in drawing order.
  struct Case {
    Keys key;
    TClef clef;
    std::vector<int> numbers;
    TAccid accid;
  };
  const Case cases[] = {
      {{5, 0}, TClef::Treble, {77, 72, 79, 74, 69}, TAccid::Sharp},
      {{5, 0}, TClef::Bass, {53, 48, 55, 50, 45}, TAccid::Sharp},
      {{0, 6}, TClef::Treble, {71, 76, 69, 74, 67, 72}, TAccid::Flat},
      {{0, 6}, TClef::Bass, {47, 52, 45, 50, 43, 48}, TAccid::Flat},
      {{2, 0}, TClef::Treble, {77, 72}, TAccid::Sharp},
      {{0, 0}, TClef::Bass, {}, TAccid::None},
  };
  for (const Case& c : cases) {
    TKeySignature key(c.key.sharps, c.key.flats);
    std::vector<int> numbers;
    for (const TAccidSymbol* sign : key.GetSymbols(c.clef)) {
      numbers.push_back(WhiteNoteToNumber(sign->Note()));
      EXPECT_EQ(sign->Accid(), c.accid);
      EXPECT_EQ(sign->Clef(), c.clef);
    }
    EXPECT_EQ(numbers, c.numbers) << c.key.sharps << " sharps " << c.key.flats << " flats";
  }
  // Every sign of every key stands between the space above and the space below the staff.
  for (int s = 0; s < 12; ++s) {
    TKeySignature key(s);
    for (const TClef clef : {TClef::Treble, TClef::Bass})
      for (const TAccidSymbol* sign : key.GetSymbols(clef)) {
        EXPECT_LE(WhiteNoteDistance(sign->Note(), StaffTopNote(clef)), 2) << s;
        EXPECT_GE(WhiteNoteDistance(sign->Note(), StaffBottomNote(clef)), -1) << s;
      }
  }
}

}  // namespace
}  // namespace clefwarden
