#pragma once
// The playback model of a MIDI file: raw events per track in file order with absolute ticks,
// one tempo map for the whole file, the length in ticks and milliseconds, the time signature
// and the lyric syllables. The player walks the tracks' events and converts between ticks and
// milliseconds through TMidiFile3.
//
// These types are unrelated to the notation model's types of the same names.
//
// Threads: reading happens on the GUI thread while nothing plays. During playback the engine's
// thread reads events and the tempo map and writes a track's PlayPos and EndOfTrack while the
// GUI thread writes Active; those three fields are atomic, everything else is fixed between
// reads.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace clefwarden::playback {

// One raw event.
struct TMidiEvent {
  // 0x80-0xEF channel message, 0xF0/0xF7 system exclusive, 0xF1-0xF6 and 0xF8-0xFE other
  // system messages, 0xFF meta event.
  uint8_t Event = 0;
  uint8_t Data1 = 0;  // first data byte; the type of a meta event
  uint8_t Data2 = 0;  // second data byte; 0 when the message has none
  // The data bytes of a meta or system-exclusive event as stored; empty for other events.
  QByteArray Msg;
  uint32_t Positon = 0;  // absolute position in ticks
};
using PMidiEvent = TMidiEvent*;

// One entry of the tempo map.
struct TTempoData {
  uint32_t TickPos = 0;  // tick where the tempo begins
  uint32_t TimePos = 0;  // the same place in milliseconds
  uint32_t Tempo = 0;    // microseconds per quarter note
};
using PTempoData = const TTempoData*;
using TTempoMap = std::vector<TTempoData>;

struct TTimeSig {
  uint8_t Numerator = 4;
  uint8_t Denominator = 4;  // the denominator itself, not its exponent
  uint8_t Metronome = 0;    // MIDI clocks per metronome click
  uint8_t Notes = 8;        // 32nd notes per quarter note
};

struct TRawLyric {
  int32_t Position = 0;  // tick
  QByteArray Lyric;
};
using TRawLyrics = std::vector<TRawLyric>;

class TMidiTrack {
 public:
  TMidiTrack() = default;
  TMidiTrack(const TMidiTrack&) = delete;
  TMidiTrack& operator=(const TMidiTrack&) = delete;

  // Takes the event over, applies the rules for meta events (texts, names, syllables) and
  // appends it.
  void AddEvent(std::unique_ptr<TMidiEvent> Event);
  // The event, or nullptr outside 0 .. EventCount() - 1.
  PMidiEvent GetEvent(int Index) const;
  int EventCount() const { return static_cast<int>(fEventList.size()); }

  // False mutes the track's channel events in playback.
  bool Active() const { return fActive.load(); }
  void SetActive(bool Value) { fActive.store(Value); }
  // Set by playback when the track's end-of-track event has been dispatched.
  bool EndOfTrack() const { return fEndOfTrack.load(); }
  void SetEndOfTrack(bool Value) { fEndOfTrack.store(Value); }
  // Index of the next event to dispatch.
  int32_t PlayPos() const { return fPlayPos.load(); }
  void SetPlayPos(int32_t Value) { fPlayPos.store(Value); }

  const TRawLyrics& RawLyrics() const { return fRawLyrics; }
  const QByteArray& TrackName() const { return fTrackName; }
  const QByteArray& TrackKeyword() const { return fTrackKeyword; }
  const QByteArray& Copyright() const { return fCopyright; }
  const QByteArray& Instrument() const { return fInstrument; }
  int32_t Notes() const { return fNotes; }
  // The track carries karaoke syllables in text events.
  bool FoundKaraokeId() const { return fFoundKaraokeId; }
  // The track was read after a second track named "Soft Karaoke".
  bool FoundKaraokeId2() const { return fFoundKaraokeId2; }

