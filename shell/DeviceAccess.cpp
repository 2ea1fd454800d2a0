#include "shell/DeviceAccess.h"

#include "platform/audio/DeviceBackend.h"
#include "shell/midi/UnitMidiIn.h"
#include "shell/midi/UnitMidiOut.h"

namespace devices {

namespace {
platform::audio::DeviceBackend& Backend() {
  static const std::shared_ptr<platform::audio::DeviceBackend> backend =
      platform::audio::MakeRtAudioBackend();
  return *backend;
}
}  // namespace

QStringList MidiOutNames() {
  return MidiOutDeviceList();
}

QStringList MidiInNames() {
  try {
    return GetMidiIn().Devices();
  } catch (const std::exception&) {
    return {};  // no input layer: live input is unavailable, the program goes on
  }
}

QStringList PlaybackNames() {
  return Backend().DeviceNames(platform::audio::Direction::Playback);
}
QStringList CaptureNames() {
  return Backend().DeviceNames(platform::audio::Direction::Capture);
}

}  // namespace devices
