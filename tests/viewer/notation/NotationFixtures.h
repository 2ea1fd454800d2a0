#pragma once
// Whole files that several tests read.
#include "tests/viewer/notation/MidiBytes.h"

namespace notation_fixtures {

using midi_bytes::Bytes;
using midi_bytes::Track;

// Shaped like a Zentrillo export: format 1, division 96, a conductor chunk, four named melodic
// chunks with program changes and controllers (one without notes) and a drum chunk on channel 9.
inline Bytes ZentrilloExport() {
  Track conductor;
  conductor.Meta(0, 0x21, Bytes{0})
      .Name("My Song")
      .Meta(0, 0x02, "(c) me")
      .TimeSig(0, 4, 2)
      .Meta(0, 0x59, Bytes{0, 0})
      .Tempo(0, 500000)
      .End();
  Track piano;
  piano.Meta(0, 0x21, Bytes{0})
      .Name("Melody")
      .Program(0, 0, 0)
      .Raw(0, {0xB0, 7, 100})
      .Raw(0, {10, 64})
      .Note(0, 0, 60, 96)
      .Note(0, 0, 64, 96)
      .Note(0, 0, 67, 192)
      .End();
  Track bass;
  bass.Name("Bass").Program(0, 1, 33).Note(0, 1, 36, 384).End();
  Track strings;
  strings.Name("Chords")
      .Program(0, 2, 48)
      .On(0, 2, 60)
      .On(0, 2, 64)
      .Off(384, 2, 60)
      .Off(0, 2, 64)
      .End();
  Track empty;
  empty.Name("Picked").Program(0, 3, 24).Raw(0, {0xB3, 7, 90}).End();
  Track drums;
  drums.Meta(0, 0x21, Bytes{0})
      .Name("Percussion")
      .Program(0, 9, 0)
      .Raw(0, {0xB9, 7, 100})
      .Note(0, 9, 36, 24)
      .Note(72, 9, 38, 24)
      .End();
  return midi_bytes::Smf(1, 96, {conductor, piano, bass, strings, empty, drums});
}

// A karaoke file: chunk 1 named "Soft Karaoke", chunk 2 "Words" with "/Twin" and "kle", the
// melody in chunk 3.
inline Bytes SoftKaraoke() {
  Track conductor;
  conductor.Tempo(0, 600000).End();
  Track id;
  id.Name("Soft Karaoke").Meta(0, 0x01, "@KMIDI KARAOKE FILE").End();
  Track words;
  words.Name("Words")
      .Meta(0, 0x01, "@TTwinkle")
      .Meta(96, 0x01, "/Twin")
      .Meta(96, 0x01, "kle")
      .End(96);
  Track melody;
  melody.Name("Melody")
      .Program(0, 0, 73)
      .Note(96, 0, 60, 96)
      .Note(0, 0, 60, 96)
      .Note(0, 0, 67, 96)
      .End();
  return midi_bytes::Smf(1, 120, {conductor, id, words, melody});
}

}  // namespace notation_fixtures
