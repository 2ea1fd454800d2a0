#pragma once
// A multimedia timer with the Tag the play routines keep their counters in. The Tag may be
// read and written from the GUI thread and from the timer's own handler.
#include <atomic>
#include <cstdint>

#include "common/WaveTimer.h"

class TSeqTimer : public TMultimediaTimer {
  Q_OBJECT
 public:
  using TMultimediaTimer::TMultimediaTimer;
  std::atomic<int32_t> Tag{0};
};
