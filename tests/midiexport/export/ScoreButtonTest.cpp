// The score button of the real program's main window: the export into the public folder, the
// MIDI list file and the start of the score program, played by a stand-in program, and once by
// a copy of the real one, that runs from a folder of the test's own (so that no other running
// score program is ever ended). A score program that is open may still save lyrics into the
// score file while it closes, and lyrics saved there are the user's: the export waits for the
// one and asks before it replaces the other.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <functional>

#include "midiexport/UnitMidiFile.h"
#include "tests/midiexport/export/ScoreButtonFixture.h"
#include "viewer/window/MidiUndo.h"

namespace {

using ScoreButtonTest = score_button_fixture::ScoreButtonFixture;

TEST_F(ScoreButtonTest, WithNotesExportsWritesTheListFileAndReplacesARunningViewer) {
  Note(1, 1, 1, 60);
  QProcess old;
  old.start(program, {});
  ASSERT_TRUE(old.waitForStarted(test_support::kDeadlineMs));
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 1; }));
  f->EditCopyRight->clear();

  f->SpBtnSheet->Click();
  // Busy from the press on: the export waits for the old one to go.
  EXPECT_FALSE(f->SpBtnSheet->isEnabled());
  EXPECT_FALSE(f->SpBtnExport->isEnabled());
  EXPECT_TRUE(f->AniIndicator->isEnabled());
  EXPECT_TRUE(old.waitForFinished(60000));  // ended at the press
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  EXPECT_EQ(f->EditCopyRight->text(), QStringLiteral("Zentrillo"));

  EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_EQ(midiseq_test::ReadAll(list), QFile::encodeName(midiFile) + "\r\n");
  EXPECT_TRUE(midiseq_test::ReadAll(midiFile).startsWith("MThd"));
  EXPECT_EQ(FormMidiFile->MidiFileName, midiFile);
  EXPECT_FALSE(f->ViewSheet);
  EXPECT_TRUE(f->SpBtnSheet->isEnabled());
  EXPECT_FALSE(f->AniIndicator->isEnabled());
  EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("ExportMIDI"));

  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 2; }));
  const score_button_fixture::Start viewer = Starts().at(1);
  EXPECT_TRUE(viewer.listExisted);
  EXPECT_EQ(viewer.othersRunning, 0);  // the old one had gone before it started
  EXPECT_TRUE(Running());

  // The next press replaces the viewer again with the song as it is now.
  Note(1, 1, 5, 67);
  Press();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 3; }));
  EXPECT_EQ(Starts().at(2).othersRunning, 0);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());  // the song it replaced held no lyrics
}

// The old score program asks to save its lyric edits while it closes, and its user says Yes
// only once the export would long have been written: its save comes first, and the export,
// asked about since it would replace those lyrics, replaces it and is what the new one shows.
TEST_F(ScoreButtonTest, AViewerThatSavesWhileItClosesSavesBeforeTheExport) {
  ViewersAskOnClose();
  ASSERT_NO_FATAL_FAILURE(FirstHandOffThenANewNote());
  SaveLyricsAs(savedSong);
  const QByteArray first = midiseq_test::ReadAll(midiFile);

  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  f->SpBtnSheet->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Asked() == 1 && !f->ExportRun; }));
  EXPECT_FALSE(f->SpBtnSheet->isEnabled());
  EXPECT_EQ(midiseq_test::ReadAll(midiFile), first);  // nothing written while it asks
  Answer("yes");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle() && Starts().size() == 2; }));

  EXPECT_EQ(dialogs.modalTexts, QStringList{LyricsQuestion()});
  const QByteArray now = midiseq_test::ReadAll(midiFile);
  EXPECT_TRUE(now.startsWith("MThd"));
  EXPECT_NE(now, first);
  EXPECT_FALSE(midiseq::HoldsLyrics(now));
  EXPECT_EQ(Starts().at(1).othersRunning, 0);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// Its user cancels its closing: nothing is exported, no second one starts, the buttons are
