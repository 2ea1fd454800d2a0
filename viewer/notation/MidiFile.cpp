/*
 * Turns the bytes of a MIDI file into chunk events, note tracks, a time signature and messages,
 * all within construction. Each constructor wraps its source in a reader and hands it to
 * ParseMidiData, which reads the header, then the chunks, and then derives the rest in a fixed
 * order. Format errors are thrown as exceptions below that method and become messages in it. Later
 * steps lean on earlier ones: the channel split needs the finished events, and the karaoke match
 * needs the final track list.
 */
#include "viewer/notation/MidiFile.h"

#include <QIODevice>
#include <array>

#include "viewer/notation/InstList.h"
#include "viewer/notation/MidiFileError.h"
#include "viewer/notation/MidiFileReader.h"

namespace clefwarden {

namespace {

constexpr int32_t kDefaultTempo = 500000;

// Pulses per quarter note of an SMPTE division at `tempo` microseconds per quarter note: the
// ticks per second times the tempo, rounded to the nearest (a half to even), at least 1.
int32_t SmptePulsesPerQuarter(uint16_t division, int32_t tempo) {
  const int64_t frames = -static_cast<int8_t>(division >> 8);
  const int64_t ticksPerSecond = frames * (division & 0xFF);
  // The product needs 64 bits: 3000 ticks per second at a tempo of 1000000 is already 3000000000.
  const int64_t scaled = ticksPerSecond * tempo;
  int64_t q = scaled / 1000000;
  const int64_t twiceRest = 2 * (scaled % 1000000);
  if (twiceRest > 1000000 || (twiceRest == 1000000 && q % 2 != 0)) ++q;
  return static_cast<int32_t>(std::max<int64_t>(q, 1));
}

}  // namespace

// The reader is built outside ParseMidiData's try block, so its std::runtime_error reaches the
// caller. A missing file gives a reader without data instead, which ends as the header message.
TMidiFile::TMidiFile(const QString& filename) {
  TMidiFileReader reader(filename);
  ParseMidiData(reader, filename);
}

TMidiFile::TMidiFile(std::span<const uint8_t> data, const QString& title) {
  TMidiFileReader reader(data);
  ParseMidiData(reader, title);
}

TMidiFile::TMidiFile(QIODevice& stream, const QString& title) {
  TMidiFileReader reader(stream);
  ParseMidiData(reader, title);
}

// Setting FhadError is what keeps the file from becoming valid; a message pushed straight to
// Fmessages does not.
void TMidiFile::AddError(const QString& text, bool closeInvalidFirst) {
  Fmessages.push_back({text, TMidiMessage::TBox::Message, closeInvalidFirst});
  FhadError = true;
}

bool TMidiFile::ParseHeader(TMidiFileReader& reader) {
  QString id = reader.ReadAscii(4);
  // The wrapper puts 20 bytes before the MIDI header: the id just read and the 16 skipped here.
  if (id == QLatin1String("RIFF")) {
    reader.Skip(16);
    id = reader.ReadAscii(4);
  }
  // Reads past the end give an empty text or 0, so a header cut short fails one of these checks:
  // the id, the length or the division.
  if (id != QLatin1String("MThd"))
    throw EMidiFormat(QStringLiteral("Invalid MIDI file. Header not starts with MTHD."));
  if (reader.ReadInt() != 6)
    throw EMidiFormat(QStringLiteral("Invalid MIDI file. Header length is not 6."));
  Ftrackmode = reader.ReadShort();
  Fnum_tracks = reader.ReadShort();
  FheaderDivision = reader.ReadShort();
  if (FheaderDivision == 0)
    throw EMidiFormat(QStringLiteral("Invalid MIDI file. Time division is 0."));
  // Provisional for an SMPTE division, whose pulses per quarter depend on the tempo;
  // MakeTimeSignature replaces it.
  Fquarternote = FheaderDivision;
  return true;
}

void TMidiFile::ParseMidiData(TMidiFileReader& reader, const QString& name) {
  Ffilename = name;
  Ftracks.clear();
  FtrackPerChannel = false;
  FsplitChunk = -1;
  FkaraokeTrackIndex = -1;
  try {
    ParseHeader(reader);
    // One entry per chunk, added as the chunk is read: a header that names more chunks than
    // the data holds costs nothing before the first missing one refuses the file.
    FtrackNames.clear();
    Fevents.clear();
    FchunkNoteCounts.clear();
    FlyricsTrack = -1;
    FoundKaraokeId = FoundKaraokeId2 = false;

    FdataCutShort = false;
    for (int32_t t = 0; t < Fnum_tracks; ++t) {
      // After a chunk that ran past the data, stop quietly at the end of the bytes instead of
      // looking for the remaining chunks the header promised.
      if (FdataCutShort && reader.Remaining() == 0) break;
      FtrackNames.emplace_back();
      Fevents.push_back(ParseTrackChunk(reader, t));
      // The track number is the chunk index, counting chunks without notes, so it can differ from
      // the position in Ftracks.
      TMidiTrack track(Fevents.back(), t);
      FchunkNoteCounts.push_back(static_cast<int>(track.Notes().size()));
      if (!track.Notes().empty()) Ftracks.push_back(std::move(track));
    }
  } catch (const ETrackHeaderMissing& e) {
    // The file is refused; the program goes on.
    FtrackNames.resize(Fevents.size());
    Fmessages.push_back({e.text, TMidiMessage::TBox::Plain, false});
    FhadError = true;
    return;
  } catch (const EMidiFormat& e) {
    AddError(e.text, e.closeInvalidFirst);
    return;
  }
  // No notes means no message either; FValid simply stays false and Ftimesig empty.
  if (Ftracks.empty()) return;

  Ftotalpulses = 0;
  for (const TMidiTrack& track : Ftracks)
    Ftotalpulses = std::max(Ftotalpulses, track.Notes().back().EndTime);

  if (Ftracks.size() == 1 && HasMultipleChannels(Ftracks.front())) {
    // Saved before the split, because the tracks that replace this one are numbered from 1 and no
    // longer lead back to the chunk.
    FsplitChunk = Ftracks.front().Number();
    Ftracks = DivideByChannel(Ftracks.front(), Fevents[static_cast<size_t>(FsplitChunk)]);
    FtrackPerChannel = true;
  }
  VerifyNoteOrder();
  MakeTimeSignature();
  // Runs after the split, since it stores an index into Ftracks and puts lyrics on one of its
  // tracks; a later split would discard both.
  AlignKaraokeLyrics();
  FValid = !FhadError;
}

// Zero stands for "not found yet" in tempo and numerator. The first nonzero value in chunk order
// wins, whatever its tick: a tempo late in chunk 0 beats one at tick 0 of chunk 1.
void TMidiFile::MakeTimeSignature() {
  int32_t tempo = 0;
  int32_t numerator = 0;
  int32_t denominator = 4;
  for (const auto& events : Fevents) {
    for (const TMidiEvent& e : events) {
      if (e.EventFlag != kEventMeta) continue;
      if (tempo == 0 && e.Metaevent == kMetaTempo && e.Tempo != 0) tempo = e.Tempo;
      if (numerator == 0 && e.Metaevent == kMetaTimeSignature && e.Numerator != 0) {
        numerator = e.Numerator;
        denominator = e.Denominator;
      }
    }
  }
  if (tempo == 0) tempo = kDefaultTempo;
  if (numerator == 0) {
    numerator = 4;
    denominator = 4;
  }
  if (FheaderDivision & 0x8000) Fquarternote = SmptePulsesPerQuarter(FheaderDivision, tempo);
  Ftimesig.emplace(numerator, denominator, Fquarternote, tempo);
}

// Reports each backward step between neighbours, so starts 0, 10, 5, 7 give one message. The file
// can still be valid, as FhadError is left alone.
void TMidiFile::VerifyNoteOrder() {
  for (const TMidiTrack& track : Ftracks) {
    const auto& notes = track.Notes();
    for (size_t i = 1; i < notes.size(); ++i)
      if (notes[i].StartTime < notes[i - 1].StartTime)
        Fmessages.push_back({QStringLiteral("start times not in increasing order"),
                             TMidiMessage::TBox::Message, false});
  }
}

// Chooses the note track whose start times best fit the lyric chunk and replaces that track's
// lyrics with the chunk's.
void TMidiFile::AlignKaraokeLyrics() {
  if (!FoundKaraokeId || FlyricsTrack == -1) return;
  const auto chunk = static_cast<size_t>(FlyricsTrack);
  if (FchunkNoteCounts[chunk] > 0) return;  // its own track already has its lyrics
  const std::vector<TMidiEvent>& events = Fevents[chunk];
  // Lyric events anywhere, tick 0 included: a lyric saved on a note at the start of the song
  // comes back under it. Without any there is nothing to show on a note track.
  std::vector<TMidiEvent> lyrics;
  for (const TMidiEvent& e : events)
    if (e.IsLyric()) lyrics.push_back(e);
  if (lyrics.empty()) return;
  // Counts all events of the chunk, not only lyrics, because the matching below walks all of them.
  // It is above zero here, as a lyric was found.
  const double n = static_cast<double>(events.size());

  TMidiTrack* chosen = nullptr;
  double best = 0;
  for (TMidiTrack& track : Ftracks) {
    const auto& notes = track.Notes();
    // Both lists are walked forward once, and a note is used up by its match. Events at 0, 0, 480,
    // 960 against notes at 0, 480, 960 give 3 matches of 4, a ratio of 0.75.
    size_t p = 0;
    int matches = 0;
    for (const TMidiEvent& e : events) {
      while (p < notes.size() && notes[p].StartTime < e.StartTime) ++p;
      if (p < notes.size() && notes[p].StartTime == e.StartTime) {
        ++matches;
        ++p;
      }
    }
    const double ratio = matches / n;
    // The first track above 0.9 ends the search, even if a later one would fit better.
    if (ratio > 0.9) {
      chosen = &track;
      break;
    }
    // The strict comparison keeps the earlier track on a tie and chooses none when nothing
    // matches.
    if (ratio > best) {
      best = ratio;
      chosen = &track;
    }
  }
  if (!chosen) return;
  FkaraokeTrackIndex = static_cast<int32_t>(chosen - Ftracks.data());
  chosen->SetLyrics(std::move(lyrics));
}

bool TMidiFile::HasMultipleChannels(const TMidiTrack& track) {
  const auto& notes = track.Notes();
  for (const TMidiNote& n : notes)
    if (n.Channel != notes.front().Channel) return true;
  return false;
}

int32_t TMidiFile::EndTime() const {
  int32_t end = 0;
  for (const TMidiTrack& track : Ftracks)
    if (!track.Notes().empty()) end = std::max(end, track.Notes().back().StartTime);
  return end;
}

int32_t TMidiFile::LyricsStartTime() const {
  int32_t start = -1;
  for (const TMidiTrack& track : Ftracks) {
    if (!track.Lyrics() || track.Lyrics()->empty()) continue;
    const int32_t t = track.Lyrics()->front().StartTime;
    if (start == -1 || t < start) start = t;
  }
  return start;
}

int32_t TMidiFile::LyricsEndTime() const {
  int32_t end = -1;
  for (const TMidiTrack& track : Ftracks)
    if (track.Lyrics() && !track.Lyrics()->empty())
      end = std::max(end, track.Lyrics()->back().StartTime);
  return end;
}

// Notes on channels 3, 0, 3 give track 1 with both channel 3 notes and track 2 with the channel 0
// note.
std::vector<TMidiTrack> DivideByChannel(const TMidiTrack& track,
                                        const std::vector<TMidiEvent>& events) {
  // A channel without a program change keeps instrument 0.
  std::array<int32_t, 16> instruments{};
  for (const TMidiEvent& e : events)
    if (e.EventFlag == kEventProgramChange) instruments[e.Channel & 0x0F] = e.Instrument;
  // Set after the loop so that a program change on channel 9 cannot override it.
  instruments[9] = kPercussionInstrument;

  std::vector<TMidiTrack> result;
  // front() relies on each track getting its first note in the same pass that creates it. The
  // returned pointer lasts only until result grows.
  auto trackOf = [&](int32_t channel) -> TMidiTrack* {
    for (TMidiTrack& t : result)
      if (t.Notes().front().Channel == channel) return &t;
    return nullptr;
  };
  for (const TMidiNote& note : track.Notes()) {
    TMidiTrack* target = trackOf(note.Channel);
    if (!target) {
      result.emplace_back(static_cast<int32_t>(result.size()) + 1);
      target = &result.back();
      target->SetInstrument(instruments[note.Channel & 0x0F]);
    }
    target->AddNote(note);
  }
  // Runs once all notes are placed, so that each channel's track exists; a lyric whose channel has
  // no note is dropped.
  if (track.Lyrics())
    for (const TMidiEvent& e : *track.Lyrics())
      if (TMidiTrack* target = trackOf(e.Channel)) target->AddLyric(e);
  return result;
}

}  // namespace clefwarden
