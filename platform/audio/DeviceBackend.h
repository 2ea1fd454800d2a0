#pragma once
// Audio devices behind a small interface: the real one over RtAudio, and a manual one whose
// callbacks the caller runs (tests, benchmarks, offline renders).
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::audio {

enum class Direction { Playback, Capture };

// Called on the device's real-time thread: fill `out` (playback) or take `in` (capture),
// interleaved stereo float frames. Must not lock, allocate or wait.
using DeviceCallback = void (*)(void* user, float* out, const float* in, int frames);

struct StreamRequest {
  Direction direction = Direction::Playback;
  QString deviceName;      // empty or unknown: the system's default device
  int sampleRate = 44100;  // wished rate; the stream reports the one it runs at
  int bufferFrames = 512;
  DeviceCallback callback = nullptr;
  void* user = nullptr;
};

// An open, running stream; destroying it stops and closes it, after which the callback is
// never called again.
class BackendStream {
 public:
  virtual ~BackendStream() = default;
  virtual int SampleRate() const = 0;
  // True once the device has gone away or stopped taking audio (unplugged, its server ended or
  // dropped the stream), with the system's words for it; the stream stays broken until closed.
  // Asked on the GUI thread.
  virtual bool Failed(QString* why) const = 0;
  // Called from within the device callback of a playback stream: once the callback returns, the
  // stream stops asking for audio until Resume. A stream that cannot pause goes on.
  virtual void PauseAfterCallback() {}
  // Any thread; never locks or waits: a paused stream asks for audio again.
  virtual void Resume() {}
};

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  // Names of the devices present now.
  virtual QStringList DeviceNames(Direction direction) = 0;
  // Null with `error` set when the stream cannot be opened.
  virtual std::unique_ptr<BackendStream> Open(const StreamRequest& request, QString* error) = 0;
};

// The RtAudio back end. `apiName` is one of RtAudio's lower-case names ("pulse", "alsa", "jack");
// an empty or unknown name lets each call take the first of "pulse", "alsa" and "jack" that lists
// a device of the wanted direction.
std::shared_ptr<DeviceBackend> MakeRtAudioBackend(const QString& apiName = {});

// The version text of the audio layer, empty when no device API can be initialised.
QString AudioLayerVersion();

// Starts asking the audio servers whether they answer, so that the first device list does
// not wait for them; each server is asked once per run and waited for a few seconds at most.
void StartAudioApiProbes();

}  // namespace platform::audio
