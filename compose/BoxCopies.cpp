// The copy tables and the one routine that runs any of their copies.
#include "compose/BoxCopies.h"

#include "shell/UnitMain.h"
#include "song/NoteCells.h"

namespace compose {
namespace {

constexpr BoxCopy Melodic(int track, int source, int target) {
  return {static_cast<uint8_t>(track), static_cast<uint8_t>(source), static_cast<uint8_t>(target),
          Carried::WholeNote};
}

// The drum tracks all share these pairs, in this order.
constexpr std::array<BoxPair, kDrumPairCount> kDrumPairs{{
    {1, 2},
    {1, 3},
    {1, 4},
    {1, 5},
    {1, 6},
    {1, 7},
    {1, 8},
    {2, 4},
    {2, 5},
    {2, 6},
    {2, 8},
    {3, 6},
    {3, 7},
    {4, 8},
}};

constexpr std::array<BoxCopy, kMelodicCopyCount + kDrumCopyCount> MakeTable() {
  std::array<BoxCopy, kMelodicCopyCount + kDrumCopyCount> table{{
      Melodic(1, 1, 3), Melodic(1, 1, 4), Melodic(1, 1, 5), Melodic(1, 1, 7), Melodic(1, 2, 4),
      Melodic(1, 2, 5), Melodic(1, 2, 6), Melodic(1, 2, 8), Melodic(1, 3, 6), Melodic(1, 4, 8),
      Melodic(2, 1, 2), Melodic(2, 1, 3), Melodic(2, 1, 4), Melodic(2, 1, 5), Melodic(2, 1, 6),
      Melodic(2, 1, 7), Melodic(2, 1, 8), Melodic(3, 1, 2), Melodic(3, 1, 3), Melodic(3, 1, 4),
      Melodic(3, 1, 5), Melodic(3, 1, 6), Melodic(3, 1, 7), Melodic(3, 1, 8), Melodic(3, 2, 4),
      Melodic(3, 2, 6), Melodic(3, 2, 8), Melodic(4, 1, 2), Melodic(4, 1, 3), Melodic(4, 1, 4),
      Melodic(4, 1, 5), Melodic(4, 1, 6), Melodic(4, 1, 7), Melodic(4, 1, 8), Melodic(4, 2, 4),
      Melodic(4, 2, 6), Melodic(4, 2, 8),
  }};
  int i = kMelodicCopyCount;
  for (int track = 5; track <= 12; ++track)
    for (const BoxPair& p : kDrumPairs)
      table[i++] = {static_cast<uint8_t>(track), p.source, p.target, Carried::Colour};
  return table;
}

constexpr auto kTable = MakeTable();

constexpr BoxPair kFromBox1[] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}};
constexpr BoxPair kAlternatingTwo[] = {{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}};
constexpr BoxPair kRotatingThree[] = {{1, 4}, {2, 5}, {3, 6}, {1, 7}, {2, 8}};
constexpr BoxPair kLastBox[] = {{4, 8}};
constexpr BoxPair kRotatingFour[] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};

}  // namespace

std::span<const BoxCopy> BoxCopies() {
  return kTable;
}

const BoxCopy* FindBoxCopy(int track, int source, int target) {
  for (const BoxCopy& c : kTable)
    if (c.track == track && c.source == source && c.target == target) return &c;
  return nullptr;
}

std::span<const BoxPair> MelodicGroup(int track, int group) {
  using G = TFormMain::CopyGroup;
  switch (static_cast<G>(group)) {
    case G::FromBox1:
      if (track >= 2 && track <= 4) return kFromBox1;
      break;
    case G::AlternatingTwo:
      if (track == 1 || track == 3 || track == 4) return kAlternatingTwo;
      break;
    case G::RotatingThree:
      if (track == 1) return kRotatingThree;
      break;
    case G::LastBox:
      if (track == 1) return kLastBox;
      break;
  }
  return {};
}

std::span<const BoxPair> DrumSequence(int track, int sequence) {
  if (track < 5 || track > 12) return {};
  switch (sequence) {
    case 1:
      return kFromBox1;
    case 2:
      return kAlternatingTwo;
    case 3:
      return kRotatingThree;
    case 4:
      return kRotatingFour;
    default:
      return {};  // 5 generates all eight boxes: nothing to copy
  }
}

}  // namespace compose

using namespace song;

bool TFormMain::CopyTrBox(int track, int source, int target) {
  const compose::BoxCopy* copy = compose::FindBoxCopy(track, source, target);
  if (!copy) return false;
  auto from = [&](int step) { return MainCellNr(track, source, step); };
  auto to = [&](int step) { return MainCellNr(track, target, step); };
  // One pass per attribute, colours first, each over the steps in order.
  for (int k = 1; k <= kSteps; ++k) Song.Cells.SetColor(to(k), Song.Cells.Color(from(k)));
  if (copy->carried == compose::Carried::Colour) return true;
  for (int k = 1; k <= kSteps; ++k) Song.Cells.SetNoteNumber(to(k), Song.Cells.NoteNumber(from(k)));
  for (int k = 1; k <= kSteps; ++k) Song.Cells.SetHint(to(k), Song.Cells.Hint(from(k)));
  for (int k = 1; k <= kSteps; ++k) Song.Cells.SetKey(to(k), Song.Cells.Key(from(k)));
  return true;
}

bool TFormMain::CopyTrBoxGroup(int track, CopyGroup group) {
  const auto pairs = compose::MelodicGroup(track, static_cast<int>(group));
  for (const compose::BoxPair& p : pairs) CopyTrBox(track, p.source, p.target);
  return !pairs.empty();
}

bool TFormMain::CopyDrumBoxes(int track, int sequence) {
  if (track < 5 || track > 12 || sequence < 1 || sequence > 5) return false;
  for (const compose::BoxPair& p : compose::DrumSequence(track, sequence))
    CopyTrBox(track, p.source, p.target);
  return true;
}
