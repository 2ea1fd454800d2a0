/*
 * Carries audio from a chain to a device through a queue of blocks. Refill pulls the chain,
 * converts to the device rate if needed and publishes blocks; MixInto takes them out on the
 * device's thread, then adds the extra source, which bypasses the queue. The two threads meet in
 * atomics: the count of queued frames, the flush counter that dates each block, and the settled
 * flag. Open sets all this up before attaching, and Close detaches before freeing it.
 */
#include "platform/audio/Output.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/audio/Engine.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/Resampler.h"

namespace platform::audio {

Output::Output(Engine& engine, int prefillMs)
    : engine_(engine), prefillMs_(prefillMs), render_(static_cast<std::size_t>(kBlockFrames) * 2) {}

Output::~Output() {
  Close();
  SetExtraSource(nullptr);
}

bool Output::DeviceLost(QString* why) const {
  return stream_ && stream_->Failed(why);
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
  // Counted at the device rate, like queued_: 20 ms at 48000 Hz is 960 frames. At least 1, so that
  // Refill still renders when the prefill is 0 ms.
  prefillFrames_ =
      std::max(1, static_cast<int>(static_cast<long long>(prefillMs_) * deviceRate_ / 1000));
  const int blocks = prefillFrames_ / kBlockFrames + 4;
  queue_ = std::make_unique<SpscSlots<Block>>(static_cast<std::size_t>(blocks), blockCapacity);
  queued_.store(0);
  primed_ = false;
  readPos_ = 0;
  quietFrames_ = 0;
  // In chain frames, one quiet block for each slot asked for: after that many, the last block with
  // sound has left the queue, so settling cuts nothing off.
  settleFrames_ = static_cast<long>(blocks) * kBlockFrames;
  settled_.store(false);
  stream_ = std::move(stream);
  wakeStream_.store(stream_.get(), std::memory_order_seq_cst);
  InstallExtraFeed();
  // From here the render and device threads can reach this output, so what they use is set up
  // above. Close undoes a half-finished start and leaves error_ as set.
  if (!engine_.AddOutput(this) || !stream_->Attach(this)) {
    error_ = QStringLiteral("Too many audio outputs are open.");
    Close();
    return false;
  }
  return true;
}

void Output::Close() {
  if (!stream_) return;
  // A waker counts itself in before it loads the pointer, so it either finds null or is seen and
  // waited for below. Without that wait it could call Wake on a stream already freed.
  wakeStream_.store(nullptr, std::memory_order_seq_cst);
  while (wakersIn_.load(std::memory_order_seq_cst) != 0)
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  stream_->Detach(this);
  engine_.RemoveOutput(this);
  extra_.store(nullptr);
  extraHeld_.reset();
  stream_.reset();
  queue_.reset();
  resampler_.reset();
  deviceRate_ = 0;
}

void Output::WakeDevice() {
  wakersIn_.fetch_add(1, std::memory_order_seq_cst);
  if (OutputStream* stream = wakeStream_.load(std::memory_order_seq_cst)) stream->Wake();
  wakersIn_.fetch_sub(1, std::memory_order_seq_cst);
}

void Output::Stir() {
  quietFrames_ = 0;
  settled_.store(false, std::memory_order_release);
  stream_->Wake();
}

bool Output::AtRest() const {
  // While disabled, MixInto adds neither the queue nor the extra source, so this output has no
  // reason to keep the device awake.
  if (!enabled_.load(std::memory_order_acquire)) return true;
  if (!settled_.load(std::memory_order_acquire)) return false;
  const ExtraFeed* extra = extra_.load(std::memory_order_acquire);
  return !extra || extra->source->AtRest();
}

void Output::Flush() {
  // Only the device thread takes blocks out of the queue, so a flush just raises the counter;
  // MixInto then discards blocks with a lower tag.
  flushes_.fetch_add(1, std::memory_order_acq_rel);
  engine_.WakeRenderer();
}

void Output::RenderAtOnce() {
  freshWanted_.fetch_add(1, std::memory_order_acq_rel);
  engine_.WakeRenderer();
}

void Output::SetEnabled(bool enabled) {
  enabled_.store(enabled);
  if (enabled) engine_.WakeRenderer();
}

void Output::SetExtraSource(AudioSource* source, int sourceRate) {
  extraSource_ = source;
  extraRate_ = sourceRate > 0 ? sourceRate : kChainRate;
  InstallExtraFeed();
}

void Output::InstallExtraFeed() {
  std::unique_ptr<ExtraFeed> feed;
  if (extraSource_ && deviceRate_ > 0) {
    feed = std::make_unique<ExtraFeed>();
    feed->source = extraSource_;
    feed->in.resize(static_cast<std::size_t>(kExtraChunk) * 2);
    if (extraRate_ != deviceRate_) {
      feed->resampler = std::make_unique<Resampler>(extraRate_, deviceRate_, kExtraChunk);
      feed->converted.resize(static_cast<std::size_t>(feed->resampler->MaxOutFrames(kExtraChunk)) *
                             2);
    }
  }
  // The order matters: publish the new feed, wait out a callback that may have loaded the old one,
  // and only then let the old one go.
  extra_.store(feed.get(), std::memory_order_release);
  if (stream_) stream_->SyncWithCallback();
  extraHeld_ = std::move(feed);  // the feed it replaced is freed here, off the device thread
}

void Output::Refill() {
  if (!enabled_.load(std::memory_order_acquire)) return;
  // The device drops the audio a flush left queued only at its next callback. Asked to, the
  // renderer does not wait for that: it renders a prefill of fresh audio into the free slots at
  // once, so that the change after the flush (a restarted sample) plays from that callback on.
  // The request comes after the change: a pass between the flush and the change renders nothing
  // into the few free slots.
  int fresh = 0;
  if (const std::uint64_t wanted = freshWanted_.load(std::memory_order_acquire);
      wanted != freshSeen_) {
    freshSeen_ = wanted;
    fresh = prefillFrames_;
  }
  // A request for fresh audio goes on past the prefill level, since queued_ still counts the
  // frames a flush has condemned; the loop ends early when no slot is free.
  while (fresh > 0 || queued_.load(std::memory_order_acquire) < prefillFrames_) {
    Block* block = queue_->WriteSlot();
    if (!block) break;
    // Activity counts for the block whose pull reports it: what came before is cleared.
    (void)engine_.TakeActivity();
    input_.Pull(render_.data(), kBlockFrames);
    if (engine_.TakeActivity() || !IsQuiet(render_.data(), kBlockFrames)) {
      quietFrames_ = 0;
      if (settled_.exchange(false, std::memory_order_acq_rel)) stream_->Wake();
    } else {
      quietFrames_ += kBlockFrames;
    }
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
    // Counted after publishing, so the callback may subtract frames first and the count can dip
    // below zero for a moment; it has to stay signed.
    queued_.fetch_add(block->frames, std::memory_order_acq_rel);
    fresh -= block->frames;
  }
  if (quietFrames_ >= settleFrames_ && !settled_.load(std::memory_order_relaxed))
    settled_.store(true, std::memory_order_release);
}

void Output::MixInto(float* out, int frames) {
  const std::uint64_t flushes = flushes_.load(std::memory_order_acquire);
  const bool enabled = enabled_.load(std::memory_order_acquire);
  // Playback holds back until the first prefill is complete, then stays primed until the next
  // Open; a queue that runs dry later adds nothing to the rest of the buffer.
  if (!primed_ && queued_.load(std::memory_order_acquire) >= prefillFrames_) primed_ = true;
  int done = 0;
  while (primed_ && done < frames) {
    Block* block = queue_->ReadSlot();
    if (!block) break;
    // Only the unread part comes off the count: a block of 512 frames read up to 200 removes 312,
    // as the 200 were subtracted when played.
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
  ExtraFeed* extra = enabled ? extra_.load(std::memory_order_acquire) : nullptr;
  if (extra) MixExtra(*extra, out, frames);
}

void Output::MixExtra(ExtraFeed& feed, float* out, int frames) {
  if (!feed.resampler) {
    for (int at = 0; at < frames; at += kExtraChunk) {
      const int n = std::min(kExtraChunk, frames - at);
      feed.source->Render(feed.in.data(), n);
      float* dst = out + 2 * at;
      for (int i = 0; i < 2 * n; ++i) dst[i] += feed.in[static_cast<std::size_t>(i)];
    }
    return;
  }
  // Whole chunks are converted and the surplus waits in the feed for the next callback: with 1100
  // frames converted and 480 wanted, 620 remain. Four conversions in a row without output end the
  // loop, so that a resampler yielding nothing cannot hold up the device thread.
  int at = 0, idle = 0;
  while (at < frames && idle < 4) {
    if (feed.convertedRead == feed.convertedFrames) {
      feed.source->Render(feed.in.data(), kExtraChunk);
      feed.convertedFrames =
          feed.resampler->Convert(feed.in.data(), kExtraChunk, feed.converted.data(),
                                  static_cast<int>(feed.converted.size() / 2));
      feed.convertedRead = 0;
      idle = feed.convertedFrames == 0 ? idle + 1 : 0;
      continue;
    }
    const int n = std::min(feed.convertedFrames - feed.convertedRead, frames - at);
    const float* src = feed.converted.data() + 2 * feed.convertedRead;
    float* dst = out + 2 * at;
    for (int i = 0; i < 2 * n; ++i) dst[i] += src[i];
    feed.convertedRead += n;
    at += n;
  }
}

}  // namespace platform::audio
