#include "shell/DeviceAccess.h"

#include <rtaudio/RtAudio.h>

#include "shell/midi/UnitMidiIn.h"
#include "shell/midi/UnitMidiOut.h"

namespace devices {

namespace {

QStringList AudioDeviceNames(bool output) {
  QStringList names;
  for (RtAudio::Api api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA}) {
    try {
      RtAudio audio(api);
      audio.showWarnings(false);
      const unsigned n = audio.getDeviceCount();
      for (unsigned i = 0; i < n; ++i) {
        const RtAudio::DeviceInfo info = audio.getDeviceInfo(i);
        if (info.probed && (output ? info.outputChannels : info.inputChannels) > 0)
          names << QString::fromStdString(info.name);
      }
    } catch (const std::exception&) {
    }
    if (!names.isEmpty()) break;
  }
  return names;
}

}  // namespace

QStringList MidiOutNames() { return MidiOutDeviceList(); }

QStringList MidiInNames() {
  try {
    return GetMidiIn().Devices();
  } catch (const std::exception&) {
    return {};  // no input layer: live input is unavailable, the program goes on
  }
}
QStringList PlaybackNames() { return AudioDeviceNames(true); }
QStringList CaptureNames() { return AudioDeviceNames(false); }

}  // namespace devices
