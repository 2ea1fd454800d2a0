#pragma once
// The notation model of one MIDI file: the events of every track chunk as they will be written
// back, and the note tracks that the sheet shows.
//
// Construction reads the whole file: a Standard MIDI File, also inside a RIFF wrapper. A chunk
// with notes becomes a note track; a single track with several channels is split into one track
// per channel; karaoke lyrics are found in the forms karaoke files use; the time signature and
// tempo come from the file (4/4 at 500,000 microseconds per quarter note without them).
//
// Nothing here shows a window: what the user is to be told comes back in Messages(), in order,
// for the window to show through the dialog service. A file that produced an error message, or
// holds no note, is not Valid and is only to be discarded.
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "viewer/notation/MidiEvent.h"
#include "viewer/notation/MidiTrack.h"
#include "viewer/notation/TimeSignature.h"

class QIODevice;

namespace clefwarden {

class TMidiFileReader;
class TMidiOptions;

struct TMidiMessage {
  enum class TBox {
    Message,  // a message box captioned "Message"
    Plain,    // the plain message box, captioned with the program's title
  };
  QString Text;
  TBox Box = TBox::Message;
  // The window closes the open file (its close command) before showing this message.
  bool CloseInvalidFirst = false;
  bool operator==(const TMidiMessage&) const = default;
};

class TMidiFile {
 public:
  // Reads the named file. Throws std::runtime_error when the file exists but cannot be read;
  // format errors never leave the constructor.
  explicit TMidiFile(const QString& filename);
  TMidiFile(std::span<const uint8_t> data, const QString& title);
  TMidiFile(QIODevice& stream, const QString& title);

  const QString& FileName() const { return Ffilename; }
  void SetFileName(const QString& name) { Ffilename = name; }
  bool Valid() const { return FValid; }
  const std::vector<TMidiTrack>& Tracks() const { return Ftracks; }
  std::vector<TMidiTrack>& Tracks() { return Ftracks; }
  // Present when the file was read far enough; always present when Valid.
  const std::optional<TTimeSignature>& Time() const { return Ftimesig; }
  int32_t TotalPulses() const { return Ftotalpulses; }
  const std::vector<TMidiMessage>& Messages() const { return Fmessages; }

  // The start of the latest final note of the note tracks; 0 without notes.
  int32_t EndTime() const;
  // First and last lyric start among the note tracks with lyrics; -1 when none has any.
  int32_t LyricsStartTime() const;
  int32_t LyricsEndTime() const;
  // Some note has another channel than the first note; the track must hold a note.
  static bool HasMultipleChannels(const TMidiTrack& track);

  // What was read, for writing back and for inspection.
  uint16_t Format() const { return Ftrackmode; }
  // The header's division field as read (an SMPTE division keeps its two bytes).
  uint16_t HeaderDivision() const { return FheaderDivision; }
  // Pulses per quarter note: the division, or for an SMPTE division the pulses of one quarter
  // note at the file's first tempo.
  int32_t QuarterNote() const { return Fquarternote; }
  int32_t NumTracks() const { return Fnum_tracks; }
  const std::vector<std::vector<TMidiEvent>>& Events() const { return Fevents; }
  std::vector<std::vector<TMidiEvent>>& Events() { return Fevents; }
  const std::vector<QString>& TrackNames() const { return FtrackNames; }
  int32_t LyricsTrack() const { return FlyricsTrack; }
  // The index in Tracks of the note track that shows the karaoke lyric chunk's lyrics; -1 when
  // none does.
  int32_t KaraokeLyricsTrackIndex() const { return FkaraokeTrackIndex; }
  bool TrackPerChannel() const { return FtrackPerChannel; }
  bool KaraokeFound() const { return FoundKaraokeId; }

  // Sets, replaces or (an empty text) deletes the lyric of note track `trackNumber` (an index
  // into Tracks) at startTime, in its chunk's events and in the track's lyric list; every other
  // event keeps its time. ALyric_ is formatted text (viewer/notation/Lyrics.h).
  //
  // The lyric goes to the chunk that holds the track's notes (for a track split by channel, the
  // split chunk), except on the track that shows a karaoke file's lyric chunk, whose lyrics stay
  // in that chunk.
  void SaveALyricEvent(int32_t trackNumber, int32_t startTime, const QByteArray& ALyric_);
  // What the user is to be told before a save when some lyric of the note tracks would not come
  // back under the same track at the same time once the file is written and read again (a
  // karaoke layout that cannot hold it there); nothing when every lyric would.
  std::optional<QString> LyricsNotKeptMessage() const;
  // Writes the chunk events as a Standard MIDI File, replacing the file atomically: false, with
  // the old file left whole, when it cannot be written (viewer/notation/MidiWriter.h); `error`
  // then says why, with the system's own reason where the disk refused it.
  bool Write(const QString& destfile, QString* error = nullptr) const;

