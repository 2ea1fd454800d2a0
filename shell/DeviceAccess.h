#pragma once
// The device lists the shell fills its controls from.
#include <QStringList>

namespace devices {

QStringList MidiOutNames();
QStringList MidiInNames();
QStringList PlaybackNames();
QStringList CaptureNames();

}  // namespace devices
