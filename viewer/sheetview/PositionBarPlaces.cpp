#include "viewer/sheetview/PositionBarPlaces.h"

#include <QFontMetricsF>
#include <algorithm>

#include "viewer/sheetview/SheetPainting.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ChordSymbol.h"

namespace clefwarden {

namespace {

bool IsBar(const TMusicSymbol* symbol) {
  return dynamic_cast<const TBarSymbol*>(symbol) != nullptr;
}

}  // namespace

int StepBack(const TMusicSymbol& symbol) {
  if (dynamic_cast<const TBlankSymbol*>(&symbol) || dynamic_cast<const TChordSymbol*>(&symbol)) {
    const int nh = CommonVars().Note_Height();
    return 2 * nh + (3 * nh) / 4;
  }
  return symbol.MinWidth();
}

TStaffPlace PlaceInStaff(const std::vector<TMusicSymbol*>& symbols, int pulseTime) {
  TStaffPlace place;
  const size_t n = symbols.size();
  size_t i = 0;
  while (i < n) {
    const TMusicSymbol* cur = symbols[i];
    const TMusicSymbol* next = i + 1 < n ? symbols[i + 1] : nullptr;
    const TMusicSymbol* after = i + 2 < n ? symbols[i + 2] : nullptr;
    if (cur->StartTime() > pulseTime || !next) {
      if (!next && cur->StartTime() <= pulseTime) place.x += cur->Width();
      place.w = StepBack(*cur);
      break;
    }
    place.x += cur->Width();
    if (!IsBar(next)) {
      if (next->StartTime() <= pulseTime) {
        ++i;
        continue;
      }
      place.w = StepBack(*cur);
      break;
    }
    if (after && after->StartTime() <= pulseTime) {
      place.x += next->Width();
      i += 2;
      continue;
    }
    place.w = StepBack(*cur);
    break;
  }
  return place;
}

std::optional<TBarRect> BarRectangle(const TMusicNotes& sheet, int pulseTime) {
  const std::vector<TstaffVertRange>& rows = sheet.StaffVertRanges();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const TstaffVertRange& r) { return r.endTime > pulseTime; });
  const auto& staffs = sheet.Staffs();
  if (row == rows.end()) return std::nullopt;
  if (row->fromStaff < 0 || size_t(row->fromStaff) >= staffs.size()) return std::nullopt;
  const TCommonVars& vars = CommonVars();
  const TStaff& first = *staffs[size_t(row->fromStaff)];
  const TStaffPlace place = PlaceInStaff(first.Symbols(), pulseTime);
  TBarRect bar;
  bar.left = first.LeftMargin() + place.x + vars.Note_Width() / 2 - place.w;
  bar.right = bar.left + 2;
  bar.top = row->top;
  bar.bottom = row->bottom - 3 * vars.Note_Height();
  bool lyrics = sheet.Options() != nullptr && sheet.Options()->isLyricsEditing;
  if (row->toStaff >= 0 && size_t(row->toStaff) < staffs.size()) {
    const int track = staffs[size_t(row->toStaff)]->Track();
    const TTrackLyrics& all = sheet.Lyrics();
    if (track >= 0 && size_t(track) < all.size() && all[size_t(track)]) lyrics = true;
  }
  if (lyrics) bar.bottom = RoundEven(bar.bottom - QFontMetricsF(vars.Letter_Font()).lineSpacing());
  return bar;
}

QRect BarBackgroundRect(const TBarRect& bar, double zoom, int heightExtra) {
  return QRect(RoundEven(bar.left * zoom) - 1, RoundEven(bar.top * zoom), bar.right - bar.left + 2,
               RoundEven((bar.bottom - bar.top + heightExtra) * zoom));
}

void DrawBarLine(QPainter& painter, const TBarRect& bar, double zoom) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Pixel centres at whole coordinates, as the saved rectangle counts them: the line then
  // always lies within the four columns saved from one left of its rounded place.
  painter.translate(0.5, 0.5);
  painter.scale(zoom, zoom);
  QPen pen = CommonVars().Pen_Blue().QtPen();
  pen.setWidthF(2.0 / zoom);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(bar.left, bar.top), QPointF(bar.left, bar.bottom));
  painter.restore();
}

TScrollTarget ScrollToBar(const TScrollState& state, bool scrollVert, const TScrollMetrics& m,
                          int x, int y, bool gradual) {
  TScrollTarget target;
  if (!state.horizontalShown && !state.verticalShown) return target;
  int newH = state.h;
  int newV = state.v;
  if (scrollVert) {
    int d = y - state.v;
    if (gradual) {
      if (d > RoundEven(m.staffHeight * m.zoom * 8))
        d = d / 3;
      else if (d > 3 * m.noteHeight * m.zoom)
        d = RoundEven(2 * m.noteHeight * m.zoom);
    }
    if (d != 0) newV = state.v + d;
  } else {
    const int view = state.h + state.panelWidth * 40 / 100;
    int d = x - view;
    if (gradual) {
      if (x > state.h + state.panelWidth * 65 / 100)
        d = (x - view) / 3;
      else if (x > view)
        d = (x - view) / 6;
    }
    newH = std::max(0, state.h + d);
  }
  if (state.horizontalShown) target.h = newH;
  if (state.verticalShown) target.v = newV;
  return target;
}

}  // namespace clefwarden
