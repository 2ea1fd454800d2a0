#pragma once
// Small files where a lyric or an event was once lost or misplaced: a lyric on a track split
// from a multi-channel chunk, karaoke lyrics on a two-channel melody, at tick 0 and on a track
// that is not the melody, running status after a meta event, a data byte of 0x80 and ticks past
// 2^32. The command-line test and the window test share them.
#include <string>
#include <vector>

#include "tests/viewer/notation/MidiBytes.h"

namespace kept_events {

using midi_bytes::Bytes;
using midi_bytes::Track;

// Format 1: a tempo chunk and one chunk with the notes of channels 0 and 1 at 0 and 96, which
// the sheet shows as tracks 1 and 2.
inline Bytes SplitChunk() {
  Track tempo, notes;
  tempo.Tempo(0, 500000).End();
  notes.On(0, 0, 60).On(0, 1, 48).Off(96, 0, 60).Off(0, 1, 48);
  notes.On(0, 0, 62).On(0, 1, 50).Off(96, 0, 62).Off(0, 1, 50).End();
  return midi_bytes::Smf(1, 96, {tempo, notes});
}

inline Track KaraokeId() {
  Track id;
  id.Name("Soft Karaoke").Meta(0, 0x01, "@KMIDI KARAOKE FILE").End();
  return id;
}

// "Words" with "/Twin" at 96, "kle" at 192 and "twin" at 288.
inline Track Words() {
  Track words;
  words.Name("Words").Meta(0, 0x01, "@TTwinkle").Meta(96, 0x01, "/Twin").Meta(96, 0x01, "kle");
  words.Meta(96, 0x01, "twin").End(96);
  return words;
}

// A karaoke file whose melody chunk has notes on channels 0 (96, 192, 288) and 1 (96): the sheet
// splits it into tracks 1 and 2 and shows the words under track 1.
inline Bytes KaraokeTwoChannelMelody() {
  Track tempo, melody;
  tempo.Tempo(0, 500000).End();
  melody.Name("Melody").On(96, 0, 60).On(0, 1, 55).Off(96, 0, 60).Off(0, 1, 55);
  melody.Note(0, 0, 62, 96).Note(0, 0, 67, 96).End();
  return midi_bytes::Smf(1, 96, {tempo, KaraokeId(), Words(), melody});
}

// A karaoke file whose melody (chunk 3) begins at tick 0, with a bass (chunk 4) on notes at 48
// and 240, where the melody has none.
inline Bytes KaraokeWithBass() {
  Track tempo, melody, bass;
  tempo.Tempo(0, 500000).End();
  melody.Name("Melody").Note(0, 0, 64, 96).Note(0, 0, 60, 96).Note(0, 0, 62, 96);
  melody.Note(0, 0, 67, 96).End();
  bass.Name("Bass").Note(48, 1, 36, 192).Note(0, 1, 43, 96).End();
  return midi_bytes::Smf(1, 96, {tempo, KaraokeId(), Words(), melody, bass});
}

// Notes 60, 62 and 64 at 0: the second and third by running status behind a text event.
inline Bytes RunningStatusAfterMeta() {
  Track t;
  t.On(0, 0, 60).Meta(0, 0x01, "x").Raw(0, {62, 100}).Raw(0, {64, 100});
  t.Off(96, 0, 60).Raw(0, {0x80, 62, 0}).Raw(0, {64, 0}).End();
  return midi_bytes::Smf(0, 96, {t});
}

// Note 60, then a note on whose velocity byte is 0x80, then its note off.
inline Bytes DataByte0x80() {
  Track t;
  t.Note(0, 0, 60, 96).Raw(0, {0x90, 62, 0x80}).Off(96, 0, 62).End();
  return midi_bytes::Smf(0, 96, {t});
}

// Note 60, seventeen text events 2^28 - 1 ticks apart, then note 62: past 2^32 ticks.
inline Bytes TicksPast32Bits() {
  Track t;
  t.Note(0, 0, 60, 96);
  for (int i = 0; i < 17; ++i) t.Meta(0x0FFFFFFF, 0x01, "x");
  t.Note(0, 0, 62, 96).End();
  return midi_bytes::Smf(0, 96, {t});
}

}  // namespace kept_events
