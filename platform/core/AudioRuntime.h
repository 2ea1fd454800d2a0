#pragma once
#include <QString>

namespace platform {

// Version text of the audio layer when it can be initialised with at least one device API;
// empty when it cannot. Stands where the program used to read its multimedia runtime version.
QString AudioRuntimeVersion();

}  // namespace platform

namespace platform {

// True when recordings can be written as Ogg Vorbis.
bool OggVorbisWritable();

}  // namespace platform
