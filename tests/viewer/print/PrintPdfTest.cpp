// Printing to a PDF file through the real printer target, the dialog scripted as a user fills
// it in: one document with a page per chosen page, read back with Debian's poppler tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/viewer/print/PrintFixture.h"
#include "tests/viewer/symbols/ImageCompare.h"

namespace {

using namespace clefwarden;
using namespace print_fixtures;
using namespace sheet_fixtures;

// Runs a poppler tool; its standard output, or a failure when it cannot run.
::testing::AssertionResult RunTool(const QString& tool, const QStringList& arguments,
                                   QString& out) {
  QProcess process;
  process.start(tool, arguments);
  // A tool that isn't installed fails here too, because waiting on a process that never started
  // returns false, so it gives the same message as a crash, a timeout after 60 seconds or a
  // non-zero exit code.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return ::testing::AssertionFailure()
           << tool.toStdString() << " failed (Debian's poppler-utils, scripts/install-deps): "
           << process.readAllStandardError().toStdString();
  // Set on success only. After a failure the caller's string stays empty, so PageText gives no
  // text and PageCount falls through to -1.
  out = QString::fromUtf8(process.readAllStandardOutput());
  return ::testing::AssertionSuccess();
}

class PrintPdf : public PrintFixture {
 protected:
  TPrinterTarget printer;
  TPrintCommand toPrinter{*panel, printer};
  QTemporaryDir folder;
  // Members are built in declaration order, so folder has to stand before this path, and printer
  // before toPrinter, which refers to it.
  QString pdf = folder.filePath(QStringLiteral("score.pdf"));

  // The user picks the PDF printer and A4, then the pages.
  void QueuePdf(int from, int to) {
    QueueDialog([this, from, to](QPrintDialog& dialog) {
      QPrinter* chosen = dialog.printer();
      chosen->setOutputFormat(QPrinter::PdfFormat);
      chosen->setOutputFileName(pdf);
      chosen->setPageSize(QPageSize(QPageSize::A4));
      chosen->setPageOrientation(QPageLayout::Portrait);
      // QueuePdf(0, 0) leaves the range as the dialog offers it, which prints the whole score.
      if (from > 0) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        chosen->setFromTo(from, to);
      }
    });
  }
  QString PageText(int page) {
    QString text;
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                text));
    return text;
  }
  int PageCount() {
    QString info;
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}, info));
    // In a line such as "Pages:          2", mid(6) drops the six characters of the label and the
    // trimmed rest converts to 2.
    for (const QString& line : info.split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
};

TEST_F(PrintPdf, ATwoPageScoreGivesBothPagesWithTitleAndNumbers) {
  Build(LongSong(32), QStringLiteral("/music/Blue_sky_day.mid"));
  QueuePdf(0, 0);
  toPrinter.MenuPrintClick();
  ASSERT_TRUE(QFile::exists(pdf));
  ASSERT_EQ(PageCount(), 2);

  const QString first = PageText(1);
  EXPECT_TRUE(first.contains(QStringLiteral("Blue sky_day"))) << first.toStdString();
  // The page number stands below the staffs, so it is the last line of the page's text. Trimming
  // first removes the form feed with which pdftotext ends a page.
  EXPECT_EQ(first.trimmed().split(u'\n').last().trimmed(), QStringLiteral("1"));
  const QString second = PageText(2);
  EXPECT_FALSE(second.contains(QStringLiteral("Blue")));
  EXPECT_EQ(second.trimmed(), QStringLiteral("2"));

  // Page 1 as poppler renders it, against the reviewed reference.
  const QString png = folder.filePath(QStringLiteral("page"));
  QString ignored;
  // With -singlefile the picture is named exactly page.png; otherwise pdftoppm would add the page
  // number to the name. At 40 dots per inch an A4 page is about 331 by 468 pixels.
  ASSERT_TRUE(RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("40"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png},
                      ignored));
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(testing_images::MatchesReference(page.convertToFormat(QImage::Format_ARGB32),
                                               QStringLiteral("pdf-page-1.png"), 0.003));
}

TEST_F(PrintPdf, TheChosenPagesMakeOneDocument) {
  Build(LongSong(32), QStringLiteral("song.mid"));
  QueuePdf(2, 2);
  toPrinter.MenuPrintClick();
  ASSERT_EQ(PageCount(), 1);
  // The document's single page carries the number 2: the printed number is the page's place in the
  // score, not in the PDF.
  EXPECT_EQ(PageText(1).trimmed(), QStringLiteral("2"));
}

}  // namespace
