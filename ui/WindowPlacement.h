#pragma once
// Where the windows of the programs open: a main window laid out at a design size opens
// scaled, at its aspect ratio, to the largest size that the screen's available area holds with
// its frame, centred there; a dialog opens centred on the window it belongs to.
//
// Frames: a window manager adds a frame (the title bar and borders) that is known only once the
// window is on the screen. A window fitted before then is fitted again, once, when it is first
// shown with a frame, so that frame and all fit.
//
// GUI thread only.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace ui {

// The client area of a window of `design` proportions whose frame (`frame` around the client
// area) fits `available` at the largest size, centred in it.
QRect FittedClientRect(QSize design, const QRect& available, const QMargins& frame);

// Fits `window` to its screen's available area as above, now and again once its frame is
// known, calling `fitted` (when given) after each fit. The user may resize or move it
// afterwards.
void FitWindowToScreen(QWidget& window, QSize design, std::function<void()> fitted = {});

// The top-left corner of the frame of a window of `frameSize` centred on `ownerFrame`, moved
// into `available` where it would stick out.
QPoint CentredFramePos(QSize frameSize, const QRect& ownerFrame, const QRect& available);

// The window on the screen that a widget shows in: its own window, or, for a widget inside a
// scaled view, the window of that view. Null for none.
QWidget* ShownWindow(QWidget* widget);

// The window that dialogs shown now belong to: the open modal dialog, else the active window,
// else the program's main window (SetMainWindow). Null when there is none on the screen.
QWidget* DialogOwner();
void SetMainWindow(QWidget* window);

// Shows `dialog`, when it is next shown, centred on `owner` (DialogOwner() when null): its
// frame centred on the owner's frame, inside the owner's screen.
void CentreWhenShown(QWidget& dialog, QWidget* owner = nullptr);

}  // namespace ui
