#pragma once
// Which events a find request matches, and where the next match lies. Pure functions of the
// request and the sequence.
#include <cstdint>
#include <optional>

#include "midiexport/sequence/model/Command.h"

namespace midiedit {

// The status nibble that each item of the kind list `EType` stands for; 0 for no item.
uint8_t KindOfETypeItem(int item);
// The item of a status nibble; item 0 ("Note On") for a nibble that names none.
int ETypeItemOfKind(uint8_t evnt);

// `left` compared with `right` by the operator of index `op` (0 "any" always holds; an index
// past the operators holds never).
bool Holds(uint8_t op, uint64_t left, uint64_t right);

bool MatchesSearch(const midiseq::TSearchEvent& request, const midiseq::Command& e);

struct EventPos {
  int Track = 0;
  int Index = 0;
  bool operator==(const EventPos&) const = default;
};

// The first match from event `first` of track `track` on, then from the first event of each
// following track; none past the last track (the search never wraps around).
std::optional<EventPos> FindNextEvent(const midiseq::ChunkList& chunks,
                                      const midiseq::TSearchEvent& request, int track, int first);

}  // namespace midiedit
