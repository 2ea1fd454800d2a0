/*
 * Runs audio callbacks synchronously on the thread that calls Play or Record. Open creates a
 * Stream that its caller owns and notes a bare pointer to it in streams_; the Stream's destructor
 * takes that pointer out again. Play and Record serve the first listed stream that matches the
 * direction and device. The mutex stays held during callbacks and, being recursive, lets a
 * callback call the backend again on the same thread.
 */
#include "platform/audio/ManualBackend.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace platform::audio {

class ManualBackend::Stream final : public BackendStream {
 public:
  Stream(ManualBackend& owner, StreamRequest request, QString device)
      : owner_(owner), request_(std::move(request)), device_(std::move(device)) {}
  // Uses the owner's mutex and list, so the backend must outlive its streams.
  ~Stream() override {
    std::lock_guard lock(owner_.mutex_);
    auto& list = owner_.streams_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  int SampleRate() const override { return owner_.rate_; }
  bool Failed(QString* why) const override {
    std::lock_guard lock(owner_.mutex_);
    if (lost_.isEmpty()) return false;
    if (why) *why = lost_;
    return true;
  }
  void PauseAfterCallback() override { pauseAfter_ = true; }
  void Resume() override {
    std::uint64_t v = state_.load();
    // Adding 2 counts the resume and the mask clears the paused bit: 5 (paused) becomes 6, and 4
    // (running) also becomes 6.
    while (!state_.compare_exchange_weak(v, (v + 2) & ~std::uint64_t{1})) {
    }
  }

  ManualBackend& owner_;
  QString lost_;  // under the owner's mutex
  StreamRequest request_;
  QString device_;
  bool pauseAfter_ = false;  // under the owner's mutex
  // Bit 0: paused; above it, how often the stream was resumed, so that a pause asked for by a
  // callback that a resume overtook does not happen.
  std::atomic<std::uint64_t> state_{0};
};

ManualBackend::ManualBackend(QStringList playback, QStringList capture, int rate)
    : playback_(std::move(playback)), capture_(std::move(capture)), rate_(rate) {}

ManualBackend::~ManualBackend() = default;

QStringList ManualBackend::DeviceNames(Direction direction) {
  std::lock_guard lock(mutex_);
  return direction == Direction::Playback ? playback_ : capture_;
}

std::unique_ptr<BackendStream> ManualBackend::Open(const StreamRequest& request, QString* error) {
  std::lock_guard lock(mutex_);
  const QStringList& names = request.direction == Direction::Playback ? playback_ : capture_;
  if (!failNext_.isEmpty() || names.isEmpty()) {
    if (error)
      *error = failNext_.isEmpty() ? QStringLiteral("No audio device is available.") : failNext_;
    // Used up by one attempt, so a later Open can succeed.
    failNext_.clear();
    return nullptr;
  }
  // An unknown name falls back to the first device, and the stream is then found under that
  // device's name, not the requested one.
  const QString device = names.contains(request.deviceName) ? request.deviceName : names.front();
  auto stream = std::make_unique<Stream>(*this, request, device);
  streams_.push_back(stream.get());
  return stream;
}

void ManualBackend::LoseDevice(const QString& device, const QString& why) {
  std::lock_guard lock(mutex_);
  // The streams stay listed until their owners destroy them; until then Failed hands out this
  // reason.
  for (Stream* s : streams_)
    if (s->device_ == device) s->lost_ = why;
  playback_.removeAll(device);
  capture_.removeAll(device);
}

std::vector<float> ManualBackend::Play(const QString& device, int frames) {
  std::lock_guard lock(mutex_);
  for (Stream* s : streams_) {
    if (s->request_.direction != Direction::Playback || s->device_ != device) continue;
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    std::uint64_t state = s->state_.load();
    if (state & 1) return out;
    // Cleared first, so that only a request made from here on can pause the stream.
    s->pauseAfter_ = false;
    s->request_.callback(s->request_.user, out.data(), nullptr, frames);
    // Succeeds only if nothing resumed the stream since state was read: 4 becomes 5, but if a
    // resume during the callback made it 6, the exchange fails and the stream keeps running.
    if (s->pauseAfter_) s->state_.compare_exchange_strong(state, state | 1);
    return out;
  }
  return {};
}

bool ManualBackend::Record(const QString& device, const float* stereo, int frames) {
  std::lock_guard lock(mutex_);
  for (Stream* s : streams_) {
    if (s->request_.direction != Direction::Capture || s->device_ != device) continue;
    s->request_.callback(s->request_.user, nullptr, stereo, frames);
    return true;
  }
  return false;
}

bool ManualBackend::Paused(const QString& device) const {
  std::lock_guard lock(mutex_);
  for (const Stream* s : streams_)
    if (s->request_.direction == Direction::Playback && s->device_ == device)
      return (s->state_.load() & 1) != 0;
  return false;
}

int ManualBackend::OpenStreams(Direction direction) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(streams_.begin(), streams_.end(), [&](Stream* s) {
    return s->request_.direction == direction;
  }));
}

void ManualBackend::SetDeviceNames(Direction direction, QStringList names) {
  std::lock_guard lock(mutex_);
  (direction == Direction::Playback ? playback_ : capture_) = std::move(names);
}

void ManualBackend::FailNextOpen(const QString& error) {
  std::lock_guard lock(mutex_);
  failNext_ = error;
}

}  // namespace platform::audio
