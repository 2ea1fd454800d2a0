#include "viewer/layout/SymbolWidths.h"

#include <algorithm>

#include "viewer/symbols/BarSymbol.h"

namespace clefwarden {

namespace {

void Raise(std::unordered_map<int, int>& table, int start, int width) {
  const auto [entry, added] = table.try_emplace(start, width);
  if (!added) entry->second = std::max(entry->second, width);
}

}  // namespace

TSymbolWidths::TSymbolWidths(const std::vector<TSymbolList>& tracks, const TTrackLyrics& lyrics) {
  widths.resize(tracks.size());
  for (size_t t = 0; t < tracks.size(); ++t) {
    for (const auto& symbol : tracks[t]) {
      // Bars take their room on their own: they are never aligned.
      if (dynamic_cast<const TBarSymbol*>(symbol.get()) != nullptr) continue;
      widths[t][symbol->StartTime()] += symbol->MinWidth();
    }
    for (const auto& [start, width] : widths[t]) Raise(maxwidths, start, width);
  }
  for (const auto& list : lyrics) {
    if (!list) continue;
    for (const auto& lyric : *list)
      Raise(maxwidths, lyric->StartTime(), std::min(lyric->MinWidth(), MaxLyricWidth));
  }
  Fstarttimes.reserve(maxwidths.size());
  for (const auto& [start, width] : maxwidths) Fstarttimes.push_back(start);
  std::sort(Fstarttimes.begin(), Fstarttimes.end());
}

int TSymbolWidths::MaxWidth(int start) const {
  const auto found = maxwidths.find(start);
  return found == maxwidths.end() ? 0 : found->second;
}

int TSymbolWidths::GetExtraWidth(int track, int start) const {
  const int most = MaxWidth(start);
  if (track < 0 || size_t(track) >= widths.size()) return most;
  const auto own = widths[size_t(track)].find(start);
  return own == widths[size_t(track)].end() ? most : most - own->second;
}

}  // namespace clefwarden
