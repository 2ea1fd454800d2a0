#pragma once
// The song's length from its arrangement, repeat count, delay and tick interval, and the
// captions of the repeat, delay and length buttons. Nothing here knows a widget.
#include <QString>
#include <cstdint>

namespace song {

inline constexpr int kTicksPerBox = 32;
// What a double click on the repeat and delay buttons leaves.
inline constexpr int kRepeatOff = 0;
inline constexpr int kStartDelay = 1;

struct TSongLength {
  bool Repeats = false;  // a repeat count above 0: the song ends by itself
  int32_t TotBoxes = 0;  // boxes of the whole song (only while Repeats)
  int32_t TotCells = 0;  // ticks of the whole song (only while Repeats)
  QString Caption;       // the length display: "Repeat", or "<m> min <s> s"
};

// A count of 0 or below means no repeat: the arrangement loops until stopped, no totals are
// computed and the display reads "Repeat". The totals are 32-bit and saturate far beyond any
// song a user can click together.
TSongLength SongLength(int repeatCount, int slotsPerPass, int delaySeconds, int tickIntervalMs);

// "PlayLength" for no repeat, else the count and "x".
QString RepeatCaption(int repeatCount);
// "Delay <seconds>s".
QString DelayCaption(int delaySeconds);

}  // namespace song
