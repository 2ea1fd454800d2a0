#pragma once
// The recording mixer: takes the capture's sound from a lock-free ring, scales it by the
// coefficient of its one channel and hands it, on its own worker thread, to the recorders and the
// level meter. Its audio format (rate and bits) is the format recorders write; sound captured at
// another rate is converted to it.
//
// Threads: configuration and Stop on the GUI thread; Push on the capture's device thread (never
// locks, allocates or waits); the worker runs the meter and the recorders.
#include <array>
#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

#include "platform/audio/LockFree.h"

namespace platform::audio {

class LevelMeter;
class Resampler;

// Something the recording mixer writes to, on its worker thread.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void Write(const float* stereo, int frames) = 0;
};

class RecordMixer {
 public:
  RecordMixer();
  ~RecordMixer();
  RecordMixer(const RecordMixer&) = delete;
  RecordMixer& operator=(const RecordMixer&) = delete;

  void SetCoefficient(int channel, double coefficient);  // channel 0 only
  double Coefficient(int channel) const;

  void SetSampleRate(int rate) { rate_.store(rate); }
  int SampleRate() const { return rate_.load(); }
  void SetBits(int bits) { bits_.store(bits); }
  int Bits() const { return bits_.load(); }

  // Drops the captured sound not yet handed on; the mixer idles until input comes again.
  void Stop();

  void SetMeter(LevelMeter* meter) { meter_.store(meter); }
  void AddSink(RecordSink* sink);
  void RemoveSink(RecordSink* sink);

  // The capture's device callback.
  void Push(const float* stereo, int frames, int captureRate);

  // Returns once the worker has handed on everything pushed before the call (tests).
  void WaitUntilIdle();

 private:
  static constexpr int kChunk = 1024;
  void WorkerLoop();
  void Wake();

  SpscFloatRing ring_;
  std::atomic<double> coefficient_{1.0};
  std::atomic<int> rate_{44100};
  std::atomic<int> bits_{16};
  std::atomic<int> captureRate_{0};
  std::atomic<unsigned> stops_{0};
  std::atomic<LevelMeter*> meter_{nullptr};
  std::array<std::atomic<RecordSink*>, 4> sinks_{};
  std::atomic<std::uint64_t> pushed_{0}, handled_{0};
  std::atomic<bool> quit_{false};
  std::counting_semaphore<> wake_{0};
  std::atomic<bool> wakePending_{false};  // at most one release outstanding
  std::thread worker_;
};

}  // namespace platform::audio
