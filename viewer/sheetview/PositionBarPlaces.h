#pragma once
// Where the playing-position and loop bars stand on the sheet, apart from the widgets: the place
// of a pulse time in a staff, the bar's rectangle in a staff row, the line a bar is drawn as,
// and how far the scroll box moves to bring a bar into view.
//
// Units: layout units (pixels at zoom 1.0) unless a name says pixels. Rounding is to the
// nearest integer, halves to even. GUI thread only (the drawing resources are shared).
#include <QPainter>
#include <optional>
#include <vector>

#include "viewer/layout/MusicNotes.h"
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

// Offset of a pulse time in a staff's symbol list: the right edge of the last symbol that starts
// at or before it (a bar in front of such a symbol passed with it), and the step back from there
// to where the sounding symbol's head stands.
struct TStaffPlace {
  int x = 0;
  int w = 0;
};
TStaffPlace PlaceInStaff(const std::vector<TMusicSymbol*>& symbols, int pulseTime);

// How far a bar stands left of a symbol's right edge: blanks and chords by the note height,
// every other symbol by its least width.
int StepBack(const TMusicSymbol& symbol);

struct TBarRect {
  int left = 0;
  int top = 0;
  int right = 0;  // always left + 2
  int bottom = 0;
};
// The bar for a pulse time: through the first staff row that ends after it, at the time's place
// in that row's first staff. None when no row ends after the time.
std::optional<TBarRect> BarRectangle(const TMusicNotes& sheet, int pulseTime);

// The pixels a bar's saved background covers: `heightExtra` is 2 for the position bar, 1 for
// the loop bars.
QRect BarBackgroundRect(const TBarRect& bar, double zoom, int heightExtra);

// Draws the bar's blue line, 2 pixels wide at any zoom, on a painter in sheet-image pixels.
void DrawBarLine(QPainter& painter, const TBarRect& bar, double zoom);

// The scroll box around the sheet as the bars see it (pixels).
struct TScrollState {
  bool horizontalShown = false;
  bool verticalShown = false;
  int h = 0;  // current positions; 0 for a bar not shown
  int v = 0;
  int panelWidth = 0;
};
struct TScrollMetrics {
  double zoom = 1.0;
  int staffHeight = 0;
  int noteHeight = 0;
};
struct TScrollTarget {
  std::optional<int> h;  // new positions of the bars that move
  std::optional<int> v;
};
// Where the scroll box goes to show a bar at (x, y) pixels of the sheet image. A gradual move
// goes only part of the way down (or right) at a time; upward it always arrives at once.
TScrollTarget ScrollToBar(const TScrollState& state, bool scrollVert, const TScrollMetrics& m,
                          int x, int y, bool gradual);

}  // namespace clefwarden
