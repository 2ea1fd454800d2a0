/*
 * Builds the panel, a title image above a scroll box whose holder widget carries the sheet image,
 * and keeps these in step with the song layout in notes_. The layout reports changes through
 * hooks, which lead to PaintSheet or BlankSheet. A resize derives the sizes and the zoom from the
 * panel's width and repaints when the zoom changes. Painting, hit tests and staff ranges share
 * notes_ and Fzoom, so a clicked point is looked up at the scale it was painted in. While
 * PaintSheet runs, painting_ holds back the scroll bar's signals.
 */
#include "viewer/sheetview/MusicNotesPanel.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "viewer/sheetview/LyricEditing.h"

namespace clefwarden {

namespace {

constexpr uint32_t Color_Black = MakeArgb(255, 0, 0, 0);

// A child widget does not fill its own background by default, so the palette colour alone would
// have no effect without autoFillBackground.
void MakeWhite(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

TMusicNotesPanel::TMusicNotesPanel(QWidget* owner) : QWidget(owner), Fpen(Color_Black, 1.0) {
  setObjectName(QStringLiteral("MusicNotes"));
  MakeWhite(this);
  resize(PanelStartWidth, PanelStartHeight);

  const int innerWidth = PanelStartWidth - PanelSideMargins;
  const int left = PanelSideMargins / 2;
  FtitleImage = new TTitleImage(this);
  FtitleImage->SetImageGeometry(QRect(left, TitleTop, innerWidth, TitleBaseHeight));

  FscrollBox = new QScrollArea(this);
  FscrollBox->setObjectName(QStringLiteral("ScrollBox"));
  FscrollBox->setFrameShape(QFrame::NoFrame);
  const int scrollTop = TitleTop + TitleBaseHeight;
  FscrollBox->setGeometry(left, scrollTop, innerWidth,
                          PanelStartHeight - scrollTop - PanelBottomGap);
  FscrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FscrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FscrollBox->verticalScrollBar()->setTracking(true);
  FscrollBox->verticalScrollBar()->setSingleStep(SheetScrollLine);
  // The scroll box leaves the holder's size alone; PlaceSheetImage sets it, and the scroll range
  // follows from it.
  FscrollBox->setWidgetResizable(false);
  MakeWhite(FscrollBox->viewport());

  // The hooks capture this panel. The layout is created before the sheet image because the part
  // painter below dereferences notes_.
  notes_ = std::make_unique<TMusicNotes>(TSheetHooks{
      {}, {}, [this](bool titleChanged) { PaintSheet(titleChanged); }, [this] { BlankSheet(); }});

  holder_ = new QWidget;
  MakeWhite(holder_);
  FsheetImage = new TSheetImage(holder_);
  FsheetImage->setObjectName(QStringLiteral("SheetImage"));
  FsheetImage->SetImageSize(innerWidth - SheetImageMargins, FscrollBox->height() - 20);
  FsheetImage->SetPartPainter([this](QPainter& painter, const QRect& part) {
    PaintSheetPart(painter, *notes_, Fzoom, part, Fpen);
  });
  FsheetImage->SetOverlayPainter(
      [this](QPainter& painter, const QRect& part) { PaintBarsOver(painter, part); });
  PlaceSheetImage(SheetLeftWithBar);
  FscrollBox->setWidget(holder_);

  connect(FsheetImage, &TSheetImage::Pressed, this, &TMusicNotesPanel::OnSheetMouseDown);
  lyricEditor_ = std::make_unique<TSheetLyricEditor>(*this);
  // Pressed has two receivers, which run in the order they were connected: the panel's own handler
  // first, then the lyric editor.
  connect(FsheetImage, &TSheetImage::Pressed, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            lyricEditor_->SheetMouseDown(button, at);
          });
  connect(FsheetImage, &TSheetImage::Clicked, this,
          [this] { FscrollBox->setFocus(Qt::MouseFocusReason); });
  // The image has to know which part is in view. During PaintSheet the value passes through
  // interim states, so they are ignored here and the final one is set at its end.
  connect(FscrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!painting_) FsheetImage->SetView(value, ViewHeight());
  });
  // The wheel is ours wherever it turns over the panel.
  for (QWidget* part : WheelParts()) part->installEventFilter(this);
}

// Used both to install the event filter and to recognise the watched widget in eventFilter, so the
// two cannot differ. All five widgets must exist before the first call.
std::vector<QWidget*> TMusicNotesPanel::WheelParts() const {
  return {FtitleImage, FscrollBox->viewport(), FscrollBox->verticalScrollBar(), holder_,
          FsheetImage};
}

