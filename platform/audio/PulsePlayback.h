#pragma once
// A playback stream straight on the PulseAudio server, for the RtAudio back end's "pulse" API.
// RtAudio's own PulseAudio stream cannot be paused without emptying it, after which it takes a
// whole buffer at once; this one is corked while its user has nothing to play, so that neither
// the program nor the server does any work for it, and it goes on from its buffered audio when
// uncorked.
//
// The device callback runs on the stream's main loop thread, in blocks of at most the request's
// buffer size. PauseAfterCallback is called from within it; Resume from any thread.
#include <QString>
#include <memory>

#include "platform/audio/DeviceBackend.h"

namespace platform::audio {

// Opens a playback stream on the sink whose description is `description` (the names RtAudio
// lists), or on the server's default sink when there is none of that name; null with `error`
// set when the server or the stream cannot be reached.
std::unique_ptr<BackendStream> OpenPulsePlayback(const StreamRequest& request,
                                                 const QString& description, QString* error);

}  // namespace platform::audio
