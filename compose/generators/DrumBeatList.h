#pragma once
// The beat library: seven styles, each a list whose item 0 is the style's title and whose items
// 1 to n name the preset files of the style's folder. The window's lists, the data generator
// and the tests all take the items and the file names from here.
#include <span>
#include <string>
#include <string_view>

namespace compose::generators {

inline constexpr int kDrumBeatLists = 7;
inline constexpr int kDrumBeatPresets = 66;

struct DrumBeatItem {
  std::string_view text;  // as the list shows it
  std::string_view file;  // the preset's file name without ".ztl"
};

struct DrumBeatStyle {
  std::string_view title;  // item 0: the style name filled up with hyphens to 14 characters
  std::span<const DrumBeatItem> items;  // items 1 to n
};

// List 1 (rock) to 7 (other).
const DrumBeatStyle& DrumBeatStyleOf(int list);

// The preset file of item `item` (1..n) of list `list`, relative to the data folder
// ("DrumBeats3/BasicReggae.ztl"); empty for item 0 and for any item or list that does not exist.
std::string DrumBeatFile(int list, int item);

}  // namespace compose::generators
