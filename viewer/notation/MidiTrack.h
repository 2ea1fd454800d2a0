#pragma once
// A note track of the notation model: its notes, its instrument and its lyric events.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "viewer/notation/MidiEvent.h"
#include "viewer/notation/MidiNote.h"

namespace clefwarden {

class TMidiTrack {
 public:
  explicit TMidiTrack(int32_t tracknum) : Ftracknum(tracknum) {}
  // Builds the track from a chunk's parsed events: note on/off pairs become notes, the last
  // program change gives the instrument, lyric events become the lyric list; a track whose first
  // note is on channel 9 is percussion.
  TMidiTrack(const std::vector<TMidiEvent>& events, int32_t tracknum);

  int32_t Number() const { return Ftracknum; }
  const std::vector<TMidiNote>& Notes() const { return Fnotes; }
  std::vector<TMidiNote>& Notes() { return Fnotes; }
  int32_t Instrument() const { return Finstrument; }
  void SetInstrument(int32_t instrument) { Finstrument = instrument; }
  // Absent until the first lyric is added.
  const std::optional<std::vector<TMidiEvent>>& Lyrics() const { return Flyrics; }
  void SetLyrics(std::optional<std::vector<TMidiEvent>> lyrics) { Flyrics = std::move(lyrics); }

  void AddNote(const TMidiNote& m) { Fnotes.push_back(m); }
  // Closes the latest open note (Duration 0) of that channel and number; nothing when none.
  void NoteOff(int32_t channel, int32_t notenumber, int32_t endtime);
  void AddLyric(const TMidiEvent& mevent);

  // Lyric texts are Windows-1252 bytes; the formatted form is the one the sheet edits
  // (viewer/notation/Lyrics.h).
  static QByteArray GetFormattedStr(const QByteArray& SourceText);
  static QByteArray GetNormalStr(const QByteArray& FormattedText);
  // The formatted text of the lyrics at startTime, joined; empty when there is none.
  QByteArray GetALyric(int32_t startTime) const;
  // Sets, replaces or (an empty text) deletes the lyric at startTime; ALyric is formatted.
  void SaveALyric(int32_t startTime, const QByteArray& ALyric);
  // The name of the instrument, empty outside 0 to 128.
  QString InstrumentName() const;

  TMidiTrack Clone() const { return *this; }
  // Only the notes and lyric events that start in startTime..endTime, both ends included.
  TMidiTrack Clone(int32_t startTime, int32_t endTime) const;
  QString ToString() const;

 private:
  int32_t Ftracknum;
  std::vector<TMidiNote> Fnotes;
  int32_t Finstrument = 0;
  std::optional<std::vector<TMidiEvent>> Flyrics;
};

}  // namespace clefwarden
