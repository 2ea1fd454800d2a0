#pragma once
// The generator tests' view of a grid value: the cell colours and one box's sixteen cells.
#include <array>
#include <cstdint>

#include "compose/generators/GridValue.h"
#include "song/NoteCells.h"

namespace generators_test {

inline constexpr uint32_t kLime = song::kLime;
inline constexpr uint32_t kCadet = song::kCadetBlue;
inline constexpr uint32_t kSky = song::kSkyBlue;
inline constexpr uint32_t kYellow = song::kYellow;
inline constexpr uint32_t kAqua = song::kAqua;
inline constexpr uint32_t kTomato = song::kTomato;

using Box = std::array<compose::generators::GridValue::Cell, 16>;

inline Box BoxOf(const compose::generators::GridValue& g, int track, int box) {
  Box b;
  for (int s = 1; s <= 16; ++s) b[s - 1] = g.At(track, box, s);
  return b;
}

}  // namespace generators_test