  // Used while a file is read.
  void SetFoundKaraokeIds(bool Id, bool Id2) {
    fFoundKaraokeId = Id;
    fFoundKaraokeId2 = Id2;
  }
  void SetRawLyrics(const TRawLyrics& Lyrics) { fRawLyrics = Lyrics; }
  // Counts note-on events with a velocity above 0 afresh.
  void CountNotes();
  void AddNote() { ++fNotes; }
  // Hands the events over, leaving the track without events.
  std::vector<std::unique_ptr<TMidiEvent>> TakeEvents() { return std::move(fEventList); }

 private:
  void AddTextEvent(TMidiEvent& Event);

  std::vector<std::unique_ptr<TMidiEvent>> fEventList;
  bool fFoundKaraokeId = false;
  bool fFoundKaraokeId2 = false;
  TRawLyrics fRawLyrics;
  std::atomic<bool> fActive{true};
  std::atomic<bool> fEndOfTrack{false};
  QByteArray fTrackName;
  QByteArray fTrackKeyword;
  QByteArray fCopyright;
  QByteArray fInstrument;
  int32_t fNotes = 0;
  std::atomic<int32_t> fPlayPos{0};
};

class TMidiFile3 : public QObject {
 public:
  explicit TMidiFile3(QObject* AOwner = nullptr);
  ~TMidiFile3() override;

  // Reads the file whole. True when it was read to its end without error; Valid() then says
  // whether it can be played. False when reading failed: Valid() is false, the previous content
  // stays, and ReadError() holds the message to show (empty for a file that could not be
  // opened or a time division of 0, which fail without a message).
  bool ReadFromFile(const QString& FileName);
  // The same over bytes in memory; FileName only names the file in messages.
  bool ReadFromBytes(const QByteArray& Data, const QString& FileName);
  const QString& ReadError() const { return fReadError; }

  // Empties the model: no tracks, no tempo map, not valid.
  void InvalidateMidiData();

  // The track, or nullptr outside the list.
  TMidiTrack* GetTrack(int Index) const;
  // The tempo map entry, or nullptr outside the map.
  PTempoData GetTempo(int Index) const;

  uint32_t Time2TickPos(uint32_t Milliseconds) const;
  uint32_t Tick2TimePos(uint32_t Ticks) const;
  // The syllables of the lyrics track (not copied); empty without a lyrics track.
  const TRawLyrics& SyncLyrics() const;

  // Read at least one track and a length above 0 ms.
  bool Valid() const { return fIsValid; }
  uint16_t Format() const { return fFormat; }
  const TTimeSig& TimeSignature() const { return fTimeSignature; }
  bool IsSoftKaraoke() const { return fIsSoftKaraoke; }
  // 0: ticks per quarter note; 1: SMPTE time, TicksPerQuarter() then counts ticks per second.
  uint16_t TickUnit() const { return fTickUnit; }
  uint16_t TicksPerQuarter() const { return fTicksPerQuarter; }
  int TrackCount() const { return static_cast<int>(fTrackList.size()); }
  int TempoCount() const { return static_cast<int>(fTempoList.size()); }
  uint32_t Duration() const { return fDuration; }    // milliseconds
  uint32_t PlayTicks() const { return fPlayTicks; }  // ticks
  int32_t LyricsTrack() const { return fLyricsTrack; }
  const QByteArray& Lyrics() const { return fLyrics; }

 private:
  void ClearMidiData();

  bool fIsValid = false;
  uint16_t fFormat = 0;
  TTimeSig fTimeSignature;
  bool fIsSoftKaraoke = false;
  uint16_t fTickUnit = 0;
  uint16_t fTicksPerQuarter = 0;
  std::vector<std::unique_ptr<TMidiTrack>> fTrackList;
  TTempoMap fTempoList;
  uint32_t fDuration = 0;
  uint32_t fPlayTicks = 0;
  int32_t fLyricsTrack = -1;
  QByteArray fLyrics;
  QString fReadError;
};

}  // namespace clefwarden::playback
