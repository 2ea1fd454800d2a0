// Display copies of the note tracks and the transforms that make a score of them: close start
// times combined, durations stretched to note values, tracks merged and split into a treble and
// a bass staff, shifting and transposing; and the guesses for the measure length.
//
// Products of pulses, milliseconds and tempos are taken in 64 bits: a division near 32767 with
// a combining interval above 60 ms would overflow 32.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>

#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"

namespace clefwarden {

namespace {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void SetStart(TMidiNote& note, int32_t start) {
  note.StartTime = start;
  note.EndTime = Clamp32(int64_t{start} + note.Duration);
}

void SetDuration(TMidiNote& note, int32_t duration) {
  note.Duration = duration;
  note.EndTime = Clamp32(int64_t{note.StartTime} + duration);
}

void SortNotes(std::vector<TMidiNote>& notes) {
  std::stable_sort(notes.begin(), notes.end(),
                   [](const TMidiNote& a, const TMidiNote& b) { return CompareNotes(a, b) < 0; });
}

// The pulses of `millisec` milliseconds at the tempo of `time`, truncated.
int64_t PulsesOfMillisec(const TTimeSignature& time, int32_t millisec) {
  if (time.Tempo() <= 0) return 0;
  return int64_t{time.Quarter()} * millisec * 1000 / time.Tempo();
}

// Where `start` goes among the combined start times: onto the latest one before it within
// `interval`, else where it is. `p` only moves forward; nothing once it has passed the end.
std::optional<int32_t> CombinedStart(const std::vector<int32_t>& starts, size_t& p, int32_t start,
                                     int64_t interval) {
  while (p < starts.size() && starts[p] < int64_t{start} - interval) ++p;
  if (p == starts.size()) return std::nullopt;
  if (starts[p] < start && int64_t{start} - starts[p] <= interval) return starts[p];
  return start;
}

void AppendOrderMessages(const std::vector<TMidiTrack>& tracks,
                         std::vector<TMidiMessage>* messages) {
  if (!messages) return;
  for (const TMidiTrack& track : tracks) {
    const auto& notes = track.Notes();
    for (size_t i = 1; i < notes.size(); ++i)
      if (notes[i].StartTime < notes[i - 1].StartTime)
        messages->push_back({QStringLiteral("start times not in increasing order"),
                             TMidiMessage::TBox::Message, false});
  }
}

}  // namespace

std::vector<TMidiTrack> TMidiFile::ChangeMidiNotes(const TMidiOptions& options,
                                                   std::vector<TMidiMessage>* messages) const {
  std::vector<TMidiTrack> list;
  // Only a file read whole has a time signature; the others show nothing.
  if (!Ftimesig) return list;
  const bool clip = options.showLyricsIntervalOnly;
  const int32_t lyricsStart = clip ? LyricsStartTime() : 0;
  const int32_t lyricsEnd = clip ? LyricsEndTime() : 0;
  for (size_t i = 0; i < Ftracks.size() && i < options.tracks.size(); ++i) {
    if (!options.tracks[i]) continue;
    list.push_back(clip ? Ftracks[i].Clone(lyricsStart, lyricsEnd) : Ftracks[i].Clone());
  }
  if (list.empty()) return list;

  RoundStartTimes(list, options.combineInterval, *Ftimesig, messages);
  RoundDurations(list, (options.time ? *options.time : *Ftimesig).Quarter());
  if (options.twoStaffs) list = CombineToTwoTracks(std::move(list), Ftimesig->Measure());
  if (options.shifttime != 0) ShiftTime(list, options.shifttime);
  if (options.transpose != 0) Transpose(list, options.transpose);
  return list;
}

void TMidiFile::RoundStartTimes(std::vector<TMidiTrack>& tracks, int32_t millisec,
                                const TTimeSignature& time, std::vector<TMidiMessage>* messages) {
  std::vector<int32_t> starts;
  for (const TMidiTrack& track : tracks)
    for (const TMidiNote& note : track.Notes()) starts.push_back(note.StartTime);
  std::sort(starts.begin(), starts.end());

  const int64_t interval = PulsesOfMillisec(time, millisec);
  // A run of starts, each within the interval of its predecessor as already lowered,
  // collapses onto the run's first.
  for (size_t i = 0; i + 1 < starts.size(); ++i)
    if (int64_t{starts[i + 1]} - starts[i] <= interval) starts[i + 1] = starts[i];

  AppendOrderMessages(tracks, messages);

  for (TMidiTrack& track : tracks) {
    size_t p = 0;
    for (TMidiNote& note : track.Notes()) {
      const std::optional<int32_t> start = CombinedStart(starts, p, note.StartTime, interval);
      if (!start) break;
      if (*start != note.StartTime) SetStart(note, *start);
    }
    SortNotes(track.Notes());

    if (!track.Lyrics()) continue;
    std::vector<TMidiEvent> lyrics = *track.Lyrics();
    size_t q = 0;
    for (TMidiEvent& e : lyrics) {
      const std::optional<int32_t> start = CombinedStart(starts, q, e.StartTime, interval);
      if (!start) break;
      e.StartTime = *start;
    }
    track.SetLyrics(std::move(lyrics));
  }
}

void TMidiFile::RoundDurations(std::vector<TMidiTrack>& tracks, int32_t quarternote) {
  const int32_t values[] = {quarternote, quarternote / 2, quarternote / 3, quarternote / 4};
  for (TMidiTrack& track : tracks) {
    std::vector<TMidiNote>& notes = track.Notes();
    if (notes.size() < 2) continue;
    std::optional<TMidiNote> prev;
    size_t next = 0;
    // The last note keeps its duration.
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
      TMidiNote note = notes[i];
      if (!prev) prev = note;
      // The first later note that starts after this one; notes of one start share it.
      if (i == 0 || notes[i - 1].StartTime != note.StartTime) {
        next = i + 1;
        while (next < notes.size() && notes[next].StartTime <= note.StartTime) ++next;
      }
      const TMidiNote& following = next < notes.size() ? notes[next] : notes.back();
      const int64_t gap = int64_t{following.StartTime} - note.StartTime;

      int32_t dur = 0;
      for (int32_t v : values) {
        if (v <= gap) {
          dur = v;
          break;
        }
      }
      if (note.Duration > dur) dur = note.Duration;
      // A note that follows an equal note seamlessly keeps its length.
      if (int64_t{prev->StartTime} + prev->Duration == note.StartTime &&
          prev->Duration == note.Duration)
        dur = note.Duration;
      SetDuration(note, dur);
      notes[i] = note;
      if (notes[i + 1].StartTime != note.StartTime) prev = note;
    }
  }
}

