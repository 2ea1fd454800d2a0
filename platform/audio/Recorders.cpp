/*
 * Each recorder registers as a sink of the mixer, whose worker calls Write, while the other
 * methods open and finish the libsndfile handle under the same mutex. A file opens only while the
 * recorder is enabled, named and armed. Opening uses up the arming, so a failed or finished file
 * is not followed by another until SetFileName or SetEnabled arms it again.
 */
#include "platform/audio/Recorders.h"

#include <sndfile.h>

#include <QFile>

namespace platform::audio {

FileRecorder::FileRecorder(RecordMixer& source) : source_(source) {
  source_.AddSink(this);
}

FileRecorder::~FileRecorder() {
  Detach();
}

void FileRecorder::Detach() {
  // Done before taking the lock: RemoveSink waits for the worker, which may itself be waiting for
  // this mutex in Write. A second call, from the base destructor, finds no slot and no file.
  source_.RemoveSink(this);
  std::lock_guard lock(mutex_);
  CloseFile();
}

void FileRecorder::SetFileName(const QString& path) {
  std::lock_guard lock(mutex_);
  CloseFile();
  fileName_ = path;
  armed_ = true;
  if (enabled_) OpenFile();
}

void FileRecorder::SetEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  // Enabling a recorder that is already enabled does not arm it after Close; it must be disabled
  // first or given a file name.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    armed_ = true;
    OpenFile();
  } else {
    CloseFile();
  }
}

void FileRecorder::Close() {
  std::lock_guard lock(mutex_);
  CloseFile();
  armed_ = false;
}

bool FileRecorder::IsWriting() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

QString FileRecorder::ErrorText() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void FileRecorder::OpenFile() {
  if (file_ || !armed_ || !enabled_ || fileName_.isEmpty()) return;
  armed_ = false;
  error_.clear();
  SF_INFO info{};
  info.samplerate = FileRate(source_.SampleRate());
  info.channels = 2;
  info.format = FileFormat(source_.Bits());
  const QByteArray name = QFile::encodeName(fileName_);
  file_ = sf_open(name.constData(), SFM_WRITE, &info);
  if (!file_) {
    error_ = QStringLiteral("Could not create the record file \"%1\": %2")
                 .arg(fileName_, QString::fromUtf8(sf_strerror(nullptr)));
    return;
  }
  // Without clipping, a sample beyond full scale wraps round in the integer formats: 1.2 in 16
  // bits would turn negative instead of stopping at 32767.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

void FileRecorder::CloseFile() {
  if (!file_) return;
  sf_close(file_);
  file_ = nullptr;
}

void FileRecorder::Write(const float* stereo, int frames) {
  if (!Passes()) return;
  std::lock_guard lock(mutex_);
  if (!file_) return;
  if (sf_writef_float(file_, stereo, frames) != frames) {
    error_ = QStringLiteral("Could not write the record file \"%1\": %2")
                 .arg(fileName_, QString::fromUtf8(sf_strerror(file_)));
    CloseFile();  // what was written so far stays a valid file
  }
}

int WaveRecorder::FileFormat(int bits) const {
  switch (bits) {
    case 8:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case 24:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case 32:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_32;
    default:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  }
}

int OggRecorder::FileFormat(int) const {
  return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
}

bool CanWriteOggVorbis() {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return sf_format_check(&info) == SF_TRUE;
}

}  // namespace platform::audio
