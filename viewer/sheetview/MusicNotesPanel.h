#pragma once
// The sheet panel: the laid-out score on screen. A title band on top, and below it a scroll box
// that scrolls vertically over the sheet image on which every staff is drawn. The zoom follows
// the panel's width, so that the layout's page width always fills the sheet image.
//
// The panel owns the layout (`Notes()`), which paints through the panel after every build and
// blanks it when cleared; a main window builds and clears the sheet through `Notes()`. The
// playing-position and loop bars draw onto the sheet image through `SheetImage()` and are
// placed again after every painting by the bars placer.
// Sizes in pixels; GUI thread only.
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "viewer/layout/MusicNotes.h"
#include "viewer/sheet/Painter.h"
#include "viewer/sheetview/SheetImage.h"
#include "viewer/sheetview/SheetPainting.h"

namespace clefwarden {

class TSheetLyricEditor;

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

  void PaintTitle(bool editing);
  // Sizes the sheet image to the sheet, paints it (and the title when asked), places the bars
  // again and scrolls to the top. Nothing without a layout.
  void PaintSheet(bool withTitle);
  int SheetHeight() const;

  // Lyric editing on this sheet (viewer/sheetview/LyricEditing.h).
  TSheetLyricEditor& LyricEditing() { return *lyricEditor_; }

  // Called after every painting of the sheet, to place the position and loop bars again.
  void SetBarsPlacer(std::function<void()> placer) { barsPlacer_ = std::move(placer); }

  // The panel as it shows the title band above the whole sheet (not only what is in view), in
  // panel coordinates; a null image when it is too large to make.
  QImage Picture();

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

  QScrollArea* FscrollBox = nullptr;
  TTitleImage* FtitleImage = nullptr;
  QWidget* holder_ = nullptr;  // the scroll box's content, holding the sheet image
  TSheetImage* FsheetImage = nullptr;
  double Fzoom = 1.0;
  bool painting_ = false;  // the scroll position changes as part of a painting
  TTitleFont titleFont_;
  TPen Fpen;
  std::function<void()> barsPlacer_;
  std::unique_ptr<TMusicNotes> notes_;
  std::unique_ptr<TSheetLyricEditor> lyricEditor_;
};

}  // namespace clefwarden
