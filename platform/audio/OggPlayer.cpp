/*
 * Gives the streaming player its Ogg behaviour: the length comes from a scan of the file, and
 * going back means opening it again.
 */
#include "platform/audio/OggPlayer.h"

#include "platform/audio/FfmpegDecoder.h"
#include "platform/audio/OggPacketScan.h"

namespace platform::audio {

bool OggPlayer::AcceptsExtension(const QString& lowerSuffix) const {
  return lowerSuffix == QLatin1String("ogg");
}

// The decoder goes unused, so counting leaves it untouched.
std::int64_t OggPlayer::CountAtOpen(FfmpegDecoder&, QString* error) {
  return CountOggAudioPackets(FileName(), error);
}

void OggPlayer::SetCurrentSample(std::int64_t packet) {
  if (packet == 0) RequestPosition(0);
}

void OggPlayer::Reposition(FfmpegDecoder& decoder, std::int64_t) {
  // Opening again restarts the packet count with the sound.
  QString ignored;
  decoder.Open(FileName(), &ignored);
}

}  // namespace platform::audio
