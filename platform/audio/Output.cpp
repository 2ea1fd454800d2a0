#include "platform/audio/Output.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/Engine.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/Resampler.h"

namespace platform::audio {

Output::Output(Engine& engine, int prefillMs)
    : engine_(engine),
      prefillMs_(prefillMs),
      render_(static_cast<std::size_t>(kBlockFrames) * 2),
      extraBuffer_(static_cast<std::size_t>(kExtraChunk) * 2) {}

Output::~Output() {
  Close();
  SetExtraSource(nullptr);
}

bool Output::Open() {
  if (IsOpen()) return true;
  error_.clear();
  std::shared_ptr<OutputStream> stream = engine_.AcquireOutputStream(deviceName_, &error_);
  if (!stream) return false;
  deviceRate_ = stream->SampleRate();
  int blockCapacity = kBlockFrames;
  resampler_.reset();
  if (deviceRate_ != kChainRate) {
    resampler_ = std::make_unique<Resampler>(kChainRate, deviceRate_, kBlockFrames);
    if (!resampler_->Valid()) {
      error_ =
          QStringLiteral("Could not convert audio to the device rate of %1 Hz.").arg(deviceRate_);
      resampler_.reset();
      deviceRate_ = 0;
      return false;
    }
    blockCapacity = resampler_->MaxOutFrames(kBlockFrames);
  }
  prefillFrames_ =
      std::max(1, static_cast<int>(static_cast<long long>(prefillMs_) * deviceRate_ / 1000));
  const int blocks = prefillFrames_ / kBlockFrames + 4;
  queue_ = std::make_unique<SpscSlots<Block>>(static_cast<std::size_t>(blocks), blockCapacity);
  queued_.store(0);
  primed_ = false;
  readPos_ = 0;
  stream_ = std::move(stream);
  if (!engine_.AddOutput(this) || !stream_->Attach(this)) {
    error_ = QStringLiteral("Too many audio outputs are open.");
    Close();
    return false;
  }
  return true;
}

void Output::Close() {
  if (!stream_) return;
  stream_->Detach(this);
  engine_.RemoveOutput(this);
  if (extra_.load()) stream_->SyncWithCallback();
  stream_.reset();
  queue_.reset();
  resampler_.reset();
  deviceRate_ = 0;
}

void Output::Flush() {
  flushes_.fetch_add(1, std::memory_order_acq_rel);
  engine_.WakeRenderer();
}

void Output::SetEnabled(bool enabled) {
  enabled_.store(enabled);
  if (enabled) engine_.WakeRenderer();
}

void Output::SetExtraSource(AudioSource* source) {
  AudioSource* old = extra_.exchange(source);
  if (old && old != source && stream_) stream_->SyncWithCallback();
}

void Output::Refill() {
  if (!enabled_.load(std::memory_order_acquire)) return;
  while (queued_.load(std::memory_order_acquire) < prefillFrames_) {
    Block* block = queue_->WriteSlot();
    if (!block) return;
    input_.Pull(render_.data(), kBlockFrames);
    if (resampler_) {
      block->frames = resampler_->Convert(render_.data(), kBlockFrames, block->data.data(),
                                          static_cast<int>(block->data.size() / 2));
    } else {
      std::memcpy(block->data.data(), render_.data(), render_.size() * sizeof(float));
      block->frames = kBlockFrames;
    }
    // Tagged after rendering: a block that saw a change made before a flush is kept.
    block->tag = flushes_.load(std::memory_order_acquire);
    queue_->Publish();
    queued_.fetch_add(block->frames, std::memory_order_acq_rel);
  }
}

void Output::MixInto(float* out, int frames) {
  const std::uint64_t flushes = flushes_.load(std::memory_order_acquire);
  const bool enabled = enabled_.load(std::memory_order_acquire);
  if (!primed_ && queued_.load(std::memory_order_acquire) >= prefillFrames_) primed_ = true;
  int done = 0;
  while (primed_ && done < frames) {
    Block* block = queue_->ReadSlot();
    if (!block) break;
    if (block->tag < flushes) {
      queued_.fetch_sub(block->frames - readPos_, std::memory_order_acq_rel);
      readPos_ = 0;
      queue_->Release();
      continue;
    }
    const int take = std::min(block->frames - readPos_, frames - done);
    if (enabled) {
      const float* src = block->data.data() + 2 * readPos_;
      float* dst = out + 2 * done;
      for (int i = 0; i < 2 * take; ++i) dst[i] += src[i];
    }
    readPos_ += take;
    done += take;
    queued_.fetch_sub(take, std::memory_order_acq_rel);
    if (readPos_ == block->frames) {
      readPos_ = 0;
      queue_->Release();
    }
  }
  AudioSource* extra = enabled ? extra_.load(std::memory_order_acquire) : nullptr;
  if (extra) {
    for (int at = 0; at < frames; at += kExtraChunk) {
      const int n = std::min(kExtraChunk, frames - at);
      extra->Render(extraBuffer_.data(), n);
      float* dst = out + 2 * at;
      for (int i = 0; i < 2 * n; ++i) dst[i] += extraBuffer_[static_cast<std::size_t>(i)];
    }
  }
}

}  // namespace platform::audio
