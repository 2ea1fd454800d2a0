#pragma once
// The player of ".wav", ".wave", ".mp3" and ".wma" files. Positions are sample numbers at the
// file's own rate; the sound is converted to the chain rate.
#include "platform/audio/StreamingPlayer.h"

namespace platform::audio {

class FilePlayer final : public StreamingPlayer {
 public:
  explicit FilePlayer(Engine& engine) : StreamingPlayer(engine, Unit::SourceSamples) {}
  ~FilePlayer() override { Close(); }

  // Moves the play position to a source sample (clamped to the file); on a closed player the
  // position is kept for the next open.
  void SetCurrentSample(std::int64_t sample);
  // The same in seconds from the beginning of the file.
  void SetCurrentTime(double seconds);
  int SourceRate() const { return IsOpen() ? rate_ : 0; }

 protected:
  bool AcceptsExtension(const QString& lowerSuffix) const override;
  std::int64_t CountAtOpen(FfmpegDecoder& decoder, QString* error) override;

 private:
  int rate_ = 0;
};

}  // namespace platform::audio