// free again, and the next press asks it again.
TEST_F(ScoreButtonTest, AViewerWhoseUserKeepsItOpenEndsTheHandOff) {
  ViewersAskOnClose();
  QFile::remove(savedSong);  // its Yes saves nothing
  ASSERT_NO_FATAL_FAILURE(FirstHandOffThenANewNote());
  const QByteArray first = midiseq_test::ReadAll(midiFile);

  f->SpBtnSheet->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Asked() == 1 && !f->ExportRun; }));
  Answer("cancel");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  EXPECT_TRUE(f->SpBtnSheet->isEnabled());
  EXPECT_TRUE(f->SpBtnExport->isEnabled());
  EXPECT_FALSE(f->AniIndicator->isEnabled());
  EXPECT_EQ(midiseq_test::ReadAll(midiFile), first);
  EXPECT_EQ(Starts().size(), 1);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(QFile::exists(score_handoff::KeptOpenFile(f->sTempDir)));

  f->SpBtnSheet->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Asked() == 2; }));
  Answer("yes");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle() && Starts().size() == 2; }));
  EXPECT_NE(midiseq_test::ReadAll(midiFile), first);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// Lyrics saved into the score file since the last export are the user's: the next press asks
// before it replaces them, and before it ends the score program that is open. Yes replaces them;
// No opens the score program on them as they are; Cancel does neither and leaves the open score
// program running.
TEST_F(ScoreButtonTest, LyricsSavedIntoTheScoreFileAreReplacedOnlyWhenTheUserSaysSo) {
  ASSERT_NO_FATAL_FAILURE(FirstHandOffThenANewNote());
  SaveLyricsAs(midiFile);
  const QByteArray withLyrics = midiseq_test::ReadAll(midiFile);

  struct Case {
    const char* name;
    std::function<void()> answer;
    bool replaced;
    bool viewerStarts;
  } cases[] = {
      {"Cancel", [&] { dialogs.QueueClose(); }, false, false},
      {"No", [&] { dialogs.QueueClick(QStringLiteral("SpBtnNo")); }, false, true},
      {"Yes", [&] { dialogs.QueueClick(QStringLiteral("SpBtnYes")); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.modalTexts.clear();
    QFile::remove(list);
    const qsizetype starts = Starts().size();
    const QList<pid_t> open = Viewers();
    ASSERT_EQ(open.size(), 1);
    c.answer();
    Press();
    EXPECT_EQ(dialogs.modalTexts, QStringList{LyricsQuestion()});
    EXPECT_EQ(Viewers() == open, !c.viewerStarts);
    const QByteArray now = midiseq_test::ReadAll(midiFile);
    EXPECT_EQ(now == withLyrics, !c.replaced);
    EXPECT_EQ(midiseq::HoldsLyrics(now), !c.replaced);
    EXPECT_TRUE(f->SpBtnSheet->isEnabled());
    EXPECT_FALSE(f->AniIndicator->isEnabled());
    if (!c.viewerStarts) {
      EXPECT_FALSE(QFile::exists(list));
      EXPECT_EQ(Starts().size(), starts);
      continue;
    }
    EXPECT_EQ(midiseq_test::ReadAll(list), QFile::encodeName(midiFile) + "\r\n");
    ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == starts + 1; }));
    EXPECT_TRUE(Starts().last().listExisted);
    EXPECT_EQ(Starts().last().othersRunning, 0);
  }
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// The answer given at the press is about the file as it was then: lyrics that the open score
// program saves into it while it closes are asked about once more.
TEST_F(ScoreButtonTest, LyricsSavedWhileTheViewerClosesAreAskedAboutAgain) {
  ViewersAskOnClose();
  ASSERT_NO_FATAL_FAILURE(FirstHandOffThenANewNote());
  SaveLyricsAs(midiFile);
  SaveLyricsAs(savedSong);  // what its Yes saves over the score file

  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  dialogs.QueueClick(QStringLiteral("SpBtnNo"));
  f->SpBtnSheet->Click();
  EXPECT_EQ(dialogs.modalTexts, QStringList{LyricsQuestion()}) << "asked at the press";
  ASSERT_TRUE(test_support::SpinUntil([&] { return Asked() == 1; }));
  Answer("yes");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle() && Starts().size() == 2; }));
  EXPECT_EQ(dialogs.modalTexts, (QStringList{LyricsQuestion(), LyricsQuestion()}));
  // No: the lyrics it saved are kept and shown.
  EXPECT_EQ(midiseq_test::ReadAll(midiFile), midiseq_test::ReadAll(savedSong));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

