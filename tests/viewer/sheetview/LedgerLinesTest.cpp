// Ledger lines as the screen shows them, at zoom 1.0 and 1.3: every ledger line of a note
// stands out from under its head on both sides, about 1.4 heads long and dark, and a note in
// the space beside the staff gets none.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/viewer/sheetview/PanelFixture.h"
#include "viewer/symbols/ChordSymbol.h"

namespace {

using namespace clefwarden;
using namespace sheet_fixtures;

constexpr int Q = 96;

// A treble and a bass track of quarters: a head in a space of the staff first (the head every
// line is measured against), then notes on and between ledger lines, and one in the space
// just outside the staff.
Bytes LedgerSong() {
  auto quarters = [](std::initializer_list<int32_t> numbers) {
    std::vector<TNoteRow> notes;
    for (const int32_t n : numbers) notes.push_back({int32_t(notes.size()) * Q, Q, n});
    return notes;
  };
  return FileOf(Q, {{quarters({65, 60, 57, 81, 84, 79})}, {quarters({48, 40, 36, 60, 64, 41})}});
}

bool Dark(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
         qGray(image.pixel(x, y)) < 160;
}

struct TRun {
  int left = 0;
  int right = -1;
  int Length() const { return right - left + 1; }
};

// The run of dark pixels through column x of row y; empty when (x, y) is light.
TRun RunThrough(const QImage& image, int x, int y) {
  if (!Dark(image, x, y)) return {x, x - 1};
  TRun run{x, x};
  while (Dark(image, run.left - 1, y)) --run.left;
  while (Dark(image, run.right + 1, y)) ++run.right;
  return run;
}

// The longest such run in the rows around y.
TRun LongestNear(const QImage& image, int x, double y) {
  TRun best{x, x - 1};
  for (int row = int(std::floor(y)) - 1; row <= int(std::floor(y)) + 1; ++row)
    if (const TRun run = RunThrough(image, x, row); run.Length() > best.Length()) best = run;
  return best;
}

// Layout y of every ledger line of a note on a staff whose top position is `ytop`.
std::vector<int> LedgerLineYs(TWhiteNote whitenote, TClef clef, int ytop) {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  std::vector<int> ys;
  const TWhiteNote topline = WhiteNoteShift(StaffTopNote(clef), 1);
  for (int k = 1; 2 * k <= WhiteNoteDistance(whitenote, topline); ++k)
    ys.push_back(ytop - 1 - k * NH);
  const TWhiteNote bottomline = WhiteNoteShift(topline, -8);
  const int bottom = ytop + (v.Line_Space() + 1) * 4 - 1;
  for (int k = 1; 2 * k <= WhiteNoteDistance(bottomline, whitenote); ++k)
    ys.push_back(bottom + k * NH);
  return ys;
}

class LedgerLines : public PanelFixture {};

TEST_F(LedgerLines, StandOutFromUnderTheHeadOnBothSidesAtEveryZoom) {
  for (const int width : {844, 1084}) {
    Resize(width);
    Build(LedgerSong());
    const double zoom = panel->Zoom();
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    ASSERT_EQ(panel->Notes().Staffs().size(), 2u);
    const QImage shown = Shown();
    const QPoint origin = panel->SheetImage()->mapTo(panel->ScrollBox()->viewport(), QPoint(0, 0));
    const int NH = CommonVars().Note_Height();
    int staffY = 0;
    int lines = 0;
    for (const auto& staff : panel->Notes().Staffs()) {
      double head = 0;  // the width of the first head, in a space
      for (size_t i = 0; i < staff->Symbols().size(); ++i) {
        const auto* chord = dynamic_cast<const TChordSymbol*>(staff->Symbols()[i]);
        if (chord == nullptr) continue;
        const TNoteData& note = chord->NoteData().front();
        const std::string where = std::to_string(note.number);
        const double cx = staff->GetSymbolPosX(int(i)) + chord->HeadCentreX(0);
        const double x = origin.x() + cx * zoom;  // the head's centre on the screen
        const int px = int(std::floor(x));
        const int ytop = staff->Ytop();
        const int yhead =
            ytop + WhiteNoteDistance(StaffTopNote(chord->Clef_()), note.whitenote) * NH / 2;
        if (head == 0) {
          // Its widest rows, around its centre, between the staff lines.
          const double centre = yhead - 1 + NH / 2.0;
          head = LongestNear(shown, px, origin.y() + (staffY + centre) * zoom).Length();
          ASSERT_GT(head, 4 * zoom) << where;
          ASSERT_LT(head, 3 * NH * zoom) << where << ": a staff line, not the head";
          continue;
        }
        const std::vector<int> ys = LedgerLineYs(note.whitenote, chord->Clef_(), ytop);
        if (ys.empty()) {
          // Where a first ledger line would stand beside this head, only the head is drawn.
          const int beside = yhead < ytop ? ytop - 1 - NH : ytop + 4 * NH - 1 + NH;
          EXPECT_LT(LongestNear(shown, px, origin.y() + (staffY + beside) * zoom).Length(),
                    1.2 * head)
              << where;
          continue;
        }
        for (const int y : ys) {
          const TRun run = LongestNear(shown, px, origin.y() + (staffY + y) * zoom);
          EXPECT_GE(run.Length(), 1.3 * head) << where << " at " << y;
          EXPECT_GE(x - run.left, 0.6 * head) << where << " at " << y;
          EXPECT_GE(run.right + 1 - x, 0.6 * head) << where << " at " << y;
          ++lines;
        }
      }
      staffY += staff->Height();
    }
    EXPECT_EQ(lines, 12);
  }
}

}  // namespace
