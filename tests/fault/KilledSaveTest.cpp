// A save killed with SIGKILL at a random moment leaves the file whole: the version before the
// save or the one it was writing, never a mixture or a stub; a project and its lyrics match. A
// child process saves in a loop through the program's file layer and is killed 50 times per file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <thread>

#include "tests/fault/SaveContents.h"

namespace {

constexpr int kKills = 50;

// Starts the saving child and returns once it has finished its first save.
bool StartSaving(QProcess& child, fault::Kind kind, const QString& path) {
  child.start(QStringLiteral(ZT_FAULT_SAVE_CHILD), {fault::FileName(kind), path});
  if (!child.waitForStarted(60000)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!child.canReadLine()) {
    if (std::chrono::steady_clock::now() > deadline || child.state() != QProcess::Running)
      return false;
    child.waitForReadyRead(1000);
  }
  return child.readLine().trimmed() == "saving";
}

void KillWhileSaving(fault::Kind kind, unsigned seed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = QDir(dir.path()).filePath(fault::FileName(kind));
  ASSERT_TRUE(fault::Save(kind, path, 0));
  ASSERT_EQ(fault::Held(kind, path), 0);

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause(0, 20000);  // microseconds after the first save
  for (int kill = 0; kill < kKills; ++kill) {
    QProcess child;
    ASSERT_TRUE(StartSaving(child, kind, path)) << "kill " << kill;
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child ended by itself";
    ASSERT_NE(fault::Held(kind, path), -1) << "kill " << kill << " (seed " << seed << ")";
  }
}

TEST(KilledSave, PropertiesFileStaysWhole) {
  KillWhileSaving(fault::Kind::Properties, 1);
}

TEST(KilledSave, TimingFileStaysWhole) {
  KillWhileSaving(fault::Kind::Timing, 2);
}

TEST(KilledSave, LyricsTextStaysWhole) {
  KillWhileSaving(fault::Kind::Lyrics, 3);
}

// The project and the lyrics beside it: both old, or both new, never one of each.
TEST(KilledSave, ProjectAndItsLyricsStayMatching) {
  KillWhileSaving(fault::Kind::Project, 4);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