TEST_F(ScoreButtonTest, AnEmptyGridStartsTheViewerAtOnceWithoutAListFile) {
  ASSERT_TRUE(QDir().mkpath(f->sTempDir));
  ASSERT_TRUE(QFile(list).open(QIODevice::WriteOnly));  // left by an earlier hand-off
  QFile::remove(midiFile);

  f->SpBtnSheet->Click();
  EXPECT_FALSE(f->TimerProgress->Enabled());
  EXPECT_FALSE(f->ExportRun);
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle() && Starts().size() == 1; }));
  EXPECT_FALSE(Starts().at(0).listExisted);
  EXPECT_FALSE(QFile::exists(list));
  EXPECT_FALSE(QFile::exists(midiFile));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Root may write anywhere: a folder standing where a file is to be written makes the write
// fail for every user.
TEST_F(ScoreButtonTest, AFileThatCannotBeWrittenStartsNoViewerAndTheNextPressExportsAgain) {
  Note(1, 1, 1, 60);
  struct Case {
    const char* name;
    QString blocked;  // the file that cannot be written
  } cases[] = {{"the MIDI file", midiFile}, {"the list file", list}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    QFile::remove(list);
    QFile::remove(midiFile);
    ASSERT_TRUE(QDir().mkpath(c.blocked));
    Press();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(
        QStringLiteral("Cannot create file \"%1\". ").arg(c.blocked)))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(Starts().isEmpty());
    EXPECT_FALSE(f->ViewSheet);
    EXPECT_TRUE(f->SpBtnSheet->isEnabled());
    ASSERT_TRUE(QDir(c.blocked).removeRecursively());
  }
  EXPECT_FALSE(QFile::exists(list));

  dialogs.messages.clear();
  Press();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(midiseq_test::ReadAll(list), QFile::encodeName(midiFile) + "\r\n");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 1; }));
  EXPECT_TRUE(Starts().at(0).listExisted);
}

// The real score program in place of the stand-in: it opens the exported song (its history
// starts with the song's first snapshot), and the next press replaces it with a new one.
TEST_F(ScoreButtonTest, TheRealScoreProgramOpensTheSongAndTheNextPressReplacesIt) {
  ASSERT_TRUE(QFile::remove(program));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZT_CLEFWARDEN), program));
  const QString opened = clefwarden::UndoSnapshotPath(
      platform::SystemTempFolder(), QStringLiteral("ZentrilloProject"), 1, QStringLiteral(".mid"));
  QFile::remove(opened);
  Note(1, 1, 1, 60);
  Press();
  ASSERT_TRUE(test_support::SpinUntil([&] { return QFile::exists(opened); }))
      << "the score program did not open the song";
  const QList<pid_t> first = Viewers();
  ASSERT_EQ(first.size(), 1);

  Note(1, 1, 5, 67);
  Press();
  // The first one closes as its window's close button does, which ends its history; then the
  // new one opens the song again.
  ASSERT_TRUE(test_support::SpinUntil([&] {
    const QList<pid_t> now = Viewers();
    return now.size() == 1 && now[0] != first[0] && QFile::exists(opened);
  })) << "the score program was not replaced";
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

TEST_F(ScoreButtonTest, AViewerThatCannotStartIsReported) {
  f->ScoreView->SetProgram(QDir(folder.path()).filePath(QStringLiteral("missing/Clefwarden")));
  Press();
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unable to view music notation")});
  f->ScoreView->SetProgram(program);
}

}  // namespace
