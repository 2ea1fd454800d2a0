/*
 * Turns notes that start together into one drawable chord and paints it. The constructor makes the
 * decisions: it passes each note through the shared key signature for its staff position and sign,
 * chooses which heads are displaced, builds the accidentals and the stems, and sets the width.
 * Draw then paints from those stored results without deciding them again. MinWidth, AccidWidth and
 * HeadCentreX repeat parts of the drawing arithmetic without painting, so a change of layout has
 * to be made in both places. Ties start out unset and are filled in afterwards through the
 * setters.
 */
#include "viewer/symbols/ChordSymbol.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace clefwarden {

namespace {

// Indexed by note scale, which starts at A, so C is entry 3 and reads "Do".
constexpr std::array<const char*, 12> DoReMiNames = {"La", "Li", "Ti", "Do", "Di", "Re",
                                                     "Ri", "Mi", "Fa", "Fi", "So", "Si"};
// These count semitones from C as 1, not scale degrees: A, nine semitones above C, is 10.
constexpr std::array<const char*, 12> NumberNames = {"10", "11", "12", "1", "2", "3",
                                                     "4",  "5",  "6",  "7", "8", "9"};

// Letter names by note scale; a black key is named after the white note it is written on.
QString LetterName(int notescale, TWhiteNote whitenote) {
  // The letter matters for the five black keys alone: scale 1 on letter A gives "A#", on letter B
  // "Bb".
  const int letter = whitenote.letter;
  switch (notescale) {
    case 0:
      return QStringLiteral("A");
    case 1:
      return letter == LetterA ? QStringLiteral("A#") : QStringLiteral("Bb");
    case 2:
      return QStringLiteral("B");
    case 3:
      return QStringLiteral("C");
    case 4:
      return letter == LetterC ? QStringLiteral("C#") : QStringLiteral("Db");
    case 5:
      return QStringLiteral("D");
    case 6:
      return letter == LetterD ? QStringLiteral("D#") : QStringLiteral("Eb");
    case 7:
      return QStringLiteral("E");
    case 8:
      return QStringLiteral("F");
    case 9:
      return letter == LetterF ? QStringLiteral("F#") : QStringLiteral("Gb");
    case 10:
      return QStringLiteral("G");
    default:
      return letter == LetterG ? QStringLiteral("G#") : QStringLiteral("Ab");
  }
}

bool IsDotted(TNoteDuration d) {
  return d == TNoteDuration::DottedHalf || d == TNoteDuration::DottedQuarter ||
         d == TNoteDuration::DottedEighth;
}

bool IsHollow(TNoteDuration d) {
  return d == TNoteDuration::Half || d == TNoteDuration::DottedHalf || d == TNoteDuration::Whole;
}

// Besides being the outline colour, this is compared with a note's colour in DrawNotes to choose
// the shared black brush.
constexpr uint32_t OpaqueBlack = MakeArgb(255, 0, 0, 0);

}  // namespace

double HeadInkWidth(int NW, int NH) {
  // The outline ellipse NW by NH - 1, turned by 45 degrees, with its pen of width 1.
  const double a = NW / 2.0, b = (NH - 1) / 2.0;
  // An ellipse with half axes a and b turned by 45 degrees reaches sqrt((a * a + b * b) / 2) to
  // each side. With NW 10 and NH 9, a is 5 and b is 4, so the ellipse is about 9.06 wide and the
  // ink 10.06.
  return 2 * std::sqrt((a * a + b * b) / 2) + 1;
}

double LedgerLineLength(int NW, int NH) {
  return 1.4 * HeadInkWidth(NW, NH);
}

int StemDirectionFor(TWhiteNote bottom, TWhiteNote top, TClef clef) {
  const TWhiteNote middle = clef == TClef::Treble ? TWhiteNote{LetterB, 5} : TWhiteNote{LetterD, 3};
  // Each distance is positive below the middle line and negative above it, so the sum tells which
  // way the outer notes lean. Outer notes 4 steps below and 2 above give 4 - 2 = 2, stem up; an
  // even balance gives 0 and also goes up.
  const int d = WhiteNoteDistance(middle, bottom) + WhiteNoteDistance(middle, top);
  return d >= 0 ? StemUp : StemDown;
}

