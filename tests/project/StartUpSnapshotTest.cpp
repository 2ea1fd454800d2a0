// The last stage of the start-up writes the blank snapshot 1.
#include <gtest/gtest.h>

#include <QFile>

#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/Timer.h"

namespace {

using namespace project_test;

class StartUpSnapshot : public ProjectWindow {};

TEST_F(StartUpSnapshot, TheLastStageWritesTheBlankSongAsSnapshotOne) {
  const QString first = QDir(f->sTempDir).filePath("Zentrillo7Undo1.ztl");
  QFile::remove(first);
  // Keys as a new window has them: clearing a cell leaves its key.
  for (int n = 0; n < song::kCellCount; ++n) f->Song.Cells.SetKey(n, 0);
  f->iUndoNrMax = f->iUndoNr = 12;
  f->NotWriteUndo = true;  // as the window is shown
  f->TimerMess->Tag = 2;
  f->TimerMessTimer(f->TimerMess);
  Settle();
  EXPECT_EQ(f->iUndoNr, 1);
  EXPECT_EQ(f->iUndoNrMax, 1);
  EXPECT_FALSE(f->NotWriteUndo);
  EXPECT_FALSE(f->ProjChange);
  const QStringList lines = FileLines(first);
  const QStringList golden = CrLfLines(ReadAll(ZT_TEST_DATA "/project/BlankSong.ztl"));
  ASSERT_EQ(lines.size(), 3541);
  // The blank song of the format, but for what depends on this machine's devices and the
  // properties file (devices, the selected channel and its programs), on the slots the test's
  // song has, and on the chord buttons that showing the window sets up.
  auto machineOrShown = [](int i) {
    return (i >= 21 && i <= 50) || (i >= 3414 && i <= 3533) || i == 182 || i == 201 || i == 221 ||
           i == 241;
  };
  for (int i = 0; i < 3541; ++i) {
    if (!machineOrShown(i)) {
      EXPECT_EQ(lines.at(i), golden.at(i)) << "line " << i;
    }
  }
}

}  // namespace
