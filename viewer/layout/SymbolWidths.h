#pragma once
// The room every start time needs across all tracks of a sheet: per track the total width of
// its symbols at each start time (bars left out), and the largest of those and of the lyrics
// there (a lyric counting at most 250). Aligning the tracks gives every start time that largest
// width in every track, so notes that sound together stand at one x.
#include <memory>
#include <unordered_map>
#include <vector>

#include "viewer/symbols/LyricSymbol.h"
#include "viewer/symbols/Staff.h"

namespace clefwarden {

// One lyric list per shown track; null for a track without lyric events.
using TTrackLyrics = std::vector<std::unique_ptr<TLyricSymbolList>>;

class TSymbolWidths {
 public:
  // A lyric never asks for more than this, however long its text.
  static constexpr int MaxLyricWidth = 250;

  // One symbol list per track and one lyric list per track; either may be empty.
  TSymbolWidths(const std::vector<TSymbolList>& tracks, const TTrackLyrics& lyrics);

  // What the track lacks at that start time: the largest width there less the track's own, or
  // the whole largest width when the track has no symbol there. 0 for a start time not in the
  // table.
  int GetExtraWidth(int track, int start) const;
  // The largest width at that start time; 0 for one not in the table.
  int MaxWidth(int start) const;
  // Every start time of the table, ascending.
  const std::vector<int>& StartTimes() const { return Fstarttimes; }

 private:
  std::vector<std::unordered_map<int, int>> widths;
  std::unordered_map<int, int> maxwidths;
  std::vector<int> Fstarttimes;
};

}  // namespace clefwarden
