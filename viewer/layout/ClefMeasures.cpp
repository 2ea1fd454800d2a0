/*
 * Sorts a track's notes into measures in one pass and fixes a clef for each from its average note
 * number. Both public constructors only supply a function from time to measure index and delegate
 * to the private one. GetClef later asks that same function.
 */
#include "viewer/layout/ClefMeasures.h"

#include <algorithm>
#include <cstdint>

namespace clefwarden {

namespace {

constexpr int MiddleC = 60;
constexpr int TrebleFrom = 65;  // F above middle C
constexpr int BassUpTo = 55;    // G below middle C

}  // namespace

TClefMeasures::TClefMeasures(const std::vector<TMidiNote>& notes, int measurelen)
    // A measure of no length would never end; such a track is one long measure.
    : TClefMeasures(notes, [measure = int64_t(std::max(measurelen, 1))](int time) {
        return int64_t(time) / measure;
      }) {}

TClefMeasures::TClefMeasures(const std::vector<TMidiNote>& notes, const TMeterMap& meter)
    : TClefMeasures(notes, [&meter](int time) { return meter.MeasureIndex(time); }) {}

TClefMeasures::TClefMeasures(const std::vector<TMidiNote>& notes, TMeasureOf measureOf_)
    : measureOf(std::move(measureOf_)) {
  if (!notes.empty()) {
    int64_t sum = 0;
    for (const TMidiNote& note : notes) sum += note.NoteNumber;
    // Integer division drops the fraction: notes 59 and 60 average 59, which gives bass.
    mainclef = sum / int64_t(notes.size()) < MiddleC ? TClef::Bass : TClef::Treble;
  }

  TClef clef = mainclef;
  size_t next = 0;
  for (int64_t m = 0; next < notes.size(); ++m) {
    int64_t sum = 0;
    int64_t count = 0;
    // The test is <= and not ==, so a note whose index lies below m is still consumed and the
    // outer loop can end.
    for (; next < notes.size() && measureOf(notes[next].StartTime) <= m; ++next) {
      sum += notes[next].NoteNumber;
      ++count;
    }
    const int64_t average = count > 0 ? sum / count : 0;
    if (average == 0) {
      // An empty measure keeps the clef it follows.
    } else if (average >= TrebleFrom) {
      clef = TClef::Treble;
    } else if (average <= BassUpTo) {
      clef = TClef::Bass;
    } else {
      clef = mainclef;
    }
    clefs.push_back(clef);
  }
  // The extra entry keeps clefs non-empty even without notes, which back() in GetClef relies on.
  clefs.push_back(clef);
}

TClef TClefMeasures::GetClef(int starttime) const {
  const int64_t index = std::max<int64_t>(measureOf(starttime), 0);
  return uint64_t(index) < clefs.size() ? clefs[size_t(index)] : clefs.back();
}

}  // namespace clefwarden
