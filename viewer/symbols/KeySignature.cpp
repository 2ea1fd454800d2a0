/*
 * Works out how notes are written in a key: the sign each one needs, the letter it stands on, and
 * the key that fits a set of notes with the fewest signs. At the centre is keymap, which holds for
 * each note number the sign it would need if it came next; it starts as a copy of the key's row,
 * and GetAccidental changes it as a measure goes on. GetWhiteNote reads the traces of those
 * changes, so for each note it is called before GetAccidental.
 */
#include "viewer/symbols/KeySignature.h"

#include <algorithm>
#include <array>

namespace clefwarden {

namespace {

constexpr TAccid o = TAccid::None, S = TAccid::Sharp, F = TAccid::Flat, N = TAccid::Natural;
using KeyRowT = std::array<TAccid, 12>;

// Row: number of sharps or flats; column: note scale A, A#/Bb, B, C, C#/Db, D, D#/Eb, E, F,
// F#/Gb, G, G#/Ab; entry: the sign that note needs in that key while the measure changed nothing.
constexpr std::array<KeyRowT, 6> SharpKeys = {{
    {o, F, o, o, S, o, S, o, o, S, o, S},  // C
    {o, F, o, o, S, o, S, o, N, o, o, S},  // G
    {o, F, o, N, o, o, S, o, N, o, o, S},  // D
    {o, F, o, N, o, o, S, o, N, o, N, o},  // A
    {o, F, o, N, o, N, o, o, N, o, N, o},  // E
    {N, o, o, N, o, N, o, o, N, o, N, o},  // B
}};
// KeyRow uses rows 1 to 6. Guess also tries row 0, which equals the C row of SharpKeys and so
// cannot beat it.
constexpr std::array<KeyRowT, 7> FlatKeys = {{
    {o, F, o, o, S, o, S, o, o, S, o, S},  // C
    {o, o, N, o, S, o, F, o, o, S, o, F},  // F
    {o, o, N, o, S, o, o, N, o, S, o, F},  // Bb
    {N, o, N, o, F, o, o, N, o, S, o, o},  // Eb
    {N, o, N, o, o, N, o, N, o, S, o, o},  // Ab
    {N, o, N, o, o, N, o, N, o, o, N, o},  // Db
    {N, o, o, N, o, N, o, N, o, o, N, o},  // Gb
}};

constexpr TWhiteNote WN(int letter, int octave) {
  return TWhiteNote{letter, octave};
}

// Where the signs stand, in drawing order. The fifth sharp stands on A in the second space of
// the treble staff and in the first space of the bass staff.
constexpr std::array<TWhiteNote, 6> SharpTreble = {WN(LetterF, 5), WN(LetterC, 5), WN(LetterG, 5),
                                                   WN(LetterD, 5), WN(LetterA, 5), WN(LetterE, 5)};
constexpr std::array<TWhiteNote, 6> SharpBass = {WN(LetterF, 3), WN(LetterC, 3), WN(LetterG, 3),
                                                 WN(LetterD, 3), WN(LetterA, 3), WN(LetterE, 3)};
constexpr std::array<TWhiteNote, 6> FlatTreble = {WN(LetterB, 5), WN(LetterE, 5), WN(LetterA, 5),
                                                  WN(LetterD, 5), WN(LetterG, 4), WN(LetterC, 5)};
constexpr std::array<TWhiteNote, 6> FlatBass = {WN(LetterB, 3), WN(LetterE, 3), WN(LetterA, 3),
                                                WN(LetterD, 3), WN(LetterG, 2), WN(LetterC, 3)};

// The major key on each note scale: {sharps, flats}.
constexpr std::array<std::array<int, 2>, 12> MajorKeys = {{{3, 0},
                                                           {0, 2},
                                                           {5, 0},
                                                           {0, 0},
                                                           {0, 5},
                                                           {2, 0},
                                                           {0, 3},
                                                           {4, 0},
                                                           {0, 1},
                                                           {0, 6},
                                                           {1, 0},
                                                           {0, 4}}};

// Indexed by the number of flats, and the next table by the number of sharps. Each flat moves the
// tonic up 5 semitones and each sharp up 7, modulo 12: one flat gives 8, F, and one sharp gives
// 10, G.
constexpr std::array<int, 8> FlatTonics = {3, 8, 1, 6, 11, 4, 9, 2};
constexpr std::array<int, 10> SharpTonics = {3, 10, 5, 0, 7, 2, 9, 4, 11, 6};

// Letters by note scale when a black key is written as sharp or as flat.
constexpr std::array<int, 12> SharpLetters = {LetterA, LetterA, LetterB, LetterC, LetterC, LetterD,
                                              LetterD, LetterE, LetterF, LetterF, LetterG, LetterG};
constexpr std::array<int, 12> FlatLetters = {LetterA, LetterB, LetterB, LetterC, LetterD, LetterD,
                                             LetterE, LetterE, LetterF, LetterG, LetterG, LetterA};

// Rounds down for negative values too, where C++ division rounds towards zero: -1 / 12 is 0, but
// FloorDiv(-1, 12) is -1. That keeps octaves right for numbers below -3.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsBlackKey(int notenumber) {
  return IsBlackKeyNotescale(NumberToNotescale(notenumber));
}

}  // namespace

