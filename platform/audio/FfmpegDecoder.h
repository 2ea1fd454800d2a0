#pragma once
// Decodes an audio file with FFmpeg into interleaved stereo float at the chain rate, keeping the
// source position (sample number at the file's own rate) and the count of compressed packets read.
//
// Threads: one thread at a time (the player's worker, or the GUI thread while opening).
#include <QString>
#include <cstdint>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace platform::audio {

class FfmpegDecoder {
 public:
  FfmpegDecoder();
  ~FfmpegDecoder();
  FfmpegDecoder(const FfmpegDecoder&) = delete;
  FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

  // Opens the file and decodes its first sound; false with `error` set for a file that is missing,
  // not audio, or holds nothing that can be decoded.
  bool Open(const QString& path, QString* error);
  void Close();
  bool IsOpen() const { return format_ != nullptr; }

  int SourceRate() const { return sourceRate_; }
  // Length in source samples as the file states it; 0 when unknown.
  std::int64_t DurationSamples() const { return duration_; }
  // Short name of the codec ("vorbis", "mp3", "pcm_s16le", ...).
  QString CodecName() const { return codecName_; }

  // Writes at most `maxFrames` frames; returns the number written, 0 at the end of the file.
  // `position` receives the source sample of the first frame, `packets` the packets read so far.
  int Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets);
  // Goes to a source sample; the next Read starts there.
  bool Seek(std::int64_t sourceSample);
  bool AtEnd() const { return finished_ && pendingFrames() == 0; }
  // Source samples decoded up to now (exact once AtEnd()).
  std::int64_t DecodedSamples() const { return decodedSamples_; }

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
