/*
 * Forwards decoding calls to a stream made by a module that is loaded at run time. The first Open
 * loads the module and creates the stream, which later opens reuse. Until then Close does nothing,
 * Read returns 0 and Seek returns false.
 */
#include "platform/audio/FfmpegDecoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace platform::audio {
namespace {

// The decoding module lies beside the running executable.
QString DecoderModulePath() {
  char exe[4096];
  // readlink writes no terminating zero, so the returned count marks the end of the path.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  const QString folder =
      n > 0 ? QFileInfo(QFile::decodeName(QByteArray(exe, static_cast<int>(n)))).absolutePath()
            : QString(".");
  return folder + QStringLiteral("/libzt_audio_ffmpeg.so");
}

// The module's entry point, or its loader's reason in `failure`. Loaded once per process and
// kept until the process ends: streams of it may live until then.
struct LoadedModule {
  MakeDecoderStream make = nullptr;
  QString failure;
};

LoadedModule LoadModule() {
  LoadedModule loaded;
  const QString path = DecoderModulePath();
  // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
  // instead of a later call. The handle is never closed, because streams run the module's code.
  void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    loaded.failure = QString::fromLocal8Bit(::dlerror());
    return loaded;
  }
  loaded.make = reinterpret_cast<MakeDecoderStream>(::dlsym(handle, kMakeDecoderStreamName));
  if (!loaded.make) loaded.failure = QString::fromLocal8Bit(::dlerror());
  return loaded;
}

const LoadedModule& Module() {
  // The static is initialised once, even when threads arrive together. A failure is kept too:
  // later calls return the same reason without another attempt.
  static const LoadedModule module = LoadModule();
  return module;
}

}  // namespace

FfmpegDecoder::FfmpegDecoder() = default;
FfmpegDecoder::~FfmpegDecoder() = default;

bool FfmpegDecoder::Open(const QString& path, QString* error) {
  if (!stream_) {
    const LoadedModule& module = Module();
    if (module.make) stream_.reset(module.make());
    if (!stream_) {
      if (error)
        *error = QStringLiteral(
                     "Could not play the audio file \"%1\": the audio decoder could "
                     "not be loaded (%2).")
                     .arg(path, module.failure);
      return false;
    }
  }
  return stream_->Open(path, error);
}

void FfmpegDecoder::Close() {
  if (stream_) stream_->Close();
}

int FfmpegDecoder::Read(float* out, int maxFrames, std::int64_t* position, std::int64_t* packets) {
  return stream_ ? stream_->Read(out, maxFrames, position, packets) : 0;
}

bool FfmpegDecoder::Seek(std::int64_t sourceSample) {
  return stream_ && stream_->Seek(sourceSample);
}

}  // namespace platform::audio
