#pragma once
// The audio capture: a stereo input stream on a capture device, handed to the recording mixer.
// Its audio format (rate 11025, 44100, 48000 or 96000 Hz; bits 8, 16, 24 or 32) applies from the
// next Start.
//
// Threads: everything on the GUI thread except the device callback, which only writes into the
// recording mixer's ring.
#include <QString>
#include <atomic>
#include <memory>

namespace platform::audio {

class BackendStream;
class Engine;
class RecordMixer;

class Capture {
 public:
  explicit Capture(Engine& engine);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  void SetOutput(RecordMixer* mixer) { output_.store(mixer); }

  // Empty or unknown names mean the default capture device.
  void SetDeviceName(const QString& name) { deviceName_ = name; }
  QString DeviceName() const { return deviceName_; }
  void SetSampleRate(int rate) { rate_ = rate; }
  int SampleRate() const { return rate_; }
  void SetBits(int bits) { bits_ = bits; }
  int Bits() const { return bits_; }

  // Opens the device and starts delivering; false with ErrorText() set when it cannot.
  bool Start();
  // Disabling stops the capture and closes the device.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  bool IsRunning() const { return stream_ != nullptr; }
  // The rate the device stream runs at; 0 while stopped.
  int StreamRate() const { return streamRate_.load(); }
  QString ErrorText() const { return error_; }

 private:
  static void Callback(void* user, float* out, const float* in, int frames);

  Engine& engine_;
  QString deviceName_;
  QString error_;
  int rate_ = 44100;
  int bits_ = 16;
  bool enabled_ = false;
  std::atomic<RecordMixer*> output_{nullptr};
  std::atomic<int> streamRate_{0};
  std::unique_ptr<BackendStream> stream_;
};

}  // namespace platform::audio
