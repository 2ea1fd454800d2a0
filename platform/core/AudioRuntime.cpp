/*
 * Answers two questions about the linked audio libraries: which RtAudio version is present,
 * provided it was built with some API, and whether libsndfile accepts stereo Ogg Vorbis at 44100
 * Hz.
 */
#include "platform/core/AudioRuntime.h"

#include <rtaudio/RtAudio.h>
#include <vector>

namespace platform {

QString AudioRuntimeVersion() {
  std::vector<RtAudio::Api> apis;
  RtAudio::getCompiledApi(apis);
  if (apis.empty()) return {};
  return QString::fromStdString(RtAudio::getVersion());
}

}  // namespace platform

#include <sndfile.h>

namespace platform {

bool OggVorbisWritable() {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return sf_format_check(&info) != 0;
}

}  // namespace platform
