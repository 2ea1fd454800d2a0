#pragma once
// The print command of the score program's main window: the page count for the printer's
// page, the print dialog (through the dialog service) with the page range, and the chosen pages
// drawn onto a print target.
//
// To a printer every page is a print job of its own; to a file (PDF) the chosen pages make one
// document, since a job per page would overwrite the file each time. The page rectangle is
// read from the target after the dialog, so the printer and paper the user chose there count.
// GUI thread only.
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <optional>
#include <vector>

#include "ui/DialogService.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace clefwarden {

// Where printed pages go: the printer in the program, a recorder in tests.
class TPrintTarget {
 public:
  virtual ~TPrintTarget() = default;
  // The printer that the print dialog sets up.
  virtual QPrinter& Printer() = 0;
  // The paper in device pixels, origin at its corner: the printer's full page.
  virtual QRect PageRect();
  // True when the printer is set up to write a file rather than to print.
  virtual bool PrintsToFile();
  // Starts a print job; false when it cannot start.
  virtual bool BeginJob() = 0;
  // The painter for the next page of the open job, the score's page `page`; null on failure.
  virtual QPainter* BeginPage(int page) = 0;
  // Ends the open job; false when it failed.
  virtual bool EndJob() = 0;
};

// The system's printer in high resolution, painting on the full page.
class TPrinterTarget : public TPrintTarget {
 public:
  TPrinterTarget();
  QPrinter& Printer() override { return printer_; }
  bool BeginJob() override;
  QPainter* BeginPage(int page) override;
  bool EndJob() override;

 private:
  QPrinter printer_;
  std::optional<QPainter> painter_;
  bool pageOpen_ = false;
};

// The main window's "Print" command on its sheet panel.
class TPrintCommand {
 public:
  // `dialogs` null: the dialog service installed when the command runs.
  TPrintCommand(TMusicNotesPanel& panel, TPrintTarget& target,
                ui::DialogService* dialogs = nullptr);

  // Nothing without a file. Otherwise counts the pages, offers them in the print dialog
  // (all of them preset) and prints the chosen range, or all pages.
  void MenuPrintClick();
  // Prints pages FromPage to ToPage in order. False when the target failed (the user was told).
  bool PrintPage(int FromPage, int ToPage);

 private:
  ui::DialogService& Dialogs() const;
  bool PrintOnePerJob(int FromPage, int ToPage);
  bool PrintOneDocument(int FromPage, int ToPage);
  void DrawPage(QPainter& painter, int page);

  TMusicNotesPanel& panel_;
  TPrintTarget& target_;
  ui::DialogService* dialogs_;
};

}  // namespace clefwarden
