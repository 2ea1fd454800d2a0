#pragma once
// Printing the laid-out sheet page by page: how many pages it takes and what one page looks
// like, drawn through the same painter facade as the screen. Knows no printer: the painter may
// be on a printer, a PDF writer, a picture or an image.
//
// The page rectangle is the paper in device pixels of the painter's device, origin at the
// paper's corner; only its size is used. GUI thread only (the layout's drawing resources are
// shared).
#include <QPainter>
#include <QRect>

#include "viewer/layout/MusicNotes.h"
#include "viewer/print/PrintPages.h"
#include "viewer/sheetview/SheetPainting.h"

namespace clefwarden {

// The staffs' heights and the rows they stand in, in the sheet's layout (none without one).
std::vector<int> PrintStaffHeights(const TMusicNotes& sheet);
TPrintRows PrintRows(const TMusicNotes& sheet);

// The number of pages of the sheet on pages of that size, 1 to MaxPrintPages.
int GetTotalPages(const TMusicNotes& sheet, const QRect& pageRect);

// Draws page `page` (from 1): white paper, the title on page 1, the staffs of the page and the
// page number at the bottom right. The painter's state is left as it was found.
void DoPrint(QPainter& painter, const TMusicNotes& sheet, int page, const QRect& pageRect,
             const TTitleFont& titleFont);

// Where the page number of a page of that size stands, in device pixels.
QPointF PageNumberOrigin(const QRect& pageRect);

}  // namespace clefwarden
