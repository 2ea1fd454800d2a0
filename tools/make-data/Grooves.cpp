// Every groove is written out as it is played: one string of 16 steps per box for each drum
// voice ('x' a hit on the step, 'o' a hit on the step's off-beat, half a step later, 'X' both;
// off-beats exist on tracks 5 to 8 only). A string of 32 steps is a two-bar groove (boxes A B).
// Boxes 1 to 8 play A B A B A B A B; box 4 ends with a short fill, box 8 with a long one, and
// where the style has a crash it marks the start of boxes 1 and 5.
#include "tools/make-data/Grooves.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "compose/generators/DrumBeatList.h"
#include "song/NoteCells.h"

namespace make_data {

namespace {

// General MIDI drum keys.
enum Key : int {
  kKick = 36,
  kKick2 = 35,
  kSideStick = 37,
  kSnare = 38,
  kClap = 39,
  kSnare2 = 40,
  kFloorTom = 41,
  kClosedHat = 42,
  kPedalHat = 44,
  kLowTom = 45,
  kOpenHat = 46,
  kMidTom = 48,
  kCrash = 49,
  kRide = 51,
  kChina = 52,
  kRideBell = 53,
  kTambourine = 54,
  kCowbell = 56,
  kHighBongo = 60,
  kLowBongo = 61,
  kMuteConga = 62,
  kOpenConga = 63,
  kLowConga = 64,
  kHighTimbale = 65,
  kCabasa = 69,
  kMaracas = 70,
  kClaves = 75,
};

enum class Fill { None, Toms, Reggae, Snare };

struct Voice {
  int track;
  int key;
  int volume;
  std::string steps;
};

struct Groove {
  std::vector<Voice> voices;
  Fill fill = Fill::Toms;
  bool crash = true;
};

// The voices most grooves share, on the tracks a new song gives them.
Voice Hat(const std::string& s, int key = kClosedHat, int volume = 92) {
  return {5, key, volume, s};
}
Voice Snare(const std::string& s, int key = kSnare, int volume = 118) {
  return {6, key, volume, s};
}
Voice Extra(const std::string& s, int key, int volume = 80) {
  return {7, key, volume, s};
}
Voice Open(const std::string& s, int key = kOpenHat, int volume = 84) {
  return {8, key, volume, s};
}
Voice Kick(const std::string& s, int key = kKick, int volume = 126) {
  return {9, key, volume, s};
}
Voice High(const std::string& s, int key, int volume = 96) {
  return {10, key, volume, s};
}
Voice Low(const std::string& s, int key, int volume = 96) {
  return {11, key, volume, s};
}

const std::string k8ths = "x.x.x.x.x.x.x.x.";
const std::string k16ths = "xxxxxxxxxxxxxxxx";
const std::string kQuarters = "x...x...x...x...";
const std::string kBackBeat = "....x.......x...";
const std::string kShuffle = "x..xx..xx..xx..x";

// Rock beats: a kick figure, a hi-hat or ride figure and a snare figure each.
struct RockParts {
  const char* kick;
  const char* hat;
  const char* snare;
  int hatKey;
  const char* open;  // the open hi-hat, or empty
};
const RockParts kRockBeats[28] = {
    {"x.......x.x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.x.....x.x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x......xx.......", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.....x.x.......", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.......x.....x.", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.......x.x.....", "xxxxxxxxxxxxxxxx", "....x.......x...", kClosedHat, ""},
    {"x.x...x.x.x.....", "xxxxxxxxxxxxxxxx", "....x.......x...", kClosedHat, ""},
    {"x.......x.x.....", "x.x.x.x.x.x.x...", "....x.......x...", kClosedHat, "..............x."},
    {"x..x..x.x.......", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.......xx......", "x.x.x.x.x.x.x.x.", "....x.......x..x", kClosedHat, ""},
    {"x.......x.x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kRide, ""},
    {"x.x.....x.x.....", "x...x...x...x...", "....x.......x...", kRide, ""},
    {"x.....x...x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"xx......x.x.....", "x.x.x.x.x.x.x.x.", "....x..x....x...", kClosedHat, ""},
    {"x..x....x..x....", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.......x.......", "x.x.x.x.x.x.x.x.", "........x.......", kClosedHat, ""},
    {"x.........x.....", "x...x...x...x...", "........x.......", kClosedHat, ""},
    {"x.x.....xx.x....", "xxxxxxxxxxxxxxxx", "....x.......x...", kClosedHat, ""},
    {"x.......x.x...x.", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, "......x.......x."},
    {"x......x..x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x...x...x...x...", "..x...x...x...x.", "....x.......x...", kClosedHat, ""},
    {"x.......x.x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kRideBell, ""},
    {"x.x.....x.x.....x.......x.x...x.", "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.",
     "....x.......x.......x.......x...", kClosedHat, ""},
    {"x.......x.x.....x......xx.......", "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.",
     "....x.......x.......x.......x...", kClosedHat, ""},
    {"x.....x.x.x.....", "xxxxxxxxxxxxxxxx", "....x.......x...", kClosedHat, ""},
    {"x.......x..x..x.", "x.x.x.x.x.x.x.x.", "....x.......x...", kClosedHat, ""},
    {"x..x..x...x.....", "x.x.x.x.x.x.x.x.", "....x.......x...", kRide, ""},
};

Groove RockBeat(int n) {
  const RockParts& p = kRockBeats[n - 1];
  Groove g;
  g.voices = {Hat(p.hat, p.hatKey, p.hatKey == kClosedHat ? 92 : 88), Snare(p.snare), Kick(p.kick)};
  if (*p.open) g.voices.push_back(Open(p.open));
  return g;
}

// Reggae: the one drop (kick and rim on the third beat), rockers (kick on every beat) and
// steppers (four on the floor under a one drop), with the hi-hat on the beat or on the off-beat.
Groove Reggae(const std::string& kick, const std::string& rim, const std::string& hat,
              int rimKey = kSideStick) {
  Groove g;
  g.voices = {Hat(hat, kClosedHat, 84), Snare(rim, rimKey, 112), Kick(kick)};
  g.fill = Fill::Reggae;
  g.crash = false;
  return g;
}

std::map<std::string, Groove> MakeGrooves() {
  std::map<std::string, Groove> m;
  m["BasicMetal"] = {
      {Hat(k8ths, kChina, 86), Snare(kBackBeat, kSnare, 124), Kick(k16ths, kKick2, 120)},
      Fill::Toms,
      true};
  m["BasicPop"] = {{Hat(k8ths), Snare(kBackBeat, kSnare, 110), Extra(kBackBeat, kClap, 90),
                    Kick("x.......x.x.....")},
                   Fill::Snare,
                   true};
  m["BasicRock"] = {{Hat(k8ths), Snare(kBackBeat), Kick("x.......x.......")}, Fill::Toms, true};
  for (int n = 1; n <= 28; ++n) m["RockBeat_" + std::to_string(n)] = RockBeat(n);

  // Funk: busy sixteenth hi-hats, ghost notes between the back-beats, syncopated kicks.
  m["BasicFunk"] = {
      {Hat(k16ths, kClosedHat, 84), Snare(kBackBeat), Extra("..x....x.x....x.", kSnare, 52),
       Open(".......o.......o"), Kick("x.x.......x..x..")},
      Fill::Snare,
      true};
  m["FunkBeat_1"] = {{Hat("x.x.x.x.x.x.x.x."), Snare("....x..x.x.x...x"),
                      Extra("...........x.x..", kSnare, 50), Kick("x.x.......x.....")},
                     Fill::Snare,
                     true};
  m["FunkBeat_2"] = {
      {Hat(k16ths, kClosedHat, 80), Snare("....x.......x..."),
       Extra(".x.....x.x...x..", kSnare, 48), Open("..o.......o....."), Kick("x..x..x...x..x..")},
      Fill::Snare,
      true};
  m["FunkBeat_3"] = {{Hat("x.xxx.xxx.xxx.xx", kClosedHat, 84), Snare(kBackBeat),
                      Extra("......x.......x.", kSnare, 54), Kick("x......x.xx.....")},
                     Fill::Snare,
                     true};

  m["BasicReggae"] = Reggae("........x.......", "........x.......", k8ths);
  m["ReggaeBeat_1"] = Reggae("........x.......", "........x.......", "..x...x...x...x.");
  m["ReggaeBeat_2"] = Reggae("x...x...x...x...", "....x.......x...", k8ths);
  m["ReggaeBeat_3"] = Reggae("x...x...x...x...", "........x.......", "..x...x...x...x.");
  m["ReggaeBeat_4"] = Reggae("........x.......", "........x.......", "xoxoxoxoxoxoxoxo");
  m["ReggaeBeat_5"] = Reggae("........x.......", "........x.....x.", k8ths);
  m["ReggaeBeat_6"] = Reggae("x.......x.......", "........x.......", k8ths);
  m["ReggaeBeat_7"] = Reggae("........x.......", "........x.......", k16ths);
  m["ReggaeBeat_8"] = Reggae("x...x...x...x...", "....x.......x...", "..x...x...x...x.", kSnare);
  m["ReggaeBeat_9"] = Reggae("........x...............x.....x.", "........x...............x.......",
                             "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.");
  m["ReggaeBeat_10"] = Reggae("........x.......", "....x...x.......", "x.x.x.x.x.x.x.x.");
  m["ReggaeBeat_11"] = Reggae("x.....x.x.......", "........x.......", "..x...x...x...x.");
  m["ReggaeBeat_12"] = Reggae("x...x...x...x...", "..x...x...x...x.", k8ths, kSnare2);
  m["ReggaeBeat_4"].voices.push_back(Open("..............x."));

  // Blues: the shuffle's long-short eighths on the hi-hat or the ride, the kick on one and three.
  m["BasicBlues"] = {
      {Hat(kShuffle), Snare(kBackBeat), Kick("x.......x.......")}, Fill::Snare, false};
  m["BluesBeat_1"] = {{Hat(kShuffle, kRide, 88), Snare(kBackBeat),
                       Open("....x.......x...", kPedalHat, 70), Kick("x.....x.x.....x.")},
                      Fill::Snare,
                      false};

  // Jazz: the ride's "ding, ding-a ding", the pedal hi-hat on two and four, a feathered kick.
  const std::string ride = "x...x..xx...x..x";
  const Voice pedal = Open(kBackBeat, kPedalHat, 76);
  m["BasicJazz_1"] = {
      {Hat(ride, kRide, 92), pedal, Kick(kQuarters, kKick2, 58)}, Fill::None, false};
  m["BasicJazz_2"] = {{Hat(ride, kRide, 92), pedal, Snare("..........x....x", kSnare, 70),
                       Kick("x.........x.....", kKick2, 70)},
                      Fill::None,
                      false};
  m["BasicJazz_3"] = {{Hat(ride, kRide, 92), pedal, Extra("......x.......x.", kSideStick, 72),
                       Kick(kQuarters, kKick2, 56)},
                      Fill::None,
                      false};
  m["BasicJazz_4"] = {
      {Hat(ride + ride, kRide, 92), pedal, Snare("...x......x............x...x..x.", kSnare, 72),
       Kick("x...............x.........x.....", kKick2, 72)},
      Fill::None,
      false};

  // Latin: bossa nova's rim clave over a two-bar kick, samba's surdo kick under busy sixteenths,
  // a cha-cha with cowbell and congas.
  m["BasicBossaNova"] = {
      {Hat(k8ths, kClosedHat, 78), Extra("x..x..x...x..x....x..x...x..x...", kSideStick, 96),
       Kick("x..xx..xx..xx..x", kKick2, 104)},
      Fill::None,
      false};
  m["BasicSamba"] = {{Hat(k16ths, kClosedHat, 80), Extra("x.x.x..x.x.x.x..", kSideStick, 92),
                      Kick("x..xx..xx..xx..x", kKick, 112), Low("....x.......x...", kLowTom, 92)},
                     Fill::None,
                     false};
  m["BossaNovaBeat_1"] = {
      {Hat(k8ths, kRide, 80), Extra("x..x..x...x..x....x..x...x..x...", kSideStick, 96),
       Kick("x..xx..xx..xx..x", kKick2, 104), High(kQuarters, kCabasa, 70)},
      Fill::None,
      false};
  m["LatinBeat_1"] = {{Hat(k8ths, kClosedHat, 76), Extra(kQuarters, kCowbell, 92),
                       Kick("x.......x.......", kKick, 110), High("......xx......xx", kMuteConga),
                       Low("............x...", kLowConga), Open("x..x..x...x.x...", kClaves, 80)},
                      Fill::None,
                      false};
  m["SambaBeat_1"] = {{Hat(k16ths, kMaracas, 78), Extra("x.x..x.x..x.x.x.", kHighTimbale, 84),
                       Kick("x..xx..xx..xx..x", kKick, 112), High("..x...x...x...x.", kHighBongo),
                       Low("x...x...x...x...", kLowBongo), Open(kQuarters, kTambourine, 70)},
                      Fill::None,
                      false};

  // Other styles.
  m["BalladBeat_1"] = {
      {Hat(k8ths, kClosedHat, 80), Extra(kBackBeat, kSideStick, 96), Kick("x.......x.x.....")},
      Fill::Toms,
      true};
  // Hip hop: the boom-bap kick, a hard snare with a clap, the second sixteenths swung late.
  m["Basic Hip Hop"] = {{Hat("x.xox.x.x.xox.x.", kClosedHat, 86), Snare(kBackBeat, kSnare, 122),
                         Kick("x......x..x.....")},
                        Fill::None,
                        false};
  m["CountryBeat_1"] = {{Hat(k8ths, kClosedHat, 80), Snare(kBackBeat, kSnare, 110),
                         Extra("xxxx.xxxxxxx.xxx", kSnare, 46), Kick("x.......x.......")},
                        Fill::Snare,
                        true};
  m["Hip Hop Beat_1"] = {{Hat("xoxoxoxoxoxoxoxo", kClosedHat, 80), Snare(kBackBeat, kSnare, 120),
                          Extra(kBackBeat, kClap, 96), Kick("x..x......x..x..")},
                         Fill::None,
                         false};
  m["ShuffleBeat_1"] = {
      {Hat(kShuffle), Snare(kBackBeat), Kick("x.......x.......")}, Fill::Snare, true};
  m["ShuffleBeat_2"] = {
      {Hat(kShuffle, kRide, 88), Snare(kBackBeat), Kick("x..x....x..x....")}, Fill::Snare, true};
  // The half-time shuffle: the back-beat on three, ghost notes on the short eighths.
  m["ShuffleBeat_3"] = {{Hat(kShuffle), Snare("........x......."),
                         Extra("...x...x...x...x", kSnare, 50), Kick("x......x..x.....")},
                        Fill::Snare,
                        true};
  return m;
}

// The hits of a fill over steps `from`..16 of one box: snare, high tom and low tom.
struct FillHits {
  std::string snare, high, low;
};
FillHits FillOf(Fill fill, bool longFill) {
  switch (fill) {
    case Fill::Toms:
      return longFill ? FillHits{"........xxxx....", "............xx..", "..............xx"}
                      : FillHits{"............xx..", "..............x.", "...............x"};
    case Fill::Reggae:
      return longFill ? FillHits{"........x.x.....", "............xx..", "..............x."}
                      : FillHits{"................", "............x...", "..............x."};
    case Fill::Snare:
      return longFill ? FillHits{"........xxxxxxxx", "", ""} : FillHits{"............xxxx", "", ""};
    case Fill::None:
      break;
  }
  return {};
}

void Hit(project::ProjectValue& v, int track, int box, int step, char c) {
  if (c == 'x' || c == 'X') v.Song.Cells.SetColor(song::MainCellNr(track, box, step), song::kAqua);
  if ((c == 'o' || c == 'X') && track <= 8)
    v.Song.Cells.SetColor(song::OffBeatCellNr(track, box, step), song::kFuchsia);
}

void ClearStep(project::ProjectValue& v, int track, int box, int step) {
  v.Song.Cells.SetColor(song::MainCellNr(track, box, step), song::kCadetBlue);
  if (track <= 8) v.Song.Cells.SetColor(song::OffBeatCellNr(track, box, step), song::kTomato);
}

void WriteFill(project::ProjectValue& v, const Groove& g, int box, bool longFill) {
  const FillHits hits = FillOf(g.fill, longFill);
  const int from = longFill ? 9 : 13;
  const std::pair<int, const std::string*> rows[] = {
      {6, &hits.snare}, {10, &hits.high}, {11, &hits.low}};
  for (const auto& [track, steps] : rows) {
    if (steps->empty()) continue;
    for (int s = from; s <= 16; ++s) {
      ClearStep(v, track, box, s);
      Hit(v, track, box, s, (*steps)[static_cast<size_t>(s - 1)]);
    }
  }
}

project::ProjectValue Preset(const Groove& g) {
  project::ProjectValue v;
  for (const Voice& voice : g.voices) {
    v.Song.Settings.drum[voice.track].sound = voice.key - 27;
    v.Song.Settings.trackVolume[voice.track] = voice.volume;
    const bool twoBars = voice.steps.size() == 32;
    for (int box = 1; box <= 8; ++box) {
      const size_t first = twoBars && box % 2 == 0 ? 16 : 0;
      for (int s = 1; s <= 16; ++s) Hit(v, voice.track, box, s, voice.steps[first + s - 1]);
    }
  }
  if (g.fill != Fill::None) {
    v.Song.Settings.drum[10].sound = kMidTom - 27;
    v.Song.Settings.drum[11].sound = kLowTom - 27;
    v.Song.Settings.trackVolume[10] = v.Song.Settings.trackVolume[11] = 104;
    WriteFill(v, g, 4, false);
    WriteFill(v, g, 8, true);
  }
  if (g.crash) {
    v.Song.Settings.drum[12].sound = kCrash - 27;
    v.Song.Settings.trackVolume[12] = 100;
    Hit(v, 12, 1, 1, 'x');
    Hit(v, 12, 5, 1, 'x');
  }
  return v;
}

}  // namespace

project::ProjectValue DrumBeatPreset(int list, int item) {
  static const std::map<std::string, Groove> grooves = MakeGrooves();
  const compose::generators::DrumBeatStyle& style = compose::generators::DrumBeatStyleOf(list);
  if (item < 1 || item > static_cast<int>(style.items.size()))
    throw std::out_of_range("no beat-library item " + std::to_string(item));
  const std::string file(style.items[static_cast<size_t>(item - 1)].file);
  return Preset(grooves.at(file));
}

}  // namespace make_data
