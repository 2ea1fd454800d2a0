// The project panel: its controls, and the Close and Delete commands. Like Open, neither empties
// the song itself: each records what is wanted and starts the chain of Stop, the save question,
// the save and the close.
#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include "project/ProjectShared.h"
#include "project/format/ProjectFiles.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

namespace {

const QString kAddingBusy = QStringLiteral("Zentrillo is busy. Adding process is running.");

// A left click released over the project's name or its panel is Save As.
class ProjectNameClicks : public QObject {
 public:
  ProjectNameClicks(TFormMain* form, QObject* parent) : QObject(parent), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (mouse->button() != Qt::LeftButton || !widget ||
        !widget->rect().contains(mouse->position().toPoint()))
      return false;
    form_->PanelProj2Click(watched);
    return true;
  }

 private:
  TFormMain* form_;
};

// What goes with a project file, by the names it has on disk: Song.ztl (or Song.ZTL) with
// Song.txt, an older Song.pmo alone.
QStringList ProjectFilesOf(const QString& path) {
  if (QFileInfo(path).suffix().toLower() == QStringLiteral("pmo")) return {path};
  return {path, project::LyricsPathFor(path)};
}

}  // namespace

void TFormMain::CreateProjectControls(QBoxLayout* row) {
  PanelProj2 = new QWidget(this);
  PanelProj2->setObjectName(QStringLiteral("PanelProj2"));
  PanelProj2->setToolTip(QStringLiteral("Save as ..."));
  auto* panel = new QHBoxLayout(PanelProj2);
  panel->setContentsMargins(0, 0, 0, 0);
  LblProj = new QLabel(QStringLiteral("Project :"), PanelProj2);
  LblProj->setObjectName(QStringLiteral("LblProj"));
  LblProj->setToolTip(QStringLiteral("Save as ..."));
  panel->addWidget(LblProj);
  auto* clicks = new ProjectNameClicks(this, PanelProj2);
  PanelProj2->installEventFilter(clicks);
  LblProj->installEventFilter(clicks);
  row->addWidget(PanelProj2);
  // The room the row leaves goes to the name, so that the buttons after it stay where they are
  // while the name and a save's progress change within it: a save repaints the label alone.
  row->addStretch(1);

  auto button = [this, row](const QString& name, const QString& text, const QString& hint,
                            std::function<void(QObject*)> handler) {
    auto* b = new ui::TSpeedButton(this, name);
    b->setText(text);
    b->setToolTip(hint);
    b->OnClick = std::move(handler);
    row->addWidget(b);
    return b;
  };
  SpBtnOpenProj =
      button(QStringLiteral("SpBtnOpenProj"), QStringLiteral("Open"),
             QStringLiteral("Open project"), [this](QObject* s) { SpBtnOpenProjClick(s); });
  SpBtnCloseProj =
      button(QStringLiteral("SpBtnCloseProj"), QStringLiteral("Close"),
             QStringLiteral("Close project"), [this](QObject* s) { SpBtnCloseProjClick(s); });
  SpBtnDeleteProj =
      button(QStringLiteral("SpBtnDeleteProj"), QStringLiteral("Delete"),
             QStringLiteral("Delete project"), [this](QObject* s) { SpBtnDeleteProjClick(s); });
  SpBtnResetProj = button(QStringLiteral("SpBtnReset"), QStringLiteral("Reset"),
                          QStringLiteral("Reset"), [this](QObject* s) { SpBtnResetClick(s); });
  SpBtnUndo = button(QStringLiteral("SpBtnUndo"), QStringLiteral("Undo"), QStringLiteral("Undo"),
                     [this](QObject* s) { SpBtnUndoClick(s); });
  SpBtnRedo = button(QStringLiteral("SpBtnRedo"), QStringLiteral("Redo"), QStringLiteral("Redo"),
                     [this](QObject* s) { SpBtnRedoClick(s); });
}

void TFormMain::PanelProj2Click(QObject*) {
  SaveProjAs();
}

void TFormMain::SpBtnCloseProjClick(QObject*) {
  if (AddProgress || WillCloseProj) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  if (RecordingSetUp()) {
    WillCloseProj = true;
    SpBtnStopClick(SpBtnStop);
    return;
  }
  SettleProjChangeForClose();
  WillCloseProj = true;
  if (project::Playing(*this))
    SpBtnStopClick(SpBtnStop);
  else if (ProjChange)
    AskSaveProject();
  else
    CloseProj();
}

void TFormMain::SpBtnDeleteProjClick(QObject*) {
  if (AddProgress) {
    ui::Dialogs().ShowMessage(kAddingBusy);
    return;
  }
  if (sProjName.isEmpty()) {
    ui::Dialogs().ShowMessage(QStringLiteral("No project file loaded."));
    return;
  }
  AskQuestion(QStringLiteral("Do you want to permanently delete project %1?").arg(sProjName));
  if (!DlgYes) {
    DlgNo = DlgCancel = false;
    return;
  }
  DlgYes = false;
  ProjChange = false;
  const QString deleted = sProjName;
  // The files go also when stopping or closing fails.
  struct DeleteFiles {
    TFormMain* f;
    QString path;
    ~DeleteFiles() {
      // A save still being written would bring the file back.
      f->WaitForProjectWrites();
      for (const QString& file : ProjectFilesOf(path))
        if (QFileInfo(file).isFile()) QFile::remove(file);
      f->sTxtFileName.clear();
    }
  } deleteFiles{this, deleted};
  SpBtnStopClick(SpBtnStop);
  CloseProj();
}
