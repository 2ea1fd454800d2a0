// The project writer and the Save and Save As commands.
//
// The song is taken on the GUI thread at once and written on the file thread, so a playing song
// goes on undisturbed; the result comes back to the GUI thread, which then shows the project's
// name and goes on with an open, close or shut-down that waited for the save.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

#include "project/ProjectBaseline.h"
#include "project/ProjectGather.h"
#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "project/ProjectWrites.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectWriter.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

namespace {

QString FileNameOf(const QString& path) {
  return QFileInfo(path).fileName();
}

QString ProjectLabel(const QString& path) {
  return QStringLiteral("Project : ") + FileNameOf(path);
}

// The name with ".ztl" in place of its extension, or added when it has none.
QString WithProjectExtension(const QString& chosen) {
  const QFileInfo info(chosen);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return info.dir().filePath((dot >= 0 ? name.left(dot) : name) + QStringLiteral(".ztl"));
}

void AssertGuiThread() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
}

}  // namespace

TProjectWrites& ProjectWritesOf(TFormMain& f) {
  if (!f.ProjectWrites) f.ProjectWrites = std::make_shared<TProjectWrites>();
  return *f.ProjectWrites;
}

void TFormMain::WaitForProjectWrites() {
  if (ProjectWrites) ProjectWrites->jobs.WaitIdle();
}

bool TFormMain::ProjectSaveRunning() const {
  return ProjectWrites && ProjectWrites->savesRunning > 0;
}

void TFormMain::DropProjectRequests() {
  project::DropCheckedReads(*this);
  OpenProjDlgFileName.clear();
  sNewProjName.clear();
  WillCloseProj = false;
  WillOpenProj = false;
  WillCloseApp = false;
}

void TFormMain::SpBtnSaveProjClick(QObject*) {
  if (AddProgress) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  if (sProjName.isEmpty())
    SaveProjAs();
  else if (QFileInfo(sProjName).suffix().toLower() == QStringLiteral("pmo"))
    WriteOldProjFile();
  else
    WriteProjFile();
}

void TFormMain::SaveProjAs() {
  if (AddProgress) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save project as");
  spec.folder = ProjectDialogFolder();
  spec.filter = QStringLiteral("Project file (*.ztl)");
  const QString chosen = ui::Dialogs().SaveFile(spec);
  if (chosen.isEmpty()) {
    DropProjectRequests();
    return;
  }
  const QString name = WithProjectExtension(chosen);
  // The lyrics beside the new name are another song's when they are not this one's own.
  const QString lyricsPath = project::LyricsPathFor(name);
  const bool writesLyrics = !PlayAKar && MemoATxt && !lyrics::MemoRows(*MemoATxt).isEmpty();
  const bool ownLyrics =
      (!sTxtFileName.isEmpty() && QFileInfo(lyricsPath) == QFileInfo(sTxtFileName)) ||
      (!sProjName.isEmpty() &&
       QFileInfo(lyricsPath) == QFileInfo(project::LyricsPathFor(sProjName)));
  const bool otherLyrics = writesLyrics && !ownLyrics && QFileInfo::exists(lyricsPath);
  const bool project = QFileInfo::exists(name);
  bool replace = true;
  if (project && otherLyrics) {
    AskQuestion(QStringLiteral("Do you want to replace existing files %1 and %2?")
                    .arg(FileNameOf(name), FileNameOf(lyricsPath)));
    replace = DlgYes;
    DlgYes = DlgNo = DlgCancel = false;
  } else if (project || otherLyrics) {
    replace = AskReplaceFile(project ? name : lyricsPath);
  }
  if (!replace) {
    DropProjectRequests();
    return;
  }
  WriteProjFileTo(name, true);
}

void TFormMain::WriteProjFile() {
  WriteProjFileTo(sProjName, false);
}

