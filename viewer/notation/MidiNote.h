#pragma once
// One note of a note track, a plain value. Times are in pulses (ticks of the file's division).
#include <cstdint>

namespace clefwarden {

struct TMidiNote {
  int32_t StartTime = 0;
  int32_t EndTime = 0;
  int32_t Channel = 0;
  int32_t NoteNumber = 0;
  // 0 while the note's note off has not been met.
  int32_t Duration = 0;

  static TMidiNote Create(int32_t starttime, int32_t channel, int32_t notenumber,
                          int32_t duration) {
    return TMidiNote{starttime, starttime + duration, channel, notenumber, duration};
  }
  void SetEndTime(int32_t t) {
    EndTime = t;
    Duration = t - StartTime;
  }
  bool operator==(const TMidiNote&) const = default;
};

// The order of every note sort: by start time, then by note number.
inline int CompareNotes(const TMidiNote& a, const TMidiNote& b) {
  if (a.StartTime != b.StartTime) return a.StartTime < b.StartTime ? -1 : 1;
  return a.NoteNumber - b.NoteNumber;
}

}  // namespace clefwarden
