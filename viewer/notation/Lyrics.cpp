// Lyric text conversions, and saving one lyric into a note track and into its chunk.
#include "viewer/notation/Lyrics.h"

#include <QString>
#include <algorithm>
#include <array>

#include "platform/core/TextFile.h"
#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

struct TLyricEscape {
  char character;
  const char* code;
};

constexpr std::array<TLyricEscape, 3> kEscapes = {{{' ', "..1"}, {'\n', "..2"}, {'\r', "..3"}}};

const char* EscapeOf(char c) {
  for (const TLyricEscape& e : kEscapes)
    if (e.character == c) return e.code;
  return nullptr;
}

std::optional<char> CharacterOf(QByteArrayView code) {
  for (const TLyricEscape& e : kEscapes)
    if (code == e.code) return e.character;
  return std::nullopt;
}

TByteAry ValueOf(const QByteArray& text) {
  return TByteAry(text.begin(), text.end());
}

void SetText(TMidiEvent& e, const QByteArray& text) {
  e.Value = ValueOf(text);
  e.Metalength = static_cast<int32_t>(e.Value.size());
}

// The first lyric event at or after `startTime`.
template <typename TLyricList>
auto FirstFrom(TLyricList& lyrics, int32_t startTime) {
  return std::find_if(lyrics.begin(), lyrics.end(),
                      [&](const TMidiEvent& e) { return e.StartTime >= startTime; });
}

}  // namespace

QByteArray FormattedLyricText(const QByteArray& text) {
  QByteArray out = text;
  if (out.isEmpty()) return out;
  if (const char* code = EscapeOf(out.front())) out.replace(0, 1, code);
  if (const char* code = EscapeOf(out.back())) out.replace(out.size() - 1, 1, code);
  return out;
}

QByteArray NormalLyricText(const QByteArray& formatted) {
  QByteArray out = formatted;
  if (out.size() < 3) return out;
  if (const auto c = CharacterOf(QByteArrayView(out).first(3)))
    out.replace(0, 3, QByteArray(1, *c));
  if (out.size() >= 3)
    if (const auto c = CharacterOf(QByteArrayView(out).last(3)))
      out.replace(out.size() - 3, 3, QByteArray(1, *c));
  return out;
}

std::optional<QByteArray> EncodeLyricText(const QString& text) {
  static const QString kByteCharacters = [] {
    QByteArray all(256, 0);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    return platform::DecodeCp1252(all);
  }();
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const qsizetype byte = kByteCharacters.indexOf(c);
    if (byte < 0) return std::nullopt;
    out.append(static_cast<char>(byte));
  }
  return out;
}

TMidiEvent NewLyricEvent(int32_t startTime, const QByteArray& text) {
  TMidiEvent e;
  e.HasEventflag = true;
  e.EventFlag = kEventMeta;
  e.Metaevent = kMetaLyric;
  e.StartTime = startTime;
  SetText(e, text);
  return e;
}

QByteArray TMidiTrack::GetFormattedStr(const QByteArray& SourceText) {
  return FormattedLyricText(SourceText);
}

QByteArray TMidiTrack::GetNormalStr(const QByteArray& FormattedText) {
  return NormalLyricText(FormattedText);
}

QByteArray TMidiTrack::GetALyric(int32_t startTime) const {
  if (!Flyrics) return {};
  QByteArray text;
  for (auto it = FirstFrom(*Flyrics, startTime); it != Flyrics->end() && it->StartTime == startTime;
       ++it)
    text += BytesOf(it->Value);
  return FormattedLyricText(text);
}

void TMidiTrack::SaveALyric(int32_t startTime, const QByteArray& ALyric) {
  const QByteArray text = NormalLyricText(ALyric);
  if (!Flyrics || Flyrics->empty()) {
    if (!text.isEmpty()) Flyrics = std::vector<TMidiEvent>{NewLyricEvent(startTime, text)};
    return;
  }
  const auto it = FirstFrom(*Flyrics, startTime);
  if (it != Flyrics->end() && it->StartTime == startTime) {
    if (text.isEmpty())
      Flyrics->erase(it);
    else
      SetText(*it, text);
  } else if (!text.isEmpty()) {
    Flyrics->insert(it, NewLyricEvent(startTime, text));
  }
}

void TMidiFile::SaveALyricEvent(int32_t trackNumber, int32_t startTime, const QByteArray& ALyric_) {
  if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= Ftracks.size() || startTime < 0)
    return;
  TMidiTrack& track = Ftracks[static_cast<size_t>(trackNumber)];
  // The lyric goes where reading the file back gives it to this track: the karaoke lyric chunk
  // for the track that shows it, else the chunk of the track's notes, where in a file split by
  // channel only the events of the track's channel count.
  std::optional<int32_t> channel;
  int32_t chunk = track.Number();
  if (FlyricsTrack != -1 && trackNumber == FkaraokeTrackIndex) {
    chunk = FlyricsTrack;
  } else if (FtrackPerChannel) {
    chunk = FsplitChunk;
    channel = track.Notes().front().Channel;
  }
  if (chunk < 0 || static_cast<size_t>(chunk) >= Fevents.size()) return;
  std::vector<TMidiEvent>& events = Fevents[static_cast<size_t>(chunk)];
  const QByteArray text = NormalLyricText(ALyric_);

  std::optional<size_t> noteOn, lyric;
  size_t later = 0;  // the first event after startTime, or the end of the list
  for (; later < events.size(); ++later) {
    const TMidiEvent& e = events[later];
    if (e.StartTime > startTime) break;
    if (e.StartTime < startTime || (channel && e.Channel != *channel)) continue;
    if (e.EventFlag == kEventNoteOn && !noteOn) noteOn = later;
    if (e.IsLyric()) {
      lyric = later;
      break;
    }
  }

  if (lyric) {
    if (!text.isEmpty()) {
      SetText(events[*lyric], text);
    } else {
      // The next event takes over the removed delta, so that it keeps its time.
      const int32_t delta = events[*lyric].DeltaTime;
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(*lyric));
      if (delta != 0 && *lyric < events.size()) events[*lyric].DeltaTime += delta;
    }
    track.SaveALyric(startTime, ALyric_);
    return;
  }
  if (text.isEmpty()) return;

  TMidiEvent added = NewLyricEvent(startTime, text);
  if (noteOn) {
    added.DeltaTime = 0;
    added.Channel = static_cast<uint8_t>(channel ? *channel : events[*noteOn].Channel);
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(*noteOn + 1), added);
    track.SaveALyric(startTime, ALyric_);
    return;
  }
  // A lyric at or after the chunk's end of track goes in front of it, and the end of track
  // moves to the lyric's time: the lyric is kept, and every other event keeps its time.
  if (later == events.size() && !events.empty() && events.back().IsEndOfTrack()) --later;
  const int32_t before = later > 0 ? events[later - 1].StartTime : 0;
  if (later < events.size() && events[later].StartTime < startTime) {
    events[later].StartTime = startTime;
    events[later].DeltaTime = startTime - before;
  }
  added.DeltaTime = startTime - before;
  added.Channel = static_cast<uint8_t>(channel     ? *channel
                                       : later > 0 ? events[later - 1].Channel
                                                   : 0);
  if (later < events.size()) events[later].DeltaTime -= added.DeltaTime;
  events.insert(events.begin() + static_cast<std::ptrdiff_t>(later), added);
  track.SaveALyric(startTime, ALyric_);
}

}  // namespace clefwarden
