/*
 * Sound crosses from the capture thread to one worker through a ring: Push writes, the worker
 * reads up to a chunk, ramps the gain, converts the rate where it differs, then measures the block
 * and hands it to the sinks. Two running totals of floats, pushed and handled, let another thread
 * wait until the worker has caught up. A stop is a counter that the worker compares with the last
 * value it saw.
 */
#include "platform/audio/RecordMixer.h"

#include <pthread.h>

#include <chrono>
#include <cmath>

#include "platform/audio/LevelMeter.h"
#include "platform/audio/Resampler.h"

namespace platform::audio {

RecordMixer::RecordMixer() : ring_(2 * 96000 * 2) {
  worker_ = std::thread([this] { WorkerLoop(); });
}

RecordMixer::~RecordMixer() {
  quit_.store(true);
  Wake();
  worker_.join();
}

void RecordMixer::SetCoefficient(int channel, double coefficient) {
  if (channel == 0 && std::isfinite(coefficient)) coefficient_.store(coefficient);
}

double RecordMixer::Coefficient(int channel) const {
  return channel == 0 ? coefficient_.load() : 0.0;
}

void RecordMixer::Stop() {
  stops_.fetch_add(1);
  Wake();
}

void RecordMixer::Wake() {
  // The worker clears the flag before it looks at the ring, so sound pushed after that look finds
  // it clear and releases the semaphore again.
  if (!wakePending_.exchange(true, std::memory_order_acq_rel)) wake_.release();
}

void RecordMixer::AddSink(RecordSink* sink) {
  for (auto& slot : sinks_) {
    RecordSink* expected = nullptr;
    if (slot.compare_exchange_strong(expected, sink)) return;
  }
}

void RecordMixer::RemoveSink(RecordSink* sink) {
  for (auto& slot : sinks_) {
    RecordSink* expected = sink;
    slot.compare_exchange_strong(expected, nullptr);
  }
  // The worker may have loaded the pointer before the slot was emptied, so the sink may be
  // destroyed only after this wait. A sink must not remove itself from within Write, which would
  // wait for its own block.
  WaitUntilIdle();
}

void RecordMixer::Push(const float* stereo, int frames, int captureRate) {
  captureRate_.store(captureRate, std::memory_order_relaxed);
  const std::size_t n = ring_.Write(stereo, static_cast<std::size_t>(frames) * 2);
  pushed_.fetch_add(n, std::memory_order_release);
  Wake();
}

void RecordMixer::WaitUntilIdle() {
  const std::uint64_t target = pushed_.load();
  const unsigned stops = stops_.load();
  Wake();
  while (handled_.load() < target && stops_.load() == stops && !quit_.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void RecordMixer::WorkerLoop() {
  pthread_setname_np(pthread_self(), "zt-audio-record");
  std::vector<float> in(kChunk * 2), out;
  std::unique_ptr<Resampler> resampler;
  int fromRate = 0, toRate = 0;
  unsigned stopsSeen = 0;
  float gain = static_cast<float>(coefficient_.load());
  while (!quit_.load()) {
    // An exchange rather than a store: it sees the waker's flag with what the waker did before.
    wakePending_.exchange(false, std::memory_order_acq_rel);
    const unsigned stops = stops_.load();
    if (stops != stopsSeen) {
      stopsSeen = stops;
      const std::size_t dropped = ring_.Read(nullptr, ring_.Readable());
      // Dropped floats count as handled, or a wait begun after the stop would not end.
      handled_.fetch_add(dropped);
      resampler.reset();
      fromRate = 0;
      gain = static_cast<float>(coefficient_.load());
    }
    const std::size_t got = ring_.Read(in.data(), in.size());
    if (got == 0) {
      // Nothing captured: sleep until Push, Stop or the end wakes the worker.
      wake_.acquire();
      continue;
    }
    int frames = static_cast<int>(got / 2);
    const float target = static_cast<float>(coefficient_.load());
    for (int f = 0; f < frames; ++f) {
      // The gain reaches the new coefficient on the block's last frame, without a jump: from 1 to
      // 0 over 4 frames it runs 0.75, 0.5, 0.25, 0.
      const float g =
          gain + (target - gain) * static_cast<float>(f + 1) / static_cast<float>(frames);
      in[2 * f] *= g;
      in[2 * f + 1] *= g;
    }
    gain = target;

    const int capture = captureRate_.load();
    const int rate = rate_.load();
    const float* data = in.data();
    if (capture > 0 && rate > 0 && capture != rate) {
      if (!resampler || fromRate != capture || toRate != rate) {
        resampler = std::make_unique<Resampler>(capture, rate, kChunk);
        fromRate = capture;
        toRate = rate;
      }
      out.resize(static_cast<std::size_t>(resampler->MaxOutFrames(frames)) * 2);
      frames = resampler->Convert(in.data(), frames, out.data(), resampler->MaxOutFrames(frames));
      data = out.data();
    }
    if (frames > 0) {
      if (LevelMeter* meter = meter_.load()) meter->Measure(data, frames, rate);
      for (auto& slot : sinks_)
        if (RecordSink* sink = slot.load()) sink->Write(data, frames);
    }
    // Counted after the sinks have returned, and in floats read rather than frames converted, to
    // match what Push adds.
    handled_.fetch_add(got);
  }
}

}  // namespace platform::audio
