#pragma once
// The generator tests' view of a grid value: the cell colours and one box's sixteen cells.
#include <array>
#include <cstdint>

#include "compose/generators/GridValue.h"
#include "grid/NoteCells.h"

namespace generators_test {

inline constexpr uint32_t kLime = grid::kLime;
inline constexpr uint32_t kCadet = grid::kCadetBlue;
inline constexpr uint32_t kSky = grid::kSkyBlue;
inline constexpr uint32_t kYellow = grid::kYellow;
inline constexpr uint32_t kAqua = grid::kAqua;
inline constexpr uint32_t kTomato = grid::kTomato;

using Box = std::array<compose::generators::GridValue::Cell, 16>;

inline Box BoxOf(const compose::generators::GridValue& g, int track, int box) {
  Box b;
  for (int s = 1; s <= 16; ++s) b[s - 1] = g.At(track, box, s);
  return b;
}

}  // namespace generators_test
