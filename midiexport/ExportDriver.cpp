// The export panel of the main window and the staged export it starts: the conductor track at
// once, then one stage on each 100 ms tick of TimerProgress (melodic tracks 1 to 4, the
// percussion track with the file, one idle tick), and the finish. The stages run on a worker
// thread over a snapshot of the song, so the window and a playing song go on meanwhile.
#include <QHBoxLayout>
#include <QLineEdit>

#include "midiexport/ExportSnapshot.h"
#include "midiexport/UnitMidiFile.h"
#include "midiexport/export/ExportJob.h"
#include "midiexport/sequence/SaveFile.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

void EnableExportControls(TFormMain& f, bool on) {
  f.SpBtnExport->setEnabled(on);
  f.CBoxTimeSign->setEnabled(on);
  f.EditCopyRight->setEnabled(on);
}

}  // namespace

void TFormMain::CreateExportControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);
  SpBtnExport = new ui::TSpeedButton(parent, QStringLiteral("SpBtnExport"));
  SpBtnExport->setText(QStringLiteral("ExportMIDI"));
  SpBtnExport->setToolTip(QStringLiteral("Save as MIDI file"));
  SpBtnExport->OnClick = [this](QObject* s) { SpBtnExportClick(s); };
  EditCopyRight = new QLineEdit(parent);
  EditCopyRight->setObjectName(QStringLiteral("EditCopyRight"));
  EditCopyRight->setText(QStringLiteral("Zentrillo"));
  EditCopyRight->setToolTip(QStringLiteral("Copyright text"));
  CBoxTimeSign = new ui::TComboBox(parent, QStringLiteral("CBoxTimeSign"));
  CBoxTimeSign->AddItems({QStringLiteral("2/4"), QStringLiteral("3/4"), QStringLiteral("4/4"),
                          QStringLiteral("2/2"), QStringLiteral("3/2"), QStringLiteral("4/2"),
                          QStringLiteral("3/8")});
  CBoxTimeSign->setCurrentIndex(2);
  CBoxTimeSign->setToolTip(QStringLiteral("Time signature"));
  row->addWidget(SpBtnExport);
  row->addWidget(EditCopyRight);
  row->addWidget(CBoxTimeSign);
  row->addStretch(1);
  TimerProgress = new ui::TTimer(this, QStringLiteral("TimerProgress"), 100);
  TimerProgress->OnTimer = [this](QObject* s) { TimerProgressTimer(s); };
}

void TFormMain::SpBtnExportClick(QObject*) {
  if (ExportRun) return;
  if (EditCopyRight->text().isEmpty()) EditCopyRight->setText(QStringLiteral("Zentrillo"));
  TimerProgress->SetEnabled(true);
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save MIDI File");
  spec.filter = QStringLiteral("Standard MIDI file (*.mid)");
  QString name = ui::Dialogs().SaveFile(spec);
  if (!name.isEmpty() && midiseq::FileExtension(name).isEmpty()) name += QStringLiteral(".mid");
  if (name.isEmpty() || midiseq::FileExtension(name) != QStringLiteral(".mid")) {
    TimerProgress->SetEnabled(false);
    return;
  }
  EnableExportControls(*this, false);
  SpBtnExport->setText(QStringLiteral("CreateMIDI"));
  ExportRun = std::make_shared<midiexport::ExportJob>(midiexport::TakeExportSong(*this), name);
  ExportRun->RunStage();
  TimerProgress->Tag = ExportRun->Tag();
}

void TFormMain::TimerProgressTimer(QObject*) {
  // Ticks while the save dialog is open, or while a stage is still at work, wait.
  if (!ExportRun || ExportRun->Busy()) return;
  TimerProgress->Tag = ExportRun->Tag();
  if (TimerProgress->Tag > 6) {
    const std::shared_ptr<midiexport::ExportJob> run = std::move(ExportRun);
    const QString file = run->Model().MidiFileName;
    if (FormMidiFile) run->HandOver(*FormMidiFile);
    EnableExportControls(*this, true);
    TimerProgress->Tag = 0;
    TimerProgress->SetEnabled(false);
    SpBtnExport->setText(QStringLiteral("ExportMIDI"));
    if (run->Saved())
      ui::Dialogs().ShowMessage(QStringLiteral("Exporting completed."));
    else if (!run->Failure().isEmpty())
      ui::Dialogs().ShowMessage(run->Failure());
    else
      ui::Dialogs().ShowMessage(QStringLiteral("Cannot create file \"%1\".").arg(file));
    return;
  }
  if (TimerProgress->Tag == 6) {
    ExportRun->SetTag(7);
    return;
  }
  if (TimerProgress->Tag == 1) SpBtnExport->setText(QStringLiteral("Exporting..."));
  ExportRun->StartStage();
}
