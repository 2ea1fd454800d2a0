#include "platform/midi/Synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/Processes.h"
#include "platform/midi/SoundFontCache.h"

namespace platform::midi {

namespace {
constexpr size_t kQueueChunks = 8192;  // about 30 000 note messages between two blocks
constexpr size_t kMaxSysEx = 4096;     // longer SysEx messages are dropped by the synth
constexpr double kGain = 0.5;
constexpr size_t kKeptBytes = 64 * 1024;  // messages kept while the SoundFont loads
constexpr int kLoaderNice = 10;           // steps below normal
constexpr int kLoaderDecodeThreads = 2;
// Below half the step of 16-bit audio nothing can be heard.
constexpr float kQuietLevel = 1.0f / 65536;

void QuietFluidLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  });
}
// A loader that decodes runs below normal priority so that the step clock and the window never
// wait for it; FluidSynth decodes compressed samples with OpenMP, whose threads inherit that
// priority and are limited here so that several programs starting at once do not flood the machine.
void LowerLoaderPriority() {
  platform::LowerThreadPriority(kLoaderNice);
  using SetThreads = void (*)(int);
  if (auto* set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
    set(kLoaderDecodeThreads);
}

// File access for the SoundFont loader. It reads the sample data in one piece into a buffer it
// has just allocated; asking for huge pages before that buffer is filled saves tens of thousands
// of page faults, which on a virtual machine took more time than the reading itself.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
void* OpenFont(const char* path) {
  return std::fopen(path, "rbe");
}
int ReadFont(void* buffer, fluid_long_long_t count, void* file) {
  if (count >= static_cast<fluid_long_long_t>(2 * kHugePage)) {
    const auto begin = (reinterpret_cast<uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end =
        (reinterpret_cast<uintptr_t>(buffer) + static_cast<uintptr_t>(count)) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  const auto size = static_cast<size_t>(count);
  return std::fread(buffer, 1, size, static_cast<std::FILE*>(file)) == size ? FLUID_OK
                                                                            : FLUID_FAILED;
}
int SeekFont(void* file, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), origin) == 0
             ? FLUID_OK
             : FLUID_FAILED;
}
fluid_long_long_t TellFont(void* file) {
  return ftello(static_cast<std::FILE*>(file));
}
int CloseFont(void* file) {
  return std::fclose(static_cast<std::FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED;
}
void UseFontFileAccess(fluid_settings_t* settings, fluid_synth_t* synth) {
  if (fluid_sfloader_t* loader = new_fluid_defsfloader(settings)) {
    fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
    fluid_synth_add_sfloader(synth, loader);  // tried first; the synth frees it
  }
}

// FluidSynth shares the samples of a SoundFont file among the synthesizers that load it, and
// one freed while another loads the same file could leave the other playing freed samples (a
// device closed while its SoundFont loads, and opened again). Loading and freeing take turns.
std::mutex& FluidTurns() {
  static std::mutex turns;
  return turns;
}

void FreeSynth(fluid_synth_t* synth, fluid_settings_t* settings) {
  if (!synth && !settings) return;
  std::lock_guard turn(FluidTurns());
  if (synth) delete_fluid_synth(synth);
  if (settings) delete_fluid_settings(settings);
}

bool HasLastingEffect(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  switch (data[0] & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
      return false;  // notes sent while loading stay silent
    case 0xB0:
      return !(size > 1 && (data[1] == 120 || data[1] == 123));  // all sound / notes off
    case 0xF0:
      return data[0] == 0xF0 || data[0] == 0xFF;  // SysEx and system reset; not clocks
    default:
      return true;
  }
}

}  // namespace

// What the worker thread and the synth share. The worker publishes the finished instance
// under the mutex, unless the synth is gone by then, in which case it frees it.
struct BuiltinSynth::Loader {
  std::mutex mutex;
  mutable std::condition_variable finished;
  bool abandoned = false;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::atomic<LoadState> state{LoadState::Loading};
  std::atomic<fluid_synth_t*> ready{nullptr};
  std::string loadedFile;  // under the mutex

  static void Run(std::shared_ptr<Loader> self, double sampleRate, std::string soundFont,
                  std::function<void()> beforeLoading, std::string cacheFolder) {
    if (beforeLoading) beforeLoading();
    // Reading plain samples takes a moment at normal priority; decoding compressed ones takes
    // seconds of processor time and is done below it.
    std::string file = SoundFontToLoad(soundFont, cacheFolder, LowerLoaderPriority);
    if (IsCompressedSoundFont(file)) LowerLoaderPriority();
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    {
      std::lock_guard turn(FluidTurns());
      settings = new_fluid_settings();
      if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setnum(settings, "synth.gain", kGain);
        // Only Render calls the synthesizer once it is handed over.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        synth = new_fluid_synth(settings);
        if (synth) UseFontFileAccess(settings, synth);
      }
      bool loaded = synth && fluid_synth_sfload(synth, file.c_str(), 1) != FLUID_FAILED;
      if (synth && !loaded && file != soundFont) {
        // A decoded copy that does not load is dropped, and the SoundFont itself tried.
        std::remove(file.c_str());
        file = soundFont;
        loaded = fluid_synth_sfload(synth, file.c_str(), 1) != FLUID_FAILED;
      }
      if (synth && !loaded) {
        delete_fluid_synth(synth);
        synth = nullptr;
      }
    }
    std::unique_lock lock(self->mutex);
    if (self->abandoned || !synth) {
      self->state = LoadState::Failed;
      lock.unlock();
      FreeSynth(synth, settings);
      lock.lock();
    } else {
      self->settings = settings;
      self->synth = synth;
      self->loadedFile = file;
      self->state = LoadState::Ready;
      self->ready.store(synth, std::memory_order_release);
    }
    self->finished.notify_all();
    // The start-up benchmark reads this line.
    if (std::getenv("ZT_TRACE_WINDOWS"))
      std::fprintf(stderr, "synthesizer %s\n",
                   self->state == LoadState::Ready ? "ready" : "failed");
  }
};