TMidiTrack TMidiFile::CombineToSingleTrack(const std::vector<TMidiTrack>& tracks) {
  TMidiTrack single(1);
  if (tracks.size() == 1) {
    for (const TMidiNote& note : tracks.front().Notes()) single.AddNote(note);
    return single;
  }
  // The next note of every track; the earliest start, then the lower number, then the earlier
  // track is taken first.
  struct THead {
    int32_t start;
    int32_t number;
    size_t track;
    bool operator>(const THead& o) const {
      return std::tie(start, number, track) > std::tie(o.start, o.number, o.track);
    }
  };
  std::priority_queue<THead, std::vector<THead>, std::greater<>> heads;
  std::vector<size_t> taken(tracks.size(), 0);
  auto pushHead = [&](size_t t) {
    const auto& notes = tracks[t].Notes();
    if (taken[t] < notes.size())
      heads.push({notes[taken[t]].StartTime, notes[taken[t]].NoteNumber, t});
  };
  for (size_t t = 0; t < tracks.size(); ++t) pushHead(t);

  std::vector<TMidiNote>& out = single.Notes();
  while (!heads.empty()) {
    const size_t t = heads.top().track;
    heads.pop();
    const TMidiNote& note = tracks[t].Notes()[taken[t]++];
    pushHead(t);
    if (!out.empty() && out.back().StartTime == note.StartTime &&
        out.back().NoteNumber == note.NoteNumber) {
      SetDuration(out.back(), std::max(out.back().Duration, note.Duration));
    } else {
      out.push_back(note);
    }
  }
  return single;
}

std::vector<TMidiTrack> TMidiFile::SplitTrack(const TMidiTrack& track, int32_t measurelen) {
  std::vector<TMidiTrack> result;
  result.emplace_back(1);
  result.emplace_back(2);
  const std::vector<TMidiNote>& notes = track.Notes();
  // The range of the notes sounding lately, for a note that has no neighbours to go by.
  int64_t prevHigh = 76;
  int64_t prevLow = 45;
  size_t s = 0;
  for (const TMidiNote& note : notes) {
    const int64_t n = note.NoteNumber;
    while (s < notes.size() && notes[s].EndTime < note.StartTime) ++s;

    // ScanNoteRange: the notes sounding with this one, within a measure.
    int64_t high = n;
    int64_t low = n;
    const int64_t windowEnd = std::min<int64_t>(note.EndTime, int64_t{note.StartTime} + measurelen);
    for (size_t j = s; j < notes.size() && notes[j].StartTime < windowEnd; ++j) {
      const TMidiNote& other = notes[j];
      if (other.EndTime < note.StartTime || int64_t{other.StartTime} + measurelen < note.StartTime)
        continue;
      high = std::max<int64_t>(high, other.NoteNumber);
      low = std::min<int64_t>(low, other.NoteNumber);
    }

    // ScanChordRange: the notes starting with this one.
    int64_t chordHigh = n;
    int64_t chordLow = n;
    size_t j = s;
    while (j < notes.size() && notes[j].StartTime < note.StartTime) ++j;
    for (; j < notes.size() && notes[j].StartTime == note.StartTime; ++j) {
      chordHigh = std::max<int64_t>(chordHigh, notes[j].NoteNumber);
      chordLow = std::min<int64_t>(chordLow, notes[j].NoteNumber);
    }

    bool upper;
    if (chordHigh - n > 12 || n - chordLow > 12)
      upper = chordHigh - n <= n - chordLow;
    else if (high - n > 12 || n - low > 12)
      upper = high - n <= n - low;
    else if (chordHigh - chordLow > 12)
      upper = chordHigh - n <= n - chordLow;
    else if (high - low > 12)
      upper = high - n <= n - low;
    else
      upper = prevHigh - n <= n - prevLow;
    result[upper ? 0 : 1].AddNote(note);

    if (high - low > 12) {
      prevHigh = high;
      prevLow = low;
    }
  }
  for (TMidiTrack& staff : result) SortNotes(staff.Notes());
  return result;
}

