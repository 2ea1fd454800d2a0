#include "platform/audio/ffmpeg/FfmpegStream.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/audio/Node.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

namespace platform::audio {
namespace {

QString AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

constexpr int kMaxBadPackets = 50;
constexpr int kMaxSeekRetries = 3;

}  // namespace

FfmpegStream::FfmpegStream() {
  av_log_set_level(AV_LOG_QUIET);
}

FfmpegStream::~FfmpegStream() {
  Close();
}

void FfmpegStream::Close() {
  swr_free(&swr_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  if (format_) avformat_close_input(&format_);
  stream_ = -1;
  sourceRate_ = sourceChannels_ = 0;
  duration_ = startTime_ = 0;
  codecName_.clear();
  pending_.clear();
  pendingRead_ = 0;
  basePosition_ = converted_ = 0;
  seekTarget_ = -1;
  decodedSamples_ = packets_ = 0;
  draining_ = finished_ = false;
  badPackets_ = 0;
}

bool FfmpegStream::Open(const QString& path, QString* error) {
  Close();
  path_ = path;
  const auto fail = [&](const QString& reason) {
    if (error)
      *error = QStringLiteral("Could not play the audio file \"%1\": %2").arg(path, reason);
    Close();
    return false;
  };
  if (!QFile::exists(path)) return fail(QStringLiteral("the file does not exist."));
  const QByteArray name = QFile::encodeName(path);
  int r = avformat_open_input(&format_, name.constData(), nullptr, nullptr);
  if (r < 0) {
    format_ = nullptr;
    return fail(AvErrorText(r) + '.');
  }
  r = avformat_find_stream_info(format_, nullptr);
  if (r < 0) return fail(AvErrorText(r) + '.');
  const AVCodec* codec = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream_ < 0 || !codec) return fail(QStringLiteral("it holds no audio that can be played."));
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
  AVStream* st = format_->streams[stream_];
  codec_ = avcodec_alloc_context3(codec);
  if (!codec_ || avcodec_parameters_to_context(codec_, st->codecpar) < 0)
    return fail(QStringLiteral("out of memory."));
  codec_->pkt_timebase = st->time_base;
  r = avcodec_open2(codec_, codec, nullptr);
  if (r < 0) return fail(AvErrorText(r) + '.');
  sourceRate_ = codec_->sample_rate;
  sourceChannels_ = codec_->ch_layout.nb_channels;
  if (sourceRate_ <= 0 || sourceChannels_ <= 0)
    return fail(QStringLiteral("it holds no audio that can be played."));
  codecName_ = QString::fromLatin1(codec->name);
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    duration_ = av_rescale_q(st->duration, st->time_base, AVRational{1, sourceRate_});
  else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    duration_ = av_rescale(format_->duration, sourceRate_, AV_TIME_BASE);
  if (st->start_time != AV_NOPTS_VALUE)
    startTime_ = av_rescale_q(st->start_time, st->time_base, AVRational{1, sourceRate_});
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!packet_ || !frame_) return fail(QStringLiteral("out of memory."));
  if (!MakeConverter()) return fail(QStringLiteral("its sample format cannot be converted."));
  // The first sound is decoded now, so that a file with nothing playable is refused here.
  while (pendingFrames() == 0 && DecodeMore()) {
  }
  if (pendingFrames() == 0) return fail(QStringLiteral("it holds no audio that can be played."));
  return true;
}

bool FfmpegStream::MakeConverter() {
  swr_free(&swr_);
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout in{};
  if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&in, sourceChannels_);
  else
    av_channel_layout_copy(&in, &codec_->ch_layout);
  int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, kChainRate, &in, codec_->sample_fmt,
                              sourceRate_, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (r < 0) return false;
  if (sourceChannels_ == 1) {
    const double both[2] = {1.0, 1.0};  // mono plays at full level on both sides
    swr_set_matrix(swr_, both, 1);
  }
  if (swr_init(swr_) < 0) {
    swr_free(&swr_);
    return false;
  }
  return true;
}

