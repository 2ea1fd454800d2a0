#pragma once
// Counts the audio packets of an Ogg Vorbis or Ogg Opus file from its page headers alone, without
// decoding: the length the Ogg player reports.
#include <QString>
#include <cstdint>

namespace platform::audio {

// The number of audio packets (header packets not counted); -1 with `error` set when the file
// cannot be read or holds no Vorbis or Opus stream.
std::int64_t CountOggAudioPackets(const QString& path, QString* error);

}  // namespace platform::audio
