#pragma once
// Reads a Standard MIDI File (also inside a RIFF wrapper) from bytes into tracks of raw
// events and the tempo map. Knows no windows: a failure comes back as a value, and the caller
// decides what to show.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/playback/MidiFile3.h"

namespace clefwarden::playback {

enum class TReadFailure {
  None,
  Header,          // no "MThd" (also after a RIFF wrapper), or a header length other than 6
  TrackId,         // a track does not begin with "MTrk"
  SysExContinue,   // a system-exclusive continuation was expected, another byte found
  StatusRequired,  // a data byte without running status
  ZeroDivision,    // a time division of 0: no tick can be converted
};

struct TParseResult {
  TReadFailure Failure = TReadFailure::None;
  int64_t FailurePosition = 0;  // read position just after the offending byte

  int64_t FileSize = 0;
  uint16_t Format = 0;
  uint16_t HeaderTrackCount = 0;
  std::vector<std::unique_ptr<TMidiTrack>> Tracks;
  TTempoMap TempoMap;  // sorted by tick, with times
  TTimeSig TimeSignature;
  uint16_t TickUnit = 0;
  uint16_t TicksPerQuarter = 0;
  uint32_t Duration = 0;   // milliseconds
  uint32_t PlayTicks = 0;  // length in ticks
};

// Reads the whole file image. Result.Failure says whether it succeeded.
TParseResult ParseMidiFile(const QByteArray& Data);

// The message for a failure, naming the file without its folder; empty for failures that are
// not shown.
QString ReadErrorText(const TParseResult& Result, const QString& FileName);

// Nearest whole number, halves to even, held to 0 .. 2^32 - 1.
uint32_t RoundToUnsigned(long double v);

}  // namespace clefwarden::playback
