#pragma once
// The stem of a chord: its vertical line and what hangs at its end (nothing for quarter and
// half notes, one to three flags for shorter notes, or the beam lines to the last stem of a
// beamed run). The chord decides which runs are beamed and where the ends of a run lie; the
// stem only draws what it is given.
//
// The stem draws relative to its chord's note-head origin; y positions are top edges of note
// heads on a staff whose top-space note is `topstaff`. GUI thread only when drawing.
#include <QLineF>
#include <vector>

#include "viewer/notation/TimeSignature.h"
#include "viewer/sheet/Painter.h"
#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {

inline constexpr int StemUp = 1;
inline constexpr int StemDown = 2;
inline constexpr int StemLeftSide = 1;
inline constexpr int StemRightSide = 2;

class TStem {
 public:
  // `overlap`: some head of the stem's notes is displaced to the right of the others.
  TStem(TWhiteNote bottom, TWhiteNote top, TNoteDuration duration, int direction, bool overlap);

  TNoteDuration Duration() const { return Fduration; }
  int Direction() const { return Fdirection; }
  void SetDirection(int direction) { ChangeDirection(direction); }
  TWhiteNote Top() const { return Ftop; }
  TWhiteNote Bottom() const { return Fbottom; }
  TWhiteNote End() const { return Fend; }
  void SetEnd(TWhiteNote end) { Fend = end; }
  bool NotesOverlap() const { return notesoverlap; }
  int Side() const { return side; }
  bool Receiver() const { return receiver_in_pair; }
  void SetReceiver(bool value) { receiver_in_pair = value; }
  const TStem* Pair() const { return Fpair; }
  int WidthToPair() const { return Fwidth_to_pair; }

  // Where the stem ends when nothing lines it up: 6 white-note steps out from its outer note,
  // 2 more for a sixteenth, 4 more for a thirty-second.
  TWhiteNote CalculateEnd() const;
  // Takes the direction and recomputes the side and the end; an end set from outside is lost.
  void ChangeDirection(int newdirection);
  // Makes this stem the first of a beamed run ending at `pair`, `width_to_pair` pixels to the
  // right. The pair is not owned.
  void SetPair(const TStem* pair, int width_to_pair);
  // Part of a beamed run, as its first stem or a later one.
  bool isBeam() const { return receiver_in_pair || Fpair != nullptr; }
  // x of the line relative to the note-head origin.
  int StemX() const;
  // Flags of an unbeamed stem, or beam lines of a beamed run: 1, 2 or 3; 0 for longer notes.
  int FlagCount() const;

  // The beam lines this stem draws to its pair, in drawing order; none without a pair.
  std::vector<QLineF> BeamLines(int ytop, TWhiteNote topstaff) const;

  void Draw(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;
  void DrawVerticalLine(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;
  void DrawCurvyStem(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;
  void DrawHorizBarStem(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const;

 private:
  TNoteDuration Fduration;
  int Fdirection;
  TWhiteNote Ftop;
  TWhiteNote Fbottom;
  TWhiteNote Fend;
  bool notesoverlap;
  int side;
  const TStem* Fpair = nullptr;
  int Fwidth_to_pair = 0;
  bool receiver_in_pair = false;
};

}  // namespace clefwarden
