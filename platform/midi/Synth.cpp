#include "platform/midi/Synth.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace platform::midi {

namespace {
constexpr size_t kQueueChunks = 8192;  // about 30 000 note messages between two blocks
constexpr size_t kMaxSysEx = 4096;     // longer SysEx messages are dropped by the synth
constexpr double kGain = 0.5;

void QuietFluidLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  });
}
}  // namespace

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
      queue_(kQueueChunks),
      sysEx_(kMaxSysEx) {}

std::unique_ptr<BuiltinSynth> BuiltinSynth::Create(double sampleRate, const std::string& soundFont,
                                                   Result& error) {
  QuietFluidLogs();
  error = kOk;
  if (soundFont.empty()) {
    error = kErrNoSoundFont;
    return nullptr;
  }
  std::unique_ptr<BuiltinSynth> s(new BuiltinSynth(sampleRate, soundFont));
  s->settings_ = new_fluid_settings();
  if (!s->settings_) {
    error = kErrNoMemory;
    return nullptr;
  }
  fluid_settings_setnum(s->settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(s->settings_, "synth.gain", kGain);
  // Only Render calls the synthesizer, so its own locking is not needed.
  fluid_settings_setint(s->settings_, "synth.threadsafe-api", 0);
  s->synth_ = new_fluid_synth(s->settings_);
  if (!s->synth_) {
    error = kErrNoMemory;
    return nullptr;
  }
  if (fluid_synth_sfload(s->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = kErrNoSoundFont;
    return nullptr;
  }
  return s;
}

BuiltinSynth::~BuiltinSynth() {
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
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
  return kOk;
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

void BuiltinSynth::Render(float* interleavedStereo, int frames) noexcept {
  Chunk c;
  while (queue_.Pop(c)) {
    parser_.Feed(
        c.bytes, c.size, [this](uint32_t packed) { Apply(packed); },
        [this](uint8_t b) {
          if (sysExSize_ < sysEx_.size())
            sysEx_[sysExSize_++] = b;
          else
            sysExOverflow_ = true;
        },
        [this](bool complete) {
          if (complete && !sysExOverflow_ && sysExSize_ >= 2) {
            fluid_synth_sysex(synth_, reinterpret_cast<const char*>(sysEx_.data()) + 1,
                              static_cast<int>(sysExSize_ - 2), nullptr, nullptr, nullptr, 0);
          }
          sysExSize_ = 0;
          sysExOverflow_ = false;
        });
  }
  if (frames <= 0) return;
  if (fluid_synth_write_float(synth_, frames, interleavedStereo, 0, 2, interleavedStereo, 1, 2) !=
      FLUID_OK)
    std::fill(interleavedStereo, interleavedStereo + 2 * frames, 0.0f);
}

}  // namespace platform::midi
