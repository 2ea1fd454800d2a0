/*
 * Plays a file with a worker that decodes blocks into a queue of slots and Pull, which copies them
 * out for the renderer or fills with silence. Each position request raises seeks_; the worker
 * stamps its chunks with the request it has carried out, and Pull throws away those with an older
 * stamp. Pull touches the queue only while ready_ is set, so Open sets it after building the queue
 * and Close clears it before freeing it. Events carry a session number, and DeliverOnGui drops
 * those of an earlier session.
 */
#include "platform/audio/StreamingPlayer.h"

#include <pthread.h>

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/Engine.h"
#include "platform/audio/FfmpegDecoder.h"

namespace platform::audio {

StreamingPlayer::StreamingPlayer(Engine& engine, Unit unit) : engine_(engine), unit_(unit) {
  engine_.Events().Attach(this);
}

StreamingPlayer::~StreamingPlayer() {
  Close();
  engine_.Events().Detach(this);
}

void StreamingPlayer::SetFileName(const QString& path) {
  if (path == fileName_) return;
  Close();
  fileName_ = path;
  startPosition_ = 0;
}

bool StreamingPlayer::Open() {
  if (IsOpen()) return true;
  error_.clear();
  if (fileName_.isEmpty()) {
    error_ = QStringLiteral("No audio file is chosen.");
    return false;
  }
  if (!AcceptsExtension(QFileInfo(fileName_).suffix().toLower())) {
    error_ = QStringLiteral(
                 "Could not play the audio file \"%1\": this player does not play files "
                 "of this type.")
                 .arg(fileName_);
    return false;
  }
  // Kept local until it has opened and been counted, so that a failure leaves decoder_ and the
  // worker untouched.
  auto decoder = std::make_unique<FfmpegDecoder>();
  if (!decoder->Open(fileName_, &error_)) return false;
  const std::int64_t count = CountAtOpen(*decoder, &error_);
  if (count < 0) return false;

  decoder_ = std::move(decoder);
  sourceRate_ = decoder_->SourceRate();
  chunks_ = std::make_unique<SpscSlots<Chunk>>(static_cast<std::size_t>(kChunks));
  count_.store(count);
  current_.store(0);
  target_.store(0);
  seeks_.store(0);
  seekSeen_.store(0);
  endQueued_.store(0);
  ended_.store(false);
  state_.store(kStopped);
  readPos_ = 0;
  sinceProgress_ = 0;
  lastPacket_ = -1;
  quit_ = false;
  worker_ = std::thread([this] { WorkerLoop(); });
  session_.fetch_add(1);
  ready_.store(true, std::memory_order_release);
  if (startPosition_ > 0) RequestPosition(std::min(startPosition_, count));
  startPosition_ = 0;
  if (onProgress_) {
    const ProgressHandler handler = onProgress_;
    handler(0, count, CurrentSample());
  }
  return true;
}

void StreamingPlayer::Close() {
  if (!decoder_) return;
  state_.store(kStopped);
  ready_.store(false, std::memory_order_release);
  // Pull may have passed its ready_ test already, so the queue is kept beyond this sync, and the
  // decoder until the worker has joined.
  engine_.SyncWithRenderer();
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
  chunks_.reset();
  decoder_.reset();
  endQueued_.store(0);
  session_.fetch_add(1);
  ended_.store(false);
  current_.store(0);
  startPosition_ = 0;
}

void StreamingPlayer::Start() {
  if (!IsOpen() && !Open()) return;
  session_.fetch_add(1);
  enabled_.store(true);
  // The end marker is used up and the worker queues nothing more until a new request, so playing
  // again needs one: in packet units from the start, otherwise from the current position.
  if (ended_.exchange(false)) RequestPosition(unit_ == Unit::Packets ? 0 : CurrentSample());
  state_.store(kPlaying);
  WakeWorker();
  engine_.WakeRenderer();
}

void StreamingPlayer::WakeWorker() {
  { std::lock_guard lock(mutex_); }  // a worker about to wait sees the new state
  wake_.notify_all();
}

void StreamingPlayer::Stop() {
  // Queued chunks and the position stay, so a later Start goes on from there. The exchange lets
  // just one of Stop and the end of the file post the stop event.
  if (state_.exchange(kStopped) != kStopped) PostStop();
}

void StreamingPlayer::Pause() {
  int expected = kPlaying;
  state_.compare_exchange_strong(expected, kPaused);
}

void StreamingPlayer::Resume() {
  int expected = kPaused;
  if (!state_.compare_exchange_strong(expected, kPlaying)) return;
  WakeWorker();
  engine_.WakeRenderer();
}

void StreamingPlayer::SetEnabled(bool enabled) {
  enabled_.store(enabled);
  // No stop event is posted here, and enabling again does not resume playback.
  if (!enabled) state_.store(kStopped);
  if (enabled) engine_.WakeRenderer();
}

std::int64_t StreamingPlayer::SampleCount() {
  // Asking for the length can thus start the worker and call the progress handler.
  if (!IsOpen() && !fileName_.isEmpty()) Open();
  return IsOpen() ? count_.load() : 0;
}

std::int64_t StreamingPlayer::CurrentSample() const {
  if (!decoder_) return startPosition_;
  // Until Pull has played a chunk of the newest request, current_ still tells the old place: at
  // 900 with 5000 requested, this gives 5000.
  if (seekSeen_.load() != seeks_.load()) return target_.load();
  return current_.load();
}

int StreamingPlayer::BufferedFrames() const {
  // An upper bound: a chunk partly read, a short last one and the end marker each count as a full
  // block.
  return chunks_ ? static_cast<int>(chunks_->Size()) * kBlockFrames : 0;
}

void StreamingPlayer::RequestPosition(std::int64_t position) {
  if (!decoder_) {
    startPosition_ = std::max<std::int64_t>(0, position);
    return;
  }
  {
    // Target and number change under one lock, and the worker reads both under it, so it cannot
    // pair a number with another request's position.
    std::lock_guard lock(mutex_);
    target_.store(std::max<std::int64_t>(0, position));
    seeks_.fetch_add(1);
  }
  ended_.store(false);
  wake_.notify_all();
}

std::int64_t StreamingPlayer::PositionOf(const Chunk& chunk, int offset) const {
  if (unit_ == Unit::Packets) return chunk.packets;
  // The offset counts output frames, the position source samples: with a source rate half of
  // kChainRate, 1000 frames add 500.
  return chunk.position + static_cast<std::int64_t>(offset) * sourceRate_ / kChainRate;
}

void StreamingPlayer::Pull(float* stereo, int frames) {
  if (!ready_.load(std::memory_order_acquire) || state_.load() != kPlaying || !enabled_.load()) {
    Silence(stereo, frames);
    return;
  }
  engine_.MarkActive();
  std::uint64_t want = seeks_.load(std::memory_order_acquire);
  int done = 0;
  bool ended = false;
  std::int64_t current = -1;
  while (done < frames) {
    Chunk* c = chunks_->ReadSlot();
    if (!c) break;
    if (c->tag < want) {  // decoded before the last position request
      chunks_->Release();
      readPos_ = 0;
      continue;
    }
    // The stamp can be newer than the number read above when a request came in meanwhile; older
    // chunks are refused from here on.
    want = c->tag;
    if (c->end) {
      int expected = kPlaying;
      // If Pause or Stop came first, the marker stays queued for the next Pull that runs while
      // playing.
      if (state_.compare_exchange_strong(expected, kStopped)) {
        chunks_->Release();
        readPos_ = 0;
        ended = true;
      }
      break;
    }
    const int take = std::min(c->frames - readPos_, frames - done);
    std::memcpy(stereo + 2 * done, c->data.data() + 2 * readPos_,
                sizeof(float) * 2 * static_cast<std::size_t>(take));
    readPos_ += take;
    done += take;
    current = PositionOf(*c, readPos_);
    if (readPos_ == c->frames) {
      readPos_ = 0;
      chunks_->Release();
    }
  }
  if (done < frames) Silence(stereo + 2 * done, frames - done);
  if (ended) {
    const std::int64_t end = count_.load();
    current_.store(end);
    seekSeen_.store(want);
    ended_.store(true);
    PostProgress(end);
    PostStop();
    return;
  }
  if (current < 0) return;
  current_.store(current);
  seekSeen_.store(want);
  sinceProgress_ += done;
  // The packet two before the end is always reported: the program stops an Ogg file there.
  const bool mark =
      unit_ == Unit::Packets && current != lastPacket_ && current == count_.load() - 2;
  lastPacket_ = current;
  if (sinceProgress_ >= kProgressFrames || mark) {
    sinceProgress_ = 0;
    PostProgress(current);
  }
}

void StreamingPlayer::PostProgress(std::int64_t current) {
  GuiEvent e;
  e.target = this;
  e.session = session_.load();
  e.kind = kProgressEvent;
  e.a = 0;
  e.b = count_.load();
  e.c = current;
  engine_.Events().Post(e);
}

void StreamingPlayer::PostStop() {
  GuiEvent e;
  e.target = this;
  e.session = session_.load();
  e.kind = kStopEvent;
  engine_.Events().Post(e);
}

void StreamingPlayer::DeliverOnGui(const GuiEvent& event) {
  if (event.session != session_.load()) return;
  if (event.kind == kProgressEvent && onProgress_) {
    // A copy, so that the handler may set another one while it runs.
    const ProgressHandler handler = onProgress_;
    handler(event.a, event.b, event.c);
  } else if (event.kind == kStopEvent && onStop_) {
    const StopHandler handler = onStop_;
    handler();
  }
}

void StreamingPlayer::WorkerLoop() {
  pthread_setname_np(pthread_self(), "zt-audio-decode");
  std::uint64_t done = 0;  // the position request carried out; 0 is the start of the file
  bool atEnd = false, endSent = false;
  std::unique_lock lock(mutex_);
  while (!quit_) {
    const std::uint64_t wanted = seeks_.load();
    const std::int64_t target = target_.load();
    // Decoding runs unlocked, so that RequestPosition does not wait for it; a block decoded
    // meanwhile keeps the old number and Pull discards it.
    lock.unlock();
    if (wanted != done) {
      done = wanted;
      Reposition(*decoder_, target);
      atEnd = endSent = false;
    }
    bool busy = false;
    if (!atEnd) {
      if (Chunk* c = chunks_->WriteSlot()) {
        const int n = decoder_->Read(c->data.data(), kBlockFrames, &c->position, &c->packets);
        if (n > 0) {
          c->frames = n;
          c->end = false;
          c->tag = done;
          chunks_->Publish();
          busy = true;
        } else {
          atEnd = true;
          // The length the file stated gives way to the length that was decoded.
          if (unit_ == Unit::SourceSamples && decoder_->DecodedSamples() > 0)
            count_.store(decoder_->DecodedSamples());
        }
      }
    }
    // A full queue leaves endSent false, and the marker is tried again on a later turn.
    if (atEnd && !endSent) {
      if (Chunk* c = chunks_->WriteSlot()) {
        c->frames = 0;
        c->end = true;
        c->tag = done;
        chunks_->Publish();
        endSent = true;
        // One above the request's number, so that request 0 stores 1 and differs from the 0 set by
        // Open and Close.
        endQueued_.store(done + 1);
      }
    }
    lock.lock();
    // While the file plays the renderer takes what was decoded: look again soon. Stopped or
    // paused, nothing is taken until Start, Resume or a new position.
    if (!busy && state_.load() == kPlaying)
      wake_.wait_for(lock, std::chrono::milliseconds(10),
                     [&] { return quit_ || seeks_.load() != done; });
    else if (!busy)
      wake_.wait(lock, [&] { return quit_ || seeks_.load() != done || state_.load() == kPlaying; });
  }
}

void StreamingPlayer::Reposition(FfmpegDecoder& decoder, std::int64_t position) {
  decoder.Seek(position);
}

}  // namespace platform::audio
