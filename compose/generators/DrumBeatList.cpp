/*
 * Turns a style number and an item number into a preset's relative path by indexing fixed tables.
 * Both numbers start at 1 and are positions in these tables, so inserting or reordering entries
 * renumbers the ones after them. DrumBeatFile checks both numbers before it asks DrumBeatStyleOf
 * for the style, and answers an unknown one with an empty string.
 */
#include "compose/generators/DrumBeatList.h"

#include <array>
#include <string>

namespace compose::generators {

namespace {

// The three basic beats come first, so the number in a name is not the item number: RockBeat_1 is
// item 4 and RockBeat_28 is item 31.
constexpr DrumBeatItem kRock[] = {
    {"BasicMetal", "BasicMetal"},   {"BasicPop", "BasicPop"},       {"BasicRock", "BasicRock"},
    {"RockBeat_1", "RockBeat_1"},   {"RockBeat_2", "RockBeat_2"},   {"RockBeat_3", "RockBeat_3"},
    {"RockBeat_4", "RockBeat_4"},   {"RockBeat_5", "RockBeat_5"},   {"RockBeat_6", "RockBeat_6"},
    {"RockBeat_7", "RockBeat_7"},   {"RockBeat_8", "RockBeat_8"},   {"RockBeat_9", "RockBeat_9"},
    {"RockBeat_10", "RockBeat_10"}, {"RockBeat_11", "RockBeat_11"}, {"RockBeat_12", "RockBeat_12"},
    {"RockBeat_13", "RockBeat_13"}, {"RockBeat_14", "RockBeat_14"}, {"RockBeat_15", "RockBeat_15"},
    {"RockBeat_16", "RockBeat_16"}, {"RockBeat_17", "RockBeat_17"}, {"RockBeat_18", "RockBeat_18"},
    {"RockBeat_19", "RockBeat_19"}, {"RockBeat_20", "RockBeat_20"}, {"RockBeat_21", "RockBeat_21"},
    {"RockBeat_22", "RockBeat_22"}, {"RockBeat_23", "RockBeat_23"}, {"RockBeat_24", "RockBeat_24"},
    {"RockBeat_25", "RockBeat_25"}, {"RockBeat_26", "RockBeat_26"}, {"RockBeat_27", "RockBeat_27"},
    {"RockBeat_28", "RockBeat_28"}};
constexpr DrumBeatItem kFunk[] = {{"BasicFunk", "BasicFunk"},
                                  {"FunkBeat_1", "FunkBeat_1"},
                                  {"FunkBeat_2", "FunkBeat_2"},
                                  {"FunkBeat_3", "FunkBeat_3"}};
// One basic beat leads here, which puts ReggaeBeat_12 at item 13.
constexpr DrumBeatItem kReggae[] = {
    {"BasicReggae", "BasicReggae"},     {"ReggaeBeat_1", "ReggaeBeat_1"},
    {"ReggaeBeat_2", "ReggaeBeat_2"},   {"ReggaeBeat_3", "ReggaeBeat_3"},
    {"ReggaeBeat_4", "ReggaeBeat_4"},   {"ReggaeBeat_5", "ReggaeBeat_5"},
    {"ReggaeBeat_6", "ReggaeBeat_6"},   {"ReggaeBeat_7", "ReggaeBeat_7"},
    {"ReggaeBeat_8", "ReggaeBeat_8"},   {"ReggaeBeat_9", "ReggaeBeat_9"},
    {"ReggaeBeat_10", "ReggaeBeat_10"}, {"ReggaeBeat_11", "ReggaeBeat_11"},
    {"ReggaeBeat_12", "ReggaeBeat_12"}};
constexpr DrumBeatItem kBlues[] = {{"BasicBlues", "BasicBlues"}, {"BluesBeat_1", "BluesBeat_1"}};
constexpr DrumBeatItem kJazz[] = {{"BasicJazz_1", "BasicJazz_1"},
                                  {"BasicJazz_2", "BasicJazz_2"},
                                  {"BasicJazz_3", "BasicJazz_3"},
                                  {"BasicJazz_4", "BasicJazz_4"}};
// The path takes its folder from the list number, not from the style's name: item 4 here gives
// "DrumBeats6/LatinBeat_1.ztl".
constexpr DrumBeatItem kLatin[] = {{"BasicBossaNova", "BasicBossaNova"},
                                   {"BasicSamba", "BasicSamba"},
                                   {"BossaNovaBeat_1", "BossaNovaBeat_1"},
                                   {"LatinBeat_1", "LatinBeat_1"},
                                   {"SambaBeat_1", "SambaBeat_1"}};
// Two of the other styles' files are spelt apart from their items.
constexpr DrumBeatItem kOther[] = {
    {"BalladBeat_1", "BalladBeat_1"},   {"BasicHipHop", "Basic Hip Hop"},
    {"CountryBeat_1", "CountryBeat_1"}, {"HipHopBeat_1", "Hip Hop Beat_1"},
    {"ShuffleBeat_1", "ShuffleBeat_1"}, {"ShuffleBeat_2", "ShuffleBeat_2"},
    {"ShuffleBeat_3", "ShuffleBeat_3"}};

// The order fixes both the list number and the folder, so Rock must stay first and Other seventh.
// Each entry only views its item table; the tables have static storage, so the spans stay valid.
// Their sizes, 31, 4, 13, 2, 4, 5 and 7, add up to kDrumBeatPresets.
const std::array<DrumBeatStyle, kDrumBeatLists> kStyles = {{
    {"Rock----------", kRock},
    {"Funk----------", kFunk},
    {"Reggae--------", kReggae},
    {"Blues---------", kBlues},
    {"Jazz----------", kJazz},
    {"Latin---------", kLatin},
    {"Other---------", kOther},
}};

}  // namespace

// Throws std::out_of_range for a list outside 1..7: list 0 wraps to a huge index, which at()
// rejects. The reference stays valid for the whole run.
const DrumBeatStyle& DrumBeatStyleOf(int list) {
  return kStyles.at(static_cast<size_t>(list - 1));
}

std::string DrumBeatFile(int list, int item) {
  if (list < 1 || list > kDrumBeatLists) return {};
  const DrumBeatStyle& style = DrumBeatStyleOf(list);
  // Item 0, the title, has no file and ends here too; past this check item - 1 is a valid index.
  if (item < 1 || item > static_cast<int>(style.items.size())) return {};
  return "DrumBeats" + std::to_string(list) + "/" +
         std::string(style.items[static_cast<size_t>(item - 1)].file) + ".ztl";
}

}  // namespace compose::generators
