// Track import: the twelve import buttons, the command that asks for the file, and the import
// that takes one track of that file into the song.
//
// The track's lines are read and checked first (project/format/TrackImportReader.h); only a
// file that will import changes the song, which then gets its settings and cells through the
// controls' own handlers, in the order of the file, and one undo snapshot.
//
// GUI thread only; the song is stopped while a track is imported.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QThread>
#include <algorithm>

#include "platform/audio/WavePlayer.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "project/ProjectApply.h"
#include "project/StoredControls.h"
#include "project/format/CellColors.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectReader.h"
#include "project/format/TrackImportReader.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

constexpr int kNoteEntryOffImage = 17;

// Instrument, velocity, pan and modulation of a melodic track's channel.
void ChannelValues(TFormMain& f, const project::ImportedTrack& v) {
  const int t = v.track;
  f.iChInstr[t] = v.program <= 127 ? v.program : 0;
  f.KeepSongPrograms();
  f.SetTrackVelocity(t, std::min<uint8_t>(v.velocity, 127));
  f.Song.Settings.pan[t] = project::Clamped<int16_t>(v.pan, 0, 127);
  f.Song.Settings.modulation[t] = project::Clamped<int16_t>(v.modulation, 0, 16383);
  project::SetIndex(f.CBoxInstrTr[t], f.iChInstr[t]);
}

// Every channel set up again, 1 to 16, the imported programs, pans and modulations with them.
void ResetChannels(TFormMain& f) {
  for (int c = 1; c <= 16; ++c) {
    f.FChannel = static_cast<uint8_t>(c);
    if (auto out = f.MidiOut()) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(c));
    if (f.SpinBoxCh) f.SpinBoxCh->SetValue(c);
    f.DoChChange();
  }
}

// The track's note entry is switched off before its settings come in.
void NoteEntryOff(TFormMain& f, int t) {
  if (ui::TSpeedButton* entry = f.SpBtnKeyBrd[t]) {
    entry->SetIsPressed(false);
    entry->ImageIndex = kNoteEntryOffImage;
  }
}

void Settings(TFormMain& f, const project::ImportedTrack& v) {
  const int t = v.track;
  const bool melodic = t >= 1 && t <= 4;
  const bool drum = t >= 5 && t <= 12;
  if (melodic) ChannelValues(f, v);
  ResetChannels(f);
  if (ui::TSpeedButton* button = f.SpBtnTrack[melodic ? t : 1]) f.SpBtnTrack1Click(button);
  if ((melodic || drum) && f.TrackBarVol[t]) {
    project::SetBar(f.TrackBarVol[t], static_cast<double>(v.volumeBar));
    f.TrackBarAVolChange(f.TrackBarVol[t]);
  }
  if (t == 9 || t == 10) project::ApplySample(f, t, v.sample);
  if (melodic) {
    NoteEntryOff(f, t);
    project::ShowMelodicTrack(f, t, v.melodic);
  }
  if (drum) project::ShowDrumTrack(f, t, v.drum);
}

// Each colour through the matcher in the file's order, so an unknown number takes the colour
// matched just before it.
void SetCellColor(song::TNoteCells& cells, int n, double number) {
  project::ClrNum = number;
  project::MatchCellColor();
  cells.SetColor(n, project::CellClr);
}

void TrackCells(TFormMain& f, const project::ImportedTrack& v) {
  if (v.track < 1 || v.track > 12) return;
  song::TNoteCells& cells = f.Song.Cells;
  const int t = v.track;
  for (int i = 0; i < project::kTrackImportCells; ++i) {
    const project::ImportedCell& c = v.cells[static_cast<size_t>(i)];
    const int n = project::TrackCell(t, i);
    SetCellColor(cells, n, c.color);
    if (t > 4) continue;
    cells.SetNoteNumber(n, c.note);
    cells.SetHint(n, song::NoteNames(c.note));
    cells.SetKey(n, static_cast<uint8_t>(c.key));
  }
  if (t < 5 || t > 8) return;
  for (int i = 0; i < project::kTrackImportCells; ++i)
    SetCellColor(cells, project::OffBeatCell(t, i), v.offBeat[static_cast<size_t>(i)]);
}

QString ReadFailureText(const QString& path, const QString& reason) {
  return QStringLiteral("Project file \"%1\" could not be read. %2")
      .arg(QFileInfo(path).fileName(), reason);
}

QString RefusalText(const QString& path, const project::TrackImportRead& read) {
  if (read.line < 0) return project::kInvalidProjectFile;
  return QStringLiteral("%1\n\"%2\", line %3: %4")
      .arg(project::kInvalidProjectFile, QFileInfo(path).fileName())
      .arg(read.line)
      .arg(read.error);
}

