#pragma once
// Errors found while the sheet is painted. A message box opened from inside painting would
// re-enter the paint event and come back on every repaint and scroll, so each kind of error is
// recorded instead and shown once per run through the dialog service after the current event
// (the painting) has ended. The symbol or staff that failed is left out of that drawing.
// GUI thread only.
#include <QString>

namespace clefwarden {

// Records the error; the first report of each text is shown once the painting is over.
void ReportDrawingError(const QString& text);

}  // namespace clefwarden
