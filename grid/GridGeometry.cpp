/*
 * Turns a track, box and step into rectangles of the unshifted grid plan, and a point back into
 * what lies there. Track rows contain boxes and boxes contain step columns, so the cell functions
 * build on BoxPanelRect. HitTest finds row, box and column by arithmetic and then asks the same
 * rectangle functions, which keeps clicks in line with what is drawn from them.
 */
#include "grid/GridGeometry.h"

#include "song/NoteCells.h"

namespace grid {

namespace {

// Steps 1, 5, 9 and 13 open a beat: their main cells stand two units taller.
bool OpensBeat(int step) {
  return (step - 1) % 4 == 0;
}

QRect MainColumnRect(int track, int box, int step, int width) {
  const QRect boxRect = BoxPanelRect(track, box);
  const bool tall = OpensBeat(step);
  // Tall cells grow upwards: 8 + 18 and 10 + 16 both end at 26, the foot of the row.
  return {boxRect.x() + (step - 1) * kStepWidth, boxRect.y() + (tall ? 8 : 10), width,
          tall ? 18 : 16};
}

}  // namespace

QRect StepLightsRect() {
  return {0, 0, kPanelWidth, kStepLightsHeight};
}

QRect ButtonRowRect(int firstTrack) {
  return {0, TrackRowTop(firstTrack) - kButtonRowHeight, kPanelWidth, kButtonRowHeight};
}

QRect TrackRowRect(int track) {
  return {0, TrackRowTop(track), kPanelWidth, kTrackRowHeight};
}

QRect HidePanelRect(int track) {
  return {0, TrackRowTop(track), kHidePanelWidth, kTrackRowHeight};
}

QRect BoxPanelRect(int track, int box) {
  return {kHidePanelWidth + (box - 1) * kBoxWidth, TrackRowTop(track), kBoxWidth, kTrackRowHeight};
}

QRect BoxLabelRect(int track, int box) {
  const QRect boxRect = BoxPanelRect(track, box);
  return {boxRect.x() + 8, boxRect.y(), kBoxWidth - 12, kLabelHeight};
}

QRect HolderRect(int n) {
  if (!song::IsNoteCell(n)) return {};
  const song::CellPlace p = song::PlaceOf(n);
  return MainColumnRect(p.track, p.box, p.step, kStepWidth);
}

QRect CellRect(int n) {
  if (!song::IsCellNr(n)) return {};
  const song::CellPlace p = song::PlaceOf(n);
  if (p.offBeat) {
    const QRect boxRect = BoxPanelRect(p.track, p.box);
    // The off-beat cell takes the right half of the 8 wide column, beside the main cell that
    // tracks 5 to 8 narrow to 4.
    return {boxRect.x() + (p.step - 1) * kStepWidth + 4, boxRect.y() + 10, 4, 16};
  }
  const bool halfWidth = p.track >= 5 && p.track <= 8;
  return MainColumnRect(p.track, p.box, p.step, halfWidth ? 4 : 7);
}

GridHit HitTest(QPoint pt) {
  GridHit hit;
  int track = 0;
  for (int t = 1; t <= song::kTracks; ++t) {
    const int top = TrackRowTop(t);
    if (pt.y() >= top && pt.y() < top + kTrackRowHeight) track = t;
  }
  // Point (190, 45) lies in track 1 and gives bx 176, so box 2; the remainder 42 / 8 makes it step
  // 6.
  const int bx = pt.x() - kHidePanelWidth;
  if (track == 0 || bx < 0 || bx >= song::kBoxes * kBoxWidth) return hit;
  const int box = bx / kBoxWidth + 1;
  hit.kind = GridHit::BoxPanel;
  hit.boxTag = BoxTag(track, box);

  const int step = (bx % kBoxWidth) / kStepWidth + 1;
  // Sixteen columns fill 128 of the 134 units; the last 6 still count as box panel.
  if (step > song::kSteps) return hit;
  const int main = song::MainCellNr(track, box, step);
  if (CellRect(main).contains(pt)) {
    hit.kind = GridHit::Cell;
    hit.cell = main;
  } else if (track >= 5 && track <= 8 &&
             CellRect(song::OffBeatCellNr(track, box, step)).contains(pt)) {
    hit.kind = GridHit::Cell;
    hit.cell = song::OffBeatCellNr(track, box, step);
  } else if (HolderRect(main).contains(pt)) {
    hit.kind = GridHit::Holder;
    hit.cell = main;
  }
  return hit;
}

}  // namespace grid