// Members such as notes_ are destroyed before the QWidget base deletes the child widgets, so the
// sheet image outlives the layout for a moment.
TMusicNotesPanel::~TMusicNotesPanel() {
  // The sheet image's painter reads the layout: no painting once it is gone.
  FsheetImage->SetPartPainter({});
  FsheetImage->SetOverlayPainter({});
}

// Answers from the heights and not from the bar's own visibility: with a box of 500, a holder of
// 500 needs no bar and one of 501 does.
bool TMusicNotesPanel::ShowsVerticalBar() const {
  // The scroll box has no frame and no horizontal bar: its view is as tall as the box.
  return holder_->height() > FscrollBox->height();
}

int TMusicNotesPanel::ViewHeight() const {
  return FscrollBox->height();
}

// The holder must be resized with each move, as it has to cover the left offset as well as the
// image.
void TMusicNotesPanel::PlaceSheetImage(int left) {
  FsheetImage->move(left, 0);
  holder_->resize(left + FsheetImage->width(), FsheetImage->height());
}

bool TMusicNotesPanel::Editing() const {
  return notes_->Options() != nullptr && notes_->Options()->isLyricsEditing;
}

void TMusicNotesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const TPanelSizes sizes = PanelSizesFor(width());
  const int left = PanelSideMargins / 2;
  if (FsheetImage->width() != sizes.sheetWidth)
    FsheetImage->SetImageSize(sizes.sheetWidth, FsheetImage->height());
  PlaceSheetImage(SheetLeftWithBar);
  FtitleImage->SetImageGeometry(QRect(left, TitleTop, sizes.titleWidth, sizes.titleHeight));
  const int scrollTop = TitleTop + sizes.titleHeight;
  FscrollBox->setGeometry(left, scrollTop, sizes.scrollBoxWidth,
                          height() - scrollTop - PanelBottomGap);
  // A change of height alone, or of width at the same zoom, only moves and resizes the widgets.
  // With a new zoom but no song, the zoom is just kept for the next painting.
  if (sizes.zoom == Fzoom) return;
  Fzoom = sizes.zoom;
  if (!notes_->FileName().isEmpty()) PaintSheet(true);
}

void TMusicNotesPanel::PaintTitle(bool editing) {
  PaintTitleImage(FtitleImage->Image(), notes_->FileName(), titleFont_, Fzoom, editing);
  FtitleImage->update();
}

int TMusicNotesPanel::SheetHeight() const {
  return clefwarden::SheetHeight(*notes_, Fzoom);
}

void TMusicNotesPanel::PaintSheet(bool withTitle) {
  if (!notes_->HasLayout()) return;
  if (withTitle) PaintTitle(Editing());
  // The bars' pulse times are copied before ForgetBars and handed to PlaceBarsAgain once the rows
  // stand at their new places.
  const int position = FlastPlayingPosInfo.pulseTime;
  const int begin = FlastBeginPosInfo.pulseTime;
  const int end = FlastEndPosInfo.pulseTime;
  ForgetBars();
  // The scroll bar follows the new height on its own; the rows to hold are the top ones, where
  // the painting ends.
  painting_ = true;
  FsheetImage->SetImageSize(FsheetImage->width(), SheetHeight());
  PlaceSheetImage(FsheetImage->x());
  PlaceStaffRows(*notes_);
  FsheetImage->SetView(0, ViewHeight());
  PlaceBarsAgain(position, begin, end);
  if (barsPlacer_) barsPlacer_();
  // Whether a bar is needed is known only after the holder has its new height, so the left offset
  // is chosen here, in a second placing.
  PlaceSheetImage(ShowsVerticalBar() ? SheetLeftWithBar : SheetLeftWithoutBar);
  FsheetImage->update();
  FscrollBox->verticalScrollBar()->setValue(0);
  painting_ = false;
  // Setting the value to 0 above did not reach the image while painting_ was true, so the view is
  // passed on once here.
  FsheetImage->SetView(FscrollBox->verticalScrollBar()->value(), ViewHeight());
  Q_EMIT SheetPainted(withTitle);
}

void TMusicNotesPanel::BlankSheet() {
  FtitleImage->Image().fill(Qt::white);
  FtitleImage->update();
  // The bars keep their pulse times, but what they saved is gone with the sheet.
  positionOnSheet_.drawn = false;
  beginOnSheet_.drawn = false;
  endOnSheet_.drawn = false;
  // Without a layout the sheet paints white.
  FsheetImage->Invalidate();
}

void TMusicNotesPanel::SetNoteColors(const std::vector<uint32_t>& colors) {
  CommonVars().SetColors(colors);
  PaintSheet(false);
}

uint32_t TMusicNotesPanel::NoteColor(int number) const {
  return CommonVars().NoteColor(number);
}