namespace {

// Counts measures from time 0 by the earliest start: with a measure of 1920, a start of 4000 gives
// 4000 / 1920 = 2, the third measure. The divisor is at least 1, so a measure length of 0 does not
// divide by zero. No notes count as measure 0.
int64_t MeasureOfFirst(const std::vector<TMidiNote>& midinotes, const TTimeSignature& time) {
  if (midinotes.empty()) return 0;
  int start = midinotes.front().StartTime;
  for (const TMidiNote& n : midinotes) start = std::min(start, n.StartTime);
  return start / std::max(time.Measure(), 1);
}

}  // namespace

TChordSymbol::TChordSymbol(const std::vector<TMidiNote>& midinotes, TKeySignature& key,
                           const TTimeSignature& time, TClef c, int ShowNoteLetters)
    : TChordSymbol(midinotes, key, time, c, ShowNoteLetters, MeasureOfFirst(midinotes, time)) {}

// Building the same chord twice in one measure does not give the same result: GetAccidental
// updates the key's map, so in C major a C# that got a sharp the first time gets no sign the
// second.
TChordSymbol::TChordSymbol(const std::vector<TMidiNote>& midinotes, TKeySignature& key,
                           const TTimeSignature& time, TClef c, int ShowNoteLetters,
                           int64_t measure)
    : Fclef(c), Fkey(&key), FShowNoteLetters(ShowNoteLetters) {
  // The sheet hands notes over sorted by number; anything else is sorted here so that the
  // first entry stays the lowest note.
  std::vector<TMidiNote> notes = midinotes;
  // Much of the class rests on this order: displacement compares each note with the one beneath
  // it, the stems take their end notes by index, and AboveStaff and BelowStaff look at just the
  // last and the first note.
  std::stable_sort(notes.begin(), notes.end(), [](const TMidiNote& a, const TMidiNote& b) {
    return a.NoteNumber < b.NoteNumber;
  });
  // The start is read from one note because all start together, while the end is the latest of
  // all. With no notes both stay 0, no stem is made and Stem() is null.
  if (!notes.empty()) {
    Fstarttime = notes.front().StartTime;
    Fendtime = notes.front().EndTime;
  }
  for (const TMidiNote& n : notes) Fendtime = std::max(Fendtime, n.EndTime);

  for (size_t i = 0; i < notes.size(); ++i) {
    TNoteData data;
    data.number = notes[i].NoteNumber;
    // The white note first: it must see the key map as the earlier notes left it.
    data.whitenote = key.GetWhiteNote(data.number);
    data.duration = time.GetNoteDuration(notes[i].EndTime - notes[i].StartTime);
    data.accid = key.GetAccidental(data.number, int(measure));
    data.endtime = notes[i].EndTime;
    // Heads one step apart would collide in one column, so the upper one takes the opposite side
    // from the one below it. C, D, E come out normal, displaced, normal; after any other distance
    // the head is back in the normal column.
    if (i > 0 && WhiteNoteDistance(data.whitenote, Fnotedata[i - 1].whitenote) == 1)
      data.leftside = !Fnotedata[i - 1].leftside;
    else
      data.leftside = true;
    Fnotedata.push_back(data);
  }

  for (const TNoteData& n : Fnotedata)
    if (n.accid != TAccid::None)
      accidsymbols.push_back(std::make_unique<TAccidSymbol>(n.accid, n.whitenote, Fclef));

  if (!Fnotedata.empty()) {
    const TNoteDuration dur1 = Fnotedata.front().duration;
    // Finds the run of lowest notes sharing the first duration; the rest forms the upper group.
    // For quarter, quarter, half, f stops at 2: stem1 spans notes 0 and 1 downwards and stem2
    // takes note 2 upwards. The upper stem gets its duration from note f, whatever the notes above
    // it have.
    size_t f = 0;
    while (f < Fnotedata.size() && Fnotedata[f].duration == dur1) ++f;
    const size_t last = Fnotedata.size() - 1;
    if (f == Fnotedata.size()) {
      stem1 = MakeStem(
          0, last, StemDirectionFor(Fnotedata.front().whitenote, Fnotedata[last].whitenote, Fclef));
    } else {
      Fhastwostems = true;
      stem1 = MakeStem(0, f - 1, StemDown);
      stem2 = MakeStem(f, last, StemUp);
    }
    // Whole notes carry no stem. Fhastwostems stays true even if one of the two is dropped here,
    // so each of Stem1 and Stem2 has to be tested for null.
    if (stem1 && stem1->Duration() == TNoteDuration::Whole) stem1.reset();
    if (stem2 && stem2->Duration() == TNoteDuration::Whole) stem2.reset();
  }
  // This comes last because MinWidth counts the accidentals built above.
  Fwidth = MinWidth();
}

