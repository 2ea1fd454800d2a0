/*
 * Turns sample and time positions into bounded requests to the streaming base, using the rate
 * taken from the decoder at open.
 */
#include "platform/audio/FilePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/FfmpegDecoder.h"

namespace platform::audio {

bool FilePlayer::AcceptsExtension(const QString& lowerSuffix) const {
  return lowerSuffix == QLatin1String("wav") || lowerSuffix == QLatin1String("wave") ||
         lowerSuffix == QLatin1String("mp3") || lowerSuffix == QLatin1String("wma");
}

std::int64_t FilePlayer::CountAtOpen(FfmpegDecoder& decoder, QString*) {
  rate_ = decoder.SourceRate();
  return decoder.DurationSamples();
}

void FilePlayer::SetCurrentSample(std::int64_t sample) {
  sample = std::max<std::int64_t>(0, sample);
  // A count of 0 sets no upper limit.
  if (IsOpen() && CountNow() > 0) sample = std::min(sample, CountNow());
  RequestPosition(sample);
}

void FilePlayer::SetCurrentTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    SetCurrentSample(0);
    return;
  }
  // The conversion needs the file's rate, so a closed player is opened first; at 44100 Hz, 1.5
  // seconds becomes sample 66150.
  if (!IsOpen() && !Open()) return;
  SetCurrentSample(std::llround(seconds * rate_));
}

}  // namespace platform::audio
