#pragma once
// What a decoding module gives FfmpegDecoder: one audio file decoded into interleaved stereo
// float at the chain rate. FfmpegDecoder documents the calls; the module implements them.
//
// Threads: one thread at a time.
#include <QString>
#include <cstdint>

namespace platform::audio {

class DecoderStream {
 public:
  virtual ~DecoderStream() = default;
  virtual bool Open(const QString& path, QString* error) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual int SourceRate() const = 0;
  virtual std::int64_t DurationSamples() const = 0;
  virtual QString CodecName() const = 0;
  virtual int Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets) = 0;
  virtual bool Seek(std::int64_t sourceSample) = 0;
  virtual bool AtEnd() const = 0;
  virtual std::int64_t DecodedSamples() const = 0;
};

// The module's entry point, looked up by this name: a new stream, owned by the caller.
using MakeDecoderStream = DecoderStream* (*)();
inline constexpr const char* kMakeDecoderStreamName = "zt_make_ffmpeg_stream";

}  // namespace platform::audio
