#include "platform/audio/PulsePlayback.h"

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace platform::audio {
namespace {

constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr std::size_t kFrameBytes = 2 * sizeof(float);
// A stream whose buffer holds more than this is corked without being emptied (see Pause).
constexpr double kLongestBufferToEmpty = 0.5;

class PulseStream final : public BackendStream {
 public:
  PulseStream(const StreamRequest& request)
      : rate_(request.sampleRate),
        blockFrames_(std::max(64, request.bufferFrames)),
        callback_(request.callback),
        user_(request.user) {}
  ~PulseStream() override;

  bool Connect(const QString& description, QString* error);

  int SampleRate() const override { return rate_; }
  bool Failed(QString* why) const override {
    if (!failed_.load(std::memory_order_acquire)) return false;
    if (why) *why = QString::fromStdString(failure_);
    return true;
  }
  void PauseAfterCallback() override { pauseWanted_ = true; }
  void Resume() override {
    const std::uint64_t one = 1;
    // A full counter means a wake is pending already.
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
  }

 private:
  // With the loop locked: waits until `done` holds, at most kAnswerWait.
  template <typename Done>
  bool WaitLocked(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pa_threaded_mainloop_unlock(loop_);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      pa_threaded_mainloop_lock(loop_);
    }
    return true;
  }
  std::string ServerError() const { return pa_strerror(pa_context_errno(context_)); }
  std::string SinkNamed(const QString& description);

  static void OnStreamState(pa_stream* s, void* self);
  static void OnWrite(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseStream*>(self)->Write(bytes);
  }
  static void OnWake(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
    static_cast<PulseStream*>(self)->Wake();
  }
  // Loop thread.
  void Write(std::size_t bytes);
  void Wake();
  void Cork(bool corked);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  int wakeFd_ = -1;
  int rate_;
  int blockFrames_;
  DeviceCallback callback_;
  void* user_;
  // Loop-thread state.
  bool pauseWanted_ = false;
  bool corked_ = false;
  bool emptied_ = false;
  std::atomic<bool> failed_{false};
  std::string failure_;  // written once, before failed_
};

PulseStream::~PulseStream() {
  if (loop_) pa_threaded_mainloop_stop(loop_);
  // The loop thread has ended: nothing below runs concurrently with a callback.
  if (wakeEvent_) pa_threaded_mainloop_get_api(loop_)->io_free(wakeEvent_);
  if (stream_) {
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_threaded_mainloop_free(loop_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

std::string PulseStream::SinkNamed(const QString& description) {
  struct Search {
    std::string wanted, found;
    bool done = false;
  } search{description.toStdString(), {}, false};
  pa_operation* op = pa_context_get_sink_info_list(
      context_,
      [](pa_context*, const pa_sink_info* info, int eol, void* user) {
        auto* s = static_cast<Search*>(user);
        if (eol) {
          s->done = true;
          return;
        }
        if (info && info->description && s->found.empty() && s->wanted == info->description)
          s->found = info->name;
      },
      &search);
  if (!op) return {};
  WaitLocked([&] { return search.done || pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
  if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_operation_cancel(op);
  pa_operation_unref(op);
  return search.found;
}

bool PulseStream::Connect(const QString& description, QString* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = QString::fromStdString(why);
    return false;
  };
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  loop_ = pa_threaded_mainloop_new();
  if (wakeFd_ < 0 || !loop_) return fail("out of resources");
  pa_threaded_mainloop_set_name(loop_, "zt-audio-pulse");
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Zentrillo");
  if (!context_) return fail("out of resources");
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return fail(ServerError());
  if (pa_threaded_mainloop_start(loop_) < 0) return fail("could not start its thread");

  struct Unlock {
    pa_threaded_mainloop* loop;
    ~Unlock() { pa_threaded_mainloop_unlock(loop); }
  };
  pa_threaded_mainloop_lock(loop_);
  const Unlock unlock{loop_};
  const bool ready = WaitLocked([&] {
    const pa_context_state_t s = pa_context_get_state(context_);
    return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
  });
  if (!ready) return fail("the sound server does not answer");
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) return fail(ServerError());

  const std::string sink = SinkNamed(description);
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(rate_), 2};
  stream_ = pa_stream_new(context_, "Zentrillo", &spec, nullptr);
  if (!stream_) return fail(ServerError());
  pa_stream_set_state_callback(stream_, &PulseStream::OnStreamState, this);
  pa_stream_set_write_callback(stream_, &PulseStream::OnWrite, this);
  // The server's usual buffering for a stream that names none, as RtAudio's streams had; no
  // timing updates, which would wake both sides ten times a second.
  if (pa_stream_connect_playback(stream_, sink.empty() ? nullptr : sink.c_str(), nullptr,
                                 PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
    return fail(ServerError());
  const bool connected = WaitLocked([&] {
    const pa_stream_state_t s = pa_stream_get_state(stream_);
    return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
  });
  if (!connected) return fail("the sound server does not answer");
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) return fail(ServerError());
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseStream::OnWake, this);
  if (!wakeEvent_) return fail("out of resources");
  return true;
}

void PulseStream::OnStreamState(pa_stream* s, void* user) {
  auto* self = static_cast<PulseStream*>(user);
  const pa_stream_state_t state = pa_stream_get_state(s);
  if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) return;
  if (self->failed_.load(std::memory_order_relaxed)) return;
  // The words RtAudio used for a stream the server dropped.
  self->failure_ = "audio write error, " + self->ServerError() + ".";
  self->failed_.store(true, std::memory_order_release);
}

void PulseStream::Write(std::size_t bytes) {
  if (corked_ || failed_.load(std::memory_order_relaxed)) return;
  while (bytes >= kFrameBytes) {
    void* data = nullptr;
    std::size_t size = std::min(bytes, static_cast<std::size_t>(blockFrames_) * kFrameBytes);
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data) return;
    size = std::min(size, static_cast<std::size_t>(blockFrames_) * kFrameBytes);
    const int frames = static_cast<int>(size / kFrameBytes);
    pauseWanted_ = false;
    callback_(user_, static_cast<float*>(data), nullptr, frames);
    if (pa_stream_write(stream_, data, static_cast<std::size_t>(frames) * kFrameBytes, nullptr, 0,
                        PA_SEEK_RELATIVE) < 0)
      return;
    bytes -= static_cast<std::size_t>(frames) * kFrameBytes;
  }
  if (pauseWanted_) Cork(true);
}

void PulseStream::Cork(bool corked) {
  corked_ = corked;
  if (pa_operation* op = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr))
    pa_operation_unref(op);
  if (!corked) return;
  // What the buffer holds is the silence the callback asked to pause after. Emptied, it is
  // refilled at Wake so that the first sound after the pause waits as long as in steady play.
  const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
  emptied_ = attr && attr->tlength <= kLongestBufferToEmpty * rate_ * kFrameBytes;
  if (!emptied_) return;
  if (pa_operation* op = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(op);
}

void PulseStream::Wake() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
  if (!corked_ || failed_.load(std::memory_order_relaxed)) return;
  Cork(false);
  if (!emptied_) return;
  // In steady play the server asks for more when `minreq` of its `tlength` has played: what
  // the callback renders then starts tlength - minreq ahead of what plays, and a sound made
  // meanwhile waits for that request, half a request on average. A stream that starts again
  // also waits for the sink's next round of mixing, about a quarter request on average here
  // (measured with bench/audio's rest_bench). The refill puts the first new block a quarter
  // request short of the average, behind silence: the first sound after a rest leaves when it
  // would have in steady play.
  const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
  const std::size_t writable = pa_stream_writable_size(stream_);
  if (!attr || writable == static_cast<std::size_t>(-1)) return;
  const std::size_t ahead = attr->minreq / 2 + attr->minreq / 4;
  std::size_t silence = attr->tlength > ahead ? attr->tlength - ahead : 0;
  silence = std::min(silence, writable) / kFrameBytes * kFrameBytes;
  if (silence > 0) {
    void* data = nullptr;
    std::size_t size = silence;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data) return;
    size = std::min(size, silence);
    std::memset(data, 0, size);
    if (pa_stream_write(stream_, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
  }
  Write(writable - std::min(writable, silence));
}

}  // namespace

std::unique_ptr<BackendStream> OpenPulsePlayback(const StreamRequest& request,
                                                 const QString& description, QString* error) {
  auto stream = std::make_unique<PulseStream>(request);
  if (!stream->Connect(description, error)) return nullptr;
  return stream;
}

}  // namespace platform::audio
