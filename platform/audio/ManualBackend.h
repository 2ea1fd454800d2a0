#pragma once
// A device back end whose callbacks run when the caller asks: tests, benchmarks and offline
// renders drive the engine through it without a sound server.
#include <QString>
#include <mutex>
#include <vector>

#include "platform/audio/DeviceBackend.h"

namespace platform::audio {

class ManualBackend final : public DeviceBackend {
 public:
  explicit ManualBackend(QStringList playback = {QStringLiteral("Manual Out")},
                         QStringList capture = {QStringLiteral("Manual In")}, int rate = 44100);
  ~ManualBackend() override;

  QStringList DeviceNames(Direction direction) override;
  std::unique_ptr<BackendStream> Open(const StreamRequest& request, QString* error) override;

  // Runs the callback of the open playback stream on `device` for `frames` frames and returns
  // what it played (interleaved stereo); empty when no such stream is open. A paused stream
  // plays silence without running its callback.
  std::vector<float> Play(const QString& device, int frames);
  // The playback stream on `device` has paused after a callback and not been resumed since.
  bool Paused(const QString& device) const;
  // Hands `frames` stereo frames to the open capture stream on `device`; false when none is open.
  bool Record(const QString& device, const float* stereo, int frames);

  int OpenStreams(Direction direction) const;
  void SetDeviceNames(Direction direction, QStringList names);
  void FailNextOpen(const QString& error);
  // The device goes away: its open streams report `why` as their failure, and it leaves the
  // device lists.
  void LoseDevice(const QString& device, const QString& why);

 private:
  class Stream;
  friend class Stream;

  mutable std::recursive_mutex mutex_;
  QStringList playback_, capture_;
  int rate_;
  QString failNext_;
  std::vector<Stream*> streams_;
};

}  // namespace platform::audio
