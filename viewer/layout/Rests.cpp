#include "viewer/layout/Rests.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "viewer/symbols/ChordSymbol.h"
#include "viewer/symbols/RestSymbol.h"

namespace clefwarden {

namespace {

// How the measures of a time signature divide: beats of the denominator's note, or of three
// of them in a compound time, gathered into the groups a rest may fill at once.
struct TMeasureShape {
  int beat = 0;
  bool compound = false;
  std::vector<int> groups;  // beats per group, in order
};

TMeasureShape ShapeOf(const TTimeSignature& time) {
  TMeasureShape shape;
  const int n = time.Numerator();
  const int d = time.Denominator();
  if (n <= 0 || d <= 0) return shape;
  shape.compound = n > 3 && n % 3 == 0;
  const int unit = 4 * time.Quarter() / d;
  shape.beat = shape.compound ? 3 * unit : unit;
  const int beats = shape.compound ? n / 3 : n;
  if (beats == 4)
    shape.groups = {2, 2};
  else if (beats == 5)
    shape.groups = {3, 2};
  else
    shape.groups.assign(size_t(beats), 1);
  return shape;
}

// The gap being filled, and how far off the note values its ends may lie.
struct TGap {
  int s;
  int e;
  int slack;
  bool Covers(int start, int end) const { return s <= start + slack && e >= end - slack; }
  bool Meets(int start, int end) const { return s < end - slack && e > start + slack; }
};

class TRestFiller {
 public:
  TRestFiller(TSymbolList& list, const TGap& gap, const TTimeSignature& time)
      : list_(list), gap_(gap), time_(time), shortest_(time.Quarter() / 8) {}

  void Measure(int start, int end) {
    if (gap_.Covers(start, end)) {
      Put(start, TNoteDuration::Whole);
      return;
    }
    const TMeasureShape shape = ShapeOf(time_);
    if (shape.beat <= 0) {
      Halves(start, end - start);
      return;
    }
    for (const int beats : shape.groups) {
      Group(start, beats, shape);
      start += beats * shape.beat;
      if (start >= end) break;
    }
  }

 private:
  // Two beats may share a rest (a half of a measure of four); three never do.
  void Group(int start, int beats, const TMeasureShape& shape) {
    const int length = beats * shape.beat;
    if (!gap_.Meets(start, start + length)) return;
    if (beats == 2 && gap_.Covers(start, start + length) && Try(start, length, shape.compound))
      return;
    for (int k = 0; k < beats; ++k) Beat(start + k * shape.beat, shape);
  }

  // A compound beat takes a dotted rest, or divides 2 + 1.
  void Beat(int start, const TMeasureShape& shape) {
    if (!shape.compound) {
      Halves(start, shape.beat);
      return;
    }
    const int b = shape.beat;
    if (!gap_.Meets(start, start + b)) return;
    if (gap_.Covers(start, start + b) && Try(start, b, true)) return;
    Halves(start, b - b / 3);
    Halves(start + b - b / 3, b / 3);
  }

  void Halves(int start, int length) {
    if (length < std::max(shortest_, 1) || !gap_.Meets(start, start + length)) return;
    if (gap_.Covers(start, start + length) && Try(start, length, false)) return;
    Halves(start, length / 2);
    Halves(start + length / 2, length - length / 2);
  }

  // One rest of `length` pulses at `start`, when a value stands for it.
  bool Try(int start, int length, bool dotted) {
    using D = TNoteDuration;
    static constexpr D values[] = {D::Whole,         D::DottedHalf, D::Half,
                                   D::DottedQuarter, D::Quarter,    D::DottedEighth,
                                   D::Eighth,        D::Sixteenth,  D::ThirtySecond};
    for (const D d : values) {
      if (!dotted && TTimeSignature::GetStemDuration(d) != d) continue;
      const int t = time_.DurationToTime(d);
      if (t > 0 && std::abs(t - length) <= gap_.slack) {
        Put(start, d);
        return true;
      }
    }
    return false;
  }

  void Put(int start, TNoteDuration value) {
    list_.push_back(std::make_unique<TRestSymbol>(std::max(start, gap_.s), value));
  }

  TSymbolList& list_;
  const TGap& gap_;
  const TTimeSignature& time_;
  int shortest_;
};

// Where the chord's drawn time ends: at its longest note value.
int DrawnEnd(const TChordSymbol& chord, const TTimeSignature& time) {
  int longest = 0;
  for (const TNoteData& note : chord.NoteData())
    longest = std::max(longest, time.DurationToTime(note.duration));
  return chord.StartTime() + longest;
}

}  // namespace

void AppendRests(TSymbolList& list, int s, int e, const TMeterMap& meter) {
  int at = s;
  while (e > at) {
    const TTimeSignature& time = meter.TimeAt(at);
    const int measureEnd = meter.MeasureEnd(at);
    const int to = std::min(e, measureEnd);
    const TGap gap{at, to, time.Quarter() / 16};
    TRestFiller(list, gap, time).Measure(meter.MeasureStart(at), measureEnd);
    if (measureEnd <= at) break;
    at = to;
  }
}

TSymbolList AddRests(TSymbolList symbols, const TMeterMap& meter, int from) {
  TSymbolList list;
  list.reserve(symbols.size() * 2);
  int previous = from;
  for (auto& symbol : symbols) {
    const int start = symbol->StartTime();
    // The time signature stands before the first measure and has no time of its own.
    if (start < 0) {
      list.push_back(std::move(symbol));
      continue;
    }
    AppendRests(list, previous, start, meter);
    if (const auto* chord = dynamic_cast<const TChordSymbol*>(symbol.get()))
      previous = std::max(previous, DrawnEnd(*chord, meter.TimeAt(start)));
    else
      previous = start;
    list.push_back(std::move(symbol));
  }
  return list;
}

}  // namespace clefwarden
