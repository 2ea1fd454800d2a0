// Undo snapshots from the window: one numbered snapshot per settled edit, its lyrics copy, the
// project-changed flag, and a snapshot that cannot be written.
#include <gtest/gtest.h>

#include <QFile>

#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/Timer.h"

namespace {

using namespace project_test;
using test_support::SpinUntil;

// Snapshots are exercised at two levels. Cell clicks and SaveUndoProj advance the counters
// themselves, while a direct WriteUndoFile call writes to whatever sUndoProjName holds, so tests
// set that name first, mostly through Number. Flags and counters can be checked right after a
// call, but files are read only after Settle.
class UndoSnapshot : public ProjectWindow {
 protected:
  QString Snapshot(int n) const {
    return QDir(f->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(n));
  }
  QString Copy(int n) const {
    return QDir(f->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.txt").arg(n));
  }
  // What a caller does before writing snapshot n.
  void Number(int n) {
    f->iUndoNrMax = f->iUndoNr = n;
    f->sUndoProjName = Snapshot(n);
  }
};

TEST_F(UndoSnapshot, EverySettledEditLeavesTheNextNumberedSnapshot) {
  f->iUndoNrMax = f->iUndoNr = 40;
  // Files from an earlier run would satisfy the reads below even if nothing were written now.
  QFile::remove(Snapshot(41));
  QFile::remove(Snapshot(42));
  const int hit = song::MainCellNr(5, 1, 1);
  ClickCell(hit);
  ASSERT_EQ(f->Song.Cells.Color(hit), song::kAqua);
  // The click only starts the wait; the snapshot counts as due once this timer has switched itself
  // off, and Settle then lets the write finish.
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
  Settle();
  EXPECT_EQ(f->iUndoNrMax, 41);
  EXPECT_EQ(f->iUndoNr, 41);
  EXPECT_EQ(f->sUndoProjName, Snapshot(41));
  const QStringList first = FileLines(Snapshot(41));
  ASSERT_EQ(first.size(), 3541);
  // Opaque aqua, 0xFF00FFFF, in decimal. Index 534 is 342 + 192, the first step of track 5 in box
  // 1.
  EXPECT_EQ(first.at(534), "4278255615");
  EXPECT_TRUE(f->ProjChange);
  EXPECT_TRUE(f->WriteUndoProj);
  EXPECT_FALSE(f->NotWriteUndo);

  // A burst of edits settles into one snapshot.
  for (int step = 2; step <= 6; ++step) ClickCell(song::MainCellNr(6, 2, step));
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
  Settle();
  EXPECT_EQ(f->iUndoNrMax, 42);
  EXPECT_FALSE(QFile::exists(Snapshot(43)));
  // The last click of the burst, track 6, box 2, step 6: from 534 go 320 on for the box, 16 for
  // the track and 5 for the step, giving 875. Finding it here shows that the snapshot was taken
  // after the whole burst.
  EXPECT_EQ(FileLines(Snapshot(42)).at(342 + 320 + 192 + 16 + 5), "4278255615");
  EXPECT_EQ(FileLines(Snapshot(41)), first);  // an earlier snapshot is never touched
}

TEST_F(UndoSnapshot, TheLyricsCopyBelongsToTheSnapshotsNumber) {
  struct Case {
    const char* what;
    const char* text;  // the editor's text, nullptr for an empty editor
    bool timed;
    bool copied;
  };
  const Case cases[] = {
      {"the editor's text", "one\ntwo", false, true},
      {"an empty editor", nullptr, false, false},
      {"timed lyrics shown", "timed", true, false},
      {"one empty row kept as a row", "\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale copy is planted under the same number, so the cases without lyrics pass only if the
    // write removes it.
    ASSERT_TRUE(WriteAll(Copy(7), "left from an earlier run"));
    f->MemoATxt->setPlainText(c.text ? QString::fromUtf8(c.text) : QString());
    f->PlayAKar = c.timed;
    f->sTxtFileName = Path("Song.txt");
    Number(7);
    f->WriteUndoFile();
    Settle();
    // Line index 172 names the lyrics file: the numbered copy, or nothing when no copy was made.
    EXPECT_EQ(FileLines(Snapshot(7)).at(172), c.copied ? Copy(7) : QString());
    EXPECT_EQ(QFile::exists(Copy(7)), c.copied);
    if (c.copied) {
      // The copy has CRLF breaks, so "one\ntwo" is stored as "one\r\ntwo".
      EXPECT_EQ(ReadAll(Copy(7)), QString::fromUtf8(c.text).replace("\n", "\r\n").toUtf8());
    }
    EXPECT_EQ(f->sTxtFileName, Path("Song.txt"));  // the project's own lyrics stay named
  }
  f->PlayAKar = false;
}

TEST_F(UndoSnapshot, TheProjectChangedFlagFollowsTheSong) {
  struct Case {
    const char* what;
    bool note;
    bool audioFile;
    bool justOpened;
    bool changed;
  };
  const Case cases[] = {
      {"a blank song", false, false, false, false},
      {"a note", true, false, false, true},
      {"an audio file", false, true, false, true},
      {"a project just opened", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->ClearAllCells();
    if (c.note) Note(4, 8, 16, 40);
    f->sOrigFile = c.audioFile ? QStringLiteral("/music/a.ogg") : QString();
    f->sTxtFileName.clear();
    f->NewProjOpened = c.justOpened;
    // Starting from the opposite value proves that the write sets the flag in both directions.
    f->ProjChange = !c.changed;
    Number(3);
    f->WriteUndoFile();
    EXPECT_EQ(f->ProjChange, c.changed);
    // The just-opened mark holds for one write only; the next one judges the song by its content.
    EXPECT_FALSE(f->NewProjOpened);
    EXPECT_FALSE(f->NotWriteUndo);
    EXPECT_TRUE(f->WriteUndoProj);
    Settle();
  }
  f->sOrigFile.clear();
}

TEST_F(UndoSnapshot, ASnapshotThatCannotBeWrittenIsReportedOnceAndBlocksNothing) {
  const QString gone = Path("gone/Zentrillo7Undo9.ztl");
  for (int i = 0; i < 3; ++i) {
    f->sUndoProjName = gone;
    f->WriteUndoFile();
    EXPECT_FALSE(f->NotWriteUndo);
    Settle();
  }
  // Three failures in a row give one message, which names the file without its folder.
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(
      dialogs.messages.at(0).startsWith("Undo file \"Zentrillo7Undo9.ztl\" could not be saved."))
      << dialogs.messages.at(0).toStdString();

  // Once one is written again, the next failure is news again.
  Number(9);
  f->WriteUndoFile();
  Settle();
  f->sUndoProjName = gone;
  f->WriteUndoFile();
  Settle();
  // One message for each run of failures: the successful write in between ended the first run.
  EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(UndoSnapshot, NoSnapshotWhileAProjectIsOpenedClosedOrLoaded) {
  for (bool TFormMain::*flag :
       {&TFormMain::WillOpenProj, &TFormMain::WillCloseProj, &TFormMain::ClosingProj,
        &TFormMain::LoadUndoProj, &TFormMain::NotWriteUndo}) {
    f->iUndoNrMax = f->iUndoNr = 60;
    QFile::remove(Snapshot(61));
    f->*flag = true;
    // Set again on every pass, so that the one raised flag is the only thing holding the save
    // back.
    f->WriteUndoProj = true;
    f->SaveUndoProj();
    EXPECT_EQ(f->iUndoNrMax, 60);
    f->*flag = false;
  }
  f->WriteUndoProj = true;
  // The same call with every flag lowered does advance to 61, which shows that the flags caused
  // the refusals above.
  f->SaveUndoProj();
  EXPECT_EQ(f->iUndoNrMax, 61);
  Settle();
  EXPECT_TRUE(QFile::exists(Snapshot(61)));
}

}  // namespace
