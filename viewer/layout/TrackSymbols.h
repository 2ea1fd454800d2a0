#pragma once
// The symbol list of one track, built in passes: the chords of notes that start together,
// the measure bars, the rests that fill the gaps (Rests.h), the small clefs of clef changes; the
// lyric symbols of the shown tracks; and the beams that join runs of chords. Each pass hands the
// symbols on, so that every symbol ends up owned by exactly one track list.
//
// Chords are made with the sheet's key signature, which remembers accidentals measure by
// measure: make them track after track, each in time order.
#include <memory>
#include <optional>
#include <vector>

#include "viewer/layout/ClefMeasures.h"
#include "viewer/layout/MeterMap.h"
#include "viewer/layout/SymbolWidths.h"
#include "viewer/notation/MidiTrack.h"
#include "viewer/notation/TimeSignature.h"
#include "viewer/symbols/ChordSymbol.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/symbols/Staff.h"

namespace clefwarden {

using TChordList = std::vector<std::unique_ptr<TChordSymbol>>;

// The note numbers of every note of every track, track by track in note order: what the key
// is guessed from.
std::vector<int> NoteNumbersOf(const std::vector<TMidiTrack>& tracks);

// A note as the sheet draws it: a part of a MIDI note that lies within one measure and has
// one note value. `tied`: the part that follows it starts where it ends.
struct TNotePart {
  TMidiNote note;
  bool tied = false;
};

// The notes in start-time order, each cut at the bar lines it crosses, and a part longer than
// a whole note or far from every note value cut further into values; the parts of a note
// are tied. No cut leaves a piece shorter than a thirty-second: a note a few pulses over a
// bar line is drawn as ending or starting on it.
std::vector<TNotePart> SplitNotes(const std::vector<TMidiNote>& notes, const TMeterMap& meter);

// One chord per run of parts with exactly equal start time, in order.
TChordList MakeChords(const std::vector<TNotePart>& parts, TKeySignature& key,
                      const TMeterMap& meter, const TClefMeasures& clefs, int showNoteLetters);

// The time signature, then the chords with a bar at every measure from the first span's
// start on, a bar at every measure start up to and including `lastStart` and the bar that
// closes the measure holding it; a signature that changes stands after the bar where it begins.
TSymbolList AddMeasureBars(TChordList chords, const TMeterMap& meter, int lastStart);

// The symbols with a small clef one pulse before every bar whose measure changes the clef.
TSymbolList AddClefChanges(TSymbolList symbols, const TClefMeasures& clefs);

// The lyric symbols of every track: null for a track without lyric events. Texts of one start
// time are joined; every text but the track's first loses blanks and control codes at its ends.
TTrackLyrics CollectLyrics(const std::vector<TMidiTrack>& tracks);

// A run of chords that may share a beam, as found in a track list.
struct TChordRun {
  std::vector<TChordSymbol*> chords;
  int spacing = 0;   // width of what lies between the first chord and the last, and the last
  size_t first = 0;  // indexes in the list
  size_t last = 0;
};

// The next run of `n` chords from index `from`, stepping over blanks between them; none when
// no such run remains.
std::optional<TChordRun> FindChordRun(const TSymbolList& symbols, size_t from, int n);

// Joins runs of 6 (in 3/4 and 6/4 only), then of 3, 4 and 2 chords at a beat, then of 2
// chords anywhere, in every track, each run in the measure and by the time signature of its
// first chord.
void MakeBeams(std::vector<TSymbolList>& tracks, const TMeterMap& meter);

// Gives every tied note the distance to the head it is tied to: in the chord of its track that
// starts where it ends, or to the end of the staff when that chord stands on the track's staff
// in the next row, whose note then gets the tie's end coming in from the start of that row.
void MakeTies(const std::vector<std::unique_ptr<TStaff>>& staffs);

}  // namespace clefwarden
