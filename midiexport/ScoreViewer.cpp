#include "midiexport/ScoreViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/SystemRoutines.h"
#include "platform/core/Desktop.h"
#include "platform/core/Processes.h"
#include "ui/DialogService.h"

namespace midiexport {

namespace {

constexpr int kPollMs = 50;
// How long a copy asked to end may take (its own save question included) before the request
// is dropped and that copy stays the one the user sees.
constexpr int kMaxWaitMs = 10 * 60 * 1000;

}  // namespace

QString MidiListFilePath(const QString& tempDir) {
  return QDir(tempDir).filePath(QStringLiteral("Zentrillo7MidiFile.ztlmid"));
}

QString CannotCreateMessage(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Cannot create file \"%1\".").arg(path);
  if (!reason.isEmpty()) text += u' ' + reason;
  return text;
}

QString WriteMidiListFile(const QString& listPath, const QString& midiPath) {
  const QByteArray bytes = QFile::encodeName(midiPath) + "\r\n";
  QSaveFile file(listPath);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return {};
  const QString reason = file.errorString();
  file.cancelWriting();
  return CannotCreateMessage(listPath, reason);
}

ScoreViewer::ScoreViewer(QObject* parent, QString program)
    : QObject(parent), program_(std::move(program)) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
}

// Asked to close as its close button does: a Clefwarden with unsaved lyric edits asks its user
// first, and one whose user cancels stays (the new one then does not start).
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

void ScoreViewer::Open(const QString& listFile) {
  listFile_ = listFile;
  waited_ = 0;
  EndRunning();
  if (Running()) {
    poll_.start();
    return;
  }
  poll_.stop();
  Step();
}

void ScoreViewer::Step() {
  if (Running()) {
    if (++waited_ * kPollMs >= kMaxWaitMs) poll_.stop();
    return;
  }
  poll_.stop();
  if ((!listFile_.isEmpty() && !QFileInfo::exists(listFile_)) || !platform::StartProgram(program_))
    ui::Dialogs().ShowMessage(QStringLiteral("Unable to view music notation"));
}

}  // namespace midiexport
