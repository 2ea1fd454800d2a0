#pragma once
// The time signature of a sheet with its quarter-note length in pulses, the measure length and
// the tempo; classifies note lengths into the note values the symbols draw. Set once.
#include <QString>
#include <cstdint>

namespace clefwarden {

enum class TNoteDuration {
  ThirtySecond,
  Sixteenth,
  Triplet,
  Eighth,
  DottedEighth,
  Quarter,
  DottedQuarter,
  Half,
  DottedHalf,
  Whole
};

class TTimeSignature {
 public:
  // Every numerator is kept as given: 5/4 has measures of five quarters.
  TTimeSignature(int32_t numerator, int32_t denominator, int32_t quarternote, int32_t tempo);

  int32_t Numerator() const { return Fnumerator; }
  int32_t Denominator() const { return Fdenominator; }
  int32_t Quarter() const { return Fquarternote; }
  int32_t Measure() const { return Fmeasure; }
  int32_t Tempo() const { return Ftempo; }

  // The measure holding `time`, from 0.
  int32_t GetMeasure(int32_t time) const;
  TNoteDuration GetNoteDuration(int32_t duration) const;
  static TNoteDuration GetStemDuration(TNoteDuration dur);
  int32_t DurationToTime(TNoteDuration dur) const;
  QString ToString() const;

 private:
  int32_t Fnumerator;
  int32_t Fdenominator;
  int32_t Fquarternote;
  int32_t Fmeasure;
  int32_t Ftempo;
};

}  // namespace clefwarden
