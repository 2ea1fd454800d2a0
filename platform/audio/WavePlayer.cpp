#include "platform/audio/WavePlayer.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/Engine.h"
#include "platform/audio/FfmpegDecoder.h"
#include "platform/audio/Output.h"

namespace platform::audio {

namespace {

// The player whose stop event this thread is delivering, and that event's run.
struct Delivering {
  const WavePlayer* player = nullptr;
  std::uint64_t run = 0;
};
thread_local Delivering delivering;

}  // namespace

WavePlayer::WavePlayer(Engine& engine) : engine_(engine) {
  engine_.Events().Attach(this);
}

WavePlayer::~WavePlayer() {
  Close();
  engine_.Events().Detach(this);
}

void WavePlayer::SetFileName(const QString& path) {
  if (path == fileName_) return;
  Close();
  fileName_ = path;
}

bool WavePlayer::Open() {
  if (IsOpen()) return true;
  error_.clear();
  if (fileName_.isEmpty()) {
    error_ = QStringLiteral("No wave file is chosen.");
    return false;
  }
  const QString suffix = QFileInfo(fileName_).suffix().toLower();
  if (suffix != QLatin1String("wav") && suffix != QLatin1String("wave")) {
    error_ = QStringLiteral(
                 "Could not play the wave file \"%1\": it is not a \".wav\" or \".wave\" "
                 "file.")
                 .arg(fileName_);
    return false;
  }
  FfmpegDecoder decoder;
  if (!decoder.Open(fileName_, &error_)) return false;
  auto sample = std::make_unique<Sample>();
  const std::int64_t limit = static_cast<std::int64_t>(kMaxSeconds) * kChainRate;
  float block[kBlockFrames * 2];
  for (;;) {
    const int n = decoder.Read(block, kBlockFrames, nullptr, nullptr);
    if (n <= 0) break;
    if (sample->frames + n > limit) {
      error_ = QStringLiteral("Could not play the wave file \"%1\": it is longer than %2 minutes.")
                   .arg(fileName_)
                   .arg(kMaxSeconds / 60);
      return false;
    }
    sample->data.insert(sample->data.end(), block, block + 2 * n);
    sample->frames += n;
  }
  held_ = std::move(sample);
  SetState(kStopped, true);
  sample_.store(held_.get(), std::memory_order_release);
  return true;
}

void WavePlayer::Close() {
  if (!held_) return;
  SetState(kStopped, true);
  sample_.store(nullptr, std::memory_order_release);
  engine_.SyncWithRenderer();
  held_.reset();
}

template <typename Change>
void WavePlayer::Update(Change change) {
  std::uint64_t c = control_.load();
  while (!control_.compare_exchange_weak(c, change(c))) {
  }
}

void WavePlayer::SetState(State state, bool newRun) {
  Update([&](std::uint64_t c) {
    const std::uint64_t run = (c >> kRunShift) + (newRun ? 1 : 0);
    return (run << kRunShift) | (c & kEnabled) | state;
  });
}

void WavePlayer::Start() {
  if (!IsOpen() && !Open()) return;
  Restart();
}

void WavePlayer::Restart() {
  if (!sample_.load(std::memory_order_acquire)) return;
  // The flush comes first: audio rendered after the restart is then kept; the output renders
  // the restart at once only when it is asked after it.
  if (flushOnStart_) flushOnStart_->Flush();
  Update(
      [](std::uint64_t c) { return (((c >> kRunShift) + 1) << kRunShift) | kEnabled | kPlaying; });
  if (flushOnStart_)
    flushOnStart_->RenderAtOnce();
  else
    engine_.WakeRenderer();
}

void WavePlayer::Pause() {
  Update([](std::uint64_t c) {
    return (c & kStateMask) == kPlaying ? (c & ~kStateMask) | kPaused : c;
  });
}

void WavePlayer::Resume() {
  Update([](std::uint64_t c) {
    return (c & kStateMask) == kPaused ? (c & ~kStateMask) | kPlaying : c;
  });
  engine_.WakeRenderer();
}

void WavePlayer::SetEnabled(bool enabled) {
  const bool endedRunOnly = !enabled && delivering.player == this;
  Update([&](std::uint64_t c) {
    if (enabled) return c | kEnabled;
    if (endedRunOnly && (c >> kRunShift) != delivering.run) return c;
    return c & ~(kEnabled | kStateMask);
  });
}

std::vector<std::int64_t> WavePlayer::TakeStartTimes() {
  std::vector<std::int64_t> times;
  while (const std::int64_t* t = startTimes_.ReadSlot()) {
    times.push_back(*t);
    startTimes_.Release();
  }
  return times;
}

void WavePlayer::SetCurrentTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  seekTo_.store(std::llround(seconds * kChainRate), std::memory_order_release);
}

std::int64_t WavePlayer::FrameCount() const {
  return held_ ? held_->frames : 0;
}

void WavePlayer::Pull(float* stereo, int frames) {
  const std::uint64_t control = control_.load(std::memory_order_acquire);
  const std::uint64_t run = control >> kRunShift;
  if (run != runSeen_) {
    runSeen_ = run;
    pos_ = 0;
  }
  const std::int64_t seek = seekTo_.exchange(-1, std::memory_order_acq_rel);
  if (seek >= 0) pos_ = seek;
  Sample* s = sample_.load(std::memory_order_acquire);
  if (!s || (control & kStateMask) != kPlaying || (control & kEnabled) == 0) {
    Silence(stereo, frames);
    return;
  }
  engine_.MarkActive();
  if (run != runStamped_) {
    runStamped_ = run;
    if (std::int64_t* slot = startTimes_.WriteSlot()) {
      *slot = std::chrono::steady_clock::now().time_since_epoch().count();
      startTimes_.Publish();
    }
  }
  const int n = static_cast<int>(std::clamp<std::int64_t>(s->frames - pos_, 0, frames));
  if (n > 0)
    std::memcpy(stereo, s->data.data() + 2 * pos_, sizeof(float) * 2 * static_cast<std::size_t>(n));
  if (n < frames) Silence(stereo + 2 * n, frames - n);
  pos_ += n;
  if (pos_ >= s->frames) {
    std::uint64_t expected = control;
    if (control_.compare_exchange_strong(expected, (run << kRunShift) | kEnabled | kStopped)) {
      GuiEvent e;
      e.target = this;
      e.session = run;
      engine_.Events().Post(e);
    }
  }
}

void WavePlayer::DeliverOnGui(const GuiEvent& event) {
  if (event.session != (control_.load() >> kRunShift) || !onStop_) return;
  const StopHandler handler = onStop_;
  const Delivering outer = delivering;
  delivering = {this, event.session};
  struct Restore {
    Delivering outer;
    ~Restore() { delivering = outer; }
  } restore{outer};
  handler();
}

}  // namespace platform::audio