TKeySignature::TKeySignature(int num_sharps, int num_flats) {
  Init(num_sharps, num_flats);
}

TKeySignature::TKeySignature(int notescale) {
  // Scale 9, for example, gives no sharps and 6 flats, G flat major. A scale outside 0 to 11
  // becomes C major.
  if (notescale >= 0 && notescale < 12)
    Init(MajorKeys[notescale][0], MajorKeys[notescale][1]);
  else
    Init(0, 0);
}

void TKeySignature::Init(int num_sharps, int num_flats) {
  // A key has up to 5 sharps or up to 6 flats, not both; anything else becomes C major. KeyRow,
  // CreateSymbols and Notescale index their tables by these counts without a check of their own.
  const bool valid = num_sharps >= 0 && num_sharps <= 5 && num_flats >= 0 && num_flats <= 6 &&
                     (num_sharps == 0 || num_flats == 0);
  Fnum_sharps = valid ? num_sharps : 0;
  Fnum_flats = valid ? num_flats : 0;
  // The map needs its full size first, because ResetKeyMap writes to it by index.
  keymap.assign(KeyMapSize, TAccid::None);
  ResetKeyMap();
  CreateSymbols();
}

void TKeySignature::CreateSymbols() {
  // At least one count is 0, so the larger is the number of signs; in C major the loop does not
  // run.
  const int n = std::max(Fnum_sharps, Fnum_flats);
  const bool sharps = Fnum_sharps > 0;
  const TAccid accid = sharps ? TAccid::Sharp : TAccid::Flat;
  for (int i = 0; i < n; ++i) {
    trebleAry.push_back(std::make_unique<TAccidSymbol>(
        accid, sharps ? SharpTreble[i] : FlatTreble[i], TClef::Treble));
    bassAry.push_back(
        std::make_unique<TAccidSymbol>(accid, sharps ? SharpBass[i] : FlatBass[i], TClef::Bass));
  }
}

const TAccid* TKeySignature::KeyRow() const {
  // C major has no flats and so takes row 0 of SharpKeys.
  return Fnum_flats > 0 ? FlatKeys[Fnum_flats].data() : SharpKeys[Fnum_sharps].data();
}

void TKeySignature::ResetKeyMap() {
  const TAccid* row = KeyRow();
  for (int i = 0; i < KeyMapSize; ++i) keymap[i] = row[NumberToNotescale(i)];
}

std::optional<TAccid> TKeySignature::MapAt(int notenumber) const {
  // An empty optional equals no sign at all, so a neighbour beyond either end of the map counts as
  // neither None nor Natural.
  if (notenumber < 0 || notenumber >= KeyMapSize) return std::nullopt;
  return keymap[notenumber];
}

void TKeySignature::SetMap(int notenumber, TAccid accid) {
  if (notenumber >= 0 && notenumber < KeyMapSize) keymap[notenumber] = accid;
}

TAccidSymbolAry TKeySignature::GetSymbols(TClef clef_) const {
  const auto& signs = clef_ == TClef::Treble ? trebleAry : bassAry;
  TAccidSymbolAry result;
  // The key signature keeps ownership; these pointers are valid only as long as it lives.
  for (const auto& sign : signs) result.push_back(sign.get());
  return result;
}

TAccid TKeySignature::GetAccidental(int notenumber, int measure) {
  // Any change of number, forwards or backwards, forgets the signs given so far, so a measure's
  // notes have to be asked for together and in order.
  if (measure != prevmeasure) {
    ResetKeyMap();
    prevmeasure = measure;
  }
  const std::optional<TAccid> entry = MapAt(notenumber);
  // A note outside the map takes what the key says and leaves no trace in the measure.
  if (!entry) return KeyRow()[NumberToNotescale(notenumber)];

  const TAccid result = *entry;
  const int prev = notenumber - 1;
  const int next = notenumber + 1;
  const auto isNone = [this](int n) { return MapAt(n) == TAccid::None; };
  switch (result) {
    // In C major F# (66) gets a sharp. From then on 66 needs no sign, while F (65), written at the
    // same height, needs a natural.
    case TAccid::Sharp:
      SetMap(notenumber, TAccid::None);
      SetMap(prev, TAccid::Natural);
      break;
    // The mirror case: after B flat (70) the B above it (71) is written at the same height and
    // needs a natural.
    case TAccid::Flat:
      SetMap(notenumber, TAccid::None);
      SetMap(next, TAccid::Natural);
      break;
    case TAccid::Natural:
      SetMap(notenumber, TAccid::None);
      // A natural cancels the sign at its height, so a black key next to it that needed none must
      // show its sign again. Between two such keys the key signature chooses: A in D flat major
      // makes the next A flat show a flat, while A in B major makes the next A# show a sharp.
      if (isNone(prev) && isNone(next) && IsBlackKey(prev) && IsBlackKey(next)) {
        if (Fnum_flats == 0)
          SetMap(next, TAccid::Sharp);
        else
          SetMap(prev, TAccid::Flat);
      } else if (isNone(prev) && IsBlackKey(prev)) {
        SetMap(prev, TAccid::Flat);
      } else if (isNone(next) && IsBlackKey(next)) {
        SetMap(next, TAccid::Sharp);
      }
      break;
    case TAccid::None:
      break;
  }
  return result;
}

