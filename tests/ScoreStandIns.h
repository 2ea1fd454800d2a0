#pragma once
// Score programs of the test's own, for the tests that end the score program: copies of the
// stand-in program (tests/midiexport/export/ScoreStandIn.cpp, ZT_SCORE_STANDIN) started from
// folders of the test's own, one where the windows look for the score program and one elsewhere,
// so that a test sees that only the right one is ended and never reaches the user's processes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/core/Processes.h"
#include "tests/TestSupport.h"

namespace test_support {

class ScoreStandIn {
 public:
  // Copies the stand-in to `folder`/Clefwarden and starts it; Running() says whether it did.
  explicit ScoreStandIn(const QString& folder) {
    path_ = QDir(folder).filePath(QStringLiteral("Clefwarden"));
    QFile::remove(path_);
    if (!QFile::copy(QStringLiteral(ZT_SCORE_STANDIN), path_)) return;
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process_.start(path_, {});
    process_.waitForStarted(kDeadlineMs);
  }
  ScoreStandIn(const ScoreStandIn&) = delete;
  ScoreStandIn& operator=(const ScoreStandIn&) = delete;
  ~ScoreStandIn() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kDeadlineMs);
  }

  bool Running() { return process_.state() == QProcess::Running; }
  // Waits until the process has ended; false when it is still there after the deadline.
  bool Ends() {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(kDeadlineMs);
  }
  // Gives it a moment to end if it was asked to; true when it is still running after that.
  bool StillRunningAfter(int ms) {
    if (process_.state() == QProcess::NotRunning) return false;
    return !process_.waitForFinished(ms);
  }
  const QString& Path() const { return path_; }

 private:
  QString path_;
  QProcess process_;
};

// The one the windows end (in their score program's folder) and one of the same name elsewhere.
struct ScoreStandInPair {
  QTemporaryDir elsewhere;
  std::unique_ptr<ScoreStandIn> own =
      std::make_unique<ScoreStandIn>(platform::SiblingProgramFolder());
  std::unique_ptr<ScoreStandIn> other = std::make_unique<ScoreStandIn>(elsewhere.path());
};

// Runs `endingCall` (a key or command that ends the program) and tells whether the program
// ended: at once, or, while a score program is still being ended, once that is done (its
// window is hidden meanwhile, and the end comes from the event loop, where it is caught).
template <class F>
bool EndsTheProgram(F&& endingCall) {
  try {
    endingCall();
  } catch (const ProcessEnded&) {
    return true;
  }
  return SpinUntil([] { return platform::OwnProcessEnding(); });
}

}  // namespace test_support
