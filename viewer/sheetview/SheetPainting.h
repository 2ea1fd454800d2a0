#pragma once
// What the sheet panel draws and computes, apart from its widgets: the panel's fixed sizes and
// the zoom they give, the title band, the sheet's height, painting any horizontal band of the
// sheet image, and the queries that map a point of the sheet image to a pulse time and a staff
// to its vertical range.
//
// Units: "pixels" are sheet-image pixels at the zoom given; "layout units" are pixels at zoom
// 1.0. Rounding is to the nearest integer, halves to even. GUI thread only (the layout's drawing
// resources are shared).
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include "viewer/layout/MusicNotes.h"
#include "viewer/sheet/Painter.h"

namespace clefwarden {

// The title band and the scroll box are this much narrower than the panel, centred in it.
inline constexpr int PanelSideMargins = 14;
inline constexpr int TitleTop = 2;
// Between the scroll box's bottom and the panel's bottom.
inline constexpr int PanelBottomGap = 6;
// The layout's page width: zoom = sheet image width / PageWidth.
inline constexpr int PageWidth = 800;
// The sheet image is this much narrower than the scroll box.
inline constexpr int SheetImageMargins = 30;
inline constexpr int PanelStartWidth = 844;
inline constexpr int PanelStartHeight = 750;
// Height of the title band at zoom 1.0.
inline constexpr int TitleBaseHeight = 60;
// Left of the sheet image in the scroll box with and without a vertical scroll bar.
inline constexpr int SheetLeftWithBar = 1;
inline constexpr int SheetLeftWithoutBar = SheetImageMargins / 2 - 2;

// Nearest integer, halves to even.
int RoundEven(double value);

// The sizes a panel of `panelWidth` gives its parts (the scroll box never narrower than the
// panel's width at creation).
struct TPanelSizes {
  int titleWidth = 0;
  int scrollBoxWidth = 0;
  int sheetWidth = 0;
  double zoom = 1.0;
  int titleHeight = 0;
};
TPanelSizes PanelSizesFor(int panelWidth);

struct TTitleFont {
  QString name = QStringLiteral("Tahoma");
  int size = 16;  // pixels, 16 to 20
  int style = 1;  // 1 bold, 2 italic, 4 underline, 8 strikeout
  bool antialiasing = true;
};
// Title sizes outside 16..20 are brought to the nearer end.
int ClampTitleFontSize(int size);
// Pixel size of the note shown while lyrics are edited, for a title size of 16 to 20.
int EditingNotePixelSize(int titleSize);
// The title of a file: its name without the folder, the first ".mid" in any letter case turned
// into one blank, then every "_" into a blank.
QString SheetTitleText(const QString& fileName);
// Fills the title image white and, for a non-empty file name, draws its title centred, scaled
// by the zoom, with "Editing MIDI file." in red at the left when `editing`.
void PaintTitleImage(QImage& image, const QString& fileName, const TTitleFont& font, double zoom,
                     bool editing);

// Height of the sheet image: the staffs' heights at the zoom, plus the staffs' left margin; 0
// without a layout.
int SheetHeight(const TMusicNotes& sheet, double zoom);
// Sets the rows' `top` and `bottom` (layout units) from the staffs' heights, as painting does.
void PlaceStaffRows(TMusicNotes& sheet);
// Paints the band `part` of the sheet image: white, then every staff that meets it (with a
// little room, so that ink reaching out of a staff's box is never cut at a band's edge). The
// painter's coordinates are sheet-image pixels; nothing outside `part` is touched. Sets the rows'
// positions. Without a layout the band is only filled white.
void PaintSheetPart(QPainter& painter, TMusicNotes& sheet, double zoom, const QRect& part,
                    TPen& pen);

// The pulse time under a point of the sheet image, -1 below the last staff (or without staffs).
// A point on the boundary of two staffs belongs to the upper one. `staffNumber` and
// `symbolNumber` (when given) are set only when a staff is found.
int SheetPulseTimeForPoint(const TMusicNotes& sheet, double zoom, QPoint point,
                           int* staffNumber = nullptr, int* symbolNumber = nullptr);
// Top and bottom pixel rows of a staff on the sheet image; false for a staff number outside
// the list.
bool SheetStaffVerticalRange(const TMusicNotes& sheet, double zoom, int staffNumber, int& top,
                             int& bottom);

}  // namespace clefwarden
