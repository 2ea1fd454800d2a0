/*
 * Wraps one swresample context for interleaved stereo floats; a failed setup leaves it null, and
 * Convert then returns 0 frames.
 */
#include "platform/audio/Resampler.h"

#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform::audio {

Resampler::Resampler(int inRate, int outRate, int maxInFrames)
    : inRate_(inRate), outRate_(outRate) {
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, outRate, &stereo, AV_SAMPLE_FMT_FLT,
                          inRate, 0, nullptr) < 0 ||
      swr_init(swr_) < 0) {
    swr_free(&swr_);
    return;
  }
  // One conversion of the largest block sizes the converter's own buffers.
  std::vector<float> in(static_cast<std::size_t>(maxInFrames) * 2, 0.0f);
  std::vector<float> out(static_cast<std::size_t>(MaxOutFrames(maxInFrames)) * 2);
  Convert(in.data(), maxInFrames, out.data(), MaxOutFrames(maxInFrames));
  // The silence just converted has left its tail in the filter, which would otherwise come out
  // ahead of the first real sound.
  Reset();
}

Resampler::~Resampler() {
  swr_free(&swr_);
}

int Resampler::MaxOutFrames(int inFrames) const {
  // 64 bits keep the product from overflowing, and inRate_ must not be zero. 1024 frames from
  // 48000 to 44100 give 940 after truncation, and 1004 with the spare 64.
  return static_cast<int>(static_cast<std::int64_t>(inFrames) * outRate_ / inRate_) + 64;
}

int Resampler::Convert(const float* in, int inFrames, float* out, int maxOut) {
  if (!swr_) return 0;
  const auto* src = reinterpret_cast<const std::uint8_t*>(in);
  auto* dst = reinterpret_cast<std::uint8_t*>(out);
  const int n = swr_convert(swr_, &dst, maxOut, &src, inFrames);
  return n < 0 ? 0 : n;
}

void Resampler::Reset() {
  if (!swr_) return;
  swr_close(swr_);
  swr_init(swr_);
}

}  // namespace platform::audio