// The chosen name with the extension ".ztl" in place of its own. Names are case-sensitive here:
// a chosen "Song.ZTL" is taken as it is when there is no "Song.ztl".
QString WithImportExtension(const QString& chosen) {
  const QFileInfo info(chosen);
  const QString ztl = info.dir().filePath(info.completeBaseName() + QStringLiteral(".ztl"));
  if (!QFileInfo(ztl).isFile() && info.suffix().toLower() == QStringLiteral("ztl")) return chosen;
  return ztl;
}

}  // namespace

void TFormMain::CreateImportControls() {
  for (int t = 1; t <= 12; ++t) {
    QWidget* row = findChild<QWidget*>(QStringLiteral("PanelTr%1Controls").arg(t));
    if (!row) continue;
    auto* b = new ui::TSpeedButton(row, QStringLiteral("BtnImport%1").arg(t));
    b->setText(QStringLiteral("ImportTrack%1").arg(t));
    b->setToolTip(QStringLiteral("Import track %1").arg(t));
    b->Tag = t - 1;
    b->OnClick = [this](QObject* s) { BtnImport1Click(s); };
    if (auto* layout = qobject_cast<QBoxLayout*>(row->layout())) layout->addWidget(b);
    BtnImport[t] = b;
  }
}

void TFormMain::BtnImport1Click(QObject* Sender) {
  auto* button = qobject_cast<ui::TSpeedButton*>(Sender);
  if (button && button->Tag >= 0 && button->Tag <= 11)
    iTrImp = static_cast<uint8_t>(button->Tag + 1);
  if (IsPlaying() || Paused) {
    WillImport = true;
    SpBtnStopClick(SpBtnStop);
  } else {
    ImportTrackFromProject();
  }
}

void TFormMain::ImportTrackFromProject() {
  if (AddProgress) {
    iTrImp = 0;
    ui::Dialogs().ShowMessage(QStringLiteral("Zentrillo is busy. Adding process is running."));
    return;
  }
  if (WillOpenProj) {
    iTrImp = 0;
    return;
  }
  OpenImpDlgFileName.clear();
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Import track %1").arg(iTrImp);
  spec.folder = ProjectDialogFolder();
  spec.filter = QStringLiteral("Project file (*.ztl)");
  const QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) {
    iTrImp = 0;
    return;
  }
  OpenImpDlgFileName = WithImportExtension(chosen);
  if (!QFileInfo(OpenImpDlgFileName).isFile()) {
    OpenImpDlgFileName.clear();
    iTrImp = 0;
    ui::Dialogs().ShowMessage(QStringLiteral("Project file not exists!"));
    return;
  }
  ImportTrack();
}

void TFormMain::ImportTrack() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  const QString path = OpenImpDlgFileName;
  LBoxImp.clear();
  // A refused file changes nothing of the song; the import is dropped.
  auto refuse = [this](const QString& text) {
    LBoxImp.clear();
    OpenImpDlgFileName.clear();
    iTrImp = 0;
    ui::Dialogs().ShowMessage(text);
  };
  QByteArray bytes;
  QString reason;
  switch (project::ReadProjectFile(path, bytes, &reason)) {
    case project::FileRead::Ok:
      break;
    case project::FileRead::Missing:
      return refuse(QStringLiteral("Project file not exists!"));
    case project::FileRead::Unreadable:
      return refuse(ReadFailureText(path, reason));
    case project::FileRead::TooLarge:
      // Far larger than any project: refused before it is read whole.
      return refuse(QStringLiteral("%1\n\"%2\" is far larger than a project file.")
                        .arg(project::kInvalidProjectFile, QFileInfo(path).fileName()));
  }
  LBoxImp = platform::SplitLines(platform::DecodeText(bytes));
  const project::TrackImportRead read = project::ReadImportTrack(LBoxImp, iTrImp);
  if (!read.ok) return refuse(RefusalText(path, read));

  WriteUndoProj = false;
  Settings(*this, read.value);
  // A short pause after the channels' set-up, before the cells change.
  platform::WaitMoreThan(20);
  TrackCells(*this, read.value);

  ProjChange = true;
  iTrImp = 0;
  TimerChanging->SetEnabled(false);
  TimerChanging->Tag = 0;
  ++iUndoNrMax;
  iUndoNr = iUndoNrMax;
  sUndoProjName = QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(iUndoNr));
  WriteUndoFile();
}
