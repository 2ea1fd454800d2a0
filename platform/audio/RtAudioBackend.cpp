// The RtAudio back end. RtAudio reports errors through the error callback given to openStream
// (it throws only without one), so every stream gets one and open errors are collected from it.
#include <rtaudio/RtAudio.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/DeviceBackend.h"
#include "platform/audio/PulsePlayback.h"
#include "platform/core/JackSocket.h"

namespace platform::audio {
namespace {

thread_local std::string tLastOpenError;

// Set on a stream's own callback thread while RtAudio runs its loop there: an error reported on
// that thread (a write or read the device refused) belongs to that stream.
class RtStream;
thread_local RtStream* tCallbackStream = nullptr;
void StreamError(RtStream* stream, const std::string& text);

void CollectError(RtAudioError::Type type, const std::string& text) {
  if (tCallbackStream) {
    // An under- or overrun is recovered from by the next period.
    if (type != RtAudioError::DEBUG_WARNING && text.find("underrun") == std::string::npos &&
        text.find("overrun") == std::string::npos)
      StreamError(tCallbackStream, text);
    return;
  }
  if (type != RtAudioError::WARNING && type != RtAudioError::DEBUG_WARNING) tLastOpenError = text;
}

const RtAudio::Api kApiOrder[] = {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA, RtAudio::UNIX_JACK};

bool Compiled(RtAudio::Api api) {
  std::vector<RtAudio::Api> apis;
  RtAudio::getCompiledApi(apis);
  for (RtAudio::Api a : apis)
    if (a == api) return true;
  return false;
}

// Whether the server behind an API answers, asked once per run on a thread of its own: a
// PulseAudio or JACK server that accepts connections but never replies would otherwise hold
// the caller for good. ALSA has no server to wait for.
constexpr auto kProbeWait = std::chrono::seconds(3);

struct ApiProbe {
  std::shared_future<bool> answer;
  bool gaveUp = false;
};

std::mutex& ProbeMutex() {
  static std::mutex m;
  return m;
}

std::map<RtAudio::Api, ApiProbe>& Probes() {
  static std::map<RtAudio::Api, ApiProbe> probes;
  return probes;
}

// Starts the probe of `api` unless it ran already; call with ProbeMutex held.
ApiProbe& StartProbe(RtAudio::Api api) {
  auto it = Probes().find(api);
  if (it != Probes().end()) return it->second;
  auto promise = std::make_shared<std::promise<bool>>();
  ApiProbe& probe = Probes()[api];
  probe.answer = promise->get_future().share();
  try {
    std::thread([api, promise] {
      bool answered = false;
      try {
        if (api != RtAudio::UNIX_JACK || JackServerSocketExists()) {
          RtAudio audio(api);
          audio.showWarnings(false);
          audio.getDeviceCount();
          answered = true;
        }
      } catch (...) {
      }
      promise->set_value(answered);
    }).detach();
  } catch (const std::system_error&) {
    promise->set_value(false);
  }
  return probe;
}

bool ApiAnswers(RtAudio::Api api) {
  if (api == RtAudio::LINUX_ALSA) return true;
  std::shared_future<bool> answer;
  {
    std::lock_guard lock(ProbeMutex());
    ApiProbe& probe = StartProbe(api);
    if (probe.gaveUp) return false;
    answer = probe.answer;
  }
  if (answer.wait_for(kProbeWait) == std::future_status::ready) return answer.get();
  std::lock_guard lock(ProbeMutex());
  Probes()[api].gaveUp = true;
  return false;
}

struct DeviceEntry {
  unsigned id;
  std::string name;
  bool isDefault;
};

std::vector<DeviceEntry> ListDevicesNow(RtAudio& audio, Direction direction) {
  std::vector<DeviceEntry> list;
  const unsigned count = audio.getDeviceCount();
  for (unsigned i = 0; i < count; ++i) {
    RtAudio::DeviceInfo info;
    try {
      info = audio.getDeviceInfo(i);
    } catch (const RtAudioError&) {
      continue;
    }
    if (!info.probed) continue;
    const unsigned channels =
        direction == Direction::Playback ? info.outputChannels : info.inputChannels;
    if (channels == 0) continue;
    list.push_back({i, info.name,
                    direction == Direction::Playback ? info.isDefaultOutput : info.isDefaultInput});
  }
  return list;
}

// Lists the devices of `audio` on a thread of its own: a server can answer the probe and still
// hang a later call (a JACK client that never closes). When the list does not come within the
// probe's wait, the API counts as not answering for the rest of the run, `audio` stays with
// the waiting thread and the list is empty.
std::vector<DeviceEntry> ListDevices(std::unique_ptr<RtAudio>& audio, Direction direction) {
  struct Job {
    std::unique_ptr<RtAudio> audio;
    std::vector<DeviceEntry> list;
  };
  const RtAudio::Api api = audio->getCurrentApi();
  auto job = std::make_shared<Job>();
  job->audio = std::move(audio);
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  try {
    std::thread([job, done, direction] {
      try {
        job->list = ListDevicesNow(*job->audio, direction);
      } catch (...) {
      }
      done->set_value();
    }).detach();
  } catch (const std::system_error&) {
    audio = std::move(job->audio);
    return ListDevicesNow(*audio, direction);
  }
  if (finished.wait_for(kProbeWait) != std::future_status::ready) {
    std::lock_guard lock(ProbeMutex());
    StartProbe(api).gaveUp = true;
    return {};
  }
  audio = std::move(job->audio);
  return std::move(job->list);
}

class RtStream final : public BackendStream {
 public:
  RtStream(std::unique_ptr<RtAudio> audio, int rate, DeviceCallback callback, void* user)
      : audio_(std::move(audio)), rate_(rate), callback_(callback), user_(user) {}