TChordSymbol::~TChordSymbol() = default;

// The bound on i lets NoteLabels pass the note count as b, one past the last note, and makes an
// empty chord answer false.
bool TChordSymbol::NotesOverlap(size_t a, size_t b) const {
  for (size_t i = a; i <= b && i < Fnotedata.size(); ++i)
    if (!Fnotedata[i].leftside) return true;
  return false;
}

// Both indexes must be in range, which the constructor ensures by calling this only when there are
// notes. The overlap flag looks at the heads of this stem's own group, not at the whole chord.
std::unique_ptr<TStem> TChordSymbol::MakeStem(size_t a, size_t b, int direction) const {
  return std::make_unique<TStem>(Fnotedata[a].whitenote, Fnotedata[b].whitenote,
                                 Fnotedata[a].duration, direction, NotesOverlap(a, b));
}

// The cast just takes back the const that as_const added to share the selection code; this
// overload runs on a chord that is not const.
TStem* TChordSymbol::Stem() {
  return const_cast<TStem*>(std::as_const(*this).Stem());
}

const TStem* TChordSymbol::Stem() const {
  // A missing stem leaves the choice to the other, so the result is null only when both are
  // missing.
  if (!stem1) return stem2.get();
  if (!stem2) return stem1.get();
  return stem1->Duration() < stem2->Duration() ? stem1.get() : stem2.get();
}

int TChordSymbol::MinWidth() const {
  const int NH = CommonVars().Note_Height();
  // Room for the heads: a note height of 8 gives 16 + 6 = 22.
  int result = 2 * NH + 3 * NH / 4;
  for (size_t i = 0; i < accidsymbols.size(); ++i) {
    // Accidentals 6 or more steps apart share a column.
    if (i == 0 || WhiteNoteDistance(accidsymbols[i]->Note(), accidsymbols[i - 1]->Note()) < 6)
      result += accidsymbols[i]->MinWidth();
  }
  if (FShowNoteLetters != NoteNamesNone) result += 8;
  return result;
}

int TChordSymbol::AboveStaff() const {
  if (Fnotedata.empty()) return 0;
  TWhiteNote highest = Fnotedata.back().whitenote;
  if (stem1) highest = HigherWhiteNote(stem1->End(), highest);
  if (stem2) highest = HigherWhiteNote(stem2->End(), highest);
  // One white-note step is half a note height, so with a height of 8 a stem end 5 steps above the
  // staff's top note needs 5 * 8 / 2 = 20. A highest point at or below that note gives 0 or less,
  // which max turns into 0.
  const int d = WhiteNoteDistance(highest, StaffTopNote(Fclef)) * CommonVars().Note_Height() / 2;
  int result = std::max(d, 0);
  for (const auto& a : accidsymbols) result = std::max(result, a->AboveStaff());
  return result;
}

int TChordSymbol::BelowStaff() const {
  if (Fnotedata.empty()) return 0;
  // The mirror of AboveStaff: the first note is the lowest, and a stem pointing down or an
  // accidental may reach further.
  TWhiteNote lowest = Fnotedata.front().whitenote;
  if (stem1) lowest = LowerWhiteNote(stem1->End(), lowest);
  if (stem2) lowest = LowerWhiteNote(stem2->End(), lowest);
  const int d = WhiteNoteDistance(StaffBottomNote(Fclef), lowest) * CommonVars().Note_Height() / 2;
  int result = std::max(d, 0);
  for (const auto& a : accidsymbols) result = std::max(result, a->BelowStaff());
  return result;
}

void TChordSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  const TRightAligned aligned(g, *this);
  const TWhiteNote topstaff = StaffTopNote(Fclef);
  const int xpos = DrawAccid(g, pen, ytop);
  // Heads, names and stems share an origin just right of the accidentals. The opposite shift at
  // the end gives g back to the caller as it was.
  g.TranslateTransform(xpos, 0);
  DrawNotes(g, pen, ytop, topstaff);
  if (FShowNoteLetters != NoteNamesNone) DrawNoteLetters(g, pen, ytop, topstaff);
  if (stem1) stem1->Draw(g, pen, ytop, topstaff);
  if (stem2) stem2->Draw(g, pen, ytop, topstaff);
  g.TranslateTransform(-xpos, 0);
}

// Sets just the flag. DrawTie takes the length from tieWidth, and while that is 0 it draws the
// shortest tie, one head width long.
void TChordSymbol::SetTied(int number) {
  for (TNoteData& note : Fnotedata)
    if (note.number == number) note.tied = true;
}

// Must follow the same column rule as DrawAccid, whose return value it reproduces without drawing;
// otherwise HeadCentreX would no longer match the heads on the sheet.
int TChordSymbol::AccidWidth() const {
  int xpos = 0;
  for (size_t i = 1; i < accidsymbols.size(); ++i)
    if (WhiteNoteDistance(accidsymbols[i]->Note(), accidsymbols[i - 1]->Note()) < 6)
      xpos += accidsymbols[i]->Width();
  if (!accidsymbols.empty()) xpos += accidsymbols.back()->Width();
  return xpos;
}

int TChordSymbol::HeadCentreX(size_t note) const {
  const TCommonVars& v = CommonVars();
  const int NW = v.Note_Width();
  const int xnote = v.Line_Space() / 4 + (Fnotedata[note].leftside ? 0 : NW);
  // Adds up the spare width, the accidentals and the x that DrawNotes uses. With no spare width or
  // accidentals, a line space of 7 and a note width of 10, a normal head has its centre at 1 + 5 +
  // 1 = 7 and a displaced one at 17.
  return Width() - MinWidth() + AccidWidth() + xnote + NW / 2 + 1;
}

int TChordSymbol::TieSide(size_t note) const {
  return TieSide(Fnotedata[note]);
}

int TChordSymbol::TieSide(const TNoteData& note) const {
  // In a chord with two stems the one Stem() picks decides for every note. Without a stem, notes
  // down to 4 steps below the staff's top note bow upwards and lower ones downwards.
  if (const TStem* stem = Stem()) return stem->Direction() == StemUp ? 1 : -1;
  return WhiteNoteDistance(StaffTopNote(Fclef), note.whitenote) <= 4 ? -1 : 1;
}

namespace {

// A tie from x1 to x2 beside heads whose centres stand at height cy, bowing to `side`.
void DrawTieCurve(TGraphics& g, TPen& pen, double x1, double x2, int cy, int side) {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  // With a note height of 8 the ends sit 4 from the heads' centre line and the control points 6
  // further out. A cubic curve whose control points share one depth reaches three quarters of it,
  // here 4.5 beyond the ends.
  const double y = cy + side * NH / 2.0;
  const double bow = side * NH * 0.75;
  const double third = (x2 - x1) / 4;
  pen.SetWidth(1);
  // The two curves share their end points and differ by 1 at the control points, so the tie is
  // thickest in the middle and thin at its ends.
  for (const double thick : {0.0, side * 1.0})
    g.DrawBezier(pen, QPointF(x1, y), QPointF(x1 + third, y + bow + thick),
                 QPointF(x2 - third, y + bow + thick), QPointF(x2, y));
}

}  // namespace

