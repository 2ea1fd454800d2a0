#pragma once
// A wave-sample player: the whole sample is decoded into memory when it opens, so Start restarts
// it from the beginning at once, cutting off what was still sounding. A stop event follows when
// the sample has played to its end.
//
// Start opens a closed player that has a file name and enables it; disabling stops it. An output
// set with SetOutputToFlush drops its queued audio on every Start and renders the restarted
// sample at once, so that a hit sounds without waiting behind the output's prefill.
//
// Threads: Restart, Pause, Resume, SetEnabled, SetCurrentTime and the state queries on any thread
// (they only swap atomics and wake the renderer); the rest on the GUI thread; Pull on the render
// thread.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/GuiEvents.h"
#include "platform/audio/LockFree.h"
#include "platform/audio/Node.h"

namespace platform::audio {

class Engine;
class Output;

class WavePlayer final : public Node, public EventTarget {
 public:
  using StopHandler = std::function<void()>;
  static constexpr int kMaxSeconds = 600;

  explicit WavePlayer(Engine& engine);
  ~WavePlayer() override;

  void SetFileName(const QString& path);
  QString FileName() const { return fileName_; }

  // False, with ErrorText() set, for a missing, undecodable or overlong file, or one that is not
  // ".wav" or ".wave".
  bool Open();
  void Close();
  bool IsOpen() const { return held_ != nullptr; }

  void Start();
  // Start of an open player, from any thread: never opens, so it does nothing while closed.
  void Restart();
  void Pause();
  void Resume();
  bool IsPaused() const { return (control_.load() & kStateMask) == kPaused; }
  bool IsPlaying() const { return (control_.load() & kStateMask) == kPlaying; }

  // A stop handler that disables the player disables the run that ended only: a Restart from
  // another thread meanwhile keeps playing.
  void SetEnabled(bool enabled);
  bool Enabled() const { return (control_.load() & kEnabled) != 0; }

  // GUI thread: the moments (steady clock) at which the renderer began each run since the
  // last call, the oldest first; up to 256 are kept between calls.
  std::vector<std::int64_t> TakeStartTimes();

  // Moves the play position, in seconds from the beginning.
  void SetCurrentTime(double seconds);
  // Frames of the sample at the chain rate; 0 while closed.
  std::int64_t FrameCount() const;

  void SetOnStop(StopHandler handler) { onStop_ = std::move(handler); }
  void SetOutputToFlush(Output* output) { flushOnStart_ = output; }
  QString ErrorText() const { return error_; }

  void Pull(float* stereo, int frames) override;
  void DeliverOnGui(const GuiEvent& event) override;

 private:
  // The control word holds the play state in its low bits, the enabled bit and, above them, a
  // run number that every Start, Open and Close advances; the render thread's end-of-sample
  // change and the stop event only apply to the run they belong to.
  enum State : std::uint64_t { kStopped = 0, kPlaying = 1, kPaused = 2 };
  static constexpr std::uint64_t kStateMask = 3;
  static constexpr std::uint64_t kEnabled = 4;
  static constexpr int kRunShift = 3;

  void SetState(State state, bool newRun);
  // Compare-and-swap loop over the control word; `change` maps the old word to the new one, or
  // to the old one itself to leave it.
  template <typename Change>
  void Update(Change change);
  struct Sample {
    std::vector<float> data;  // interleaved stereo at the chain rate
    std::int64_t frames = 0;
  };

  Engine& engine_;
  QString fileName_;
  QString error_;
  StopHandler onStop_;
  Output* flushOnStart_ = nullptr;
  std::unique_ptr<Sample> held_;
  std::atomic<Sample*> sample_{nullptr};
  std::atomic<std::uint64_t> control_{kStopped};
  std::atomic<std::int64_t> seekTo_{-1};
  SpscSlots<std::int64_t> startTimes_{256};
  // Render-thread state.
  std::uint64_t runSeen_ = 0;
  std::uint64_t runStamped_ = 0;
  std::int64_t pos_ = 0;
};

}  // namespace platform::audio
