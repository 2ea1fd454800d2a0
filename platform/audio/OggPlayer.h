#pragma once
// The player of ".ogg" files (Vorbis or Opus). Its positions count compressed packets: the end
// is the file's packet count, known when Open returns, and the current position is the number of
// packets played. The file cannot be positioned, only started again from its beginning.
#include "platform/audio/StreamingPlayer.h"

namespace platform::audio {

class OggPlayer final : public StreamingPlayer {
 public:
  explicit OggPlayer(Engine& engine) : StreamingPlayer(engine, Unit::Packets) {}
  ~OggPlayer() override { Close(); }

  // Only 0 is taken (back to the beginning); other positions are ignored.
  void SetCurrentSample(std::int64_t packet);

 protected:
  bool AcceptsExtension(const QString& lowerSuffix) const override;
  std::int64_t CountAtOpen(FfmpegDecoder& decoder, QString* error) override;
  void Reposition(FfmpegDecoder& decoder, std::int64_t position) override;
};

}  // namespace platform::audio