void TMusicNotesPanel::GetTitleFont(QString& name, int& size, int& style,
                                    bool& antialiasing) const {
  name = titleFont_.name;
  size = titleFont_.size;
  style = titleFont_.style;
  antialiasing = titleFont_.antialiasing;
}

// The size is clamped before it is stored, so GetTitleFont can return another size than the one
// given.
void TMusicNotesPanel::SetTitleFont(const QString& name, int size, int style, bool antialiasing) {
  titleFont_ = {name, ClampTitleFontSize(size), style, antialiasing};
  if (!notes_->FileName().isEmpty()) PaintTitle(Editing());
}

void TMusicNotesPanel::GetLettersFont(QString& name, int& size, int& style,
                                      bool& antialiasing) const {
  const TCommonVars& vars = CommonVars();
  name = vars.LetterFont_Name();
  size = vars.LetterFont_Size();
  style = vars.LetterFont_Style();
  antialiasing = vars.LetterFont_Antialiasing();
}

void TMusicNotesPanel::SetLettersFont(const QString& name, int size, int style, bool antialiasing) {
  CommonVars().SetLettersFont(name, size, style, antialiasing);
  PaintSheet(false);
}

int TMusicNotesPanel::PulseTimeForPoint(QPoint point) const {
  return SheetPulseTimeForPoint(*notes_, Fzoom, point);
}

int TMusicNotesPanel::PulseTimeForPoint(QPoint point, int& staffNumber, int& symbolNumber) const {
  return SheetPulseTimeForPoint(*notes_, Fzoom, point, &staffNumber, &symbolNumber);
}

bool TMusicNotesPanel::GetStaffVerticalRange(int staffNumber, int& top, int& bottom) const {
  return SheetStaffVerticalRange(*notes_, Fzoom, staffNumber, top, bottom);
}

void TMusicNotesPanel::ScrollUpDown(bool up) {
  FscrollBox->verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
}

// Scrolls no further than needed, and not at all for a staff in full view. With a view of 400 at
// position 100, a staff from 450 to 600 gives min(450, 200) = 200, its bottom at the view's lower
// edge. A staff from 450 to 900 is taller than the view: min(450, 500) = 450 shows its top.
void TMusicNotesPanel::ShowStaff(int staffNumber) {
  int top = 0;
  int bottom = 0;
  if (!GetStaffVerticalRange(staffNumber, top, bottom)) return;
  QScrollBar* bar = FscrollBox->verticalScrollBar();
  const int view = ViewHeight();
  if (top < bar->value())
    bar->setValue(top);
  else if (bottom > bar->value() + view)
    bar->setValue(std::min(top, bottom - view));
}

void TMusicNotesPanel::HandleWheel(QWheelEvent* event) {
  event->accept();
  // The start and end of a touchpad gesture move nothing.
  if (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd) return;
  // Each event moves one single step, however large its delta is.
  ScrollUpDown(event->angleDelta().y() > 0);
}

void TMusicNotesPanel::wheelEvent(QWheelEvent* event) {
  HandleWheel(event);
}

bool TMusicNotesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const std::vector<QWidget*> parts = WheelParts();
    if (std::find(parts.begin(), parts.end(), watched) != parts.end()) {
      HandleWheel(static_cast<QWheelEvent*>(event));
      // Returning true keeps the event from the watched widget, which would otherwise scroll by
      // its own rule on top of this step.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Covers the whole sheet, not just the part in view. The image's x is relative to the holder, so
// the scroll position does not enter. With the box at 10, the image at 5 and 800 wide, the sheet
// ends at 815, and a panel 820 wide makes the picture 820.
QSize TMusicNotesPanel::PictureSize() const {
  const QPoint sheetAt(FscrollBox->x() + FsheetImage->x(), FscrollBox->y());
  return QSize(std::max(this->width(), sheetAt.x() + FsheetImage->width()),
               sheetAt.y() + FsheetImage->height());
}

QImage TMusicNotesPanel::Picture() {
  const QPoint sheetAt(FscrollBox->x() + FsheetImage->x(), FscrollBox->y());
  QImage picture(PictureSize(), QImage::Format_RGB32);
  // An image is null when its size is empty or its memory cannot be had; a painter cannot work on
  // it, so the caller gets the null image.
  if (picture.isNull()) return picture;
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(FtitleImage->pos(), FtitleImage->Image());
  // The title is drawn in panel coordinates; from here on the origin is the sheet's top-left
  // corner, as PaintPixels gets a rectangle in sheet pixels.
  painter.translate(sheetAt);
  FsheetImage->PaintPixels(painter, QRect(0, 0, FsheetImage->width(), FsheetImage->height()));
  return picture;
}

}  // namespace clefwarden
