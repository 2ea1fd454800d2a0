// Which runs of chords share a beam, and lining up the stem ends of a beamed run.
#include <cstdlib>

#include "viewer/symbols/ChordSymbol.h"

namespace clefwarden {

namespace {

bool IsTime(const TTimeSignature& time, int numerator, int denominator) {
  return time.Numerator() == numerator && time.Denominator() == denominator;
}

// Chords with two stems keep their beaming stem's direction: they must all agree.
bool TwoStemChordsAgree(const std::vector<TChordSymbol*>& chords) {
  const TStem* seen = nullptr;
  for (const TChordSymbol* chord : chords) {
    if (!chord->HasTwoStems()) continue;
    if (seen != nullptr && chord->Stem()->Direction() != seen->Direction()) return false;
    seen = chord->Stem();
  }
  return true;
}

// The direction a run's stems take: that of the first chord with two stems, when there is
// one, else the one the run's outer notes call for.
int RunDirection(const std::vector<TChordSymbol*>& chords) {
  for (const TChordSymbol* chord : chords)
    if (chord->HasTwoStems()) return chord->Stem()->Direction();
  const TStem* first = chords.front()->Stem();
  const TStem* last = chords.back()->Stem();
  const TWhiteNote a = first->Direction() == StemUp ? first->Top() : first->Bottom();
  const TWhiteNote b = last->Direction() == StemUp ? last->Top() : last->Bottom();
  return StemDirectionFor(a, b, chords.front()->Clef_());
}

// Two stems: the end further in moves half the way towards the other.
void BringEndsCloser(TStem& first, TStem& last, int direction) {
  if (first.Duration() == TNoteDuration::DottedEighth &&
      last.Duration() == TNoteDuration::Sixteenth)
    first.SetEnd(WhiteNoteShift(first.End(), direction == StemUp ? 2 : -2));
  const int between = WhiteNoteDistance(first.End(), last.End());
  const int half = std::abs(between) / 2;
  if (direction == StemUp) {
    if (between >= 0)
      last.SetEnd(WhiteNoteShift(last.End(), half));
    else
      first.SetEnd(WhiteNoteShift(first.End(), half));
  } else {
    if (between <= 0)
      last.SetEnd(WhiteNoteShift(last.End(), -half));
    else
      first.SetEnd(WhiteNoteShift(first.End(), -half));
  }
}

// Three or more stems: the ends meet the outermost one, slanting by at most two steps and only
// when the outermost end is at one end of the run.
void LineUpEnds(const std::vector<TChordSymbol*>& chords, int direction) {
  TStem& first = *chords.front()->Stem();
  TStem& middle = *chords[1]->Stem();
  TStem& last = *chords.back()->Stem();
  if (direction == StemUp) {
    TWhiteNote top = first.End();
    for (const TChordSymbol* chord : chords) top = HigherWhiteNote(chord->Stem()->End(), top);
    if (top == first.End() && WhiteNoteDistance(top, last.End()) >= 2) {
      middle.SetEnd(WhiteNoteShift(top, -1));
      last.SetEnd(WhiteNoteShift(top, -2));
    } else if (top == last.End() && WhiteNoteDistance(top, first.End()) >= 2) {
      first.SetEnd(WhiteNoteShift(top, -2));
      middle.SetEnd(WhiteNoteShift(top, -1));
    } else {
      first.SetEnd(top);
      middle.SetEnd(top);
      last.SetEnd(top);
    }
  } else {
    TWhiteNote bottom = first.End();
    for (const TChordSymbol* chord : chords) bottom = LowerWhiteNote(chord->Stem()->End(), bottom);
    if (bottom == first.End() && WhiteNoteDistance(last.End(), bottom) >= 2) {
      middle.SetEnd(WhiteNoteShift(bottom, 1));
      last.SetEnd(WhiteNoteShift(bottom, 2));
    } else if (bottom == last.End() && WhiteNoteDistance(first.End(), bottom) >= 2) {
      middle.SetEnd(WhiteNoteShift(bottom, 1));
      first.SetEnd(WhiteNoteShift(bottom, 2));
    } else {
      first.SetEnd(bottom);
      middle.SetEnd(bottom);
      last.SetEnd(bottom);
    }
  }
  for (size_t i = 2; i + 1 < chords.size(); ++i) chords[i]->Stem()->SetEnd(middle.End());
}

// 6/8, 9/8, 12/8: beats of three eighths.
bool IsCompound(const TTimeSignature& time) {
  return time.Denominator() == 8 && time.Numerator() > 3 && time.Numerator() % 3 == 0;
}

}  // namespace

bool TChordSymbol::CanCreateBeam(const std::vector<TChordSymbol*>& chords,
                                 const TTimeSignature& time, bool startQuarter) {
  if (chords.empty()) return false;
  const int measureLength = std::max(time.Measure(), 1);
  const int measureStart = chords.front()->StartTime() / measureLength * measureLength;
  return CanCreateBeam(chords, time, startQuarter, measureStart, measureStart + measureLength);
}

bool TChordSymbol::CanCreateBeam(const std::vector<TChordSymbol*>& chords,
                                 const TTimeSignature& time, bool startQuarter, int measureStart,
                                 int measureEnd) {
  const size_t N = chords.size();
  // Beamed runs hold 2, 3, 4 or 6 chords; the sheet asks for no other size.
  if (N != 2 && N != 3 && N != 4 && N != 6) return false;
  const TStem* first = chords.front()->Stem();
  const TStem* last = chords.back()->Stem();
  if (first == nullptr || last == nullptr) return false;

  const int q = time.Quarter();
  // The position in the measure.
  const int s = chords.front()->StartTime() - measureStart;
  const bool compound = IsCompound(time);
  const TNoteDuration dur = first->Duration();
  const bool dotted8to16 =
      N == 2 && dur == TNoteDuration::DottedEighth && last->Duration() == TNoteDuration::Sixteenth;

  switch (dur) {
    case TNoteDuration::Whole:
    case TNoteDuration::Half:
    case TNoteDuration::DottedHalf:
    case TNoteDuration::Quarter:
    case TNoteDuration::DottedQuarter:
      return false;
    case TNoteDuration::DottedEighth:
      if (!dotted8to16) return false;
      break;
    default:
      break;
  }

  if (N == 6) {
    if (dur != TNoteDuration::Eighth) return false;
    // Eighths in 6/8 are beamed in threes, a beat each.
    if (!IsTime(time, 3, 4) && !IsTime(time, 6, 4)) return false;
    if (IsTime(time, 6, 4) && q > 0 && s % (3 * q) > q / 6) return false;
  } else if (N == 4) {
    if (IsTime(time, 3, 8)) return false;
    const int num = time.Numerator();
    if (num != 2 && num != 4 && num != 8 && dur != TNoteDuration::Sixteenth) return false;
    int beat = q;
    if (dur == TNoteDuration::Eighth)
      beat = 2 * q;
    else if (dur == TNoteDuration::ThirtySecond)
      beat = q / 2;
    if (beat > 0 && s % beat > q / 6) return false;
  } else if (N == 3) {
    if (dur != TNoteDuration::Triplet && !(dur == TNoteDuration::Eighth && compound)) return false;
    const int beat = compound ? (q / 2) * 3 : q;
    if (beat > 0 && s % beat > q / 6) return false;
  } else if (startQuarter && q > 0) {
    if (s % q > q / 6.0) return false;
  }

  // In compound time no beam reaches over a beat of three eighths.
  const int group = (q / 2) * 3;
  for (const TChordSymbol* chord : chords) {
    if (chord->StartTime() < measureStart || chord->StartTime() >= measureEnd) return false;
    if (compound && group > 0 && (chord->StartTime() - measureStart) / group != s / group)
      return false;
    const TStem* stem = chord->Stem();
    if (stem == nullptr) return false;
    if (!dotted8to16 && stem->Duration() != dur) return false;
    if (stem->isBeam()) return false;
  }

  if (!TwoStemChordsAgree(chords)) return false;
  const int direction = RunDirection(chords);
  if (direction == StemUp) return std::abs(WhiteNoteDistance(first->Top(), last->Top())) < 11;
  return std::abs(WhiteNoteDistance(first->Bottom(), last->Bottom())) < 11;
}

void TChordSymbol::CreateBeam(const std::vector<TChordSymbol*>& chords, int spacing) {
  if (chords.size() < 2) return;
  for (const TChordSymbol* chord : chords)
    if (chord->Stem() == nullptr) return;
  const int direction = RunDirection(chords);
  for (TChordSymbol* chord : chords) chord->Stem()->ChangeDirection(direction);

  TStem& first = *chords.front()->Stem();
  TStem& last = *chords.back()->Stem();
  if (chords.size() == 2)
    BringEndsCloser(first, last, direction);
  else
    LineUpEnds(chords, direction);

  first.SetPair(&last, spacing);
  for (size_t i = 1; i < chords.size(); ++i) chords[i]->Stem()->SetReceiver(true);
}

}  // namespace clefwarden
