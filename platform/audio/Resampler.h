#pragma once
// Stereo float rate conversion over libswresample. Convert never allocates once the converter has
// been warmed up by its constructor for blocks of up to `maxInFrames`.
#include <cstdint>

struct SwrContext;

namespace platform::audio {

class Resampler {
 public:
  Resampler(int inRate, int outRate, int maxInFrames);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  bool Valid() const { return swr_ != nullptr; }
  // The most frames one Convert of `inFrames` frames can return.
  int MaxOutFrames(int inFrames) const;
  // Converts `inFrames` frames; returns the frames written to `out` (at most maxOut).
  int Convert(const float* in, int inFrames, float* out, int maxOut);
  // Drops what the converter holds from earlier input.
  void Reset();

 private:
  SwrContext* swr_ = nullptr;
  int inRate_, outRate_;
};

}  // namespace platform::audio
