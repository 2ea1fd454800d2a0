#pragma once
// Small helpers that the audio-file sources share. GUI thread only.
#include <QStringList>

class TFormMain;
class QPlainTextEdit;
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
// The editor's text as rows, and the rows as its text (the caret at the start).
void SetMemoRows(QPlainTextEdit& memo, const QStringList& rows);
QStringList MemoRows(const QPlainTextEdit& memo);

}  // namespace audiofile
