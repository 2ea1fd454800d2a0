#include "platform/midi/MidiSystem.h"

#include <mutex>

namespace platform::midi {

std::string ErrorText(Result code) {
  switch (code) {
    case kErrUnspecified:
      return "An unspecified error occurred in the MIDI driver.";
    case kErrBadDeviceId:
      return "The specified MIDI device identifier is out of range.";
    case kErrAllocated:
      return "The MIDI device is already in use by another program.";
    case kErrInvalidHandle:
      return "The MIDI device handle is invalid.";
    case kErrNoDriver:
      return "No MIDI driver is available (no ALSA sequencer and no JACK server).";
    case kErrNoMemory:
      return "There is not enough memory for the MIDI device.";
    case kErrNotSupported:
      return "The MIDI device does not support this function.";
    case kErrInvalidParam:
      return "An invalid parameter was passed to the MIDI driver.";
    case kErrStillPlaying:
      return "The MIDI input device still holds buffers.";
    case kErrNotReady:
      return "The MIDI device is busy and cannot take the message now.";
    case kErrNoDevice:
      return "The MIDI port is no longer present. Check the MIDI connections.";
    case kErrTimeout:
      return "The MIDI device did not take the message in time.";
    case kErrNoSoundFont:
      return "The built-in synthesizer found no General MIDI SoundFont. Please install the "
             "package musescore-general-soundfont-small or timgm6mb-soundfont.";
    case kErrNoAudioOutput:
      return "The built-in synthesizer could not open an audio output. Please open the sound "
             "settings of your desktop and select and enable some playback device.";
    default:
      return {};
  }
}

std::string LimitName(const std::string& utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80 && count++ == kMaxNameLength) return utf8.substr(0, i);
  }
  return utf8;
}

unsigned ShortMessageLength(uint8_t status) {
  if (status < 0x80) return 0;
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;  // Cn and Dn have one data byte
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 2;
    case 0xF2:
      return 3;
    case 0xF0:
      return 0;
    default:
      return 1;
  }
}

namespace {
std::mutex systemMutex;
std::shared_ptr<MidiSystem>& Current() {
  static std::shared_ptr<MidiSystem> current;
  return current;
}
}  // namespace

std::shared_ptr<MidiSystem> System() {
  std::lock_guard lock(systemMutex);
  if (!Current()) Current() = MakeDeviceSystem();
  return Current();
}

std::shared_ptr<MidiSystem> InstallSystem(std::shared_ptr<MidiSystem> system) {
  std::lock_guard lock(systemMutex);
  auto old = std::move(Current());
  Current() = std::move(system);
  return old;
}

}  // namespace platform::midi
