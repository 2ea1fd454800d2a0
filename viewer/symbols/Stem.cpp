/*
 * Works out where a chord's stem runs and draws it, with flags or beam lines at its end. The
 * direction and outer notes give `Fend` and `side`, and the drawing methods turn these into pixels
 * through NoteY and StemX. Draw first draws the vertical line, then picks flags for a lone stem or
 * beam lines for the first stem of a run. BeamLines also reads the pair's end and side, so both
 * stems must be final before drawing.
 */
#include "viewer/symbols/Stem.h"

#include <cmath>

#include "viewer/sheet/CommonVars.h"

namespace clefwarden {

namespace {

// Top edge of the head of `note`.
int NoteY(int ytop, TWhiteNote topstaff, TWhiteNote note) {
  // Each white-note step is half a head high. Multiplying before halving keeps odd heights
  // accurate: with a height of 9, 3 steps down give 27 / 2 = 13 pixels, not 3 * 4 = 12.
  return ytop + WhiteNoteDistance(topstaff, note) * CommonVars().Note_Height() / 2;
}

// Overlap forces the right side even for a stem pointing down, so the line runs between the two
// columns of heads.
int SideFor(int direction, bool overlap) {
  return direction == StemUp || overlap ? StemRightSide : StemLeftSide;
}

int StemXOf(int side) {
  const TCommonVars& v = CommonVars();
  return side == StemLeftSide ? v.Line_Space() / 4 + 1 : v.Line_Space() / 4 + v.Note_Width();
}

}  // namespace

TStem::TStem(TWhiteNote bottom, TWhiteNote top, TNoteDuration duration, int direction, bool overlap)
    : Fduration(duration),
      Fdirection(direction),
      Ftop(top),
      Fbottom(bottom),
      notesoverlap(overlap),
      side(SideFor(direction, overlap)) {
  // CalculateEnd reads the duration, direction and outer notes, so it runs after the initializers
  // have set them.
  Fend = CalculateEnd();
}

// The extra length makes room for the extra flags or beam lines: each sits one head height, or 2
// steps, nearer the notes. For an upward sixteenth with top note C5, 2 + 7 * 5 + 8 = 45, which is
// letter 3 of octave 6, D6.
TWhiteNote TStem::CalculateEnd() const {
  int extra = 0;
  if (Fduration == TNoteDuration::Sixteenth)
    extra = 2;
  else if (Fduration == TNoteDuration::ThirtySecond)
    extra = 4;
  if (Fdirection == StemUp) return WhiteNoteShift(Ftop, 6 + extra);
  if (Fdirection == StemDown) return WhiteNoteShift(Fbottom, -(6 + extra));
  // A direction that is neither up nor down gets a fixed end; the drawing methods draw no line or
  // flags for it.
  return TWhiteNote{LetterA, 0};
}

void TStem::ChangeDirection(int newdirection) {
  Fdirection = newdirection;
  side = SideFor(newdirection, notesoverlap);
  Fend = CalculateEnd();
}

// Only the pointer is kept, so the pair must outlive its use here, and later changes to its end or
// side show in the beam.
void TStem::SetPair(const TStem* pair, int width_to_pair) {
  Fpair = pair;
  Fwidth_to_pair = width_to_pair;
}

int TStem::StemX() const {
  return StemXOf(side);
}

int TStem::FlagCount() const {
  switch (Fduration) {
    case TNoteDuration::Eighth:
    case TNoteDuration::DottedEighth:
    case TNoteDuration::Triplet:
      return 1;
    case TNoteDuration::Sixteenth:
      return 2;
    case TNoteDuration::ThirtySecond:
      return 3;
    default:
      return 0;
  }
}

void TStem::Draw(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  if (Fduration == TNoteDuration::Whole) return;
  DrawVerticalLine(g, pen, ytop, topstaff);
  if (FlagCount() == 0) return;
  // The first stem of a beamed run draws the beam lines for the whole run.
  if (receiver_in_pair) return;
  if (Fpair != nullptr)
    DrawHorizBarStem(g, pen, ytop, topstaff);
  else
    DrawCurvyStem(g, pen, ytop, topstaff);
}

// The line starts inside the head at the far end of the chord and passes the other heads on its
// way to `Fend`.
void TStem::DrawVerticalLine(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  const int NH = CommonVars().Note_Height();
  const int x = StemX();
  if (Fdirection == StemUp) {
    g.DrawLine(pen, x, NoteY(ytop, topstaff, Fbottom) + NH / 4, x, NoteY(ytop, topstaff, Fend));
  } else if (Fdirection == StemDown) {
    const int ytopnote = NoteY(ytop, topstaff, Ftop);
    // With a head height of 8, a stem on the left starts 6 pixels below the top of the head, one
    // on the right 4 pixels below.
    const int y1 = side == StemLeftSide ? ytopnote + NH - NH / 4 : ytopnote + NH - NH / 2;
    g.DrawLine(pen, x, y1, x, NoteY(ytop, topstaff, Fend) + NH);
  }
}

void TStem::DrawCurvyStem(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  const TCommonVars& v = CommonVars();
  const int LS = v.Line_Space(), NH = v.Note_Height();
  const int x = StemX();
  // The caller's pen is shared, so its width is set back to 1 at the end.
  pen.SetWidth(2);
  if (Fdirection == StemUp) {
    int ys = NoteY(ytop, topstaff, Fend);
    for (int i = 0; i < FlagCount(); ++i) {
      g.DrawBezier(pen, QPointF(x, ys), QPointF(x, ys + 3 * LS / 2),
                   QPointF(x + 2 * LS, ys + 2 * NH), QPointF(x + LS / 2, ys + 3 * NH));
      ys += NH;
    }
  } else if (Fdirection == StemDown) {
    int ys = NoteY(ytop, topstaff, Fend) + NH;
    for (int i = 0; i < FlagCount(); ++i) {
      g.DrawBezier(pen, QPointF(x, ys), QPointF(x, ys - LS), QPointF(x + 2 * LS, ys - 2 * NH),
                   QPointF(x + LS, ys - 2 * NH - LS / 2));
      ys -= NH;
    }
  }
  pen.SetWidth(1);
}

std::vector<QLineF> TStem::BeamLines(int ytop, TWhiteNote topstaff) const {
  std::vector<QLineF> lines;
  if (Fpair == nullptr || FlagCount() == 0) return lines;
  const int NH = CommonVars().Note_Height();
  const int xstart = StemX();
  const int xend = Fpair->StemX() + Fwidth_to_pair;
  int ys = NoteY(ytop, topstaff, Fend);
  int ye = NoteY(ytop, topstaff, Fpair->Fend);
  // Both ends are shifted by this stem's direction, so the pair must point the same way. Downward
  // stems end at the bottom edge of the end note.
  if (Fdirection != StemUp) {
    ys += NH;
    ye += NH;
  }
  // Further lines stack from the stem's end back towards the heads.
  const int step = Fdirection == StemUp ? NH : -NH;
  lines.emplace_back(xstart, ys, xend, ye);
  ys += step;
  ye += step;
  if (Fduration == TNoteDuration::DottedEighth) {
    // The sixteenth's second line: a short piece of the beam's slope at the pair's end.
    const int x = xend - NH;
    double y = ye;
    // Finds the beam's height one head width in from the pair. From (0, 18) to (40, 22) with a
    // head height of 8, x is 32 and y is 22 - 8 * 4 / 40 = 21.2, drawn at 21. A zero-length beam
    // would divide by zero, so it keeps `ye`.
    if (xend != xstart) y = ye + double(x - xend) * (ye - ys) / double(xend - xstart);
    lines.emplace_back(x, std::nearbyint(y), xend, ye);
  }
  if (Fduration == TNoteDuration::Sixteenth || Fduration == TNoteDuration::ThirtySecond) {
    lines.emplace_back(xstart, ys, xend, ye);
    ys += step;
    ye += step;
  }
  if (Fduration == TNoteDuration::ThirtySecond) lines.emplace_back(xstart, ys, xend, ye);
  return lines;
}

void TStem::DrawHorizBarStem(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  // Lines lie a full head height apart, so half that thickness leaves a visible gap between them.
  pen.SetWidth(CommonVars().Note_Height() / 2.0);
  for (const QLineF& line : BeamLines(ytop, topstaff))
    g.DrawLine(pen, line.x1(), line.y1(), line.x2(), line.y2());
  pen.SetWidth(1);
}

}  // namespace clefwarden
