// Starts the real programs offscreen and watches what they report of their windows.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/core/TextFile.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "tests/TestSupport.h"

namespace {

// Runs the built programs as child processes and judges them by the lines they print, the files
// they leave and how they end. The class gives the child an environment whose folders lie under a
// given home, and WaitForLine gathers the output that the tests search. Terminate must come before
// EndedInOrder, which reads the exit state. Each test declares its temporary home before its
// programs, so the programs are destroyed first and the folder is removed after them.
class Program {
 public:
  Program(const QString& name, const QString& home, const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZT_TRACE_WINDOWS", "1");
    env.insert("HOME", home);
    // Two programs given the same home share these folders, which the second-instance and restart
    // tests depend on.
    env.insert("XDG_RUNTIME_DIR", QDir(home).filePath("runtime"));
    env.insert("XDG_DATA_HOME", QDir(home).filePath("share"));
    env.insert("XDG_MUSIC_DIR", QDir(home).filePath("Music"));
    QDir().mkpath(QDir(home).filePath("runtime"));
    // The XDG rules want the runtime folder open to its owner alone. It must exist before its
    // permissions can be set.
    QFile::setPermissions(QDir(home).filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process_.setProcessEnvironment(env);
    // Joins standard error to standard output, so one read sees both. Like the environment, it has
    // to be set before the start to take effect.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(ZT_BIN_DIR "/") + name, arguments);
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      // Reached with a live program when a test stops early at a failed ASSERT.
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

  bool WaitForLine(const QString& line, const QString& orLine = {}) {
    // Output is kept across reads because a line may arrive in pieces. The caller must look at
    // output() to learn which of the two lines ended the wait. The test for an empty second line
    // matters, as every string contains the empty one.
    return test_support::SpinUntil([&] {
      process_.waitForReadyRead(20);
      output_ += QString::fromUtf8(process_.readAll());
      return output_.contains(line) || (!orLine.isEmpty() && output_.contains(orLine));
    });
  }
  // Sends SIGTERM; true when the program then ended.
  bool Terminate() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // Tells that the program ended before the deadline, not how; EndedInOrder answers that.
    return process_.waitForFinished(test_support::kDeadlineMs);
  }
  // It ended by itself, with exit code 0.
  bool EndedInOrder() const {
    // The exit code has no meaning after a crash, and death by an unhandled SIGTERM counts as one.
    // So this holds after Terminate if the program caught the signal and returned 0.
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }
  QString output() const { return output_; }

 private:
  QProcess process_;
  QString output_;
};

TEST(Programs, ZentrilloShowsItsMainWindowAndEndsOnSigterm) {
  QTemporaryDir home;
  Program zt("Zentrillo", home.path());
  ASSERT_TRUE(zt.WaitForLine("window shown: Zentrillo")) << zt.output().toStdString();
  EXPECT_TRUE(zt.Terminate());
  EXPECT_TRUE(zt.EndedInOrder());
}

TEST(Programs, ASecondZentrilloLeavesTheFirstOnesFolderAlone) {
  QTemporaryDir home;
  Program first("Zentrillo", home.path());
  // By its first question the first one has emptied its temporary folder.
  ASSERT_TRUE(first.WaitForLine("message: Please select midi and audio settings"))
      << first.output().toStdString();
  const QString snapshot = QDir(home.path()).filePath("runtime/Zentrillo72/Zentrillo7Undo1.ztl");
  // The temporary QFile creates an empty file and closes it at once. It would vanish if the second
  // program emptied the shared folder.
  QFile(snapshot).open(QIODevice::WriteOnly);

  Program second("Zentrillo", home.path());
  EXPECT_TRUE(second.WaitForLine("message: Zentrillo is already running."))
      << second.output().toStdString();
  EXPECT_TRUE(second.Terminate());
  // Checked after the second program has ended, so its shutdown is covered too, and before the
  // first one ends and clears the folder itself.
  EXPECT_TRUE(QFile::exists(snapshot));
  EXPECT_TRUE(first.Terminate());
}

TEST(Programs, FirstRunWritesTheDefaultPropertiesAtShutDownAndTheNextStartReadsThem) {
  QTemporaryDir home;
  const QString props = QDir(home.path()).filePath("share/XKRegistration/Zentrillo72Properties");
  const QString temp = QDir(home.path()).filePath("runtime/Zentrillo72");
  QStringList golden;
  ASSERT_TRUE(platform::LoadLines(ZT_TEST_DATA "/shell/Zentrillo72Properties.default", golden));
  {
    Program zt("Zentrillo", home.path());
    if (!zt.WaitForLine("window shown: Zentrillo")) FAIL() << zt.output().toStdString();
    ZT_NEED_SERVER(!(zt.output().contains("message: Audio playback device could not be found")),
                   "no audio playback device here");
    ASSERT_TRUE(zt.WaitForLine("message: Please select midi and audio settings for Zentrillo."))
        << zt.output().toStdString();
    // Still absent while the program runs, so the file read below must come from the shutdown.
    EXPECT_FALSE(QFile::exists(props));
    // Planted so that the empty listing after the shutdown proves that files were removed.
    QFile(QDir(temp).filePath("Zentrillo7Undo3.ztl")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(zt.Terminate());
    EXPECT_TRUE(zt.EndedInOrder()) << zt.output().toStdString();
  }
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(props, written));
  EXPECT_EQ(written, golden);
  EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList());