  // Display copies of the tracks that the options show, for the sheet; the file's own tracks
  // and chunk lists stay as they are. Messages for the user are appended to `messages` when
  // given. (NotationTransforms.cpp)
  std::vector<TMidiTrack> ChangeMidiNotes(const TMidiOptions& options,
                                          std::vector<TMidiMessage>* messages = nullptr) const;
  // Candidate measure lengths in pulses, ascending, without repeats.
  std::vector<int32_t> GuessMeasureLength() const;
  std::vector<int32_t> GuessMeasureLength(bool bLyricsIntervalOnly) const;

  // The transforms of display copies; each works on any list of tracks.
  // Start times, of notes and lyrics alike, that follow within `millisec` milliseconds (at the
  // tempo of `time`) move onto the first of their run; a note out of order is reported in
  // `messages` when given.
  static void RoundStartTimes(std::vector<TMidiTrack>& tracks, int32_t millisec,
                              const TTimeSignature& time,
                              std::vector<TMidiMessage>* messages = nullptr);
  // Stretches durations to the longest of a quarter, an eighth, a third of a quarter or a
  // sixteenth that fits the gap to the next note; never shortens one.
  static void RoundDurations(std::vector<TMidiTrack>& tracks, int32_t quarternote);
  static TMidiTrack CombineToSingleTrack(const std::vector<TMidiTrack>& tracks);
  // The upper and the lower staff.
  static std::vector<TMidiTrack> SplitTrack(const TMidiTrack& track, int32_t measurelen);
  static std::vector<TMidiTrack> CombineToTwoTracks(std::vector<TMidiTrack> tracks,
                                                    int32_t measurelen);
  static void ShiftTime(std::vector<TMidiTrack>& tracks, int32_t amount);
  static void Transpose(std::vector<TMidiTrack>& tracks, int32_t amount);

 private:
  void ParseMidiData(TMidiFileReader& reader, const QString& name);
  bool ParseHeader(TMidiFileReader& reader);
  std::vector<TMidiEvent> ParseTrackChunk(TMidiFileReader& reader, int32_t t);
  void ApplyKaraokeRules(TMidiEvent& ev, int32_t t, const QString& trackName,
                         QByteArray& karaokeText);
  void VerifyNoteOrder();
  void MakeTimeSignature();
  void AlignKaraokeLyrics();
  void AddError(const QString& text, bool closeInvalidFirst = false);

  QString Ffilename;
  bool FValid = false;
  std::vector<std::vector<TMidiEvent>> Fevents;
  std::vector<TMidiTrack> Ftracks;
  uint16_t Ftrackmode = 0;
  std::optional<TTimeSignature> Ftimesig;
  uint16_t FheaderDivision = 0;
  int32_t Fquarternote = 0;
  int32_t Ftotalpulses = 0;
  bool FtrackPerChannel = false;
  int32_t Fnum_tracks = 0;
  std::vector<QString> FtrackNames;
  std::vector<int> FchunkNoteCounts;
  int32_t FlyricsTrack = -1;
  int32_t FsplitChunk = -1;         // the chunk whose track was split by channel
  int32_t FkaraokeTrackIndex = -1;  // the note track given the karaoke chunk's lyrics
  bool FoundKaraokeId = false;
  bool FoundKaraokeId2 = false;
  std::vector<TMidiMessage> Fmessages;
  bool FhadError = false;
  // A chunk ran past the end of the data, which ends the reading.
  bool FdataCutShort = false;
};

// Splits a track by channel: one track per channel in order of first notes, numbered from 1,
// with the channel's last program change of `events` (channel 9: percussion) and the lyric
// events that carry its channel.
std::vector<TMidiTrack> DivideByChannel(const TMidiTrack& track,
                                        const std::vector<TMidiEvent>& events);

// Joins lyric events of one start time into the first of them and drops a line feed that
// begins the chunk's first lyric.
void MergeLyricGroups(std::vector<TMidiEvent>& events);

}  // namespace clefwarden
