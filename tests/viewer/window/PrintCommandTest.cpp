// The Print button and menu item of the window: disabled without a file, and with a song open
// the scripted print dialog's choice of a PDF file gets the score.
#include <QAction>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "tests/viewer/window/WindowFixture.h"
#include "viewer/window/UnitMain.h"

namespace {

using window_fixtures::WindowFixture;

class PrintButton : public WindowFixture {};

TEST_F(PrintButton, PrintsTheOpenSongToTheFileChosenInTheDialog) {
  EXPECT_FALSE(form->menuPrint->isEnabled());
  form->BtnPrint->click();  // no file: nothing is asked
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());

  OpenSong();
  EXPECT_TRUE(form->menuPrint->isEnabled());
  const QString pdf = songs.filePath(QStringLiteral("score.pdf"));
  int offered = 0;
  dialogs.QueueModal([&](QDialog& dialog) {
    auto& print = dynamic_cast<QPrintDialog&>(dialog);
    offered = print.maxPage();
    print.printer()->setOutputFormat(QPrinter::PdfFormat);
    print.printer()->setOutputFileName(pdf);
    print.done(QDialog::Accepted);
  });
  form->BtnPrint->click();
  EXPECT_GE(offered, 1);
  ASSERT_TRUE(QFile::exists(pdf));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
}

}  // namespace