std::vector<TMidiTrack> TMidiFile::CombineToTwoTracks(std::vector<TMidiTrack> tracks,
                                                      int32_t measurelen) {
  std::vector<TMidiTrack> result = SplitTrack(CombineToSingleTrack(tracks), measurelen);
  std::vector<TMidiEvent> lyrics;
  for (const TMidiTrack& track : tracks)
    if (track.Lyrics()) lyrics.insert(lyrics.end(), track.Lyrics()->begin(), track.Lyrics()->end());
  std::stable_sort(lyrics.begin(), lyrics.end(), [](const TMidiEvent& a, const TMidiEvent& b) {
    return a.StartTime < b.StartTime;
  });
  // A lyric stands under the note it is sung on: the upper staff's, or the lower staff's when
  // only that one has a note starting at its time.
  auto noteStartsAt = [](const TMidiTrack& staff, int32_t time) {
    const std::vector<TMidiNote>& notes = staff.Notes();
    const auto at =
        std::lower_bound(notes.begin(), notes.end(), time,
                         [](const TMidiNote& note, int32_t t) { return note.StartTime < t; });
    return at != notes.end() && at->StartTime == time;
  };
  std::vector<TMidiEvent> upper;
  std::vector<TMidiEvent> lower;
  for (TMidiEvent& e : lyrics) {
    const bool below =
        !noteStartsAt(result[0], e.StartTime) && noteStartsAt(result[1], e.StartTime);
    (below ? lower : upper).push_back(std::move(e));
  }
  if (!upper.empty()) result[0].SetLyrics(std::move(upper));
  if (!lower.empty()) result[1].SetLyrics(std::move(lower));
  return result;
}

void TMidiFile::ShiftTime(std::vector<TMidiTrack>& tracks, int32_t amount) {
  for (TMidiTrack& track : tracks)
    for (TMidiNote& note : track.Notes()) SetStart(note, Clamp32(int64_t{note.StartTime} + amount));
}

void TMidiFile::Transpose(std::vector<TMidiTrack>& tracks, int32_t amount) {
  for (TMidiTrack& track : tracks)
    for (TMidiNote& note : track.Notes())
      note.NoteNumber = std::max(0, Clamp32(int64_t{note.NoteNumber} + amount));
}

std::vector<int32_t> TMidiFile::GuessMeasureLength() const {
  return GuessMeasureLength(false);
}

std::vector<int32_t> TMidiFile::GuessMeasureLength(bool bLyricsIntervalOnly) const {
  std::vector<int32_t> lengths;
  if (!Ftimesig || Ftimesig->Tempo() <= 0) return lengths;
  const TTimeSignature& time = *Ftimesig;
  // The pulses of one second; a measure is taken to last half a second to four seconds.
  const auto pps = static_cast<int64_t>(
      std::nearbyint(1000000.0L / time.Tempo() * static_cast<long double>(time.Quarter())));
  const int64_t shortest = pps / 2;
  const int64_t longest = pps * 4;

  int64_t origin;
  if (bLyricsIntervalOnly) {
    origin = LyricsStartTime();
  } else {
    origin = 5 * int64_t{time.Measure()};
    for (const TMidiTrack& track : Ftracks)
      if (!track.Notes().empty())
        origin = std::min<int64_t>(origin, track.Notes().front().StartTime);
  }
  // Notes within 60 ms of the last one counted belong to its chord.
  const int64_t gap = PulsesOfMillisec(time, 60);

  for (const TMidiTrack& track : Ftracks) {
    if (bLyricsIntervalOnly && !track.Lyrics()) continue;
    int64_t last = bLyricsIntervalOnly ? origin : 0;
    for (const TMidiNote& note : track.Notes()) {
      if (note.StartTime - last <= gap) continue;
      last = note.StartTime;
      const int64_t d = (note.StartTime - origin) / 4 * 4;
      if (d < shortest) continue;
      if (d > longest) break;
      const int32_t length = Clamp32(d);
      if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
        lengths.push_back(length);
    }
  }
  std::sort(lengths.begin(), lengths.end());
  return lengths;
}

}  // namespace clefwarden