std::vector<std::string> BuiltinSynth::DefaultSoundFonts() {
  return {"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

std::string BuiltinSynth::FindSoundFont(const std::vector<std::string>& soundFonts) {
  for (const auto& path : soundFonts)
    if (access(path.c_str(), R_OK) == 0) return path;
  return {};
}

BuiltinSynth::BuiltinSynth(double sampleRate, std::string soundFont)
    : sampleRate_(sampleRate),
      soundFont_(std::move(soundFont)),
      loader_(std::make_shared<Loader>()),
      queue_(kQueueChunks),
      sysEx_(kMaxSysEx),
      kept_(kKeptBytes) {}

std::unique_ptr<BuiltinSynth> BuiltinSynth::Create(double sampleRate, const std::string& soundFont,
                                                   Result& error,
                                                   std::function<void()> beforeLoading,
                                                   std::string cacheFolder) {
  QuietFluidLogs();
  error = kOk;
  if (soundFont.empty() || access(soundFont.c_str(), R_OK) != 0) {
    error = kErrNoSoundFont;
    return nullptr;
  }
  std::unique_ptr<BuiltinSynth> s(new BuiltinSynth(sampleRate, soundFont));
  try {
    std::thread(&Loader::Run, s->loader_, sampleRate, soundFont, std::move(beforeLoading),
                std::move(cacheFolder))
        .detach();
  } catch (const std::system_error&) {
    error = kErrNoMemory;
    return nullptr;
  }
  return s;
}

BuiltinSynth::~BuiltinSynth() {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  {
    std::lock_guard lock(loader_->mutex);
    loader_->abandoned = true;
    std::swap(settings, loader_->settings);
    std::swap(synth, loader_->synth);
    loader_->ready.store(nullptr);
  }
  FreeSynth(synth, settings);
}

BuiltinSynth::LoadState BuiltinSynth::State() const {
  return loader_->state.load();
}

std::string BuiltinSynth::LoadedFile() const {
  std::lock_guard lock(loader_->mutex);
  return loader_->loadedFile;
}

bool BuiltinSynth::WaitUntilLoaded(std::chrono::milliseconds maxWait) const {
  std::unique_lock lock(loader_->mutex);
  loader_->finished.wait_for(lock, maxWait,
                             [this] { return loader_->state.load() != LoadState::Loading; });
  return loader_->state.load() == LoadState::Ready;
}

bool BuiltinSynth::PushBytes(const uint8_t* data, size_t size) {
  while (size > 0) {
    Chunk c;
    c.size = static_cast<uint8_t>(std::min(size, sizeof c.bytes));
    std::memcpy(c.bytes, data, c.size);
    if (!queue_.Push(c)) return false;
    data += c.size;
    size -= c.size;
  }
  return true;
}

Result BuiltinSynth::SendShort(uint32_t packed) {
  uint8_t bytes[3] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                      static_cast<uint8_t>(packed >> 16)};
  std::lock_guard lock(producerMutex_);
  if (bytes[0] == 0xF0) return kErrInvalidParam;  // SysEx goes as a long message
  size_t size = ShortMessageLength(bytes[0]);
  if (size == 0) {
    // Running status: the data bytes of the last status sent.
    if (lastStatus_ == 0) return kErrInvalidParam;
    size = ShortMessageLength(lastStatus_) - 1;
  }
  for (size_t i = bytes[0] < 0x80 ? 0 : 1; i < size; ++i)
    if (bytes[i] & 0x80) return kErrInvalidParam;
  if (queue_.FreeSpace() < 1) return kErrNotReady;
  PushBytes(bytes, size);
  if (bytes[0] >= 0x80 && bytes[0] < 0xF0) lastStatus_ = bytes[0];
  if (bytes[0] >= 0xF0 && bytes[0] < 0xF8) lastStatus_ = 0;
  if (waker_) waker_->MessageQueued();
  return kOk;
}

void BuiltinSynth::SetWaker(Waker* waker) {
  std::lock_guard lock(producerMutex_);
  waker_ = waker;
}

Result BuiltinSynth::SendLong(const uint8_t* data, size_t size, std::chrono::milliseconds maxWait) {
  std::lock_guard lock(producerMutex_);
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  constexpr size_t chunk = sizeof(Chunk::bytes);
  while (size > 0) {
    const size_t room = queue_.FreeSpace() * chunk;
    const size_t n = std::min(size, room);
    if (n > 0) {
      PushBytes(data, n);
      data += n;
      size -= n;
      if (waker_) waker_->MessageQueued();
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) return kErrTimeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  lastStatus_ = 0;
  return kOk;
}

void BuiltinSynth::Apply(uint32_t packed) noexcept {
  const int status = packed & 0xFF;
  const int d1 = (packed >> 8) & 0x7F;
  const int d2 = (packed >> 16) & 0x7F;
  const int ch = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, ch, d1);
      break;
    case 0x90:
      fluid_synth_noteon(synth_, ch, d1, d2);  // velocity 0 is a note-off there
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, ch, d1, d2);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, ch, d1, d2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, ch, d1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, ch, d1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth_, ch, d1 | d2 << 7);
      break;
    default:
      if (status == 0xFF) fluid_synth_system_reset(synth_);
      break;
  }
}

