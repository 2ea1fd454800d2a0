// The score button's question about lyrics saved into the score file, asked through the real
// question dialog: offscreen and on private X screens, its text stands in full in the dialog,
// the dialog lies on the screen, and a click on its No button keeps the file and shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "tests/XServer.h"
#include "tests/midiexport/export/ScoreButtonFixture.h"

namespace {

using ScoreQuestionOnScreen = score_button_fixture::ScoreButtonFixture;

TEST_F(ScoreQuestionOnScreen, TheQuestionStandsInFullAndNoShowsTheSavedLyrics) {
  ASSERT_NO_FATAL_FAILURE(FirstHandOffThenANewNote());
  SaveLyricsAs(midiFile);
  const QByteArray withLyrics = midiseq_test::ReadAll(midiFile);

  struct Seen {
    QString text;
    int textWidth = 0;
    int labelWidth = 0;
    QRect dialog;
    QRect screen;
  } seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != FormStart) return;
    // On an X screen the dialog is judged once the server shows it.
    if (test_support::CurrentScreen().real &&
        (!FormStart->windowHandle() || !FormStart->windowHandle()->isExposed()))
      return;
    poll.stop();
    seen.text = FormStart->LblMsg->text();
    seen.textWidth = FormStart->LblMsg->fontMetrics().horizontalAdvance(seen.text);
    seen.labelWidth = FormStart->LblMsg->contentsRect().width();
    seen.dialog = FormStart->frameGeometry();
    seen.screen = FormStart->screen()->geometry();
    QTest::mouseClick(FormStart->SpBtnNo, Qt::LeftButton);
  });
  poll.start();
  {
    // The question comes at the press, before the open score program is ended; the export
    // that follows may end after the click has returned: the real dialogs stay until the
    // button's work is done.
    ui::QtDialogService real;
    ui::SetDialogService(&real);
    f->SpBtnSheet->Click();
    const bool idle = test_support::SpinUntil([&] { return Idle(); });
    ui::SetDialogService(&dialogs);
    ASSERT_TRUE(idle);
  }

  EXPECT_EQ(seen.text, LyricsQuestion());
  EXPECT_LE(seen.textWidth, seen.labelWidth);
  EXPECT_TRUE(seen.screen.contains(seen.dialog)) << seen.dialog.x() << "," << seen.dialog.y();
  EXPECT_EQ(midiseq_test::ReadAll(midiFile), withLyrics);
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 2; }));
  EXPECT_TRUE(Starts().last().listExisted);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

}  // namespace