void TFormMain::WriteProjFileTo(const QString& path, bool nameOnSuccess) {
  AssertGuiThread();
  // Made in place and shared with the job: the song is taken once and not copied on its way.
  const auto save = std::shared_ptr<project::ProjectSave>(
      new project::ProjectSave{path, project::GatherProject(*this)});
  save->lyricsPath = project::LyricsPathFor(path);
  save->baseline = project::OpenedLines(*this);
  const QStringList rows = MemoATxt ? lyrics::MemoRows(*MemoATxt) : QStringList();
  if (PlayAKar) {
    save->lyrics = project::LyricsRule::Keep;
  } else if (rows.isEmpty()) {
    save->lyrics = project::LyricsRule::Remove;
  } else {
    save->lyrics = project::LyricsRule::Write;
    save->lyricsBytes = lyrics::EncodeRows(rows, static_cast<lyrics::TextEncoding>(LyricsEncoding));
  }
  // A lyrics file that could not be read is neither replaced nor removed: what it holds is
  // unknown, and the song still names it.
  if (project::IsUnreadableLyrics(*this, save->lyricsPath)) {
    if (save->lyrics == project::LyricsRule::Write) {
      ui::Dialogs().ShowMessage(
          QStringLiteral("The project cannot be saved: the lyrics file \"%1\" could not be read "
                         "when the project was opened, and saving would replace it. Save the "
                         "project under another name to keep the new lyrics.")
              .arg(FileNameOf(save->lyricsPath)));
      DropProjectRequests();
      return;
    }
    save->lyrics = project::LyricsRule::Keep;
  }

  // A line break in a name would add lines to the file and shift every value after it.
  QString broken = project::TextWithLineBreak(save->value);
  if (broken.isEmpty() && project::HasLineBreak(path)) broken = path;
  if (!broken.isEmpty()) {
    ui::Dialogs().ShowMessage(
        QStringLiteral("The project cannot be saved: the file name \"%1\" holds a line break.")
            .arg(QString(broken).replace(u'\r', u' ').replace(u'\n', u' ')));
    DropProjectRequests();
    return;
  }

  const QString labelBefore = LblProj ? LblProj->text() : QString();
  if (LblProj)
    LblProj->setText(QStringLiteral("Saving project file \"%1\".").arg(FileNameOf(path)));
  const project::LyricsRule rule = save->lyrics;
  const QString lyricsPath = save->lyricsPath;

  TProjectWrites& writes = ProjectWritesOf(*this);
  ++writes.savesRunning;
  writes.jobs.Post([this, save, path, nameOnSuccess, labelBefore, rule, lyricsPath, rows] {
    const project::SaveOutcome outcome = project::SaveProject(std::move(*save));
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          --ProjectWritesOf(*this).savesRunning;
          if (outcome.projectWritten) {
            // A waiting open of this very file reads what was just written.
            project::DropCheckedReads(*this);
            project::RememberSaved(*this, outcome.fileLines, outcome.windowLines);
            if (nameOnSuccess) sProjName = path;
            if (LblProj) LblProj->setText(ProjectLabel(path));
          } else if (LblProj) {
            LblProj->setText(labelBefore);
          }
          if (!outcome.ok) {
            const bool lyricsFile = outcome.failedPath != path;
            ui::Dialogs().ShowMessage(QStringLiteral("%1 \"%2\" could not be saved. %3")
                                          .arg(lyricsFile ? QStringLiteral("Lyrics file")
                                                          : QStringLiteral("Project file"),
                                               FileNameOf(outcome.failedPath), outcome.error));
            DropProjectRequests();
            return;
          }
          if (rule == project::LyricsRule::Write) {
            sTxtFileName = lyricsPath;
            // Typing during the save keeps the text marked as changed.
            if (MemoATxt && lyrics::MemoRows(*MemoATxt) == rows) TextModified = false;
          } else if (rule == project::LyricsRule::Remove) {
            sTxtFileName.clear();
          }
          ProjChange = false;
          if (WillOpenProj || WillCloseProj) {
            WillCloseProj = false;
            CloseProj();
          }
          if (WillCloseApp) SpBtnStopClick(SpBtnStop);
        },
        Qt::QueuedConnection);
  });
}
