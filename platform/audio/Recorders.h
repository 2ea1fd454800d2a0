#pragma once
// The recorders of the recording chain, over libsndfile: a WAV recorder that writes PCM at the
// recording mixer's rate and bits (8 bits unsigned, 16, 24 or 32 bits signed), and an Ogg
// recorder that writes Ogg Vorbis through its encoder stage.
//
// A recorder writes while it is enabled and holds a file name: the file is created when both
// first hold (an existing file is replaced), and finished on disk by Close, by disabling, or by a
// new file name. After Close nothing more is written until the file name is set again or the
// recorder is enabled anew, so a finished file is never overwritten by late sound.
//
// Threads: configuration on the GUI thread; Write on the recording mixer's worker.
#include <QString>
#include <atomic>
#include <mutex>

#include "platform/audio/RecordMixer.h"

typedef struct sf_private_tag SNDFILE;

namespace platform::audio {

class FileRecorder : public RecordSink {
 public:
  ~FileRecorder() override;

  void SetFileName(const QString& path);
  QString FileName() const { return fileName_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // Finishes the file on disk (header sizes, end of stream).
  void Close();
  // A file is open and being written.
  bool IsWriting() const;
  // The error of the last file that could not be created or written; empty otherwise.
  QString ErrorText() const;

  void Write(const float* stereo, int frames) override;

 protected:
  explicit FileRecorder(RecordMixer& source);
  // Stops the mixer's writes to this recorder; derived destructors call it first.
  void Detach();
  // The libsndfile format for the source's bits.
  virtual int FileFormat(int bits) const = 0;
  virtual int FileRate(int sourceRate) const { return sourceRate; }
  virtual bool Passes() const { return true; }

 private:
  void OpenFile();
  void CloseFile();

  RecordMixer& source_;
  QString fileName_;
  bool enabled_ = false;
  bool armed_ = false;  // the next file may be created
  mutable std::mutex mutex_;
  SNDFILE* file_ = nullptr;
  QString error_;
};

class WaveRecorder final : public FileRecorder {
 public:
  explicit WaveRecorder(RecordMixer& source) : FileRecorder(source) {}
  ~WaveRecorder() override { Detach(); }

 protected:
  int FileFormat(int bits) const override;
};

// The Vorbis encoder stage: the Ogg recorder only receives sound while it is enabled.
class VorbisEncoder {
 public:
  void SetEnabled(bool enabled) { enabled_.store(enabled); }
  bool Enabled() const { return enabled_.load(); }

 private:
  std::atomic<bool> enabled_{false};
};

class OggRecorder final : public FileRecorder {
 public:
  OggRecorder(RecordMixer& source, VorbisEncoder& encoder)
      : FileRecorder(source), encoder_(encoder) {}
  ~OggRecorder() override { Detach(); }

 protected:
  int FileFormat(int bits) const override;
  bool Passes() const override { return encoder_.Enabled(); }

 private:
  VorbisEncoder& encoder_;
};

// True when the installed libsndfile can write Ogg Vorbis.
bool CanWriteOggVorbis();

}  // namespace platform::audio
