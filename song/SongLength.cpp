#include "song/SongLength.h"

#include <algorithm>
#include <limits>

#include "platform/core/Numbers.h"

namespace song {

TSongLength SongLength(int repeatCount, int slotsPerPass, int delaySeconds, int tickIntervalMs) {
  TSongLength length;
  if (repeatCount <= 0) {
    length.Caption = QStringLiteral("Repeat");
    return length;
  }
  constexpr int64_t kMaxBoxes = std::numeric_limits<int32_t>::max() / kTicksPerBox;
  const int64_t boxes = std::min<int64_t>(int64_t{repeatCount} * slotsPerPass, kMaxBoxes);
  length.Repeats = true;
  length.TotBoxes = static_cast<int32_t>(boxes);
  length.TotCells = static_cast<int32_t>(boxes * kTicksPerBox);
  const double seconds =
      static_cast<double>(tickIntervalMs) * length.TotCells / 1000.0 + delaySeconds;
  const int64_t s = platform::Round(seconds);
  length.Caption = QStringLiteral("%1 min %2 s").arg(s / 60).arg(s - 60 * (s / 60));
  return length;
}

QString RepeatCaption(int repeatCount) {
  return repeatCount <= 0 ? QStringLiteral("PlayLength") : QStringLiteral("%1x").arg(repeatCount);
}

QString DelayCaption(int delaySeconds) {
  return QStringLiteral("Delay %1s").arg(delaySeconds);
}

}  // namespace song
