/*
 * Builds a note track from a chunk's events and copies parts of it by time range. A note on adds
 * an open note with Duration 0, and the matching note off later fills in its end, so events must
 * come in time order.
 */
#include "viewer/notation/MidiTrack.h"

#include "viewer/notation/InstList.h"

namespace clefwarden {

TMidiTrack::TMidiTrack(const std::vector<TMidiEvent>& events, int32_t tracknum)
    : Ftracknum(tracknum) {
  for (const TMidiEvent& e : events) {
    // A note on with velocity 0 counts as a note off, as MIDI defines it.
    if (e.EventFlag == kEventNoteOn && e.Velocity > 0) {
      AddNote(TMidiNote::Create(e.StartTime, e.Channel, e.Notenumber, 0));
    } else if ((e.EventFlag == kEventNoteOn && e.Velocity == 0) || e.EventFlag == kEventNoteOff) {
      NoteOff(e.Channel, e.Notenumber, e.StartTime);
    } else if (e.EventFlag == kEventProgramChange) {
      // The channel is ignored here; DivideByChannel works out instruments per channel again.
      Finstrument = e.Instrument;
    } else if (e.Metaevent == kMetaLyric) {
      AddLyric(e);
    }
  }
  if (!Fnotes.empty() && Fnotes.front().Channel == 9) Finstrument = kPercussionInstrument;
}

void TMidiTrack::NoteOff(int32_t channel, int32_t notenumber, int32_t endtime) {
  // Searched from the back, so when the same note is open twice the later one closes first.
  for (auto it = Fnotes.rbegin(); it != Fnotes.rend(); ++it) {
    if (it->Channel == channel && it->NoteNumber == notenumber && it->Duration == 0) {
      it->SetEndTime(endtime);
      return;
    }
  }
}

void TMidiTrack::AddLyric(const TMidiEvent& mevent) {
  if (!Flyrics) Flyrics.emplace();
  Flyrics->push_back(mevent);
}

QString TMidiTrack::InstrumentName() const {
  if (Finstrument < 0 || Finstrument > kPercussionInstrument) return {};
  const std::string_view name = kInstrumentNames[static_cast<size_t>(Finstrument)];
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Only starts are tested: a note that begins at endTime keeps its full length. A track with lyrics
// gets a list even when none fall in the range.
TMidiTrack TMidiTrack::Clone(int32_t startTime, int32_t endTime) const {
  TMidiTrack track(Ftracknum);
  track.Finstrument = Finstrument;
  for (const TMidiNote& n : Fnotes)
    if (n.StartTime >= startTime && n.StartTime <= endTime) track.Fnotes.push_back(n);
  if (Flyrics) {
    track.Flyrics.emplace();
    for (const TMidiEvent& e : *Flyrics)
      if (e.StartTime >= startTime && e.StartTime <= endTime) track.Flyrics->push_back(e);
  }
  return track;
}

QString TMidiTrack::ToString() const {
  return QStringLiteral("Track number=%1 instrument=%2\n").arg(Ftracknum).arg(Finstrument);
}

}  // namespace clefwarden
