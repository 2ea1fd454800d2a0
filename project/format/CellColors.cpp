#include "project/format/CellColors.h"

namespace project {

double ClrNum = 0;
uint32_t CellClr = 0;

void MatchCellColor() {
  // Cadet blue, yellow, lime, sky blue, aqua, fuchsia, tomato.
  static constexpr uint32_t kColors[] = {0xFF5F9EA0u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF87CEEBu,
                                         0xFF00FFFFu, 0xFFFF00FFu, 0xFFFF6347u};
  for (uint32_t c : kColors)
    if (ClrNum == static_cast<double>(c)) CellClr = c;
}

}  // namespace project
