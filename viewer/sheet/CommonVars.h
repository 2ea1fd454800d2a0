#pragma once
// The drawing resources every symbol and staff of the sheet share: the staff metrics, the
// colours of the note heads, the letter font, the digit and clef images, the common pens and
// brushes, and the text measuring of lyrics.
//
// Exactly one object exists while a sheet panel exists: the panel creates it and frees it, and
// everybody else reaches it through CommonVars(). Symbols never own anything of it.
// GUI thread only.
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "viewer/sheet/Painter.h"

namespace clefwarden {

inline constexpr int LW = 1;    // line width
inline constexpr int LM = 4;    // left margin, where staff lines begin
inline constexpr int PW = 800;  // page width of a vertically scrolling sheet

class TCommonVars {
 public:
  TCommonVars();
  ~TCommonVars();
  TCommonVars(const TCommonVars&) = delete;
  TCommonVars& operator=(const TCommonVars&) = delete;

  void SetNoteSize(bool largenotes);
  // Fewer than 12 colours make every note head opaque black.
  void SetColors(const std::vector<uint32_t>& newcolors);
  // Opaque black while no colours were set.
  uint32_t NoteColor(int number) const;
  void SetLettersFont(const QString& Font_Name, int Font_Size, int Font_Style, bool bAntialiasing);
  void LoadSymbolImages();
  void ReleaseSymbolImages();
  // Advance width of the text plus the text margin on each side, and the font's line height.
  QRectF MeasureString(const QString& LyricsText) const;

  int Line_Space() const { return FLineSpace; }
  int Staff_Height() const { return FStaffHeight; }
  int Note_Height() const { return FNoteHeight; }
  int Note_Width() const { return FNoteWidth; }
  const QFont& Letter_Font() const { return FLetterFont; }
  const QString& LetterFont_Name() const { return FLetterFontName; }
  int LetterFont_Size() const { return FLetterFontSize; }
  int LetterFont_Style() const { return FLetterFontStyle; }
  bool LetterFont_Antialiasing() const { return FLetterFontAntialiasing; }
  // 13 slots indexed by the number shown; slots without an image hold a null image.
  const std::vector<QImage>& SymbolImages() const { return FSymbolImages; }
  // One image per clef serves both for its pixel size and for drawing.
  const QImage& bitmapTreble() const { return FimgTreble; }
  const QImage& bitmapBass() const { return FimgBass; }
  const QImage& imgTreble() const { return FimgTreble; }
  const QImage& imgBass() const { return FimgBass; }
  const TSolidBrush& Brushes_White() const { return FBrushesWhite; }
  const TSolidBrush& Brushes_Black() const { return FBrushesBlack; }
  const TPen& Pen_Blue() const { return FPenBlue; }
  const TPen& Pen_Red() const { return FPenRed; }

 private:
  int FLineSpace = 0;
  int FStaffHeight = 0;
  int FNoteHeight = 0;
  int FNoteWidth = 0;
  std::vector<uint32_t> FNoteColors;
  QFont FLetterFont;
  QString FLetterFontName;
  int FLetterFontSize = 12;
  int FLetterFontStyle = 0;
  bool FLetterFontAntialiasing = true;
  std::vector<QImage> FSymbolImages;
  QImage FimgTreble;
  QImage FimgBass;
  TPen FPenBlue;
  TPen FPenRed;
  QImage tmpBMP;  // the device text is measured on
  TSolidBrush FBrushesWhite;
  TSolidBrush FBrushesBlack;
};

// The sheet's drawing resources; only while a sheet panel (or a test) holds a TCommonVars.
TCommonVars& CommonVars();
bool HasCommonVars();

// Loads one image of the program's resources by name ("TWO_PNG"). A missing image is reported
// once per run with "Error loading resource, <name>" and gives a null image.
QImage LoadPngResource(const QString& name);

}  // namespace clefwarden
