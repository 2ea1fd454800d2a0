#pragma once
// An audio output: a queue of rendered audio between its chain and a device stream. The render
// thread keeps the queue filled to the prefill from the chain; the device callback plays from it.
// Several outputs opened on the same device name share one device stream.
//
// At rest: once the chain has given nothing but silence for as long as the queue holds, with no
// source of it playing (Engine::MarkActive), the output is settled and the renderer may sleep;
// when its extra source is at rest too, the output lets its device stream pause. A block with
// sound, a wake of the renderer or WakeDevice ends the rest.
//
// Threads: configure, Open, Close on the GUI thread; Flush, RenderAtOnce and WakeDevice on any
// thread but device callbacks. Refill and Stir run on the render thread and MixInto and AtRest
// on the device's thread; none of them locks, allocates or waits.
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/LockFree.h"
#include "platform/audio/Node.h"

namespace platform::audio {

class Engine;
class OutputStream;
class Resampler;

class Output {
 public:
  Output(Engine& engine, int prefillMs);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void SetInput(Node* node) { input_.Connect(node); }

  // The device the output opens on; empty or unknown names mean the default device.
  void SetDeviceName(const QString& name) { deviceName_ = name; }
  QString DeviceName() const { return deviceName_; }

  // False, with ErrorText() set, when the device cannot be opened.
  bool Open();
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  // True, with the system's words in `why`, when the device of this open output has gone away
  // or stopped taking audio; Close() and Open() again, or choose another device.
  bool DeviceLost(QString* why = nullptr) const;

  // Drops the queued audio at once: the device plays from the chain's present state from its next
  // callback on.
  void Flush();
  // Any thread, after a Flush and the change that follows it: the renderer renders a prefill of
  // the chain's new state at its next pass, into the slots that the dropped audio leaves free,
  // rather than waiting for the device to discard that audio first.
  void RenderAtOnce();

  // A disabled output neither pulls its chain nor plays.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_.load(); }

  // A source that the device callback pulls and adds to this output's sound, such as a software
  // synthesizer; null removes it. The source renders at `sourceRate`; the output converts that to
  // the device's rate where they differ. May be set before or after Open; once the call returns,
  // a replaced source is no longer called and may be destroyed.
  void SetExtraSource(AudioSource* source, int sourceRate = kChainRate);

  // The rate the device stream runs at (the chain's rate whenever the device allows), 0 while
  // closed.
  int DeviceRate() const { return deviceRate_; }
  int PrefillMs() const { return prefillMs_; }
  QString ErrorText() const { return error_; }

  // Frames queued now, at the device rate.
  int QueuedFrames() const { return queued_.load(std::memory_order_acquire); }

  // Something may sound through the extra source now: a paused device stream plays again.
  void WakeDevice();
  // The chain has given silence, with no source playing, for as long as the queue holds.
  bool Settled() const { return settled_.load(std::memory_order_acquire); }

  void Refill();                         // render thread
  void Stir();                           // render thread: the rest ends
  void MixInto(float* out, int frames);  // device callback
  bool AtRest() const;                   // device callback, after MixInto

 private:
  struct Block {
    explicit Block(int capacityFrames) : data(static_cast<std::size_t>(capacityFrames) * 2) {}
    std::uint64_t tag = 0;
    int frames = 0;
    std::vector<float> data;
  };
  // What the device callback needs to pull the extra source.
  struct ExtraFeed {
    AudioSource* source = nullptr;
    std::unique_ptr<Resampler> resampler;  // when the source's rate is not the device's
    std::vector<float> in, converted;
    int convertedFrames = 0, convertedRead = 0;
  };
  static constexpr int kExtraChunk = 1024;

  void InstallExtraFeed();
  void MixExtra(ExtraFeed& feed, float* out, int frames);

  Engine& engine_;
  const int prefillMs_;
  QString deviceName_;
  QString error_;
  Inlet input_;
  std::shared_ptr<OutputStream> stream_;
  std::unique_ptr<SpscSlots<Block>> queue_;
  std::unique_ptr<Resampler> resampler_;
  std::vector<float> render_;
  AudioSource* extraSource_ = nullptr;
  int extraRate_ = kChainRate;
  std::unique_ptr<ExtraFeed> extraHeld_;
  int deviceRate_ = 0;
  int prefillFrames_ = 0;
  std::atomic<bool> enabled_{true};
  std::atomic<ExtraFeed*> extra_{nullptr};
  std::atomic<std::uint64_t> flushes_{0};
  std::atomic<int> queued_{0};
  std::atomic<std::uint64_t> freshWanted_{0};
  std::uint64_t freshSeen_ = 0;  // render thread: the requests for fresh audio it has served
  long quietFrames_ = 0;         // render thread: chain frames in a row that were silent
  long settleFrames_ = 0;
  std::atomic<bool> settled_{false};
  std::atomic<OutputStream*> wakeStream_{nullptr};
  std::atomic<int> wakersIn_{0};  // WakeDevice calls under way
  // Device-callback state.
  bool primed_ = false;
  int readPos_ = 0;
};

}  // namespace platform::audio
