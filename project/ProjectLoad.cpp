// The project loader: a project, an undo snapshot, the demo song or a drum-beat preset back
// into the song. The file is read and checked whole first; only a file that will load changes
// anything, and the request's flags are cleared and the progress box closed on every way out.
#include "project/ProjectLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include "platform/audio/FilePlayer.h"
#include "platform/audio/OggPlayer.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "project/OldProject.h"
#include "project/ProjectApply.h"
#include "project/ProjectBaseline.h"
#include "project/ProjectGather.h"
#include "project/ProjectWrites.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectWriter.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

bool IsOlderFormat(const QString& path) {
  return QFileInfo(path).suffix().toLower() == QStringLiteral("pmo");
}

TProjectLoad ReadProject(const QString& path) {
  TProjectLoad load;
  load.path = path;
  project::FinishPendingLyrics(path);
  QByteArray bytes;
  switch (project::ReadProjectFile(path, bytes, &load.readError)) {
    case project::FileRead::Ok:
      break;
    case project::FileRead::Missing:
      load.readError.clear();
      return load;
    case project::FileRead::Unreadable:
      return load;
    case project::FileRead::TooLarge:
      load.readable = true;
      load.tooLarge = true;
      return load;
  }
  load.readable = true;
  load.lines = platform::SplitLines(platform::DecodeText(bytes));
  load.result = project::ReadProjectLines(load.lines);
  return load;
}

QString RefusalText(const TProjectLoad& load) {
  const QString name = QFileInfo(load.path).fileName();
  if (load.tooLarge)
    return QStringLiteral("%1\n\"%2\" is far larger than a project file.")
        .arg(project::kInvalidProjectFile, name);
  if (!load.readable) {
    if (load.readError.isEmpty()) return QStringLiteral("Project file not exists!");
    return QStringLiteral("Project file \"%1\" could not be read. %2").arg(name, load.readError);
  }
  if (load.result.line < 0) return project::kInvalidProjectFile;
  return QStringLiteral("%1\n\"%2\", line %3: %4")
      .arg(project::kInvalidProjectFile, name)
      .arg(load.result.line)
      .arg(load.result.error);
}

}  // namespace

project::LoadRequestGuard::~LoadRequestGuard() {
  f_.WillOpenProj = false;
  f_.LoadBeat = false;
  f_.LoadUndoProj = false;
  if (clearsSeqStop_) f_.SeqStop = false;
  if (FormStart) FormStart->HideProgressBox();
}

void project::DropCheckedReads(TFormMain& f) {
  f.ProjectLoad.reset();
  f.OldProjectLoad.reset();
}

bool project::CheckProjectToOpen(TFormMain& f) {
  if (!f.WillOpenProj) return true;
  if (IsOlderFormat(f.sNewProjName)) return project::CheckOldProjectToOpen(f);
  if (!f.ProjectLoad || f.ProjectLoad->path != f.sNewProjName)
    f.ProjectLoad = std::make_shared<TProjectLoad>(ReadProject(f.sNewProjName));
  if (f.ProjectLoad->readable && f.ProjectLoad->result.ok) return true;
  f.LoadProjFile();
  return false;
}

void TFormMain::LoadProjFile() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  if (!WillOpenProj) return;
  if (IsOlderFormat(sNewProjName)) {
    LoadOldProjFile();
    return;
  }
  // The file read when the open began is used as it was checked; anything else is read now.
  std::shared_ptr<TProjectLoad> load = std::move(ProjectLoad);
  if (!load || load->path != sNewProjName)
    load = std::make_shared<TProjectLoad>(ReadProject(sNewProjName));

  project::LoadRequestGuard guard(*this);
  sNewAFile.clear();
  LoadStartFile = false;
  if (!load->readable || !load->result.ok) {
    // Nothing of the song has been touched: its unsaved changes stay marked as such.
    OpenProjDlgFileName.clear();
    sNewProjName.clear();
    ui::Dialogs().ShowMessage(RefusalText(*load));
    return;
  }
  const project::ProjectValue& value = load->result.value;
  WriteUndoProj = false;
  if (FormStart) FormStart->ShowProgressBox();

  const bool beat = LoadBeat;
  const bool undo = LoadUndoProj;
  project::ApplyMode mode;
  mode.beat = beat;
  mode.projectName = beat || undo ? sOpenedProj : sNewProjName;
  project::ApplyProject(*this, value, mode);
  FinishProjectLoad(value, beat, undo);
  if (!beat && !undo)
    project::RememberOpened(*this, load->lines,
                            platform::SplitLines(QString::fromUtf8(
                                project::WriteProjectBytes(project::GatherProject(*this)))));
}

