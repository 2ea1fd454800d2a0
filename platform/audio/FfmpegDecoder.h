#pragma once
// Decodes an audio file with FFmpeg into interleaved stereo float at the chain rate, keeping the
// source position (sample number at the file's own rate) and the count of compressed packets read.
//
// FFmpeg's formats and codecs, and the eighty libraries they bring, are loaded only when a decoder
// first opens a file: the decoding code lives in a module beside the executable
// (libzt_audio_ffmpeg.so), so that a program that plays no audio file starts without them. A module
// that cannot be loaded makes Open fail with the loader's reason.
//
// Threads: one thread at a time (the player's worker, or the GUI thread while opening).
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/audio/DecoderStream.h"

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
  bool IsOpen() const { return stream_ && stream_->IsOpen(); }

  int SourceRate() const { return stream_ ? stream_->SourceRate() : 0; }
  // Length in source samples as the file states it; 0 when unknown.
  std::int64_t DurationSamples() const { return stream_ ? stream_->DurationSamples() : 0; }
  // Short name of the codec ("vorbis", "mp3", "pcm_s16le", ...).
  QString CodecName() const { return stream_ ? stream_->CodecName() : QString(); }

  // Writes at most `maxFrames` frames; returns the number written, 0 at the end of the file.
  // `position` receives the source sample of the first frame, `packets` the packets read so far.
  int Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets);
  // Goes to a source sample; the next Read starts there.
  bool Seek(std::int64_t sourceSample);
  bool AtEnd() const { return stream_ && stream_->AtEnd(); }
  // Source samples decoded up to now (exact once AtEnd()).
  std::int64_t DecodedSamples() const { return stream_ ? stream_->DecodedSamples() : 0; }

 private:
  std::unique_ptr<DecoderStream> stream_;
};

}  // namespace platform::audio
