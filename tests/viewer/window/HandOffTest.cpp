// The hand-off on the real program: Zentrillo writes the MIDI list file into the temporary
// folder and starts Clefwarden, which opens the song the list names on its first tick.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/ScoreHandOff.h"
#include "tests/TestSupport.h"
#include "viewer/window/MidiUndo.h"

namespace {

using clefwarden::UndoSnapshotPath;

const QString kSong = QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid");

class HandOff : public ::testing::Test {
 protected:
  HandOff() {
    QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(QDir(temp.path()).filePath(QStringLiteral("Zentrillo72")));
  }

  void WriteList(const QByteArray& text) {
    QFile list(score_handoff::MidiListFile(score_handoff::HandOffFolder(temp.path())));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(text);
  }
  QString Snapshot(const QString& song, const QString& ext) const {
    return UndoSnapshotPath(temp.path(), song, 1, ext);
  }

  // Starts the program and waits until its first tick has done the hand-off.
  void Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZT_TRACE_WINDOWS"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ZT_CLEFWARDEN_CLI), {});
    ASSERT_TRUE(program.waitForStarted(test_support::kDeadlineMs));
    ASSERT_TRUE(test_support::WaitUntil([&] {
      program.waitForReadyRead(50);
      output += program.readAll();
      return output.contains("hand-off: ");
    })) << output.toStdString();
  }
  // Ends it as Zentrillo does, by SIGTERM, which closes the window as its close button does.
  void End() {
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000));
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // It went: Zentrillo, waiting for that, finds no word that it stays.
    EXPECT_FALSE(
        QFile::exists(score_handoff::KeptOpenFile(score_handoff::HandOffFolder(temp.path()))));
  }
  bool Opened() const { return output.contains("hand-off: opened "); }

  QTemporaryDir temp;
  QProcess program;
  QByteArray output;
};

TEST_F(HandOff, OneLineNamingAnExistingFileOpensItWithSnapshotOne) {
  WriteList(kSong.toUtf8() + "\r\n");
  // A step that an earlier run left behind is none of this run's.
  const QString leftBehind =
      UndoSnapshotPath(temp.path(), QStringLiteral("zentrillo_export"), 2, QStringLiteral(".mid"));
  ASSERT_TRUE(QFile::copy(kSong, leftBehind));
  Start();
  EXPECT_TRUE(Opened()) << output.toStdString();
  EXPECT_TRUE(QFile::exists(Snapshot(QStringLiteral("zentrillo_export"), QStringLiteral(".mid"))));
  EXPECT_FALSE(QFile::exists(leftBehind));
  End();
  // Closed by the close road: the history is gone, the list stays as it was.
  EXPECT_FALSE(QFile::exists(Snapshot(QStringLiteral("zentrillo_export"), QStringLiteral(".mid"))));
  QFile list(score_handoff::MidiListFile(score_handoff::HandOffFolder(temp.path())));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(list.readAll(), kSong.toUtf8() + "\r\n");

  // The next start reads the same list again.
  output.clear();
  Start();
  EXPECT_TRUE(Opened()) << output.toStdString();
  End();
}

TEST_F(HandOff, ListsThatNameNoSingleExistingFileOpenNothing) {
  const QByteArray lists[] = {kSong.toUtf8() + "\r\n\r\n", kSong.toUtf8() + "x\r\n"};
  for (const QByteArray& text : lists) {
    WriteList(text);
    output.clear();
    Start();
    EXPECT_FALSE(Opened()) << text.toStdString();
    End();
  }
  QFile::remove(score_handoff::MidiListFile(score_handoff::HandOffFolder(temp.path())));
  output.clear();
  Start();
  EXPECT_FALSE(Opened());
  End();
  EXPECT_TRUE(QDir(temp.path()).entryList({QStringLiteral("Zentrillo *")}).isEmpty());
}

TEST_F(HandOff, AListWrittenAfterTheFirstTickIsIgnored) {
  Start();
  WriteList(kSong.toUtf8() + "\r\n");
  // One more turn through the program's event loop: a window it shows now is traced.
  End();
  EXPECT_FALSE(Opened()) << output.toStdString();
  EXPECT_FALSE(QFile::exists(Snapshot(QStringLiteral("zentrillo_export"), QStringLiteral(".mid"))));
}

TEST_F(HandOff, AnExtensionInCapitalsGivesLowerCaseSnapshots) {
  QTemporaryDir songs;
  const QString song = QDir(songs.path()).filePath(QStringLiteral("SONG.KAR"));
  ASSERT_TRUE(QFile::copy(kSong, song));
  WriteList(song.toUtf8() + "\r\n");
  Start();
  EXPECT_TRUE(Opened()) << output.toStdString();
  EXPECT_TRUE(
      QFile::exists(QDir(temp.path()).filePath(QStringLiteral("Zentrillo SONG UndoRedo1.kar"))));
  End();
}

}  // namespace