TWhiteNote TKeySignature::GetWhiteNote(int notenumber) const {
  const int s = NumberToNotescale(notenumber);
  // Octaves begin at A here: 57 gives 60 / 12 - 1 = 4 and 56 gives 3. That is right for 56 as G#,
  // but as A flat it needs the correction at the end.
  int octave = FloorDiv(notenumber + 3, 12) - 1;
  const int sharpLetter = SharpLetters[s];
  const int flatLetter = FlatLetters[s];
  const std::optional<TAccid> entry = MapAt(notenumber);
  const TAccid accid = entry ? *entry : KeyRow()[s];
  const auto isNatural = [this](int n) { return MapAt(n) == TAccid::Natural; };

  int letter = sharpLetter;
  if (accid == TAccid::Flat) {
    letter = flatLetter;
  } else if (accid == TAccid::None && IsBlackKeyNotescale(s)) {
    // A black key without a sign of its own is spelled from its neighbours. A natural waiting
    // below shows that it counts as a sharp, one waiting above that it counts as a flat: after B
    // flat in C major, 71 holds Natural, so another 70 stays on B. With neither, the sharp letter
    // stands.
    const bool prevNatural = isNatural(notenumber - 1);
    const bool nextNatural = isNatural(notenumber + 1);
    if (prevNatural && nextNatural)
      letter = Fnum_flats > 0 ? flatLetter : sharpLetter;
    else if (prevNatural)
      letter = sharpLetter;
    else if (nextNatural)
      letter = flatLetter;
  }
  if (Fnum_flats == 6) {
    if (s == 2) letter = LetterC;  // C flat
    if (s == 1) letter = LetterB;  // B flat
  }
  // A flat belongs to the octave that begins at A.
  if (Fnum_flats > 0 && s == 11) octave += 1;
  return TWhiteNote{letter, octave};
}

std::unique_ptr<TKeySignature> TKeySignature::Guess(const std::vector<int>& notes) {
  std::array<int, 12> count{};
  for (const int n : notes) count[NumberToNotescale(n)] += 1;

  int bestSharps = 0;
  int bestFlats = 0;
  // The search starts at C major, and a key has to need strictly fewer signs to replace the best
  // so far. Ties therefore keep the earlier candidate, sharps before flats and fewer signs before
  // more, and an empty list gives C major. For G, A, B, C, D, E, F# the C row needs one sign and
  // the G row none, so one sharp wins.
  int bestCount = static_cast<int>(notes.size());
  const auto accidentals = [&count](const KeyRowT& row) {
    int sum = 0;
    // Naturals count as much as sharps and flats, since each is a sign to be written.
    for (int s = 0; s < 12; ++s)
      if (row[s] != TAccid::None) sum += count[s];
    return sum;
  };
  for (int j = 0; j < static_cast<int>(SharpKeys.size()); ++j) {
    const int a = accidentals(SharpKeys[j]);
    if (a < bestCount) {
      bestSharps = j;
      bestFlats = 0;
      bestCount = a;
    }
  }
  for (int j = 0; j < static_cast<int>(FlatKeys.size()); ++j) {
    const int a = accidentals(FlatKeys[j]);
    if (a < bestCount) {
      bestSharps = 0;
      bestFlats = j;
      bestCount = a;
    }
  }
  return std::make_unique<TKeySignature>(bestSharps, bestFlats);
}

int TKeySignature::Notescale() const {
  if (Fnum_flats > 0) return FlatTonics[Fnum_flats];
  return SharpTonics[Fnum_sharps];
}

QString TKeySignature::KeyToString(int notescale) {
  static const char* const Names[12] = {
      "A major, F# minor",          "B-flat major, G minor",      "B major, A-flat minor",
      "C major, A minor",           "D-flat major, B-flat minor", "D major, B minor",
      "E-flat major, C minor",      "E major, C# minor",          "F major, D minor",
      "G-flat major, E-flat minor", "G major, E minor",           "A-flat major, F minor"};
  // A scale outside the table gives an empty string instead of falling back to C major as the
  // constructor does.
  if (notescale < 0 || notescale >= 12) return {};
  return QString::fromLatin1(Names[notescale]);
}

}  // namespace clefwarden
