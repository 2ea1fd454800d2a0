#pragma once
#include <QString>

// Texts of the shell that name the platform.
namespace shell_messages {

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