  ~RtStream() override {
    try {
      if (audio_->isStreamRunning()) audio_->abortStream();
      if (audio_->isStreamOpen()) audio_->closeStream();
    } catch (const RtAudioError&) {
    }
  }

  int SampleRate() const override { return rate_; }

  bool Failed(QString* why) const override {
    if (failed_.load(std::memory_order_acquire)) {
      if (why) *why = QString::fromStdString(failure_);
      return true;
    }
    // A JACK server that shuts down closes the stream from a thread of its own.
    if (!audio_->isStreamRunning()) {
      if (why) *why = QStringLiteral("the audio server closed the stream");
      return true;
    }
    return false;
  }

  static int Trampoline(void* out, void* in, unsigned frames, double, RtAudioStreamStatus,
                        void* self) {
    auto* s = static_cast<RtStream*>(self);
    tCallbackStream = s;
    if (!s->errorSinceLastCall_) s->errorsInARow_ = 0;
    s->errorSinceLastCall_ = false;
    if (s->failed_.load(std::memory_order_relaxed)) {
      // The device no longer takes audio: keep the loop from spinning until the stream closes.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return 0;
    }
    s->callback_(s->user_, static_cast<float*>(out), static_cast<const float*>(in),
                 static_cast<int>(frames));
    return 0;
  }

  // On the callback thread. A device that has gone refuses every period: a few periods in a row
  // with an error, none between them taken, break the stream; the first text is kept.
  void Error(const std::string& text) {
    errorSinceLastCall_ = true;
    if (errorsInARow_ == 0) {
      // "RtApiPulse::callbackEvent: audio write error, Entity killed." keeps what follows the
      // layer's own function name.
      const std::size_t name = text.rfind("::", text.find(' '));
      const std::size_t colon = name == std::string::npos ? name : text.find(": ", name);
      firstError_ = colon == std::string::npos ? text : text.substr(colon + 2);
    }
    if (++errorsInARow_ < kErrorsInARowToFail || failing_.exchange(true)) return;
    failure_ = firstError_;
    failed_.store(true, std::memory_order_release);
  }

  RtAudio& Audio() { return *audio_; }

 private:
  static constexpr int kErrorsInARowToFail = 8;
  // Callback-thread state.
  bool errorSinceLastCall_ = false;
  int errorsInARow_ = 0;
  std::string firstError_;
  std::atomic<bool> failing_{false}, failed_{false};
  std::string failure_;  // written once, before failed_
  std::unique_ptr<RtAudio> audio_;
  int rate_;
  DeviceCallback callback_;
  void* user_;
};

void StreamError(RtStream* stream, const std::string& text) {
  stream->Error(text);
}

class RtAudioBackend final : public DeviceBackend {
 public:
  explicit RtAudioBackend(const QString& apiName) {
    const RtAudio::Api api = RtAudio::getCompiledApiByName(apiName.toStdString());
    if (api != RtAudio::UNSPECIFIED) fixed_ = api;
  }

  QStringList DeviceNames(Direction direction) override {
    QStringList names;
    std::unique_ptr<RtAudio> audio = Choose(direction);
    if (!audio) return names;
    for (const DeviceEntry& d : ListDevices(audio, direction))
      names << QString::fromStdString(d.name);
    return names;
  }

