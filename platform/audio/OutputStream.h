#pragma once
// One playback stream on a device, shared by the outputs opened on it: its callback adds up the
// queues of the attached outputs. Once what it plays has been silent for a second and every
// attached output is at rest, the stream pauses; Wake starts it again.
//
// Threads: Open, Attach, Detach on the GUI thread; the callback on the device's thread; Wake on
// any thread (it never locks or waits).
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/DeviceBackend.h"

namespace platform::audio {

class Output;

class OutputStream {
 public:
  static std::shared_ptr<OutputStream> Open(DeviceBackend& backend, const QString& device,
                                            QString* error);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  int SampleRate() const;
  // True, with the system's words, once the device stopped taking audio (GUI thread).
  bool Failed(QString* why) const { return stream_->Failed(why); }
  bool Attach(Output* output);
  // Returns once the callback no longer sees `output`.
  void Detach(Output* output);
  // Returns once no callback that had begun before the call is still running.
  void SyncWithCallback();
  // Something may sound now: a paused stream asks for audio again, and one about to pause
  // does not.
  void Wake();
  // True while the stream is paused or about to be (tests).
  bool Resting() const { return resting_.load(); }

 private:
  OutputStream() = default;
  static void Callback(void* user, float* out, const float* in, int frames);

  std::array<std::atomic<Output*>, 8> outputs_{};
  std::atomic<std::uint64_t> calls_{0};  // odd while a callback runs
  std::atomic<std::uint64_t> wakes_{0};
  std::atomic<bool> resting_{false};
  std::atomic<BackendStream*> live_{nullptr};  // stream_, once Open has set it
  long quietFrames_ = 0;  // device thread: frames played in a row below kQuietLevel
  std::unique_ptr<BackendStream> stream_;
};

}  // namespace platform::audio
