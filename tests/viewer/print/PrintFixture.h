#pragma once
// The sheet panel in a window with the print command on it, a print target that records its
// jobs and pages as pictures, and the print dialog scripted through the dialog service.
#include <gtest/gtest.h>

#include <QPicture>
#include <QPrintDialog>
#include <deque>
#include <memory>
#include <vector>

#include "tests/viewer/sheetview/PanelFixture.h"
#include "viewer/print/PrintCommand.h"
#include "viewer/print/PrintSheet.h"

namespace print_fixtures {

// Records every job as the page numbers drawn into it, and every page as a picture.
class TRecordingTarget : public clefwarden::TPrintTarget {
 public:
  QPrinter& Printer() override { return printer; }
  QRect PageRect() override { return page; }
  bool PrintsToFile() override { return toFile; }
  bool BeginJob() override {
    jobs.emplace_back();
    return true;
  }
  QPainter* BeginPage(int number) override {
    painter.reset();
    jobs.back().push_back(number);
    pictures.emplace_back();
    painter = std::make_unique<QPainter>(&pictures.back());
    return painter.get();
  }
  bool EndJob() override {
    painter.reset();
    return true;
  }
  // Page `index` of all pages drawn, rendered at a tenth of its size.
  QImage Rendered(size_t index) const {
    QImage image(page.width() / 10, page.height() / 10, QImage::Format_RGB32);
    image.fill(Qt::gray);  // anything the page leaves unpainted shows
    QPainter p(&image);
    p.scale(0.1, 0.1);
    p.drawPicture(0, 0, pictures[index]);
    return image;
  }

  QPrinter printer;
  QRect page{0, 0, 4960, 7016};
  bool toFile = false;
  std::vector<std::vector<int>> jobs;
  std::deque<QPicture> pictures;
  std::unique_ptr<QPainter> painter;
};

class PrintFixture : public sheet_fixtures::PanelFixture {
 protected:
  // What the user does in the print dialog, then OK.
  void QueueDialog(std::function<void(QPrintDialog&)> choose) {
    dialogs.QueueModal([this, choose](QDialog& dialog) {
      auto& printDialog = dynamic_cast<QPrintDialog&>(dialog);
      offered.push_back({printDialog.minPage(), printDialog.maxPage(), printDialog.printRange()});
      if (choose) choose(printDialog);
      printDialog.done(QDialog::Accepted);
    });
  }
  void QueueRange(int from, int to) {
    QueueDialog([from, to](QPrintDialog& dialog) {
      dialog.setPrintRange(QAbstractPrintDialog::PageRange);
      dialog.printer()->setFromTo(from, to);
    });
  }

  struct TOffer {
    int minPage;
    int maxPage;
    QAbstractPrintDialog::PrintRange range;
  };
  std::vector<TOffer> offered;
  TRecordingTarget target;
  clefwarden::TPrintCommand print{*panel, target};
};

}  // namespace print_fixtures
