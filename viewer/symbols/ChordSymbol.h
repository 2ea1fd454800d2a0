#pragma once
// The notes of one track that start together on one staff: their accidentals, note heads,
// dots, ledger lines, optional note names, and one stem, or two when the notes have two
// durations. The chord class also decides which runs of chords share a beam and lines up the
// stem ends of such a run.
//
// The key signature is the sheet's and not owned; creating a chord records its notes'
// accidentals in the key's map, so chords are created in drawing order. GUI thread only.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/notation/MidiNote.h"
#include "viewer/notation/TimeSignature.h"
#include "viewer/symbols/AccidSymbol.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/symbols/MusicSymbol.h"
#include "viewer/symbols/Stem.h"

namespace clefwarden {

struct TNoteData {
  int number = 0;  // MIDI note number
  TWhiteNote whitenote;
  TNoteDuration duration = TNoteDuration::Quarter;
  // The head stands in the normal column; false when it is displaced one head to the right.
  bool leftside = true;
  TAccid accid = TAccid::None;
  int endtime = 0;  // where the note ends
  // Tied to the same note in the chord that starts where this one ends; `tieWidth` is the
  // distance from this head's centre to that one's (or to the end of the staff).
  bool tied = false;
  int tieWidth = 0;
  // Continues a tie from the end of the staff before: `tieInWidth` is the distance from the
  // start of this staff's symbols to this head's centre, `tieInSide` the side the tie bows to
  // (1 below, -1 above); 0 for none.
  int tieInWidth = 0;
  int tieInSide = 0;
};
using TNoteDataAry = std::vector<TNoteData>;

// The width of a drawn note head of these metrics (its ink, outline included), and the length
// of a ledger line through or beside it: 1.4 heads, the head in its middle. Ledger lines are
// drawn a little heavier than staff lines.
double HeadInkWidth(int NW, int NH);
double LedgerLineLength(int NW, int NH);
inline constexpr double LedgerLineWidth = 1.3;

struct TNoteLabel {
  QString text;
  QPointF origin;
};

// Note-name modes.
inline constexpr int NoteNamesNone = 0;
inline constexpr int NoteNamesLetters = 1;
inline constexpr int NoteNamesDoReMi = 2;
inline constexpr int NoteNamesMovableDoReMi = 3;
inline constexpr int NoteNamesNumbers = 4;
inline constexpr int NoteNamesMovableNumbers = 5;

class TChordSymbol : public TMusicSymbol {
 public:
  // `midinotes` start together; they are taken in ascending note order.
  TChordSymbol(const std::vector<TMidiNote>& midinotes, TKeySignature& key,
               const TTimeSignature& time, TClef c, int ShowNoteLetters);
  // The same in the measure numbered `measure` (which the key's accidentals are kept by).
  TChordSymbol(const std::vector<TMidiNote>& midinotes, TKeySignature& key,
               const TTimeSignature& time, TClef c, int ShowNoteLetters, int64_t measure);
  ~TChordSymbol() override;
  TChordSymbol(const TChordSymbol&) = delete;
  TChordSymbol& operator=(const TChordSymbol&) = delete;

  TClef Clef_() const { return Fclef; }
  int EndTime() const { return Fendtime; }
  bool HasTwoStems() const { return Fhastwostems; }
  const TNoteDataAry& NoteData() const { return Fnotedata; }
  const std::vector<std::unique_ptr<TAccidSymbol>>& AccidSymbols() const { return accidsymbols; }
  int ShowNoteLetters() const { return FShowNoteLetters; }
  // Ties every note of this number to the same note of a later chord.
  void SetTied(int number);
  void SetTieWidth(size_t note, int width) { Fnotedata[note].tieWidth = width; }
  // The side a tie from this note bows to: 1 below the heads (away from an up stem), -1 above.
  int TieSide(size_t note) const;
  int TieSide(const TNoteData& note) const;
  // Draws the end of a tie that comes from the staff before, from `width` left of the head's
  // centre, bowing to `side`.
  void SetTieIn(size_t note, int width, int side) {
    Fnotedata[note].tieInWidth = width;
    Fnotedata[note].tieInSide = side;
  }
  // x of a note head's centre from the symbol's left edge, at the width the symbol has now.
  int HeadCentreX(size_t note) const;
  // The stem that decides beaming: the shorter of two (the upper group's on equal
  // durations); null for a chord of whole notes.
  TStem* Stem();
  const TStem* Stem() const;
  const TStem* Stem1() const { return stem1.get(); }
  const TStem* Stem2() const { return stem2.get(); }

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override;
  int BelowStaff() const override;
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

  // Draws the accidentals and returns the width they take.
  int DrawAccid(TGraphics& g, TPen& pen, int ytop) const;
  int AccidWidth() const;
  void DrawNotes(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;
  void DrawTie(TGraphics& g, TPen& pen, const TNoteData& note, int cx, int cy) const;
  void DrawTieIn(TGraphics& g, TPen& pen, const TNoteData& note, int cx, int cy) const;
  void DrawNoteLetters(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;
  // The name of a note in the chord's note-name mode; empty in mode 0.
  QString NoteName(int number, TWhiteNote whitenote) const;
  // The names DrawNoteLetters draws, with the top-left corners of their text, relative to
  // the note-head origin. Displaced heads get no name.
  std::vector<TNoteLabel> NoteLabels(int ytop, TWhiteNote topstaff) const;

  // Whether the run of consecutive chords may be joined by one beam, in measures of `time`
  // from time 0.
  static bool CanCreateBeam(const std::vector<TChordSymbol*>& chords, const TTimeSignature& time,
                            bool startQuarter);
  // The same in the measure of `time` from `measureStart` to `measureEnd`: positions count
  // from its bar, and every chord must start within it.
  static bool CanCreateBeam(const std::vector<TChordSymbol*>& chords, const TTimeSignature& time,
                            bool startQuarter, int measureStart, int measureEnd);
  // Joins the run; `spacing` is the distance in pixels from the first chord to the last.
  static void CreateBeam(const std::vector<TChordSymbol*>& chords, int spacing);

 private:
  // Whether some head among notes a..b is displaced.
  bool NotesOverlap(size_t a, size_t b) const;
  std::unique_ptr<TStem> MakeStem(size_t a, size_t b, int direction) const;

  TClef Fclef;
  int Fstarttime = 0;
  int Fendtime = 0;
  TNoteDataAry Fnotedata;
  std::vector<std::unique_ptr<TAccidSymbol>> accidsymbols;
  int Fwidth = 0;
  std::unique_ptr<TStem> stem1;
  std::unique_ptr<TStem> stem2;
  bool Fhastwostems = false;
  TKeySignature* Fkey;
  int FShowNoteLetters;
};

// Up when the notes from `bottom` to `top` are centred on or below the staff's middle line.
int StemDirectionFor(TWhiteNote bottom, TWhiteNote top, TClef clef);

}  // namespace clefwarden
