#pragma once
#include <QString>

// Texts of the shell that name the platform.
namespace shell_messages {

// The playback device went away while open (unplugged, its sound server ended or dropped us).
inline QString AudioOutputLost(const QString& device, const QString& why) {
  return QStringLiteral(
             "The audio playback device \"%1\" stopped working (%2). The audio file, the wave "
             "tracks and the built-in synthesizer are silent until you choose a playback device "
             "in the properties.")
      .arg(device.isEmpty() ? QStringLiteral("default") : device, why);
}

inline const QString kNoPlayback = QStringLiteral(
    "Audio playback device could not be found. Please open the sound settings of your desktop "
    "and select and enable some playback device.");
inline const QString kNoRecord = QStringLiteral(
    "Audio record device could not be found. Please open the sound settings of your desktop and "
    "select and enable some record device.");
inline const QString kSynthPackage = QStringLiteral(
    "\"musescore-general-soundfont-small\" from "
    "\"https://packages.debian.org/bookworm/musescore-general-soundfont-small\".");
// At show time the message spells "Midi Out"; the device list's handler spells "Midi out".
inline const QString kNoMidiOutAtShow =
    QStringLiteral(
        "Midi Out device could not be found. Zentrillo requires Midi Out device. Please, install "
        "the free ") +
    kSynthPackage;
inline const QString kNoMidiOut =
    QStringLiteral(
        "Midi out device could not be found. Zentrillo requires midi out device. Please, install "
        "the free ") +
    kSynthPackage;
inline const QString kNoAudioRuntime = QStringLiteral(
    "This program requires the RtAudio audio component installed on your computer. Please "
    "download and install the latest version of librtaudio from "
    "\"https://packages.debian.org/bookworm/librtaudio6\".");
inline const QString kNoOggVorbis =
    QStringLiteral("The program is not correctly installed, library file missing.");

}  // namespace shell_messages
