#include "viewer/layout/MeterMap.h"

#include <algorithm>
#include <cstdint>

#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

// Rounds towards minus infinity.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool SameNumbers(const TTimeSignature& a, const TTimeSignature& b) {
  return a.Numerator() == b.Numerator() && a.Denominator() == b.Denominator();
}

}  // namespace

TMeterMap::TMeterMap(const TTimeSignature& time, int start)
    : TMeterMap(std::vector<TMeterSpan>{{start, time}}) {}

TMeterMap::TMeterMap(std::vector<TMeterSpan> spans) : spans_(std::move(spans)) {
  int64_t count = 0;
  for (size_t k = 0; k < spans_.size(); ++k) {
    firstIndex_.push_back(count);
    if (k + 1 < spans_.size()) {
      const int64_t span = int64_t(spans_[k + 1].start) - spans_[k].start;
      const int64_t length = Length(spans_[k]);
      count += (span + length - 1) / length;
    }
  }
}

int64_t TMeterMap::Length(const TMeterSpan& span) {
  // A measure of no length would never be passed.
  return std::max(span.time.Measure(), 1);
}

TMeterMap TMeterMap::OfFile(const TMidiFile& file, int start, int shift) {
  const TTimeSignature& own = *file.Time();
  struct TEvent {
    int64_t tick;
    int numerator;
    int denominator;
  };
  std::vector<TEvent> events;
  for (const auto& chunk : file.Events())
    for (const TMidiEvent& e : chunk)
      if (e.EventFlag == kEventMeta && e.Metaevent == kMetaTimeSignature && e.Numerator != 0)
        events.push_back({int64_t(e.StartTime) + shift, e.Numerator, e.Denominator});
  // The first event of a tick, in file order, is the one that counts there.
  std::stable_sort(events.begin(), events.end(),
                   [](const TEvent& a, const TEvent& b) { return a.tick < b.tick; });

  std::vector<TMeterSpan> spans{{start, own}};
  int64_t lastTick = INT64_MIN;
  for (const TEvent& e : events) {
    if (e.tick == lastTick) continue;
    lastTick = e.tick;
    TTimeSignature time(e.numerator, e.denominator, own.Quarter(), own.Tempo());
    if (e.tick <= start) {
      spans.front().time = time;
      continue;
    }
    if (e.tick > INT32_MAX) break;
    const TMeterSpan& last = spans.back();
    const bool onBar = (e.tick - last.start) % Length(last) == 0;
    if (SameNumbers(time, last.time) && onBar) continue;
    spans.push_back({int(e.tick), time});
  }
  return TMeterMap(std::move(spans));
}

size_t TMeterMap::SpanIndex(int time) const {
  const auto after = std::upper_bound(spans_.begin() + 1, spans_.end(), time,
                                      [](int t, const TMeterSpan& span) { return t < span.start; });
  return size_t(after - spans_.begin()) - 1;
}

const TMeterSpan& TMeterMap::SpanAt(int time) const {
  return spans_[SpanIndex(time)];
}

int TMeterMap::MeasureStart(int time) const {
  const TMeterSpan& span = SpanAt(time);
  const int64_t length = Length(span);
  return int(span.start + FloorDiv(int64_t(time) - span.start, length) * length);
}

int TMeterMap::MeasureEnd(int time) const {
  const size_t k = SpanIndex(time);
  int64_t end = int64_t(MeasureStart(time)) + Length(spans_[k]);
  if (k + 1 < spans_.size()) end = std::min<int64_t>(end, spans_[k + 1].start);
  return int(std::min<int64_t>(end, INT32_MAX));
}

int64_t TMeterMap::MeasureIndex(int time) const {
  const size_t k = SpanIndex(time);
  return firstIndex_[k] + FloorDiv(int64_t(time) - spans_[k].start, Length(spans_[k]));
}

}  // namespace clefwarden
