#pragma once
// The built-in General MIDI synthesizer: FluidSynth with a GM SoundFont from Debian.
//
// Threads: SendShort and SendLong may be called from any thread; they serialise among
// themselves and only copy the bytes into a lock-free queue. Render runs on one thread at a
// time (an audio callback): it applies the queued messages in order, then renders, without
// locks or allocation. Messages take effect at the start of the next rendered block.
//
// Loading: decoding a SoundFont takes seconds, so Create returns at once and a worker thread
// of low priority builds the FluidSynth instance. Until Render finds it ready, the synth
// renders silence, drops notes, and keeps the messages with a lasting effect (programs,
// controllers, pitch bend, resets, SysEx) to replay them in order onto the new instance.
// Destroying the synth while it still loads returns at once; the worker frees what it built.
// Given a cache folder, the worker loads a compressed SoundFont from its decoded copy there,
// making that copy first when there is none (see SoundFontCache.h): a start after the first
// has its sound in a fraction of a second.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/EventQueue.h"
#include "platform/midi/MidiStream.h"
#include "platform/midi/MidiSystem.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace platform::midi {

class BuiltinSynth {
 public:
  // The SoundFonts tried, in order.
  static std::vector<std::string> DefaultSoundFonts();
  // The first of `soundFonts` that is a readable file; empty when none is.
  static std::string FindSoundFont(const std::vector<std::string>& soundFonts);
  // Starts loading `soundFont`; nullptr with `error` set when there is none to load.
  // `beforeLoading`, when given, runs on the worker thread first (tests hold the load there).
  static std::unique_ptr<BuiltinSynth> Create(double sampleRate, const std::string& soundFont,
                                              Result& error,
                                              std::function<void()> beforeLoading = {},
                                              std::string cacheFolder = {});

  enum class LoadState { Loading, Ready, Failed };
  LoadState State() const;
  // Waits until the SoundFont is in or failed, at most `maxWait`; true when it is in.
  bool WaitUntilLoaded(std::chrono::milliseconds maxWait) const;
  ~BuiltinSynth();
  BuiltinSynth(const BuiltinSynth&) = delete;
  BuiltinSynth& operator=(const BuiltinSynth&) = delete;

  // One short message (packed as for OutPort::ShortMsg). kErrNotReady when the queue is full,
  // which happens only while nothing renders.
  Result SendShort(uint32_t packed);
  // Any bytes, usually one SysEx message; waits at most `maxWait` for room in the queue.
  Result SendLong(const uint8_t* data, size_t size, std::chrono::milliseconds maxWait);
  // Applies what was sent, then renders `frames` stereo frames (left, right, left, ...).
  void Render(float* interleavedStereo, int frames) noexcept;
  // On Render's thread, after Render: no voice sounds and the block rendered was silent, so
  // that nothing more will sound until a message comes.
  bool AtRest() const noexcept { return atRest_; }

  // Told on the sender's thread, after each message is queued, so that a renderer at rest
  // starts again; must not block. Once SetWaker returns, the waker it replaced is not called.
  class Waker {
   public:
    virtual ~Waker() = default;
    virtual void MessageQueued() noexcept = 0;
  };
  void SetWaker(Waker* waker);

  double SampleRate() const { return sampleRate_; }
  const std::string& SoundFont() const { return soundFont_; }
  // The file the synthesizer was built from (the SoundFont or its decoded copy); empty while
  // it loads or when it failed.
  std::string LoadedFile() const;

 private:
  struct Chunk {
    uint8_t size = 0;
    uint8_t bytes[15] = {};
  };
  struct Loader;
  BuiltinSynth(double sampleRate, std::string soundFont);
  bool PushBytes(const uint8_t* data, size_t size);
  void Apply(uint32_t packed) noexcept;
  void ApplySysEx(const uint8_t* data, size_t size) noexcept;
  // Render's side of the hand-over: adopts the loaded instance and replays what was kept.
  void AdoptLoadedSynth() noexcept;
  void Keep(const uint8_t* data, size_t size) noexcept;

  double sampleRate_;
  std::string soundFont_;
  std::shared_ptr<Loader> loader_;   // shared with the worker thread
  _fluid_synth_t* synth_ = nullptr;  // Render's, once adopted

  std::mutex producerMutex_;  // taken by senders only, never by Render
  uint8_t lastStatus_ = 0;    // running status of the senders
  Waker* waker_ = nullptr;    // under producerMutex_
  EventQueue<Chunk> queue_;

  // Render's own state.
  MidiStreamParser parser_;
  std::vector<uint8_t> sysEx_;
  size_t sysExSize_ = 0;
  bool sysExOverflow_ = false;
  // Messages kept while loading: records of a 2-byte length and the bytes.
  std::vector<uint8_t> kept_;
  size_t keptSize_ = 0;
  bool atRest_ = true;
};

}  // namespace platform::midi
