/*
 * Derives the measure length from a time signature once, then converts between pulse counts and
 * note values. Classification accepts ranges of lengths, while the reverse conversion gives one
 * nominal length for each value, so a round trip can change a duration.
 */
#include "viewer/notation/TimeSignature.h"

#include <algorithm>

namespace clefwarden {

TTimeSignature::TTimeSignature(int32_t numerator, int32_t denominator, int32_t quarternote,
                               int32_t tempo)
    : Fnumerator(numerator), Fdenominator(denominator), Fquarternote(quarternote), Ftempo(tempo) {
  // Denominators below 4 have their own branch because denominator / 4 would be 0 and then divide.
  // With a quarter of 480, 6/8 gives a beat of 480 / 2 = 240 and a measure of 1440.
  int32_t beat = denominator < 4 ? 2 * quarternote : quarternote / (denominator / 4);
  // A short quarter note with a long denominator (1 pulse at /128) would make the beat, and with
  // it the measure that the sheet divides by, 0 pulses long.
  beat = std::max(beat, 1);
  Fmeasure = Fnumerator * beat;
}

int32_t TTimeSignature::GetMeasure(int32_t time) const {
  // A measure length of zero or less puts every time in measure 0 instead of dividing by it.
  return Fmeasure > 0 ? time / Fmeasure : 0;
}

TNoteDuration TTimeSignature::GetNoteDuration(int32_t duration) const {
  // The limits fall from longest to shortest, so the first match wins and their order matters.
  // With a quarter of 480 the whole is 1920: a quarter starts at 420, a dotted eighth at 300, an
  // eighth at 180 and a triplet at 150. A length of 400 therefore counts as a dotted eighth.
  const int32_t whole = 4 * Fquarternote;
  if (duration >= whole * 28 / 32) return TNoteDuration::Whole;
  if (duration >= whole * 20 / 32) return TNoteDuration::DottedHalf;
  if (duration >= whole * 14 / 32) return TNoteDuration::Half;
  if (duration >= whole * 10 / 32) return TNoteDuration::DottedQuarter;
  if (duration >= whole * 7 / 32) return TNoteDuration::Quarter;
  if (duration >= whole * 5 / 32) return TNoteDuration::DottedEighth;
  if (duration >= whole * 6 / 64) return TNoteDuration::Eighth;
  if (duration >= whole * 5 / 64) return TNoteDuration::Triplet;
  if (duration >= whole * 3 / 64) return TNoteDuration::Sixteenth;
  return TNoteDuration::ThirtySecond;
}

TNoteDuration TTimeSignature::GetStemDuration(TNoteDuration dur) {
  switch (dur) {
    case TNoteDuration::DottedEighth:
      return TNoteDuration::Eighth;
    case TNoteDuration::DottedQuarter:
      return TNoteDuration::Quarter;
    case TNoteDuration::DottedHalf:
      return TNoteDuration::Half;
    default:
      return dur;
  }
}

int32_t TTimeSignature::DurationToTime(TNoteDuration dur) const {
  const int32_t q = Fquarternote;
  // Each halving rounds down before the next. A quarter of 30 gives 15, then 7, so a dotted eighth
  // is 21.
  const int32_t eighth = q / 2;
  const int32_t sixteenth = eighth / 2;
  switch (dur) {
    case TNoteDuration::ThirtySecond:
      return sixteenth / 2;
    case TNoteDuration::Sixteenth:
      return sixteenth;
    case TNoteDuration::Triplet:
      return q / 3;
    case TNoteDuration::Eighth:
      return eighth;
    case TNoteDuration::DottedEighth:
      return 3 * sixteenth;
    case TNoteDuration::Quarter:
      return q;
    case TNoteDuration::DottedQuarter:
      return 3 * eighth;
    case TNoteDuration::Half:
      return 2 * q;
    case TNoteDuration::DottedHalf:
      return 3 * q;
    case TNoteDuration::Whole:
      return 4 * q;
  }
  return q;
}

QString TTimeSignature::ToString() const {
  return QStringLiteral("TimeSignature=%1/%2 quarter=%3 tempo=%4")
      .arg(Fnumerator)
      .arg(Fdenominator)
      .arg(Fquarternote)
      .arg(Ftempo);
}

}  // namespace clefwarden
