/*
 * Builds a whole demo song from its name alone. The name yields a number, a recipe and a root: the
 * number picks groove and tempo and seeds the random source, while the recipe picks instruments
 * and generators. A drum preset forms the base, the generators write into a separate grid, and
 * only the note cells are copied back, so the preset's other cells stay as they were. Seeding
 * comes before the generators, so their random draws do not depend on songs built earlier.
 */
#include "tools/make-data/DemoSongs.h"

#include <QRegularExpression>
#include <stdexcept>

#include "compose/generators/Bass.h"
#include "compose/generators/Chords.h"
#include "compose/generators/GeneratorRules.h"
#include "compose/generators/GridValue.h"
#include "compose/generators/Melody.h"
#include "compose/generators/Pick.h"
#include "platform/core/RandomSource.h"
#include "song/NoteCells.h"
#include "tools/make-data/Grooves.h"

namespace make_data {

namespace gen = compose::generators;

namespace {

// What a song's description asks for: General MIDI programs of tracks 1 to 4 and the parts the
// generators write.
struct Recipe {
  // Compared as a whole with the text from the song's name, so "Piano" does not match "Piano and
  // guitar".
  const char* description;
  // Programs count from 0 and entry 0 belongs to track 1. All four are set even when no generator
  // writes a part for the track.
  int programs[4];
  bool melody, pick, chords, bass;
};

constexpr Recipe kRecipes[] = {
    {"Guitar melody", {25, 25, 24, 33}, true, false, false, true},
    {"Distortion guitar", {30, 29, 24, 33}, true, false, false, true},
    {"Guitar and guitar", {25, 27, 24, 33}, true, true, false, true},
    {"Piano and guitar", {0, 25, 24, 33}, true, true, false, true},
    {"Piano", {0, 0, 0, 32}, true, false, true, true},
    {"Deep lead and pad", {81, 0, 89, 38}, true, false, true, true},
    {"Deep lead and contrabass", {81, 0, 0, 43}, true, false, false, true},
    {"Deep lead", {81, 0, 0, 38}, true, false, false, true},
    {"Choir and guitar", {52, 25, 24, 33}, true, true, false, true},
    {"Lead and choir", {80, 0, 52, 38}, true, false, true, true},
    {"Pad and guitar", {25, 0, 89, 33}, true, false, true, true},
    {"Synth bass and guitar", {25, 0, 0, 38}, true, false, false, true},
    {"Pick and bass", {0, 25, 0, 33}, false, true, false, true},
    {"Pick and chord", {0, 25, 24, 33}, false, true, true, false},
    {"Pick", {0, 25, 0, 33}, false, true, false, false},
};

// Grooves the songs take in turn: list and item of the beat library.
constexpr int kGrooves[][2] = {{1, 3},  {1, 2}, {7, 1}, {1, 7}, {3, 1},  {6, 1}, {2, 1}, {7, 2},
                               {1, 13}, {4, 1}, {7, 5}, {5, 1}, {3, 11}, {6, 4}, {7, 3}, {1, 18}};

// "C3", "C3m", "F3#", "B5": the root item of the list "C0" .. "C8" and the key.
bool ParseRoot(const QString& text, int& rootItem, int& key) {
  static const QRegularExpression re(QStringLiteral("^([A-G])([0-8])(#?)(m?)$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return false;
  // Indexed by letter minus 'A'. Octaves begin at C, so A and B are the highest steps, 9 and 11.
  static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // "F3#" gives 3 * 12 + 5 + 1 = 42, and "B5" gives 5 * 12 + 11 = 71.
  rootItem = m.captured(2).toInt() * 12 + kPitch[m.captured(1).at(0).unicode() - 'A'] +
             (m.captured(3).isEmpty() ? 0 : 1);
  key = m.captured(4).isEmpty() ? 0 : 1;
  // The pattern alone lets through roots past the end of the list, such as "B8" with 107, so the
  // range is checked as well.
  return rootItem >= 0 && rootItem < gen::kRootItems;
}

// The bass root a song gives track 4: the root's pitch class in the octave above note 12.
int BassRootNote(int melodyRoot) {
  // Whole octaves are taken off until the note is at most 24: 45 becomes 21 and 60 becomes 24. A
  // root already at or below 24 stays.
  int r = melodyRoot;
  while (r > 24) r -= 12;
  return r;
}

}  // namespace

// Throws std::invalid_argument when the name does not fit the pattern, the root is out of range or
// no recipe matches. "3 Guitar and guitar in C3_1" gives root item 36, groove {7, 1}, tempo 96 +
// 21 = 117 and seed 7203.
project::ProjectValue DemoSong(const QString& name) {
  // "<number> <description> in <root>_<take>" or "<number> <description> <root>_<take>".
  static const QRegularExpression re(
      QStringLiteral("^(\\d+) (.+?)(?: in)? ([A-G][0-8]#?m?)_(\\d+)$"));
  // The description is matched lazily, so a trailing " in" falls to the optional group and does
  // not end up in the text compared with the recipes.
  const QRegularExpressionMatch m = re.match(name);
  int rootItem = 0, key = 0;
  if (!m.hasMatch() || !ParseRoot(m.captured(3), rootItem, key))
    throw std::invalid_argument("no recipe for " + name.toStdString());
  const int number = m.captured(1).toInt();
  const Recipe* recipe = nullptr;
  for (const Recipe& r : kRecipes)
    if (m.captured(2) == QLatin1String(r.description)) recipe = &r;
  if (!recipe) throw std::invalid_argument("no recipe for " + name.toStdString());

  // The sixteen grooves repeat: song 17 takes the same one as song 1.
  const int* groove = kGrooves[(number - 1) % std::size(kGrooves)];
  project::ProjectValue v = DrumBeatPreset(groove[0], groove[1]);
  // Stays within 96 to 135; song 7 gets 96 + 49 % 40 = 105.
  v.Song.Settings.tempo = 96 + (number * 7) % 40;
  platform::SeedRandom(static_cast<uint64_t>(7200 + number));

  gen::GridValue cells;
  // The grid starts with the preset's colours outside the note cells, so the generators work on a
  // grid that holds the groove.
  for (int n = 0; n < song::kCellCount; ++n)
    if (!song::IsNoteCell(n)) cells.At(n).color = v.Song.Cells.Color(n);
  const int bassRoot = BassRootNote(gen::RootNote(rootItem));
  // The parts share one grid and run after a single seeding, so a change in their order can change
  // the songs.
  if (recipe->melody) gen::GenerateMelody(gen::MelodySettings{rootItem, key, 17, 40}, cells);
  if (recipe->pick) gen::GeneratePick(gen::PickSettings{rootItem, key}, cells);
  if (recipe->chords) gen::GenerateChords(gen::ChordSettings{rootItem, key, 17}, cells);
  if (recipe->bass) {
    // The bass takes its root as an item counted from the lowest root note, but the last two roots
    // as notes.
    gen::BassSettings bass{bassRoot - gen::kLowestRootNote, key,      17, 40,
                           gen::RootNote(rootItem),         bassRoot, {}};
    // Drum tracks 5 to 12 fill items 0 to 7.
    for (int t = 5; t <= 12; ++t)
      bass.drumItems[static_cast<size_t>(t - 5)] = v.Song.Settings.drum[t].sound;
    gen::GenerateBass(bass, cells);
  }

  constexpr int kVolumes[] = {126, 94, 80, 126};
  for (int t = 1; t <= 4; ++t) {
    v.Song.Settings.programs[t] = static_cast<uint8_t>(recipe->programs[t - 1]);
    v.Song.Settings.trackVolume[t] = kVolumes[t - 1];
    v.Song.Settings.trackVelocity[t] = static_cast<uint8_t>(kVolumes[t - 1]);
    // Track 4 stores the lowered bass root, again as an item, to agree with what the bass
    // generator was given.
    v.Song.Settings.melodic[t].root = t == 4 ? bassRoot - gen::kLowestRootNote : rootItem;
    v.Song.Settings.melodic[t].key = key;
    v.Song.Settings.melodic[t].width = 17;
  }
  v.Song.Settings.melodic[3].chord = 1;  // the chord track strums its chords, as in a new song
  for (int n = 0; n < song::kCellCount; ++n) {
    if (!song::IsNoteCell(n)) continue;
    v.Song.Cells.SetColor(n, cells.At(n).color);
    v.Song.Cells.SetNote(n, cells.At(n).note);
    v.Song.Cells.SetKey(n, cells.At(n).key);
  }
  return v;
}

}  // namespace make_data
