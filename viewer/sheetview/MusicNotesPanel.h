#pragma once
// The sheet panel: the laid-out score on screen. A title band on top, and below it a scroll box
// that scrolls vertically over the sheet image on which every staff is drawn. The zoom follows
// the panel's width, so that the layout's page width always fills the sheet image.
//
// The panel owns the layout (`Notes()`), which paints through the panel after every build and
// blanks it when cleared; a main window builds and clears the sheet through `Notes()`. The
// playing-position and loop bars are drawn onto the sheet image and placed again after every
// painting.
// Sizes in pixels; GUI thread only.
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "viewer/layout/MusicNotes.h"
#include "viewer/sheet/Painter.h"
#include "viewer/sheetview/PositionBarPlaces.h"
#include "viewer/sheetview/SheetImage.h"
#include "viewer/sheetview/SheetPainting.h"

namespace clefwarden {

class TSheetLyricEditor;
// A bar drawn over the sheet: the pulse time it shows (-1: not shown), the zoom it was drawn at,
// and its left and top in layout units.
struct TPlayingPositionInfo {
  int pulseTime = -1;
  double zoom = 1.0;
  int loc_X = 0;
  int loc_Y = 0;
};

// One line of the scroll box: one wheel step, one ScrollUpDown.
inline constexpr int SheetScrollLine = 20;

class TMusicNotesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TMusicNotesPanel(QWidget* owner = nullptr);
  ~TMusicNotesPanel() override;

  TMusicNotes& Notes() { return *notes_; }
  const TMusicNotes& Notes() const { return *notes_; }
  double Zoom() const { return Fzoom; }
  TSheetImage* SheetImage() const { return FsheetImage; }
  QScrollArea* ScrollBox() const { return FscrollBox; }
  TTitleImage* TitleImage() const { return FtitleImage; }
  // Whether the scroll box shows its vertical scroll bar.
  bool ShowsVerticalBar() const;

  void SetNoteColors(const std::vector<uint32_t>& colors);
  uint32_t NoteColor(int number) const;
  void GetTitleFont(QString& name, int& size, int& style, bool& antialiasing) const;
  void SetTitleFont(const QString& name, int size, int style, bool antialiasing);
  void GetLettersFont(QString& name, int& size, int& style, bool& antialiasing) const;
  void SetLettersFont(const QString& name, int size, int style, bool antialiasing);

  // Pulse time under a point of the sheet image; -1 when no staff is there.
  int PulseTimeForPoint(QPoint point) const;
  // The same, also giving the staff's number and the symbol's (left unchanged for -1).
  int PulseTimeForPoint(QPoint point, int& staffNumber, int& symbolNumber) const;
  bool GetStaffVerticalRange(int staffNumber, int& top, int& bottom) const;
  void ScrollUpDown(bool up);
  // Scrolls the least that brings the staff into view (its top, when it is taller than the view).
  void ShowStaff(int staffNumber);

  void PaintTitle(bool editing);
  // Sizes the sheet image to the sheet, paints it (and the title when asked), places the bars
  // again and scrolls to the top. Nothing without a layout.
  void PaintSheet(bool withTitle);
  int SheetHeight() const;

  // Paints a staff afresh (with the ink of its neighbours reaching into it) after what it shows
  // changed. The bars standing on the sheet are taken off first and put on again over the new
  // pixels, so that what they saved, and put back when they move, is the sheet as it is now.
  void RepaintStaff(int staffNumber);

  // Lyric editing on this sheet (viewer/sheetview/LyricEditing.h).
  TSheetLyricEditor& LyricEditing() { return *lyricEditor_; }

  // Called after every painting of the sheet, to place the position and loop bars again.
  // Called after every painting of the sheet, once the panel has placed its bars again.
  void SetBarsPlacer(std::function<void()> placer) { barsPlacer_ = std::move(placer); }

