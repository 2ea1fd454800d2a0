// The playing-position and loop bars of the sheet panel: saving the pixels under a bar, drawing
// it, putting the pixels back when it moves or hides, and scrolling to the position bar.
#include <QScrollBar>

#include "viewer/sheetview/MusicNotesPanel.h"

namespace clefwarden {

namespace {

constexpr int kPositionBarExtra = 2;
constexpr int kLoopBarExtra = 1;
// The loop begin stands this far left of a position bar at the same time.
constexpr int kLoopBarShift = 5;
constexpr int kBeginFlag = 1;
constexpr int kEndFlag = 2;

}  // namespace

bool TMusicNotesPanel::LyricDialogShown() const {
  return lyricDialog_ && lyricDialog_->isVisible();
}

void TMusicNotesPanel::LocatePositionBar(int Position, bool AutoScroll, bool ScrollGradually) {
  if (LyricDialogShown()) return;
  ShowPositionBar(Position, AutoScroll, ScrollGradually);
}

void TMusicNotesPanel::LocatePositionBarForEditing(int Position) {
  ShowPositionBar(Position, false, false);
}

void TMusicNotesPanel::ShowPositionBar(int Position, bool AutoScroll, bool ScrollGradually) {
  if (Position == FlastPlayingPosInfo.pulseTime) return;
  RestoreUnderBar(FlastPlayingPosInfo, positionOnSheet_, reserveBMP);
  FlastPlayingPosInfo.pulseTime = Position;
  if (Position == -1) {
    FsheetImage->update();
    return;
  }
  const std::optional<TBarRect> bar = BarRectangle(*notes_, Position);
  if (!bar) return;
  DrawPositionBar(*bar, AutoScroll, ScrollGradually);
  FsheetImage->update();
}

void TMusicNotesPanel::SaveUnderBar(TPlayingPositionInfo& info, TBarOnSheet& onSheet, QImage& saved,
                                    const TBarRect& bar, int heightExtra) {
  info.zoom = Fzoom;
  info.loc_X = bar.left;
  info.loc_Y = bar.top;
  saved = FsheetImage->CopyPixels(BarBackgroundRect(bar, Fzoom, heightExtra));
  onSheet.rect = bar;
}

void TMusicNotesPanel::RestoreUnderBar(const TPlayingPositionInfo& info, TBarOnSheet& onSheet,
                                       const QImage& saved) {
  // A bar that found no place, or whose sheet was blanked since, has nothing to put back.
  if (!onSheet.drawn) return;
  onSheet.drawn = false;
  const double zoom = info.zoom;
  FsheetImage->PutPixels(QPoint(RoundEven(info.loc_X * zoom) - 1, RoundEven(info.loc_Y * zoom)),
                         saved);
}

void TMusicNotesPanel::DrawPositionBar(const TBarRect& bar, bool AutoScroll, bool ScrollGradually) {
  SaveUnderBar(FlastPlayingPosInfo, positionOnSheet_, reserveBMP, bar, kPositionBarExtra);
  FsheetImage->DrawOnSurface([&](QPainter& painter) { DrawBarLine(painter, bar, Fzoom); });
  positionOnSheet_.drawn = true;
  if (AutoScroll && FlastPlayingPosInfo.pulseTime >= 0)
    MoveScrollBoxToBar(RoundEven(bar.left * Fzoom),
                       RoundEven((bar.top - CommonVars().Note_Height()) * Fzoom), ScrollGradually);
}

void TMusicNotesPanel::LocateBeginEndBar(int BeginPos, int EndPos) {
  if (BeginPos == FlastBeginPosInfo.pulseTime && EndPos == FlastEndPosInfo.pulseTime) return;
  int flags = 0;
  bool beginFound = true;
  bool endFound = true;
  TBarRect begin;
  TBarRect end;
  const auto locate = [&](int pos, TPlayingPositionInfo& info, TBarOnSheet& onSheet,
                          const QImage& saved, bool& found, TBarRect& rect, int flag) {
    if (pos == info.pulseTime) return;
    RestoreUnderBar(info, onSheet, saved);
    info.pulseTime = pos;
    const std::optional<TBarRect> bar = pos == -1 ? std::nullopt : BarRectangle(*notes_, pos);
    found = bar.has_value();
    if (!found) return;
    rect = *bar;
    rect.left -= kLoopBarShift;
    rect.right -= kLoopBarShift;
    flags |= flag;
  };
  locate(BeginPos, FlastBeginPosInfo, beginOnSheet_, reserveBMP2, beginFound, begin, kBeginFlag);
  locate(EndPos, FlastEndPosInfo, endOnSheet_, reserveBMP3, endFound, end, kEndFlag);
  if (FlastBeginPosInfo.pulseTime == -1 && FlastEndPosInfo.pulseTime == -1) {
    FsheetImage->update();
    return;
  }
  if (!beginFound && !endFound) return;
  DrawLoopBars(begin, end, flags);
  FsheetImage->update();
}

void TMusicNotesPanel::DrawLoopBars(const TBarRect& begin, const TBarRect& end, int flags) {
  if (flags & kBeginFlag)
    SaveUnderBar(FlastBeginPosInfo, beginOnSheet_, reserveBMP2, begin, kLoopBarExtra);
  if (flags & kEndFlag) SaveUnderBar(FlastEndPosInfo, endOnSheet_, reserveBMP3, end, kLoopBarExtra);
  if (flags == 0) return;
  FsheetImage->DrawOnSurface([&](QPainter& painter) {
    if (flags & kBeginFlag) DrawBarLine(painter, begin, Fzoom);
    if (flags & kEndFlag) DrawBarLine(painter, end, Fzoom);
  });
  if (flags & kBeginFlag) beginOnSheet_.drawn = true;
  if (flags & kEndFlag) endOnSheet_.drawn = true;
}

void TMusicNotesPanel::RepaintStaff(int staffNumber) {
  int top = 0;
  int bottom = 0;
  if (!GetStaffVerticalRange(staffNumber, top, bottom)) return;
  const bool position = positionOnSheet_.drawn;
  const int loops = (beginOnSheet_.drawn ? kBeginFlag : 0) | (endOnSheet_.drawn ? kEndFlag : 0);
  // Off in the reverse order of drawing, each putting back what was under it.
  RestoreUnderBar(FlastPlayingPosInfo, positionOnSheet_, reserveBMP);
  RestoreUnderBar(FlastEndPosInfo, endOnSheet_, reserveBMP3);
  RestoreUnderBar(FlastBeginPosInfo, beginOnSheet_, reserveBMP2);
  // Ink reaches out of a staff's box as far as painting looks for it.
  const int room = RoundEven(CommonVars().Staff_Height() * Fzoom);
  FsheetImage->RepaintRows(top - room, bottom + 1 + room);
  DrawLoopBars(beginOnSheet_.rect, endOnSheet_.rect, loops);
  if (position) DrawPositionBar(positionOnSheet_.rect, false, false);
}

void TMusicNotesPanel::PaintBarsOver(QPainter& painter, const QRect& part) const {
  // Rows that come into the held window are painted afresh: the bars standing there are drawn
  // again, each row once, as they were drawn onto the held rows.
  const std::pair<const TBarOnSheet*, const TPlayingPositionInfo*> bars[] = {
      {&beginOnSheet_, &FlastBeginPosInfo},
      {&endOnSheet_, &FlastEndPosInfo},
      {&positionOnSheet_, &FlastPlayingPosInfo}};
  for (const auto& [onSheet, info] : bars) {
    if (!onSheet->drawn) continue;
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    DrawBarLine(painter, onSheet->rect, info->zoom);
    painter.restore();
  }
}

void TMusicNotesPanel::ForgetBars() {
  for (TPlayingPositionInfo* info : {&FlastPlayingPosInfo, &FlastBeginPosInfo, &FlastEndPosInfo})
    info->pulseTime = -1;
  for (TBarOnSheet* onSheet : {&positionOnSheet_, &beginOnSheet_, &endOnSheet_})
    onSheet->drawn = false;
}

void TMusicNotesPanel::PlaceBarsAgain(int position, int begin, int end) {
  if (position != -1) LocatePositionBar(position, false, false);
  if (begin != -1 || end != -1) LocateBeginEndBar(begin, end);
}

void TMusicNotesPanel::MoveScrollBoxToBar(int x, int y, bool gradual) {
  TScrollState state;
  // The scroll box never shows a horizontal bar.
  state.verticalShown = ShowsVerticalBar();
  state.v = state.verticalShown ? FscrollBox->verticalScrollBar()->value() : 0;
  state.panelWidth = width();
  const TCommonVars& vars = CommonVars();
  const TScrollMetrics metrics{Fzoom, vars.Staff_Height(), vars.Note_Height()};
  const TScrollTarget target = ScrollToBar(state, notes_->ScrollVert(), metrics, x, y, gradual);
  if (target.h) FscrollBox->horizontalScrollBar()->setValue(*target.h);
  if (target.v) FscrollBox->verticalScrollBar()->setValue(*target.v);
}

}  // namespace clefwarden
