#pragma once
// The next tick of the step clock as far as its sound goes. The GUI thread keeps a value of
// what that tick needs of the window; when the tick comes, the timer's thread sends the
// tick's notes and restarts its wave samples from it and from the cells (which any thread may
// read), so that a GUI thread busy painting holds no sound up. The GUI thread then does the
// rest of the tick (lights, keys, the song's walk) and keeps the value for the tick after.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

struct TStepContext {
  int64_t tick = -1;  // the count of ticks run before this one; -1: none kept
  int step = 0;       // the tick's place in the box (the step clock's Tag): 0 lead-in, 1 to 32
  int box = 0;        // the box being played, 1 to 8; 0 none
  bool stopped = false;
  // Tracks 1 to 4: strumming chords; whether they have a key box, its index and its number of
  // items.
  std::array<bool, 5> chord{};
  std::array<bool, 5> keyBox{};
  std::array<int, 5> key{};
  std::array<int, 5> keyCount{};
  // Tracks 9 and 10: a wave sample is loaded (it plays in place of the drum note).
  std::array<bool, 13> waveSample{};

  bool SamePlace(const TStepContext& o) const {
    return tick == o.tick && step == o.step && box == o.box;
  }
};

class TStepAhead {
 public:
  // GUI thread: the value for the coming tick, or none (the clock stopped).
  void Keep(const TStepContext& context) {
    std::lock_guard lock(mutex_);
    kept_ = context;
  }
  void Drop() {
    std::lock_guard lock(mutex_);
    kept_ = {};
    sent_ = {};
  }
  // Timer thread: the kept value, once; it counts as sent from then on.
  std::optional<TStepContext> Take() {
    std::lock_guard lock(mutex_);
    if (kept_.tick < 0) return std::nullopt;
    sent_ = kept_;
    kept_ = {};
    return sent_;
  }
  // GUI thread: whether the notes of the tick at `place` were sent ahead; forgets them.
  bool TakeSent(const TStepContext& place) {
    std::lock_guard lock(mutex_);
    const bool sent = sent_.tick >= 0 && sent_.SamePlace(place);
    sent_ = {};
    return sent;
  }

 private:
  std::mutex mutex_;
  TStepContext kept_;
  TStepContext sent_;
};
