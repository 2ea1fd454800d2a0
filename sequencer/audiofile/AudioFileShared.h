#pragma once
// Small helpers that the audio-file sources share. GUI thread only.
#include <QStringList>

class TFormMain;
namespace platform::audio {
class WavePlayer;
}

namespace audiofile {

bool IsOgg(const TFormMain& f);
// The lyrics editor holds text (an editor with no text holds no line).
bool MemoHasLines(const TFormMain& f);
void FireStop(TFormMain& f);
void FireClose(TFormMain& f);
platform::audio::WavePlayer* WavePlayerOf(TFormMain& f, int track);
// The players' progress and stop events go to the window's handlers.
void HookPlayerEvents(TFormMain& f);

}  // namespace audiofile