  std::unique_ptr<BackendStream> Open(const StreamRequest& request, QString* error) override {
    std::unique_ptr<RtAudio> audio = Choose(request.direction);
    if (!audio) {
      if (error) *error = QStringLiteral("No audio device is available.");
      return nullptr;
    }
    const std::vector<DeviceEntry> devices = ListDevices(audio, request.direction);
    if (devices.empty() || !audio) {
      if (error) *error = QStringLiteral("No audio device is available.");
      return nullptr;
    }
    const DeviceEntry* chosen = nullptr;
    QString why;
    const std::string wanted = request.deviceName.toStdString();
    for (const DeviceEntry& d : devices)
      if (!wanted.empty() && d.name == wanted) chosen = &d;
    if (!chosen)
      for (const DeviceEntry& d : devices)
        if (d.isDefault && !chosen) chosen = &d;
    if (!chosen) chosen = &devices.front();
    if (request.direction == Direction::Playback &&
        audio->getCurrentApi() == RtAudio::LINUX_PULSE) {
      std::unique_ptr<BackendStream> stream =
          OpenPulsePlayback(request, QString::fromStdString(chosen->name), &why);
      if (!stream && error)
        *error = QStringLiteral("Could not open audio device \"%1\": %2")
                     .arg(QString::fromStdString(chosen->name), why);
      return stream;
    }

    RtAudio::StreamParameters params;
    params.deviceId = chosen->id;
    params.nChannels = 2;
    RtAudio::StreamOptions options;
    options.streamName = "Zentrillo";

    // The wished rate first, then the device's own (a JACK server runs at one rate only).
    std::vector<unsigned> rates{static_cast<unsigned>(request.sampleRate)};
    try {
      const RtAudio::DeviceInfo info = audio->getDeviceInfo(chosen->id);
      if (info.preferredSampleRate && info.preferredSampleRate != rates.front())
        rates.push_back(info.preferredSampleRate);
    } catch (const RtAudioError&) {
    }

    std::string lastError;
    for (unsigned rate : rates) {
      auto stream = std::make_unique<RtStream>(std::move(audio), static_cast<int>(rate),
                                               request.callback, request.user);
      RtAudio& a = stream->Audio();
      unsigned frames = static_cast<unsigned>(request.bufferFrames);
      tLastOpenError.clear();
      try {
        a.openStream(request.direction == Direction::Playback ? &params : nullptr,
                     request.direction == Direction::Capture ? &params : nullptr, RTAUDIO_FLOAT32,
                     rate, &frames, &RtStream::Trampoline, stream.get(), &options, &CollectError);
        if (a.isStreamOpen()) a.startStream();
      } catch (const RtAudioError& e) {
        tLastOpenError = e.what();
      }
      if (a.isStreamOpen() && a.isStreamRunning() && tLastOpenError.empty()) return stream;
      lastError = tLastOpenError.empty() ? std::string("the stream did not start") : tLastOpenError;
      try {
        if (a.isStreamOpen()) a.closeStream();
      } catch (const RtAudioError&) {
      }
      audio = Choose(request.direction);
      if (!audio) break;
    }
    if (error)
      *error = QStringLiteral("Could not open audio device \"%1\": %2")
                   .arg(QString::fromStdString(chosen->name), QString::fromStdString(lastError));
    return nullptr;
  }

 private:
  static std::unique_ptr<RtAudio> Make(RtAudio::Api api) {
    if (!Compiled(api) || !ApiAnswers(api)) return nullptr;
    try {
      auto audio = std::make_unique<RtAudio>(api);
      audio->showWarnings(false);
      return audio;
    } catch (const RtAudioError&) {
      return nullptr;
    }
  }

  std::unique_ptr<RtAudio> Choose(Direction direction) {
    if (fixed_) return Make(*fixed_);
    for (RtAudio::Api api : kApiOrder) {
      std::unique_ptr<RtAudio> audio = Make(api);
      if (audio && !ListDevices(audio, direction).empty()) return audio;
    }
    return nullptr;
  }

  std::optional<RtAudio::Api> fixed_;
};

}  // namespace

std::shared_ptr<DeviceBackend> MakeRtAudioBackend(const QString& apiName) {
  return std::make_shared<RtAudioBackend>(apiName);
}

void StartAudioApiProbes() {
  std::lock_guard lock(ProbeMutex());
  for (RtAudio::Api api : kApiOrder)
    if (api != RtAudio::LINUX_ALSA && Compiled(api)) StartProbe(api);
}

QString AudioLayerVersion() {
  for (RtAudio::Api api : kApiOrder)
    if (Compiled(api))
      return QStringLiteral("RtAudio %1").arg(QString::fromStdString(RtAudio::getVersion()));
  return {};
}

}  // namespace platform::audio
