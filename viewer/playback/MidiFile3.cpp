/*
 * Holds a MIDI file prepared for playback and converts between ticks and milliseconds. Loading
 * parses the bytes first and replaces the tracks and tempo map only if that succeeds. It then
 * picks the track that supplies the lyrics and joins their text. Both conversions look up the
 * tempo entry in force and measure from its position, so they rely on the tempo map being in time
 * order. They return 0 while the file is not valid.
 */
#include "viewer/playback/MidiFile3.h"

#include <QFile>
#include "viewer/playback/MidiFileParser.h"

namespace clefwarden::playback {

namespace {

using TTrackList = std::vector<std::unique_ptr<TMidiTrack>>;

// A single track becomes one track for meta and system events, then one per channel in the
// order of their first events.
TTrackList SplitByChannel(TMidiTrack& source) {
  TTrackList tracks;
  tracks.push_back(std::make_unique<TMidiTrack>());
  // Events are moved, not copied, into their new tracks and keep their relative order there. First
  // events on channels 3, 0 and 3 again give track 1 for channel 3 and track 2 for channel 0.
  for (auto& event : source.TakeEvents()) {
    if (event->Event >= 0xF0) {
      tracks[0]->AddEvent(std::move(event));
      continue;
    }
    const int channel = event->Event & 0x0F;
    TMidiTrack* target = nullptr;
    // A channel track is created only when an event is about to go into it, so its event 0 exists
    // and identifies its channel. The search starts at 1 because track 0 holds the system and meta
    // events.
    for (size_t i = 1; i < tracks.size() && !target; ++i)
      if ((tracks[i]->GetEvent(0)->Event & 0x0F) == channel) target = tracks[i].get();
    if (!target) {
      tracks.push_back(std::make_unique<TMidiTrack>());
      target = tracks.back().get();
    }
    target->AddEvent(std::move(event));
  }
  // Lyrics keep track 0 in place even when it has no events. Without either it is removed, and the
  // channel tracks move down by one.
  if (!source.RawLyrics().empty())
    tracks[0]->SetRawLyrics(source.RawLyrics());
  else if (tracks[0]->EventCount() == 0)
    tracks.erase(tracks.begin());
  for (auto& track : tracks) track->CountNotes();
  return tracks;
}

}  // namespace

TMidiFile3::TMidiFile3(QObject* AOwner) : QObject(AOwner) {}

TMidiFile3::~TMidiFile3() = default;

bool TMidiFile3::ReadFromFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // An empty error text with a false result marks a file that could not be opened, as opposed to
    // one that failed to parse.
    fReadError.clear();
    fIsValid = false;
    return false;
  }
  return ReadFromBytes(file.readAll(), FileName);
}

bool TMidiFile3::ReadFromBytes(const QByteArray& Data, const QString& FileName) {
  TParseResult r = ParseMidiFile(Data);
  fReadError = ReadErrorText(r, FileName);
  // Tracks and tempos from an earlier load stay in place here, and only the validity flag changes.
  if (r.Failure != TReadFailure::None) {
    fIsValid = false;
    return false;
  }

  fFormat = r.Format;
  fTickUnit = r.TickUnit;
  fTicksPerQuarter = r.TicksPerQuarter;
  ClearMidiData();
  fTimeSignature = r.TimeSignature;
  fLyrics.clear();
  fIsSoftKaraoke = false;

  fLyricsTrack = -1;
  if (r.Tracks.size() == 1) {
    fTrackList = SplitByChannel(*r.Tracks[0]);
    if (!fTrackList.empty() && !fTrackList[0]->RawLyrics().empty()) fLyricsTrack = 0;
  } else {
    fTrackList = std::move(r.Tracks);
    // The track with the most syllables supplies the lyrics. The strict comparison keeps the
    // earlier track on a tie, and -1 remains when none has any.
    size_t mostSyllables = 0;
    for (size_t i = 0; i < fTrackList.size(); ++i) {
      const TMidiTrack& track = *fTrackList[i];
      if (track.FoundKaraokeId()) fIsSoftKaraoke = true;
      if (track.RawLyrics().size() > mostSyllables) {
        mostSyllables = track.RawLyrics().size();
        fLyricsTrack = static_cast<int32_t>(i);
      }
    }
  }
  // This needs both the track list and `fLyricsTrack` in their final state, since the lyrics are
  // looked up through them.
  for (const TRawLyric& syllable : SyncLyrics()) fLyrics += syllable.Lyric;

  fTempoList = std::move(r.TempoMap);
  fDuration = r.Duration;
  fPlayTicks = r.PlayTicks;
  // A parsed file with no tracks or no duration is still a successful read, so callers must check
  // validity apart from the result.
  fIsValid = !fTrackList.empty() && fDuration > 0;
  return true;
}