// A curve from beside this head to beside the head it is tied to, on the side away from the
// stem.
void TChordSymbol::DrawTie(TGraphics& g, TPen& pen, const TNoteData& note, int cx, int cy) const {
  const int NW = CommonVars().Note_Width();
  const double x1 = cx + NW / 2.0;
  // The tie stops at the near side of the next head but is at least one head width long. With NW
  // 10, cx 7 and tieWidth 60 it runs from 12 to 62; with tieWidth 15 it would stop at 17, so it is
  // stretched to 22.
  const double x2 = std::max(x1 + NW, double(cx + note.tieWidth) - NW / 2.0);
  DrawTieCurve(g, pen, x1, x2, cy, TieSide(note));
}

// The rest of a tie over a row's end: from the start of the staff's symbols to beside this head,
// on the side the tie took on the staff before.
void TChordSymbol::DrawTieIn(TGraphics& g, TPen& pen, const TNoteData& note, int cx, int cy) const {
  const int NW = CommonVars().Note_Width();
  const double x2 = cx - NW / 2.0;
  // Keeps the same minimum as DrawTie: for a head close to the start of the staff the left end
  // moves further left until the tie is one head width long.
  const double x1 = std::min(x2 - NW, double(cx - note.tieInWidth));
  DrawTieCurve(g, pen, x1, x2, cy, note.tieInSide);
}

int TChordSymbol::DrawAccid(TGraphics& g, TPen& pen, int ytop) const {
  int xpos = 0;
  for (size_t i = 0; i < accidsymbols.size(); ++i) {
    const TAccidSymbol& sign = *accidsymbols[i];
    // A sign less than 6 steps above the previous one moves right by its own width before it is
    // drawn; otherwise it stays in the current column. Three signs of width w, with gaps of 3 and
    // 7 steps, stand at 0, w and w, and the result is 2w.
    if (i > 0 && WhiteNoteDistance(sign.Note(), accidsymbols[i - 1]->Note()) < 6)
      xpos += sign.Width();
    g.TranslateTransform(xpos, 0);
    sign.Draw(g, pen, ytop);
    g.TranslateTransform(-xpos, 0);
  }
  if (!accidsymbols.empty()) xpos += accidsymbols.back()->Width();
  return xpos;
}

void TChordSymbol::DrawNotes(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  const TCommonVars& v = CommonVars();
  const int LS = v.Line_Space(), NH = v.Note_Height(), NW = v.Note_Width();
  pen.SetWidth(1);
  for (const TNoteData& note : Fnotedata) {
    const int ynote = ytop + WhiteNoteDistance(topstaff, note.whitenote) * NH / 2;
    const int xnote = LS / 4 + (note.leftside ? 0 : NW);

    // The head is an ellipse tilted about its centre.
    const int cx = xnote + NW / 2 + 1;
    const int cy = ynote - LW + NH / 2;
    // The origin moves to the head's centre so that the rotation turns the head in place. Below,
    // the rotation is undone before the shift; in the other order g would be left displaced for
    // the next head.
    g.TranslateTransform(cx, cy);
    g.RotateTransform(-45);
    const uint32_t color = v.NoteColor(note.number);
    pen.SetColor(color);
    const int x0 = -(NW / 2), y0 = -(NH / 2);
    // An open head is drawn as outlines of falling height, which thickens its ring without filling
    // it.
    if (IsHollow(note.duration)) {
      g.DrawEllipse(pen, x0, y0, NW, NH - 1);
      g.DrawEllipse(pen, x0, y0 + 1, NW, NH - 2);
      g.DrawEllipse(pen, x0, y0 + 1, NW, NH - 3);
    } else if (color == OpaqueBlack) {
      g.FillEllipse(v.Brushes_Black(), x0, y0, NW, NH - 1);
    } else {
      g.FillEllipse(TSolidBrush(color), x0, y0, NW, NH - 1);
    }
    // The outline is black whatever the note's colour, and so are the ties and ledger lines that
    // follow with the same pen.
    pen.SetColor(OpaqueBlack);
    g.DrawEllipse(pen, x0, y0, NW, NH - 1);
    g.RotateTransform(45);
    g.TranslateTransform(-cx, -cy);
    // Ties wait until the transform is undone, because cx and cy are measured from the chord's
    // origin and not from the tilted head.
    if (note.tied) DrawTie(g, pen, note, cx, cy);
    if (note.tieInSide != 0) DrawTieIn(g, pen, note, cx, cy);

    if (IsDotted(note.duration))
      g.FillEllipse(v.Brushes_Black(), xnote + NW + LS / 3, ynote + LS / 3, 4, 4);

    // Ledger lines, from the staff outwards, every second step beyond the outer lines. Each
    // stands out from under the head on both sides and is a little heavier than a staff line,
    // so that a head on one never reads as a head in a space.
    const double reach = LedgerLineLength(NW, NH) / 2;
    pen.SetWidth(LedgerLineWidth);
    const TWhiteNote topline = WhiteNoteShift(topstaff, 1);
    int dist = WhiteNoteDistance(note.whitenote, topline);
    int y = ytop - LW;
    // dist counts the steps from the top line up to the head. At 5 the loop draws lines for 2 and
    // 4, each NH higher than the last, and the head sits in the space above the second; at 1 or
    // less it draws none.
    for (int i = 2; i <= dist; i += 2) {
      y -= NH;
      g.DrawLine(pen, cx - reach, y, cx + reach, y);
    }
    const TWhiteNote bottomline = WhiteNoteShift(topline, -8);
    // The bottom line is 8 steps under the top one, so a head can be beyond one of them but not
    // both, and at most one of the two loops draws.
    dist = WhiteNoteDistance(bottomline, note.whitenote);
    y = ytop + (LS + LW) * 4 - 1;
    for (int i = 2; i <= dist; i += 2) {
      y += NH;
      g.DrawLine(pen, cx - reach, y, cx + reach, y);
    }
    pen.SetWidth(1);
  }
}

