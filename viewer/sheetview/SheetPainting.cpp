#include "viewer/sheetview/SheetPainting.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace clefwarden {

namespace {

constexpr uint32_t TitleRed = MakeArgb(255, 255, 0, 0);
constexpr uint32_t TitleBlack = MakeArgb(255, 0, 0, 0);

}  // namespace

int RoundEven(double value) {
  return int(std::nearbyint(value));
}

TPanelSizes PanelSizesFor(int panelWidth) {
  TPanelSizes sizes;
  sizes.titleWidth = panelWidth - PanelSideMargins;
  sizes.scrollBoxWidth = std::max(panelWidth, PanelStartWidth) - PanelSideMargins;
  sizes.sheetWidth = sizes.scrollBoxWidth - SheetImageMargins;
  sizes.zoom = double(sizes.sheetWidth) / PageWidth;
  sizes.titleHeight = RoundEven(TitleBaseHeight * sizes.zoom);
  return sizes;
}

int ClampTitleFontSize(int size) {
  return std::clamp(size, 16, 20);
}

int EditingNotePixelSize(int titleSize) {
  return std::min(ClampTitleFontSize(titleSize), 19) - 1;
}

QString SheetTitleText(const QString& fileName) {
  QString title = QFileInfo(fileName).fileName();
  const qsizetype ext = title.indexOf(QStringLiteral(".mid"), 0, Qt::CaseInsensitive);
  if (ext >= 0) title.replace(ext, 4, QStringLiteral(" "));
  title.replace(u'_', u' ');
  return title;
}

void PaintTitleImage(QImage& image, const QString& fileName, const TTitleFont& font, double zoom,
                     bool editing) {
  image.fill(Qt::white);
  if (fileName.isEmpty() || image.isNull()) return;
  QPainter painter(&image);
  TGraphics g(painter);
  g.SetTextAntialiasing(font.antialiasing);
  g.ScaleTransform(zoom, zoom);

  const QString text = SheetTitleText(fileName);
  const QFont titleFont = MakePixelFont(font.name, font.size, font.style);
  const QFontMetricsF metrics(titleFont, &image);
  const qreal bw = metrics.horizontalAdvance(text) + 2 * TextMargin(titleFont);
  const qreal bh = metrics.lineSpacing();
  const qreal x = (image.width() - bw * zoom) / (2 * zoom);
  const qreal y = (image.height() - bh * zoom) / (2 * zoom);
  g.DrawString(text, titleFont, QPointF(x, y), TSolidBrush(TitleBlack));
  if (editing) {
    const QFont noteFont = MakePixelFont(font.name, EditingNotePixelSize(font.size), 1);
    g.DrawString(QStringLiteral("Editing MIDI file."), noteFont, QPointF(25, y),
                 TSolidBrush(TitleRed));
  }
}

int SheetHeight(const TMusicNotes& sheet, double zoom) {
  if (!sheet.HasLayout()) return 0;
  double height = 0;
  for (const auto& staff : sheet.Staffs()) height += zoom * staff->Height();
  return RoundEven(height) + LM;
}

namespace {

// Walks the staffs top to bottom with their layout y, keeping the rows' records up to date.
template <class Visit>
void WalkStaffs(TMusicNotes& sheet, Visit visit) {
  std::vector<TstaffVertRange>& rows = sheet.StaffVertRanges();
  const auto& staffs = sheet.Staffs();
  int y = 0;
  size_t row = 0;
  for (size_t j = 0; j < staffs.size(); ++j) {
    if (row < rows.size() && int(j) == rows[row].fromStaff) rows[row].top = y;
    visit(*staffs[j], y);
    y += staffs[j]->Height();
    if (row < rows.size() && int(j) == rows[row].toStaff) {
      rows[row].bottom = y;
      ++row;
    }
  }
}

}  // namespace

void PlaceStaffRows(TMusicNotes& sheet) {
  WalkStaffs(sheet, [](const TStaff&, int) {});
}

void PaintSheetPart(QPainter& painter, TMusicNotes& sheet, double zoom, const QRect& part,
                    TPen& pen) {
  if (part.isEmpty()) return;
  painter.save();
  painter.setClipRect(part, Qt::IntersectClip);
  painter.fillRect(part, Qt::white);
  if (sheet.HasLayout() && zoom > 0) {
    // The band in layout units, right edge as the staffs expect it.
    const int L = RoundEven(part.left() / zoom);
    const int T = RoundEven(part.top() / zoom);
    const int R = RoundEven((part.right() + 1) / zoom) - 2;
    const int B = RoundEven((part.bottom() + 1) / zoom);
    const QRectF clip(QPointF(L, T), QPointF(R, B));
    const TCommonVars& vars = CommonVars();
    const int room = vars.Staff_Height();
    const bool textAntialiasing = vars.LetterFont_Antialiasing();
    WalkStaffs(sheet, [&](const TStaff& staff, int y) {
      if (T - room > y + staff.Height() || B + room < y) return;
      painter.save();
      TGraphics g(painter);
      g.ScaleTransform(zoom, zoom);
      g.SetTextAntialiasing(textAntialiasing);
      g.TranslateTransform(0, y);
      staff.Draw(g, clip, pen);
      painter.restore();
    });
  }
  painter.restore();
}

int SheetPulseTimeForPoint(const TMusicNotes& sheet, double zoom, QPoint point, int* staffNumber,
                           int* symbolNumber) {
  if (zoom <= 0) return -1;
  const QPoint at(RoundEven(point.x() / zoom), RoundEven(point.y() / zoom));
  int y0 = 0;
  const auto& staffs = sheet.Staffs();
  for (size_t i = 0; i < staffs.size(); ++i) {
    const TStaff& staff = *staffs[i];
    if (y0 <= at.y() && at.y() <= y0 + staff.Height()) {
      int symbol = symbolNumber ? *symbolNumber : 0;
      const int time = staff.PulseTimeForPoint(at, symbol);
      if (staffNumber) *staffNumber = int(i);
      if (symbolNumber) *symbolNumber = symbol;
      return time;
    }
    y0 += staff.Height();
  }
  return -1;
}

bool SheetStaffVerticalRange(const TMusicNotes& sheet, double zoom, int staffNumber, int& top,
                             int& bottom) {
  const auto& staffs = sheet.Staffs();
  if (staffNumber < 0 || staffNumber >= int(staffs.size())) return false;
  int above = 0;
  for (int i = 0; i < staffNumber; ++i) above += staffs[size_t(i)]->Height();
  top = RoundEven(zoom * above);
  bottom = RoundEven((above + staffs[size_t(staffNumber)]->Height() - 1) * zoom);
  return true;
}

}  // namespace clefwarden
