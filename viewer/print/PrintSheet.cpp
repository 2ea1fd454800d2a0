/*
 * Turns the laid-out sheet into pages and draws one page at a time through a QPainter. Counting
 * and drawing both take their geometry from the page rectangle and use the same staff heights and
 * row sizes, so they agree on the page breaks as long as the caller passes the same rectangle and
 * layout. Positions are worked out in layout units, and drawing scales them to device pixels once,
 * at the start of the page.
 */
#include "viewer/print/PrintSheet.h"

#include <QFontMetricsF>

#include "viewer/sheet/Fonts.h"

namespace clefwarden {

namespace {

constexpr uint32_t PrintBlack = MakeArgb(255, 0, 0, 0);
constexpr uint32_t PrintWhite = MakeArgb(255, 255, 255, 255);
// The page number: right margin in from the page width, 12 up from the paper's bottom edge.
constexpr int PageNumberX = PrintPageWidth - PrintRightMargin;
constexpr int PageNumberUp = 12;
constexpr int PageNumberPixels = 10;

// Centres the title on the page width of 800 units: a text 200 wide, its margins included, starts
// at 300. The last line undoes the shift, because the caller goes on in page coordinates.
void DrawPrintTitle(TGraphics& g, const QString& fileName, const TTitleFont& font) {
  const QString text = PrintTitleText(fileName);
  const QFont titleFont = MakePixelFont(font.name, font.size, font.style);
  const QFontMetricsF metrics(titleFont, g.Painter().device());
  const qreal w = metrics.horizontalAdvance(text) + 2 * TextMargin(titleFont);
  g.SetTextAntialiasing(font.antialiasing);
  g.TranslateTransform((PrintPageWidth - w) / 2, PrintTitleRoom);
  g.DrawString(text, titleFont, QPointF(0, 0), TSolidBrush(PrintBlack));
  g.TranslateTransform(-(PrintPageWidth - w) / 2, -PrintTitleRoom);
}

}  // namespace

std::vector<int> PrintStaffHeights(const TMusicNotes& sheet) {
  std::vector<int> heights;
  if (!sheet.HasLayout()) return heights;
  for (const auto& staff : sheet.Staffs()) heights.push_back(staff->Height());
  return heights;
}

TPrintRows PrintRows(const TMusicNotes& sheet) {
  TPrintRows rows;
  if (!sheet.HasLayout()) return rows;
  // Both ends of a range count: staffs 2 to 3 make a row of 2.
  for (const TstaffVertRange& row : sheet.StaffVertRanges())
    rows.push_back(row.toStaff - row.fromStaff + 1);
  return rows;
}

int GetTotalPages(const TMusicNotes& sheet, const QRect& pageRect) {
  const TPrintGeometry geometry = PrintGeometryFor(pageRect.size());
  return TotalPrintPages(PrintStaffHeights(sheet), PrintRows(sheet), geometry.usableHeight);
}

// A page of 840 by 1070 pixels has scale 1 and a usable height of 1000, which gives (780, 1038).
// The formula has to stay the same as the one DoPrint places the number with.
QPointF PageNumberOrigin(const QRect& pageRect) {
  const TPrintGeometry geometry = PrintGeometryFor(pageRect.size());
  const int down = geometry.usableHeight + PrintTopMargin - PageNumberUp;
  return QPointF(PageNumberX * geometry.drawScale, down * geometry.drawScale);
}

void DoPrint(QPainter& painter, const TMusicNotes& sheet, int page, const QRect& pageRect,
             const TTitleFont& titleFont) {
  InstallFontSubstitutes();
  const TPrintGeometry geometry = PrintGeometryFor(pageRect.size());
  const double s = geometry.drawScale;
  const int e = geometry.usableHeight;

  painter.save();
  TGraphics g(painter);
  g.ScaleTransform(s, s);
  g.FillRectangle(TSolidBrush(PrintWhite), 0, 0, pageRect.width() / s, pageRect.height() / s);

  const std::vector<int> heights = PrintStaffHeights(sheet);
  const TPagePlan plan = PlanPage(heights, PrintRows(sheet), e, page);
  if (plan.title) DrawPrintTitle(g, sheet.FileName(), titleFont);

  if (!plan.staffs.empty()) {
    const QRectF clip(0, 0, PrintPageWidth, e);
    const bool textAntialiasing = CommonVars().LetterFont_Antialiasing();
    TPen pen(PrintBlack, 1.0);
    painter.save();
    // A staff taller than a page is cut where the page number's room begins.
    painter.setClipRect(
        QRectF(0, PrintTopMargin, PrintLeftMargin + PrintPageWidth + PrintRightMargin, e),
        Qt::IntersectClip);
    g.SetTextAntialiasing(textAntialiasing);
    for (const TPlacedStaff& placed : plan.staffs) {
      // The first staff of page 1 has y 40 and so starts at 90; on later pages the first one
      // starts at 50.
      g.TranslateTransform(PrintLeftMargin, PrintTopMargin + placed.y);
      sheet.Staffs()[size_t(placed.staff)]->Draw(g, clip, pen);
      g.TranslateTransform(-PrintLeftMargin, -(PrintTopMargin + placed.y));
    }
    painter.restore();
  }

  // After staffs were drawn, restore() has brought back the painter's text hint but not the flag
  // kept in `g`; without this call the number would follow the letter font's setting.
  g.SetTextAntialiasing(true);
  g.DrawString(QString::number(page), MakePixelFont(QStringLiteral("Arial"), PageNumberPixels, 1),
               QPointF(PageNumberX, e + PrintTopMargin - PageNumberUp), TSolidBrush(PrintBlack));
  painter.restore();
}

}  // namespace clefwarden