  Program again("Zentrillo", home.path());
  ASSERT_TRUE(again.WaitForLine("start-up complete")) << again.output().toStdString();
  // With the properties in place, the questions of the first run must not come back.
  EXPECT_FALSE(again.output().contains("message:")) << again.output().toStdString();
  EXPECT_TRUE(again.Terminate());
  ASSERT_TRUE(platform::LoadLines(props, written));
  EXPECT_EQ(written, golden);
}

TEST(Programs, ZentrilloOpensTheProjectNamedOnItsCommandLine) {
  QTemporaryDir home;
  const QString props = QDir(home.path()).filePath("share/XKRegistration/Zentrillo72Properties");
  // QFile::copy does not create folders. The copied properties spare this start the first-run
  // questions.
  QDir().mkpath(QFileInfo(props).path());
  ASSERT_TRUE(QFile::copy(ZT_TEST_DATA "/shell/Zentrillo72Properties.default", props));
  project::ProjectValue song;
  // 127.5 has an exact binary form, so the == further down can serve as the mark of this song.
  song.Song.Settings.tempo = 127.5;
  song.Song.Cells.SetColor(0, 0xFF00FF00);
  song.Song.Cells.SetNote(0, 60);
  const QString path = QDir(home.path()).filePath("Song.ztl");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(project::WriteProjectBytes(song));
  }
  Program zt("Zentrillo", home.path(), {path});
  const QString noDevice = "message: Audio playback device could not be found";
  // A missing device ends the wait at once instead of running into the deadline.
  ASSERT_TRUE(zt.WaitForLine("start-up complete", noDevice)) << zt.output().toStdString();
  ZT_NEED_SERVER(!(zt.output().contains(noDevice)), "no audio playback device here");
  EXPECT_FALSE(zt.output().contains("message:")) << zt.output().toStdString();
  // The opened song's undo snapshot holds the song of the file.
  const QDir temp(QDir(home.path()).filePath("runtime/Zentrillo72"));
  project::ReadResult snapshot;
  EXPECT_TRUE(test_support::SpinUntil([&] {
    for (const QString& name : temp.entryList({"Zentrillo7Undo*.ztl"}, QDir::Files)) {
      QFile file(temp.filePath(name));
      // A snapshot caught half written does not match and is tried again on the next round. The
      // match returns at once, so the variable still holds that song for the checks below.
      if (file.open(QIODevice::ReadOnly)) snapshot = project::ReadProjectBytes(file.readAll());
      if (snapshot.ok && snapshot.value.Song.Settings.tempo == 127.5) return true;
    }
    return false;
  }));
  EXPECT_EQ(snapshot.value.Song.Cells.Color(0), 0xFF00FF00u);
  EXPECT_EQ(snapshot.value.Song.Cells.NoteNumber(0), 60);
  EXPECT_TRUE(zt.Terminate());
}

TEST(Programs, ClefwardenShowsItsMainWindow) {
  QTemporaryDir home;
  Program cw("Clefwarden", home.path());
  ASSERT_TRUE(cw.WaitForLine("window shown: Clefwarden")) << cw.output().toStdString();
  EXPECT_TRUE(cw.Terminate());
}

}  // namespace