  // The playing-position bar and the two loop bars (PositionBars.cpp). Each is drawn straight
  // onto the sheet image over the pixels it saved first, which are put back when it moves or
  // hides; painting the sheet places the bars again at their pulse times.
  // Shows the position bar at a pulse time (-1 hides it), scrolling to it when asked; nothing
  // while the lyric dialog is visible.
  void LocatePositionBar(int Position, bool AutoScroll, bool ScrollGradually);
  // The same without scrolling, also while the lyric dialog is visible: lyric editing shows
  // where the edited lyric stands.
  void LocatePositionBarForEditing(int Position);
  // Pulse time of the position bar; -1 when none is shown.
  int GetPositionBarLocation() const { return FlastPlayingPosInfo.pulseTime; }
  // Shows the loop bars at the beginning and the end of a range (-1 hides a bar).
  void LocateBeginEndBar(int BeginPos, int EndPos);
  // The program's lyric dialog, while whose showing the player's position leaves the bar.
  void SetLyricDialog(QWidget* dialog) { lyricDialog_ = dialog; }
  const TPlayingPositionInfo& LastPlayingPosInfo() const { return FlastPlayingPosInfo; }
  const TPlayingPositionInfo& LastBeginPosInfo() const { return FlastBeginPosInfo; }
  const TPlayingPositionInfo& LastEndPosInfo() const { return FlastEndPosInfo; }
  // The pixels saved under the position bar (null before it was first drawn).
  const QImage& PositionBarBackground() const { return reserveBMP; }

  // The panel as it shows the title band above the whole sheet (not only what is in view), in
  // panel coordinates; a null image when it is too large to make.
  QImage Picture();
  // The size in pixels that Picture() makes, known before anything is allocated.
  QSize PictureSize() const;

 Q_SIGNALS:
  // A mouse button went down on the sheet image, at that point of the image.
  void OnSheetMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void SheetPainted(bool withTitle);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BlankSheet();
  void HandleWheel(QWheelEvent* event);
  // The children over which the wheel scrolls the sheet.
  std::vector<QWidget*> WheelParts() const;
  // Height of the rows in view.
  int ViewHeight() const;
  void PlaceSheetImage(int left);
  bool Editing() const;

  // The bars (PositionBars.cpp).
  struct TBarOnSheet {
    bool drawn = false;  // its line is on the sheet image over the saved pixels
    TBarRect rect;
  };
  void ShowPositionBar(int Position, bool AutoScroll, bool ScrollGradually);
  void DrawPositionBar(const TBarRect& bar, bool AutoScroll, bool ScrollGradually);
  void DrawLoopBars(const TBarRect& begin, const TBarRect& end, int flags);
  void SaveUnderBar(TPlayingPositionInfo& info, TBarOnSheet& onSheet, QImage& saved,
                    const TBarRect& bar, int heightExtra);
  void RestoreUnderBar(const TPlayingPositionInfo& info, TBarOnSheet& onSheet, const QImage& saved);
  // Draws the bars that stand on the sheet over rows painted afresh.
  void PaintBarsOver(QPainter& painter, const QRect& part) const;
  // The sheet was painted anew: the bars are off it and go back to their pulse times.
  void ForgetBars();
  void PlaceBarsAgain(int position, int begin, int end);
  void MoveScrollBoxToBar(int x, int y, bool gradual);
  bool LyricDialogShown() const;

  QScrollArea* FscrollBox = nullptr;
  TTitleImage* FtitleImage = nullptr;
  QWidget* holder_ = nullptr;  // the scroll box's content, holding the sheet image
  TSheetImage* FsheetImage = nullptr;
  double Fzoom = 1.0;
  bool painting_ = false;  // the scroll position changes as part of a painting
  TTitleFont titleFont_;
  TPen Fpen;
  std::function<void()> barsPlacer_;
  TPlayingPositionInfo FlastPlayingPosInfo;
  TPlayingPositionInfo FlastBeginPosInfo;
  TPlayingPositionInfo FlastEndPosInfo;
  QImage reserveBMP;
  QImage reserveBMP2;
  QImage reserveBMP3;
  TBarOnSheet positionOnSheet_;
  TBarOnSheet beginOnSheet_;
  TBarOnSheet endOnSheet_;
  QPointer<QWidget> lyricDialog_;
  std::unique_ptr<TMusicNotes> notes_;
  std::unique_ptr<TSheetLyricEditor> lyricEditor_;
};

}  // namespace clefwarden