std::vector<TNoteLabel> TChordSymbol::NoteLabels(int ytop, TWhiteNote topstaff) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height(), NW = v.Note_Width();
  const bool overlap = NotesOverlap(0, Fnotedata.size());
  std::vector<TNoteLabel> labels;
  for (const TNoteData& note : Fnotedata) {
    if (!note.leftside) continue;
    const int ynote = ytop + WhiteNoteDistance(topstaff, note.whitenote) * NH / 2;
    // Names stand to the right of the heads. With NW 10 and a line space of 7, x is 11, or 16 when
    // this note has a dot or a head anywhere in the chord is displaced.
    int x = NW + v.Line_Space() / 4;
    if (IsDotted(note.duration) || overlap) x += NW / 2;
    labels.push_back({NoteName(note.number, note.whitenote), QPointF(x, ynote - NH / 2)});
  }
  return labels;
}

void TChordSymbol::DrawNoteLetters(TGraphics& g, TPen& pen, int ytop, TWhiteNote topstaff) const {
  const TCommonVars& v = CommonVars();
  pen.SetWidth(1);
  for (const TNoteLabel& label : NoteLabels(ytop, topstaff))
    g.DrawString(label.text, v.Letter_Font(), label.origin, v.Brushes_Black());
}

QString TChordSymbol::NoteName(int number, TWhiteNote whitenote) const {
  switch (FShowNoteLetters) {
    case NoteNamesLetters:
      return LetterName(NumberToNotescale(number), whitenote);
    case NoteNamesDoReMi:
      return QString::fromLatin1(DoReMiNames[NumberToNotescale(number)]);
    case NoteNamesNumbers:
      return QString::fromLatin1(NumberNames[NumberToNotescale(number)]);
    case NoteNamesMovableDoReMi:
    // The shift moves the tonic to where C stands in the tables. In G major Notescale() is 10, so
    // G, number 67, becomes 67 + 3 - 10 = 60, which is a C and reads "Do" or "1".
    case NoteNamesMovableNumbers: {
      // Counted from the key's tonic, which becomes "Do" or "1".
      int n = number + 3 - Fkey->Notescale();
      // The lowest notes can fall below zero: number 0 with tonic 11 gives -8, and adding an
      // octave makes it 4 without changing its place in the scale.
      if (n < 0) n += 12;
      const int s = NumberToNotescale(n);
      return QString::fromLatin1(FShowNoteLetters == NoteNamesMovableDoReMi ? DoReMiNames[s]
                                                                            : NumberNames[s]);
    }
    default:
      return QString();
  }
}

}  // namespace clefwarden
