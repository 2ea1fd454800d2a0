/*
 * Decides whether an event answers a find request and looks through the tracks for the next one
 * that does. The kind list's items are translated to status nibbles and back through one table.
 * MatchesSearch rules an event out by kind, time, channel and values in turn, with Holds doing the
 * comparisons that have an operator, and FindNextEvent stops at the first event that passes.
 */
#include "midiexport/edit/EventSearch.h"

#include <array>

#include "midiexport/sequence/text/Ansi.h"

namespace midiedit {

using midiseq::Command;
using midiseq::TSearchEvent;

namespace {

// Indexed by item, so the order must agree with the kind list and with ETypeItem: item 2, pitch
// bend, gives 14.
constexpr std::array<uint8_t, 8> kETypeKinds = {9, 8, 14, 12, 11, 10, 13, 15};

}  // namespace

uint8_t KindOfETypeItem(int item) {
  return item >= 0 && item < int(kETypeKinds.size()) ? kETypeKinds[size_t(item)] : 0;
}

int ETypeItemOfKind(uint8_t evnt) {
  for (size_t i = 0; i < kETypeKinds.size(); ++i)
    if (kETypeKinds[i] == evnt) return int(i);
  return 0;
}

bool Holds(uint8_t op, uint64_t left, uint64_t right) {
  switch (op) {
    case 0:
      return true;
    case 1:
      return left == right;
    case 2:
      return left != right;
    case 3:
      return left > right;
    case 4:
      return left < right;
    case 5:
      return left >= right;
    case 6:
      return left <= right;
    default:
      return false;
  }
}

bool MatchesSearch(const TSearchEvent& r, const Command& e) {
  const uint8_t kind = e.Status >> 4;
  const uint8_t low = e.Status & 0x0F;
  if (kind != r.evnt) return false;
  if (!Holds(r.dtOp, e.Ticks, r.dt)) return false;
  // A channel above 15, such as 255 for "any", skips this test.
  if (r.evnt < 15 && r.chan <= 15 && low != r.chan) return false;
  if (r.evnt >= 8 && r.evnt <= 13 && !Holds(r.v1Op, e.BParm1, r.v1)) return false;
  if (r.evnt >= 8 && r.evnt <= 11 && !Holds(r.v2Op, e.BParm2, r.v2)) return false;
  // Bends and song positions are never negative in a sequence; a negative one matches no
  // comparison with a positive value the way a huge one would.
  const uint64_t value = e.Value < 0 ? 0 : uint64_t(e.Value);
  if (r.evnt == 14 && !Holds(r.v1Op, value, r.v1)) return false;
  if (r.evnt == 15) {
    // For system events v1 is the message kind and must be equal; v1Op is not consulted.
    if (low != r.v1) return false;
    if (r.v1 == 2) return Holds(r.v2Op, value, r.v2);
    if (r.v1 == 3) return Holds(r.v2Op, e.BParm1, r.v2);
    if (r.v1 == 15) {
      if (e.BParm1 != r.v2) return false;
      if (r.v2 >= 1 && r.v2 <= 7 && !r.Text.isEmpty())
        return e.DataString.contains(midiseq::ToAnsi(r.Text));
    }
  }
  return true;
}

std::optional<EventPos> FindNextEvent(const midiseq::ChunkList& chunks, const TSearchEvent& r,
                                      int track, int first) {
  if (track < 0) return std::nullopt;
  for (size_t t = size_t(track); t < chunks.size(); ++t) {
    const std::vector<Command>& data = chunks[t].Data;
    // The start index counts only in the first track; later tracks are searched from their
    // beginning.
    const size_t from = t == size_t(track) && first > 0 ? size_t(first) : 0;
    for (size_t i = from; i < data.size(); ++i)
      if (MatchesSearch(r, data[i])) return EventPos{int(t), int(i)};
  }
  return std::nullopt;
}

}  // namespace midiedit