void TMidiFile3::ClearMidiData() {
  fTrackList.clear();
  fTempoList.clear();
}

void TMidiFile3::InvalidateMidiData() {
  fLyricsTrack = -1;
  ClearMidiData();
  fIsValid = false;
}

// The list keeps ownership, so the pointer dies when the tracks are cleared or loaded again. An
// index of -1 gives null, which is how a missing lyrics track is handled.
TMidiTrack* TMidiFile3::GetTrack(int Index) const {
  if (Index < 0 || Index >= TrackCount()) return nullptr;
  return fTrackList[static_cast<size_t>(Index)].get();
}

PTempoData TMidiFile3::GetTempo(int Index) const {
  if (Index < 0 || Index >= TempoCount()) return nullptr;
  return &fTempoList[static_cast<size_t>(Index)];
}

const TRawLyrics& TMidiFile3::SyncLyrics() const {
  // A shared empty list lets the method return a reference when there is no lyrics track.
  static const TRawLyrics kNone;
  const TMidiTrack* track = GetTrack(fLyricsTrack);
  return track ? track->RawLyrics() : kNone;
}

uint32_t TMidiFile3::Tick2TimePos(uint32_t Ticks) const {
  if (!fIsValid || Ticks == 0 || fTempoList.empty()) return 0;
  const long double tpq = fTicksPerQuarter;
  const long double t = Ticks;
  // In this mode ticks count against seconds, so the tempo map plays no part.
  if (fTickUnit != 0) return RoundToUnsigned(t / tpq * 1000);
  int later = 0;
  for (const TTempoData& entry : fTempoList)
    if (entry.TickPos > Ticks) ++later;
  // Index of the last tempo at or before the tick. With entries at ticks 0 and 960, tick 1440
  // selects the second. If that one starts at 1000 ms with tempo 250000 and 480 ticks a quarter,
  // the result is 1000 + 250 = 1250 ms.
  const int i = TempoCount() - 1 - later;
  // Before the first tempo entry a quarter lasts the MIDI default of 500 ms.
  if (i < 0) return RoundToUnsigned(t / tpq * 500);
  const TTempoData& e = fTempoList[static_cast<size_t>(i)];
  return RoundToUnsigned(e.TimePos + (t - e.TickPos) / tpq * e.Tempo / 1000);
}

uint32_t TMidiFile3::Time2TickPos(uint32_t Milliseconds) const {
  if (!fIsValid || Milliseconds == 0 || fTempoList.empty()) return 0;
  const long double tpq = fTicksPerQuarter;
  const long double ms = Milliseconds;
  if (fTickUnit != 0) return RoundToUnsigned(tpq * ms / 1000);
  const TTempoData& first = fTempoList[0];
  if (fTempoList.size() == 1) {
    // A tempo of 0 holds time still: every later moment lies at the tempo's tick.
    if (first.Tempo == 0) return first.TickPos;
    if (first.TimePos == 0) return RoundToUnsigned(tpq * ms * 1000 / first.Tempo);
    if (Milliseconds < first.TimePos) return RoundToUnsigned(tpq * ms * 1000 / 500000);
    return RoundToUnsigned(first.TickPos + tpq * (ms - first.TimePos) * 1000 / first.Tempo);
  }
  // The last entry applies unless the loop finds a later start. With starts at 0, 1000 and 3000
  // ms, 2000 ms stops at the third and selects the second.
  size_t i = fTempoList.size() - 1;
  for (size_t k = 1; k < fTempoList.size(); ++k) {
    if (fTempoList[k].TimePos > Milliseconds) {
      i = k - 1;
      break;
    }
  }
  const TTempoData& e = fTempoList[i];
  long double quarters = 0;
  if (i == 0 && Milliseconds < e.TimePos) {
    quarters = ms * 1000 / 500000;
  } else {
    // With a tempo of 0 time stands still, and returning the entry's tick also avoids dividing by
    // zero.
    if (e.Tempo == 0) return e.TickPos;
    quarters = (ms - e.TimePos) * 1000 / e.Tempo;
  }
  return RoundToUnsigned(e.TickPos + tpq * quarters);
}

}  // namespace clefwarden::playback
