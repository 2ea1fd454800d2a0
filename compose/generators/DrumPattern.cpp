/*
 * Fills a drum track with hits, then thins the boxes that the chosen order generates and copies
 * them over the others. The fill must come first, since it would undo the thinning, and the copies
 * last, so that they carry the thinned boxes.
 */
#include "compose/generators/DrumPattern.h"

#include <algorithm>
#include <array>

#include "compose/generators/GeneratorRules.h"
#include "song/NoteCells.h"

namespace compose::generators {

namespace {

using Copy = DrumOrder::Copy;

constexpr Copy kOne[] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}};
constexpr Copy kTwo[] = {{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}};
constexpr Copy kThree[] = {{1, 4}, {2, 5}, {3, 6}, {1, 7}, {2, 8}};
constexpr Copy kFour[] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};

const std::array<DrumOrder, kDrumOrders> kOrders = {{
    {1, kOne},
    {2, kTwo},
    {3, kThree},
    {4, kFour},
    {8, {}},
}};

}  // namespace

const DrumOrder& DrumOrderOf(int sequences) {
  return kOrders.at(static_cast<size_t>(std::clamp(sequences, 1, kDrumOrders) - 1));
}

bool GenerateDrumTrack(const DrumSettings& settings, GridTarget& grid) {
  const int track = settings.track;
  if (track < 5 || track > song::kTracks) return false;
  const double p = settings.sequences;
  // Comparing the double itself turns away 2.5 or NaN before the cast could cut a fraction off.
  if (!(p == 1 || p == 2 || p == 3 || p == 4 || p == 5)) return false;
  const DrumOrder& order = DrumOrderOf(static_cast<int>(p));
  // Density -20 becomes 20 draws; repeated steps mean that even these may leave hits in a box.
  const int draws =
      -std::clamp(settings.density, DrumSettings::kMinDensity, DrumSettings::kMaxDensity);

  grid.ToggleTrackCells(track);
  for (int b = 1; b <= order.generated; ++b)
    for (int i = 0; i < draws; ++i)
      grid.ClearCell(song::MainCellNr(track, b, Draw(song::kSteps) + 1));
  for (const Copy& c : order.copies) grid.CopyBox(track, c.source, c.target);
  return true;
}

}  // namespace compose::generators
