#include "midiexport/ScoreViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/ScoreHandOff.h"
#include "common/SystemRoutines.h"
#include "platform/core/Desktop.h"
#include "platform/core/Processes.h"
#include "ui/DialogService.h"

namespace midiexport {

namespace {

constexpr int kPollMs = 50;
// How long a copy asked to end may take (its own save question included) before the request
// is given up and that copy stays the one the user sees.
constexpr int kMaxWaitMs = 10 * 60 * 1000;

}  // namespace

QString CannotCreateMessage(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Cannot create file \"%1\".").arg(path);
  if (!reason.isEmpty()) text += u' ' + reason;
  return text;
}

ScoreViewer::ScoreViewer(QObject* parent, QString program)
    : QObject(parent), program_(std::move(program)) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
}

// Asked to close as its close button does: a Clefwarden with unsaved lyric edits asks its user
// first (and may save into the song's file), and one whose user cancels stays and says so.
void ScoreViewer::EndRunning() {
  KillProcessByExeName(program_, platform::kNoKill);
}

bool ScoreViewer::Running() const {
  const platform::ProcessEntry self = platform::OwnProcess();
  const auto program =
      system_routines::ProgramFor(program_, QFileInfo(self.exePath).absolutePath());
  for (const platform::ProcessEntry& p : platform::UserProcesses())
    if (p.pid != self.pid && system_routines::RunsProgram(p, program)) return true;
  return false;
}

void ScoreViewer::AfterEnded(const QString& handOffFolder, std::function<void()> ended,
                             std::function<void()> kept) {
  // A word left by an earlier copy answers no request of this one.
  keptFile_ = handOffFolder.isEmpty() ? QString() : score_handoff::KeptOpenFile(handOffFolder);
  if (!keptFile_.isEmpty()) QFile::remove(keptFile_);
  ended_ = std::move(ended);
  kept_ = std::move(kept);
  waited_ = 0;
  EndRunning();
  if (Running()) {
    poll_.start();
    return;
  }
  poll_.stop();
  Step();
}

void ScoreViewer::Open(const QString& listFile) {
  AfterEnded({}, [this, listFile] { Start(listFile); }, {});
}

void ScoreViewer::Cancel() {
  poll_.stop();
  ended_ = {};
  kept_ = {};
}

void ScoreViewer::Step() {
  const bool refused = !keptFile_.isEmpty() && QFileInfo::exists(keptFile_);
  const bool running = !refused && Running();
  if (running && ++waited_ * kPollMs < kMaxWaitMs) return;
  poll_.stop();
  if (refused) QFile::remove(keptFile_);
  // What runs next may ask for a new wait.
  const std::function<void()> next = refused || running ? kept_ : ended_;
  ended_ = {};
  kept_ = {};
  if (next) next();
}

void ScoreViewer::Start(const QString& listFile) {
  if ((!listFile.isEmpty() && !QFileInfo::exists(listFile)) || !platform::StartProgram(program_))
    ui::Dialogs().ShowMessage(QStringLiteral("Unable to view music notation"));
}

}  // namespace midiexport