void BuiltinSynth::ApplySysEx(const uint8_t* data, size_t size) noexcept {
  // `data` is the whole message from F0 to F7; FluidSynth takes what lies between.
  if (size >= 2)
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 2),
                      nullptr, nullptr, nullptr, 0);
}

void BuiltinSynth::Keep(const uint8_t* data, size_t size) noexcept {
  if (!HasLastingEffect(data, size)) return;
  if (data[0] == 0xFF) keptSize_ = 0;  // a system reset undoes everything before it
  if (keptSize_ + 2 + size > kept_.size()) return;
  kept_[keptSize_++] = static_cast<uint8_t>(size >> 8);
  kept_[keptSize_++] = static_cast<uint8_t>(size);
  std::memcpy(kept_.data() + keptSize_, data, size);
  keptSize_ += size;
}

void BuiltinSynth::AdoptLoadedSynth() noexcept {
  synth_ = loader_->ready.load(std::memory_order_acquire);
  if (!synth_) return;
  for (size_t i = 0; i + 2 <= keptSize_;) {
    const size_t size = size_t{kept_[i]} << 8 | kept_[i + 1];
    const uint8_t* data = kept_.data() + i + 2;
    if (data[0] == 0xF0)
      ApplySysEx(data, size);
    else
      Apply(uint32_t{data[0]} | uint32_t{size > 1 ? data[1] : 0u} << 8 |
            uint32_t{size > 2 ? data[2] : 0u} << 16);
    i += 2 + size;
  }
  keptSize_ = 0;
}

void BuiltinSynth::Render(float* interleavedStereo, int frames) noexcept {
  if (!synth_) AdoptLoadedSynth();
  Chunk c;
  while (queue_.Pop(c)) {
    parser_.Feed(
        c.bytes, c.size,
        [this](uint32_t packed) {
          if (synth_) {
            Apply(packed);
            return;
          }
          const uint8_t bytes[3] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                                    static_cast<uint8_t>(packed >> 16)};
          Keep(bytes, ShortMessageLength(bytes[0]));
        },
        [this](uint8_t b) {
          if (sysExSize_ < sysEx_.size())
            sysEx_[sysExSize_++] = b;
          else
            sysExOverflow_ = true;
        },
        [this](bool complete) {
          if (complete && !sysExOverflow_ && sysExSize_ >= 2) {
            if (synth_)
              ApplySysEx(sysEx_.data(), sysExSize_);
            else
              Keep(sysEx_.data(), sysExSize_);
          }
          sysExSize_ = 0;
          sysExOverflow_ = false;
        });
  }
  if (frames <= 0) return;
  if (!synth_ || fluid_synth_write_float(synth_, frames, interleavedStereo, 0, 2, interleavedStereo,
                                         1, 2) != FLUID_OK) {
    std::fill(interleavedStereo, interleavedStereo + 2 * frames, 0.0f);
    atRest_ = true;
    return;
  }
  float peak = 0.0f;
  for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(interleavedStereo[i]));
  atRest_ = peak < kQuietLevel && fluid_synth_get_active_voice_count(synth_) == 0;
}

}  // namespace platform::midi
