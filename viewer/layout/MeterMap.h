#pragma once
// The time signatures of a sheet and the measures they make. Every time signature of the file
// is used from its tick on and starts its measures there; the measure before a change that
// falls between two bars is cut short at the change. Times are pulses.
#include <cstdint>
#include <vector>

#include "viewer/notation/TimeSignature.h"

namespace clefwarden {

class TMidiFile;

struct TMeterSpan {
  int start = 0;  // the bar that opens its first measure
  TTimeSignature time;
};

class TMeterMap {
 public:
  // One signature from `start` on.
  TMeterMap(const TTimeSignature& time, int start);
  // The file's time-signature events (a numerator above 0), each from its tick moved by
  // `shift`; the one in force at `start` (the file's first when none is) begins there. A
  // signature that repeats the one before it on one of its bars changes nothing.
  static TMeterMap OfFile(const TMidiFile& file, int start, int shift);

  const std::vector<TMeterSpan>& Spans() const { return spans_; }
  // The span in force at `time`: the first for times before its start.
  const TMeterSpan& SpanAt(int time) const;
  const TTimeSignature& TimeAt(int time) const { return SpanAt(time).time; }
  // The bar that opens the measure holding `time`, and the one that closes it (after `time`).
  int MeasureStart(int time) const;
  int MeasureEnd(int time) const;
  // The measure holding `time`, counted from 0 at the first span's start (negative before).
  int64_t MeasureIndex(int time) const;

 private:
  explicit TMeterMap(std::vector<TMeterSpan> spans);
  size_t SpanIndex(int time) const;
  static int64_t Length(const TMeterSpan& span);

  std::vector<TMeterSpan> spans_;
  std::vector<int64_t> firstIndex_;  // measures before each span
};

}  // namespace clefwarden
