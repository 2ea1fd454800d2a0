/*
 * Makes one synthesizer on demand and, when wanted, lets an RtAudio stream pull sound from it.
 * Opening a port goes through the holder, which first creates the synthesizer, then starts the
 * stream if none runs; messages written to the port wait in the synthesizer's queue until a render
 * picks them up. One mutex guards the synthesizer pointer, the stream and both settings. The audio
 * callback never takes it, so a stream can be stopped with the mutex held.
 */
#include "platform/midi/SynthDevice.h"

#include <rtaudio/RtAudio.h>

#include <mutex>

#include "platform/midi/JackProbe.h"
#include "platform/midi/SoundFontCache.h"

namespace platform::midi {

namespace {

// Four buffers of 512 frames are 2048 frames, about 46 ms at 44100 Hz.
constexpr unsigned kStreamFrames = 512;
constexpr unsigned kStreamBuffers = 4;  // keeps PulseAudio's queue near 50 ms

// `user` is a bare pointer that owns nothing: the holder's `synth_` must outlive the stream.
// Returning 0 keeps the stream going.
int RenderCallback(void* output, void*, unsigned frames, double, RtAudioStreamStatus, void* user) {
  static_cast<BuiltinSynth*>(user)->Render(static_cast<float*>(output), static_cast<int>(frames));
  return 0;
}

void IgnoreStreamError(RtAudioError::Type, const std::string&) {}

class SynthHolder {
 public:
  ~SynthHolder() { StopStream(); }

  // A failed creation leaves `synth_` empty, so the next call searches for a SoundFont again.
  // Success means only that loading has begun.
  std::shared_ptr<BuiltinSynth> Synth(Result* error) {
    std::lock_guard lock(mutex_);
    Result r = kOk;
    if (!synth_) {
      const std::string sf = BuiltinSynth::FindSoundFont(BuiltinSynth::DefaultSoundFonts());
      synth_ = std::shared_ptr<BuiltinSynth>(
          BuiltinSynth::Create(rate_, sf, r, {}, DefaultSoundFontCacheFolder()).release());
    }
    if (error) *error = r;
    return synth_;
  }

  // The synthesizer with its own stream running when that is wanted.
  Result Ready(std::shared_ptr<BuiltinSynth>& synth) {
    Result r = kOk;
    // Synth locks `mutex_` itself and the mutex is not recursive, so it is called before the lock
    // below.
    synth = Synth(&r);
    if (!synth) return r;
    std::lock_guard lock(mutex_);
    if (ownOutput_ && !stream_ && !StartStream()) return kErrNoAudioOutput;
    return kOk;
  }

  void SetOwnOutput(bool enabled) {
    std::lock_guard lock(mutex_);
    ownOutput_ = enabled;
    if (!enabled)
      StopStream();
    else if (synth_ && !stream_)
      StartStream();
  }

  bool OwnOutput() {
    std::lock_guard lock(mutex_);
    return ownOutput_;
  }

  // Read only when the synthesizer is created; one that exists keeps its rate.
  void SetRate(double rate) {
    std::lock_guard lock(mutex_);
    rate_ = rate;
  }

 private:
  // Needs `mutex_` held and `synth_` set. On failure `stream_` stays null, so the next port opened
  // tries again.
  bool StartStream() {
    for (const char* name : {"pulse", "alsa", "jack"}) {
      const RtAudio::Api api = RtAudio::getCompiledApiByName(name);
      if (api == RtAudio::UNSPECIFIED) continue;
      if (api == RtAudio::UNIX_JACK && !JackServerRunning()) continue;
      try {
        auto audio = std::make_unique<RtAudio>(api);
        audio->showWarnings(false);
        if (audio->getDeviceCount() == 0) continue;
        RtAudio::StreamParameters out;
        out.deviceId = audio->getDefaultOutputDevice();
        out.nChannels = 2;
        RtAudio::StreamOptions options;
        options.numberOfBuffers = kStreamBuffers;
        options.streamName = "Zentrillo synthesizer";
        // RtAudio may change this to what the device accepts; the callback goes by the count it is
        // handed.
        unsigned frames = kStreamFrames;
        audio->openStream(&out, nullptr, RTAUDIO_FLOAT32,
                          static_cast<unsigned>(synth_->SampleRate()), &frames, &RenderCallback,
                          synth_.get(), &options, &IgnoreStreamError);
        audio->startStream();
        // Stored only once started: an exception above destroys the half-opened stream and leaves
        // `stream_` null.
        stream_ = std::move(audio);
        return true;
      } catch (const RtAudioError&) {
        // Try the next audio API.
      }
    }
    return false;
  }

  void StopStream() {
    if (!stream_) return;
    try {
      if (stream_->isStreamRunning()) stream_->stopStream();
      if (stream_->isStreamOpen()) stream_->closeStream();
    } catch (const RtAudioError&) {
      // The stream is dropped whatever the driver says.
    }
    // Outside the try block, so that after a driver error a new stream can still be started.
    stream_.reset();
  }

  std::mutex mutex_;
  std::shared_ptr<BuiltinSynth> synth_;
  std::unique_ptr<RtAudio> stream_;
  bool ownOutput_ = true;
  double rate_ = 44100;
};

SynthHolder& Holder() {
  static SynthHolder holder;
  return holder;
}

// Ports share one synthesizer, hence also its queue and running status; closing a port leaves the
// stream running.
class SynthPort : public OutPort {
 public:
  explicit SynthPort(std::shared_ptr<BuiltinSynth> synth) : synth_(std::move(synth)) {}
  unsigned DeviceId() const override { return 0; }
  Result ShortMsg(uint32_t packed) override { return synth_->SendShort(packed); }
  Result LongMsg(const uint8_t* data, size_t size) override {
    return synth_->SendLong(data, size, kLongMessageWait);
  }
  Result GetVolume(uint32_t&) override { return kErrNotSupported; }
  Result SetVolume(uint32_t) override { return kOk; }

 private:
  std::shared_ptr<BuiltinSynth> synth_;
};

}  // namespace

std::shared_ptr<BuiltinSynth> SharedSynth(Result* error) {
  return Holder().Synth(error);
}

void PreloadBuiltinSynth() {
  // The error is dropped here; a later open tries again and reports its own.
  Holder().Synth(nullptr);
}

void SetSynthOwnOutput(bool enabled) {
  Holder().SetOwnOutput(enabled);
}

bool SynthOwnOutput() {
  return Holder().OwnOutput();
}

void SetSynthSampleRate(double rate) {
  Holder().SetRate(rate);
}

Result OpenSynthPort(std::unique_ptr<OutPort>& port) {
  std::shared_ptr<BuiltinSynth> synth;
  const Result r = Holder().Ready(synth);
  if (r != kOk) return r;
  port = std::make_unique<SynthPort>(std::move(synth));
  return kOk;
}

}  // namespace platform::midi
