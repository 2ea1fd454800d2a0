#pragma once
// A player that streams a file: a worker thread decodes ahead into a lock-free queue, and Pull
// plays from it at the chain rate. The file players of the main chain are built on it.
//
// States: closed, or open and stopped, playing or paused. Start opens a closed player that has a
// file name and enables it; disabling stops playing and keeps the position.
// Events: progress (start, end, current) at most 20 times a second while playing, and a stop event
// when the file has played to its end or Stop is called; both run on the GUI thread. Open reports
// one progress event before it returns, so the length is known at once.
//
// Threads: everything but Pull on the GUI thread; Pull on the render thread.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/GuiEvents.h"
#include "platform/audio/LockFree.h"
#include "platform/audio/Node.h"

namespace platform::audio {

class Engine;
class FfmpegDecoder;

class StreamingPlayer : public Node, public EventTarget {
 public:
  using ProgressHandler =
      std::function<void(std::int64_t start, std::int64_t end, std::int64_t current)>;
  using StopHandler = std::function<void()>;

  ~StreamingPlayer() override;

  void SetFileName(const QString& path);
  QString FileName() const { return fileName_; }

  // False, with ErrorText() set, for a missing file, a wrong extension or a file that cannot be
  // decoded.
  bool Open();
  void Close();
  bool IsOpen() const { return decoder_ != nullptr; }

  void Start();
  void Stop();
  void Pause();
  void Resume();
  bool IsPaused() const { return state_.load() == kPaused; }
  bool IsPlaying() const { return state_.load() == kPlaying; }

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_.load(); }

  // The end of the file in the player's position unit; opens the file when needed.
  std::int64_t SampleCount();
  std::int64_t CurrentSample() const;

  void SetOnProgress(ProgressHandler handler) { onProgress_ = std::move(handler); }
  void SetOnStop(StopHandler handler) { onStop_ = std::move(handler); }
  QString ErrorText() const { return error_; }

  // Frames decoded ahead and waiting to be played.
  int BufferedFrames() const;
  // The decoder has reached the end of the file from the last position asked for: nothing more
  // is coming than what is buffered.
  bool DecodedToEnd() const { return endQueued_.load() == seeks_.load() + 1; }

  void Pull(float* stereo, int frames) override;
  void DeliverOnGui(const GuiEvent& event) override;

 protected:
  enum class Unit { SourceSamples, Packets };
  StreamingPlayer(Engine& engine, Unit unit);

  virtual bool AcceptsExtension(const QString& lowerSuffix) const = 0;
  // The end of the file in the position unit, once the decoder has opened it.
  virtual std::int64_t CountAtOpen(FfmpegDecoder& decoder, QString* error) = 0;
  // Moves the play position; the worker carries it out with Reposition.
  void RequestPosition(std::int64_t position);
  virtual void Reposition(FfmpegDecoder& decoder, std::int64_t position);
  std::int64_t CountNow() const { return count_.load(); }

 private:
  enum State : int { kStopped, kPlaying, kPaused };
  enum EventKind : int { kProgressEvent = 1, kStopEvent = 2 };
  struct Chunk {
    Chunk() : data(static_cast<std::size_t>(kBlockFrames) * 2) {}
    std::uint64_t tag = 0;
    std::int64_t position = 0;  // source sample of the first frame
    std::int64_t packets = 0;   // packets read when it was decoded
    int frames = 0;
    bool end = false;
    std::vector<float> data;
  };
  static constexpr int kChunks = 172;           // about one second ahead
  static constexpr int kProgressFrames = 2205;  // 50 ms

  void WorkerLoop();
  void WakeWorker();
  void PostProgress(std::int64_t current);
  void PostStop();
  std::int64_t PositionOf(const Chunk& chunk, int offset) const;

  Engine& engine_;
  const Unit unit_;
  QString fileName_;
  QString error_;
  ProgressHandler onProgress_;
  StopHandler onStop_;
  std::unique_ptr<FfmpegDecoder> decoder_;
  std::unique_ptr<SpscSlots<Chunk>> chunks_;
  int sourceRate_ = 0;
  std::int64_t startPosition_ = 0;  // taken by the next Open

  std::atomic<bool> ready_{false};  // the render thread may read chunks_
  std::atomic<int> state_{kStopped};
  std::atomic<bool> enabled_{false};
  std::atomic<bool> ended_{false};
  std::atomic<std::uint64_t> session_{0};
  std::atomic<std::int64_t> count_{0};
  std::atomic<std::int64_t> current_{0};
  std::atomic<std::int64_t> target_{0};
  std::atomic<std::uint64_t> seeks_{0};      // position requests
  std::atomic<std::uint64_t> seekSeen_{0};   // the last request the render thread has played from
  std::atomic<std::uint64_t> endQueued_{0};  // 1 + the request whose end the worker has queued

  // Render-thread state.
  int readPos_ = 0;
  int sinceProgress_ = 0;
  std::int64_t lastPacket_ = -1;

  // Worker.
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
};

}  // namespace platform::audio
