#include "song/Tempo.h"

#include "platform/core/Numbers.h"

namespace song {

uint16_t StepInterval(double bpm) {
  const auto tempo = static_cast<float>(bpm);
  const float beat = 60000.0f / tempo;
  const float sixteenth = beat / 16.0f * 4.0f;
  return static_cast<uint16_t>(platform::Round(static_cast<double>(sixteenth)));
}

uint16_t ChordInterval(uint16_t step) {
  return static_cast<uint16_t>(platform::Round(step / 6.0));
}

}  // namespace song
