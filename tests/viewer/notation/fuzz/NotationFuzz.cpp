// libFuzzer target: the notation model read from any bytes must neither crash nor hang, and what
// it made must be usable by what comes after reading.
#include <QTextStream>
#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/notation/MidiFile.h"
#include "viewer/notation/NotationDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const clefwarden::TMidiFile file(std::span<const uint8_t>(data, size), QStringLiteral("fuzz"));
  QString text;
  QTextStream out(&text);
  clefwarden::DumpNotation(file, out);
  if (!file.Valid()) return 0;
  const clefwarden::TTimeSignature& time = *file.Time();
  for (const clefwarden::TMidiTrack& track : file.Tracks()) {
    const clefwarden::TMidiTrack part = track.Clone(0, file.EndTime());
    for (const clefwarden::TMidiNote& note : part.Notes()) {
      time.GetMeasure(note.StartTime);
      time.DurationToTime(time.GetNoteDuration(note.Duration));
    }
  }
  return 0;
}