void TFormMain::FinishProjectLoad(const project::ProjectValue& value, bool beat, bool undo) {
  UpdateSongLength();
  if (beat) {
    OpenProjDlgFileName.clear();
    sProjName = sOpenedProj;
    sOpenedProj.clear();
    if (LblProj) LblProj->setText(QStringLiteral("Project : ") + QFileInfo(sProjName).fileName());
    sNewProjName.clear();
    if (SpBtnPlay && SpBtnPlay->IsPressed()) {
      // Chosen while playing: the song goes on from its start with the new drums.
      Lnr = 0;
      CellCount = 0;
      if (ProgrBarSeqPlay) ProgrBarSeqPlay->setValue(0);
      PlayedBox = 1;
      if (ALDSAudioPlayer && !ALDSAudioPlayer->FileName().isEmpty()) {
        ALDSAudioPlayer->Start();
        ALDSAudioPlayer->SetCurrentSample(0);
        PlayingA = true;
      }
      if (ALOggPlayer && !ALOggPlayer->FileName().isEmpty()) {
        ALOggPlayer->Stop();
        platform::WaitMoreThan(20);
        ALOggPlayer->Start();
        iOggCurSamp = 0;
        PlayingA = true;
      }
      TimerBPM->Tag = 0;
      StartStepClock();
    } else {
      TimerBPM->Tag = 0;
    }
  } else {
    // Each box whose item changes selects its track's channel.
    for (int t : {2, 3, 4, 1}) {
      ui::TComboBox* box = CBoxInstrTr[t];
      if (box && iChInstr[t] < box->count()) box->SetItemIndex(iChInstr[t]);
    }
    OpenProjDlgFileName.clear();
    sProjName = undo ? sOpenedProj : sNewProjName;
    sOpenedProj.clear();
    if (LblProj) LblProj->setText(QStringLiteral("Project : ") + QFileInfo(sProjName).fileName());
    sNewProjName.clear();
  }

  for (int c = 1; c <= 16; ++c) {
    FChannel = static_cast<uint8_t>(c);
    if (auto out = MidiOut()) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(c));
    if (SpinBoxCh) SpinBoxCh->SetValue(c);
    DoChChange();
  }
  if (!beat) project::ApplyChannelSelect(*this, value);
  WillOpenProj = false;
  StopReset();

  if (undo) {
    LoadUndoProj = false;
    // The snapshot's lyrics are a copy in the temporary folder, not the project's own file.
    if (!sTxtFileName.isEmpty() && !sTempDir.isEmpty() &&
        QFileInfo(sTxtFileName).absolutePath() == QDir(sTempDir).absolutePath())
      sTxtFileName = sProjName.isEmpty() ? QString() : project::LyricsPathFor(sProjName);
    ApplyChangedRule();
    // An edit from here on is a step of its own, even one that makes the song again as the
    // snapshot above it had it.
    project::RememberShownSnapshot(*this);
    return;
  }
  TimerChanging->Tag = 0;
  TimerChanging->SetEnabled(false);
  if (beat) {
    NewProjOpened = false;
    if (BtnCh10) SpBtnTrack1Click(BtnCh10);
  } else {
    NewProjOpened = true;
    if (SpBtnTrack[1]) SpBtnTrack1Click(SpBtnTrack[1]);
  }
  if (TrackBarMVol) TrackBarMVolChange(TrackBarMVol);
  TimerChanging->SetEnabled(false);
  TimerChanging->Tag = 0;
  ++iUndoNrMax;
  iUndoNr = iUndoNrMax;
  // The history of an opened project starts with the song as opened: the blank song below it
  // is no state of this project.
  if (!beat) iUndoNrFirst = iUndoNr;
  sUndoProjName = QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(iUndoNr));
  WriteUndoFile();
  ProjChange = beat;
}
