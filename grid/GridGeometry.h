#pragma once
// Where the grid's parts sit in the sequencer panel (1100 by 368), top to bottom: the step lights
// (10 high), the button row of tracks 1 to 4 (22), track rows 1 to 4 (26 each), the button row
// of tracks 5 to 12 (22) and track rows 5 to 12 (26 each). A track row holds the 14 wide panel
// of its hide button and eight box panels of 134 by 26; a box's label strip is its top 8 units,
// and step s is the column 8 wide at (s-1)*8 inside the box.
#include <QPoint>
#include <QRect>

namespace grid {

inline constexpr int kPanelWidth = 1100;
inline constexpr int kPanelHeight = 368;
inline constexpr int kStepLightsHeight = 10;
inline constexpr int kButtonRowHeight = 22;
inline constexpr int kTrackRowHeight = 26;
inline constexpr int kHidePanelWidth = 14;
inline constexpr int kBoxWidth = 134;
inline constexpr int kStepWidth = 8;
inline constexpr int kLabelHeight = 8;

constexpr int TrackRowTop(int track) {
  constexpr int firstTop = kStepLightsHeight + kButtonRowHeight;
  return track <= 4
             ? firstTop + (track - 1) * kTrackRowHeight
             : firstTop + 4 * kTrackRowHeight + kButtonRowHeight + (track - 5) * kTrackRowHeight;
}
// The box panel's tag: (b-1)*12 + (t-1), 0..95.
constexpr int BoxTag(int track, int box) {
  return (box - 1) * 12 + (track - 1);
}

QRect StepLightsRect();
// The button row above track `firstTrack` (1 or 5).
QRect ButtonRowRect(int firstTrack);
QRect TrackRowRect(int track);
QRect HidePanelRect(int track);
QRect BoxPanelRect(int track, int box);
QRect BoxLabelRect(int track, int box);
// The holder panel of a main cell of tracks 1 to 4; empty for other cells.
QRect HolderRect(int n);
QRect CellRect(int n);

struct GridHit {
  enum Kind { Nothing, Cell, Holder, BoxPanel };
  Kind kind = Nothing;
  int cell = -1;    // Cell and Holder
  int boxTag = -1;  // Cell, Holder and BoxPanel
};
// What lies under a point of the panel.
GridHit HitTest(QPoint p);

}  // namespace grid
