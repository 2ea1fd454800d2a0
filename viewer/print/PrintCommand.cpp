/*
 * Prints a range of score pages through a target that holds the printer, the painter and the state
 * of the job. The menu command shows the dialog, settles the range and passes it to PrintPage,
 * which takes one of two routes: output to a file becomes one document, while a printer gets a
 * separate job for each page. Both routes go through BeginJob, BeginPage and EndJob in that order,
 * and a job that has begun is ended even when a page could not be opened.
 */
#include "viewer/print/PrintCommand.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <algorithm>

#include "viewer/print/PrintSheet.h"

namespace clefwarden {

namespace {

const QString PrintFailed = QStringLiteral("The score could not be printed.");

}  // namespace

QRect TPrintTarget::PageRect() {
  QPrinter& printer = Printer();
  // Worked out from the printer at each call, so it follows a change of paper or resolution in the
  // dialog. A sheet 8 inches wide at 600 dpi is 4800 pixels wide.
  return printer.pageLayout().fullRectPixels(printer.resolution());
}

bool TPrintTarget::PrintsToFile() {
  QPrinter& printer = Printer();
  return !printer.outputFileName().isEmpty() || printer.outputFormat() == QPrinter::PdfFormat;
}

TPrinterTarget::TPrinterTarget() : printer_(QPrinter::HighResolution) {
  // Puts the painter's origin at the corner of the paper instead of the printable area, to match
  // the full sheet PageRect returns.
  printer_.setFullPage(true);
}

bool TPrinterTarget::BeginJob() {
  painter_.emplace();
  pageOpen_ = false;
  if (painter_->begin(&printer_)) return true;
  // An empty painter_ means no job, which is how BeginPage and EndJob recognise one that did not
  // begin.
  painter_.reset();
  return false;
}

QPainter* TPrinterTarget::BeginPage(int page) {
  if (!painter_) return nullptr;
  // The painter's begin opened the first page.
  if (pageOpen_ && !printer_.newPage()) return nullptr;
  // Set by the first page without a call to newPage, so a job of three pages calls it twice.
  pageOpen_ = true;
  return &*painter_;
}

bool TPrinterTarget::EndJob() {
  if (!painter_) return false;
  const bool ended = painter_->end();
  painter_.reset();
  return ended;
}

TPrintCommand::TPrintCommand(TMusicNotesPanel& panel, TPrintTarget& target,
                             ui::DialogService* dialogs)
    : panel_(panel), target_(target), dialogs_(dialogs) {}

ui::DialogService& TPrintCommand::Dialogs() const {
  return dialogs_ ? *dialogs_ : ui::Dialogs();
}

void TPrintCommand::MenuPrintClick() {
  const TMusicNotes& sheet = panel_.Notes();
  if (sheet.FileName().isEmpty()) return;
  // The page count depends on the sheet size, so this one only sets the limits shown in the
  // dialog.
  const int total = GetTotalPages(sheet, target_.PageRect());

  QPrintDialog dialog(&target_.Printer(), panel_.window());
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
  dialog.setMinMax(1, total);
  dialog.setFromTo(1, total);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (Dialogs().ExecModal(dialog, QStringLiteral("Print")) != QDialog::Accepted) return;

  // The pages again on the printer and paper chosen in the dialog.
  const int chosenTotal = GetTotalPages(sheet, target_.PageRect());
  int from = 1;
  int to = chosenTotal;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    const QPrinter& printer = target_.Printer();
    // A range reaching past the last page stops there.
    from = std::clamp(printer.fromPage(), 1, chosenTotal);
    // With 5 pages, 4 to 9 becomes 4 to 5, and 8 to 9 becomes 5 to 5. An end before the start is
    // raised to the start.
    to = std::clamp(printer.toPage(), from, chosenTotal);
  }
  PrintPage(from, to);
}

bool TPrintCommand::PrintPage(int FromPage, int ToPage) {
  // An empty range counts as printed: no job begins and no message appears.
  if (FromPage > ToPage) return true;
  const bool printed = target_.PrintsToFile() ? PrintOneDocument(FromPage, ToPage)
                                              : PrintOnePerJob(FromPage, ToPage);
  if (!printed) Dialogs().ShowMessage(PrintFailed);
  return printed;
}

bool TPrintCommand::PrintOnePerJob(int FromPage, int ToPage) {
  for (int page = FromPage; page <= ToPage; ++page) {
    if (!target_.BeginJob()) return false;
    QPainter* painter = target_.BeginPage(page);
    if (painter) DrawPage(*painter, page);
    // EndJob stands first so that it runs even without a painter. A failure on page 3 leaves pages
    // 1 and 2 already sent as their own jobs.
    if (!target_.EndJob() || !painter) return false;
  }
  return true;
}

bool TPrintCommand::PrintOneDocument(int FromPage, int ToPage) {
  if (!target_.BeginJob()) return false;
  bool drawn = true;
  for (int page = FromPage; page <= ToPage && drawn; ++page) {
    QPainter* painter = target_.BeginPage(page);
    if (painter)
      DrawPage(*painter, page);
    else
      drawn = false;
  }
  // Here too EndJob must come before the test of drawn, or a failed page would leave the document
  // open.
  return target_.EndJob() && drawn;
}

void TPrintCommand::DrawPage(QPainter& painter, int page) {
  TTitleFont font;
  panel_.GetTitleFont(font.name, font.size, font.style, font.antialiasing);
  DoPrint(painter, panel_.Notes(), page, target_.PageRect(), font);
}

}  // namespace clefwarden
