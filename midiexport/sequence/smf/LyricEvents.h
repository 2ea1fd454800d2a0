#pragma once
// Whether a Standard MIDI File holds lyrics: a lyric meta event (FF 05) with some text in one
// of its track chunks. The export writes none, so lyrics in the score view's file were saved
// into it by the score program.
//
// The file is walked as its chunk and event layout says, never past its end; the walk stops
// where a chunk or an event is damaged, and what follows is not looked at. Bytes that do not
// begin with a header chunk hold no lyrics.
#include <QByteArray>

namespace midiseq {

bool HoldsLyrics(const QByteArray& smf);

}  // namespace midiseq
