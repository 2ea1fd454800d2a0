#pragma once
// Decodes an audio file with FFmpeg into interleaved stereo float at the chain rate, keeping the
// source position (sample number at the file's own rate) and the count of compressed packets read.
// Built into the decoding module (see FfmpegDecoder.h), the only code that links FFmpeg.
//
// Threads: one thread at a time (the player's worker, or the GUI thread while opening).
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/audio/DecoderStream.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace platform::audio {

class FfmpegStream final : public DecoderStream {
 public:
  FfmpegStream();
  ~FfmpegStream() override;
  FfmpegStream(const FfmpegStream&) = delete;
  FfmpegStream& operator=(const FfmpegStream&) = delete;

  bool Open(const QString& path, QString* error) override;
  void Close() override;
  bool IsOpen() const override { return format_ != nullptr; }
  int SourceRate() const override { return sourceRate_; }
  std::int64_t DurationSamples() const override { return duration_; }
  QString CodecName() const override { return codecName_; }
  int Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets) override;
  bool Seek(std::int64_t sourceSample) override;
  bool AtEnd() const override { return finished_ && pendingFrames() == 0; }
  std::int64_t DecodedSamples() const override { return decodedSamples_; }

 private:
  bool MakeConverter();
  bool DecodeMore();  // false at the end or on an error
  void Convert(const AVFrame* frame, int skip);
  int pendingFrames() const { return static_cast<int>(pending_.size() / 2) - pendingRead_; }

  QString path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwrContext* swr_ = nullptr;
  int stream_ = -1;
  int sourceRate_ = 0;
  int sourceChannels_ = 0;
  std::int64_t duration_ = 0;
  std::int64_t startTime_ = 0;  // stream start, in source samples
  QString codecName_;
  std::vector<float> pending_;
  int pendingRead_ = 0;
  std::int64_t basePosition_ = 0;  // source sample where converted output restarted
  std::int64_t converted_ = 0;     // chain-rate frames handed out since then
  std::int64_t seekTarget_ = -1;   // drop decoded samples before this one
  int seekRetries_ = 0;
  std::int64_t decodedSamples_ = 0;
  std::int64_t packets_ = 0;
  bool draining_ = false;
  bool finished_ = false;
  int badPackets_ = 0;
};

}  // namespace platform::audio