bool FfmpegStream::DecodeMore() {
  if (finished_) return false;
  int r = avcodec_receive_frame(codec_, frame_);
  if (r == 0) {
    int skip = 0;
    const int n = frame_->nb_samples;
    std::int64_t framePos = decodedSamples_;
    if (frame_->best_effort_timestamp != AV_NOPTS_VALUE)
      framePos = av_rescale_q(frame_->best_effort_timestamp, format_->streams[stream_]->time_base,
                              AVRational{1, sourceRate_}) -
                 startTime_;
    if (seekTarget_ >= 0) {
      if (framePos > seekTarget_ && seekRetries_ < kMaxSeekRetries) {
        // The demuxer landed after the target: go back further and decode forward again.
        av_frame_unref(frame_);
        ++seekRetries_;
        const std::int64_t back = std::max<std::int64_t>(
            0, seekTarget_ - static_cast<std::int64_t>(sourceRate_) * seekRetries_);
        AVStream* st = format_->streams[stream_];
        av_seek_frame(format_, stream_,
                      av_rescale_q(back + startTime_, AVRational{1, sourceRate_}, st->time_base),
                      AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
        draining_ = false;
        return true;
      }
      if (framePos + n <= seekTarget_) {
        av_frame_unref(frame_);
        return true;
      }
      skip = static_cast<int>(std::max<std::int64_t>(0, seekTarget_ - framePos));
      basePosition_ = framePos + skip;
      converted_ = 0;
      decodedSamples_ = framePos;
      seekTarget_ = -1;
    }
    decodedSamples_ += n;
    if (frame_->format != codec_->sample_fmt || frame_->sample_rate != sourceRate_) {
      av_frame_unref(frame_);  // a change of format inside the stream: not playable here
      return true;
    }
    Convert(frame_, skip);
    av_frame_unref(frame_);
    return true;
  }
  if (r == AVERROR_EOF) {
    Convert(nullptr, 0);  // what the converter still holds
    finished_ = true;
    return pendingFrames() > 0;
  }
  if (r != AVERROR(EAGAIN)) {
    finished_ = true;
    return false;
  }
  for (;;) {
    r = av_read_frame(format_, packet_);
    if (r < 0) {
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
      return true;
    }
    if (packet_->stream_index != stream_) {
      av_packet_unref(packet_);
      continue;
    }
    ++packets_;
    r = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (r < 0) {
      // A damaged packet is skipped; a run of them ends the file.
      if (++badPackets_ > kMaxBadPackets) {
        finished_ = true;
        return false;
      }
      continue;
    }
    badPackets_ = 0;
    return true;
  }
}

void FfmpegStream::Convert(const AVFrame* frame, int skip) {
  if (pendingRead_ > 0) {
    pending_.erase(pending_.begin(), pending_.begin() + 2 * pendingRead_);
    pendingRead_ = 0;
  }
  const int n = frame ? frame->nb_samples - skip : 0;
  if (frame && n <= 0) return;
  const int maxOut = swr_get_out_samples(swr_, n);
  if (maxOut <= 0) return;
  const std::size_t old = pending_.size();
  pending_.resize(old + static_cast<std::size_t>(maxOut) * 2);
  auto* out = reinterpret_cast<std::uint8_t*>(pending_.data() + old);
  int got = 0;
  if (frame) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int bytes = av_get_bytes_per_sample(format);
    const int channels = frame->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    std::vector<const std::uint8_t*> in(static_cast<std::size_t>(planar ? channels : 1));
    for (std::size_t c = 0; c < in.size(); ++c)
      in[c] = frame->extended_data[c] +
              static_cast<std::ptrdiff_t>(skip) * bytes * (planar ? 1 : channels);
    got = swr_convert(swr_, &out, maxOut, in.data(), n);
  } else {
    got = swr_convert(swr_, &out, maxOut, nullptr, 0);
  }
  pending_.resize(old + static_cast<std::size_t>(std::max(got, 0)) * 2);
}

int FfmpegStream::Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets) {
  if (!format_) return 0;
  while (pendingFrames() == 0)
    if (!DecodeMore()) break;
  const int n = std::min(maxFrames, pendingFrames());
  if (n <= 0) return 0;
  std::memcpy(out, pending_.data() + 2 * pendingRead_,
              sizeof(float) * 2 * static_cast<std::size_t>(n));
  if (position) *position = basePosition_ + av_rescale(converted_, sourceRate_, kChainRate);
  if (packets) *packets = packets_;
  pendingRead_ += n;
  converted_ += n;
  if (pendingFrames() == 0) {
    pending_.clear();
    pendingRead_ = 0;
  }
  return n;
}

bool FfmpegStream::Seek(std::int64_t sourceSample) {
  if (!format_) return false;
  sourceSample = std::max<std::int64_t>(0, sourceSample);
  AVStream* st = format_->streams[stream_];
  const std::int64_t ts =
      av_rescale_q(sourceSample + startTime_, AVRational{1, sourceRate_}, st->time_base);
  int r = av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD);
  if (r < 0) r = avformat_seek_file(format_, stream_, INT64_MIN, ts, ts, 0);
  if (r < 0) return false;
  avcodec_flush_buffers(codec_);
  if (!MakeConverter()) return false;
  pending_.clear();
  pendingRead_ = 0;
  basePosition_ = sourceSample;
  decodedSamples_ = sourceSample;
  converted_ = 0;
  seekTarget_ = sourceSample;
  seekRetries_ = 0;
  draining_ = finished_ = false;
  badPackets_ = 0;
  return true;
}

}  // namespace platform::audio

// The module's one entry point: FfmpegDecoder looks it up when it first opens a file.
extern "C" __attribute__((visibility("default"))) platform::audio::DecoderStream*
zt_make_ffmpeg_stream() {
  return new platform::audio::FfmpegStream();
}
