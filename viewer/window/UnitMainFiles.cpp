// The File and Edit commands of the main window: opening, saving, closing, and stepping through
// the song's history of snapshots.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <new>
#include <stdexcept>

#include "common/WaveTimer.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/layout/SheetQuestion.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/print/PrintCommand.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/Gauge.h"
#include "viewer/window/MidiUndo.h"
#include "viewer/window/RadioGroup.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

void TFormMain::ShowWarning(const QString& text, const QString& reason) {
  ShowSheetMessage(this, QMessageBox::Warning, text, reason);
}

bool TFormMain::AskYesNo(const QString& text) {
  return AskSheetQuestion(text);
}

std::unique_ptr<TMidiFile> TFormMain::ReadSong(const QString& FileName, bool mayClose) {
  std::unique_ptr<TMidiFile> file;
  try {
    file = std::make_unique<TMidiFile>(FileName);
  } catch (const std::bad_alloc&) {
    ShowWarning(QStringLiteral("There is not enough memory to open the MIDI file."));
    return nullptr;
  } catch (const std::exception&) {
    ShowWarning(QStringLiteral("Error, loading MIDI file."));
    return nullptr;
  }
  for (const TMidiMessage& m : file->Messages()) {
    if (m.CloseInvalidFirst && mayClose) CloseInvalid();
    if (m.Box == TMidiMessage::TBox::Plain)
      ui::Dialogs().ShowMessage(m.Text);
    else
      ShowWarning(m.Text);
  }
  if (!file->Valid()) return nullptr;
  // The player reads the file on its own; a file it cannot play is refused as well, before
  // anything of the shown song changes.
  playback::TMidiFile3 probe;
  if (!probe.ReadFromFile(FileName) || !probe.Valid()) {
    ShowWarning(probe.ReadError().isEmpty() ? QStringLiteral("Error, loading MIDI file.")
                                            : probe.ReadError());
    return nullptr;
  }
  return file;
}

bool TFormMain::StartScoreSheet(const QString& FileName) {
  if (bIsLyricsEditing) return false;
  std::unique_ptr<TMidiFile> file = ReadSong(FileName, false);
  if (!file) return false;
  ShowSong(std::move(file), FileName);
  return true;
}

void TFormMain::ShowSong(std::unique_ptr<TMidiFile> file, const QString& FileName) {
  // The sheet still reads the previous file and options while it clears its old layout.
  std::unique_ptr<TMidiFile> previous = std::move(ScoreMidiFile);
  ScoreMidiFile = std::move(file);
  const TMidiOptions defaults(*ScoreMidiFile);
  ApplyOptionsToMenus(defaults);
  int viewed = 0;
  SetupFileMenus(defaults, viewed);
  if (FormInstruments) FormInstruments->SetupInstList(defaults);
  FMidiFileName = FileName;
  MusicNotes->LocatePositionBar(-1, false, false);
  RebuildSheet();
  if (viewed == 0) ShowNoLyricsBanner();
  previous.reset();
  // A new song starts with all its tracks in view.
  SetLyricsTrackOnly(false);
  SetHideMeasures(false, false);
  const bool lyrics = LyricsTrackNr != -1;
  MenuEditTrWithLyrics->setVisible(lyrics);
  PopupMenu->actions().at(0)->setVisible(lyrics);
  MenuViewTrWithLyrics->setEnabled(lyrics);
  MenuLyricsTrackOnly->setEnabled(lyrics);
}

void TFormMain::MenuPrintClick() {
  PrintCommand->MenuPrintClick();
}

bool TFormMain::OpenFile(const QString& FileName, std::unique_ptr<TMidiFile> read) {
  if (!read) {
    if (!StartScoreSheet(FileName)) return false;
  } else {
    if (bIsLyricsEditing) return false;
    ShowSong(std::move(read), FileName);
  }
  OpenInPlayer(FileName);
  return true;
}

void TFormMain::OpenInPlayer(const QString& FileName) {
  if (MidiPlayer) MidiPlayer->OpenFile(FileName);
  bPaused = false;
  SetPlayPosition(0, true, false);
}

void TFormMain::StopPlayer() {
  if (!MidiPlayer || !MidiPlayer->Playing()) return;
  BtnStopClick();
  SetTransportButtonDown(QStringLiteral("BtnStop"), true, true);
}

QString TFormMain::SnapshotPath(int number) const {
  return UndoSnapshotPath(sTempDir, sFilName, number, sExt);
}

void TFormMain::StartHistory(const QString& path) {
  UndoRedoNr = 1;
  sFilName = SongNameOf(path);
  sLastMidiPath = path;
  // Snapshots left by a run that ended without its clean-up are no steps of this one.
  DeleteUndoSnapshots(sTempDir, sFilName);
  RecordSnapshot(1);
}

void TFormMain::RecordSnapshot(int number) {
  // A snapshot that cannot be written leaves the history one step short; the song is whole.
  CopyFileReplacing(sLastMidiPath, SnapshotPath(number));
}

bool TFormMain::CheckPendingChanges() {
  // A song closed already has no history left to ask about.
  if (sLastMidiPath.isEmpty() || UndoRedoNr == 0) return true;
  sFilName = SongNameOf(sLastMidiPath);
  const int highest = HighestUndoSnapshot(sTempDir, sFilName);
  if (highest == UndoRedoNr) return true;
  if (!AskYesNo(QStringLiteral("Do you want to save changes to Midi file?"))) return true;
  QString reason;
  if (CopyFileReplacing(SnapshotPath(UndoRedoNr), sLastMidiPath, &reason)) return true;
  // The song is not what the user chose to keep: it stays open with its whole history.
  ShowWarning(QStringLiteral("Error, saving MIDI file."), reason);
  return false;
}

bool TFormMain::HasUnsavedWork() const {
  if (TextUnsaved()) return true;
  if (!ScoreMidiFile) return false;
  if (MusicNotes->Notes().CounterEdited() > 0) return true;
  return HighestUndoSnapshot(sTempDir, SongNameOf(sLastMidiPath)) != UndoRedoNr;
}

void TFormMain::MenuOpenFileClick() {
  Gauge1->setVisible(false);
  Gauge1->setEnabled(false);
  TimerProg->SetEnabled(false);
  if (bIsLyricsEditing) {
    ShowWarning(QStringLiteral("Editing in progress."));
    return;
  }
  if (MemoTxt->isVisible() && ScoreMidiFile) {
    MemoTxt->hide();
    return;
  }
  StopPlayer();
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open MIDI file");
  spec.filter = QStringLiteral("MIDI Files (*.mid *.kar *.MID *.KAR)");
  if (!sLastMidiPath.isEmpty()) {
    spec.folder = QFileInfo(sLastMidiPath).absolutePath();
    spec.fileName = QFileInfo(sLastMidiPath).fileName();
  }
  const QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) return;
  const QString path = QFileInfo(chosen).absoluteFilePath();
  // The new file is read whole, once, before the previous song is left; a refused file leaves
  // it, and what the reading had to say is said once.
  std::unique_ptr<TMidiFile> song = ReadSong(path, false);
  if (!song) return;
  if (!CheckPendingChanges()) return;
  if (!sLastMidiPath.isEmpty()) DeleteUndoSnapshots(sTempDir, SongNameOf(sLastMidiPath));
  MemoTxt->hide();
  StartProgress();
  const QString ext = LowerExtensionOf(path);
  if (!OpenFile(path, std::move(song))) {
    EndProgress(path);
    return;
  }
  sExt = ext;
  StartHistory(path);
  EndProgress(path);
}

void TFormMain::MenuSaveClick() {
  if (!ScoreMidiFile) return;
  if (const std::optional<QString> notKept = ScoreMidiFile->LyricsNotKeptMessage())
    ShowWarning(*notKept);
  QString reason;
  if (!ScoreMidiFile->Write(ScoreMidiFile->FileName(), &reason)) {
    ShowWarning(QStringLiteral("Error, saving MIDI file."), reason);
    return;
  }
  MusicNotes->Notes().SetCounterEdited(0);
  sFilName = SongNameOf(sLastMidiPath);
  DeleteUndoSnapshots(sTempDir, sFilName);
  UndoRedoNr = 1;
  RecordSnapshot(1);
}

void TFormMain::MenuSaveAsClick() {
  if (!ScoreMidiFile) return;
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save MIDI file as ...");
  spec.folder = QFileInfo(sLastMidiPath).absolutePath();
  spec.fileName = QFileInfo(sLastMidiPath).fileName();
  spec.filter = QStringLiteral("MIDI File (*.mid);;MIDI file (*.kar)");
  spec.defaultSuffix = QStringLiteral("mid");
  // The file is written under the chosen name as it stands: the dialog asks about it.
  spec.confirmReplace = true;
  const QString chosen = ui::Dialogs().SaveFile(spec);
  if (chosen.isEmpty()) return;
  const QString path = QFileInfo(chosen).absoluteFilePath();
  if (const std::optional<QString> notKept = ScoreMidiFile->LyricsNotKeptMessage())
    ShowWarning(*notKept);
  QString reason;
  if (!ScoreMidiFile->Write(path, &reason)) {
    ShowWarning(QStringLiteral("Error, saving MIDI file."), reason);
    return;
  }
  // A copy under the chosen name: the song's file, its history and what Save writes stay.
  FMidiFileName = path;
}

void TFormMain::MenuCloseFileClick() {
  StopPlayer();
  if (!CheckPendingChanges()) return;
  CloseFile();
  NoteNameItems->Check(NoteNameItems->ByTag(0));
  if (MidiPlayer) MidiPlayer->ClearMidiFile();
  ClearSheetImage();
  UndoRedoNr = 0;
  if (!sLastMidiPath.isEmpty()) DeleteUndoSnapshots(sTempDir, SongNameOf(sLastMidiPath));
  MemoTxt->show();
}

void TFormMain::CloseFile() {
  if (!ScoreMidiFile) return;
  SetLyricsTrackOnly(false);
  SetHideMeasures(false, false);
  MusicNotes->Notes().ClearScoreSheet();
  ScoreMidiFile.reset();
  SheetOptions.reset();
  SheetTimeSig.reset();
  LyricsTrackNr = -1;
  FMidiFileName.clear();
  DisableFileMenus();
  menuSelectViewedTrack->menuAction()->setEnabled(true);
  RemoveTrackMenuItems();
  bIsLyricsEditing = false;
  if (FormInstruments) FormInstruments->HideAllTracks();
}

void TFormMain::CloseInvalid() {
  MenuCloseFileClick();
}

void TFormMain::OpenedInvalid() {
  // The shown file was given up for one that proved invalid: nothing is left to show.
  if (ScoreMidiFile) CloseInvalid();
}

void TFormMain::ReloadMidi(bool saved) {
  AddProgress = false;
  Jump = false;
  RemoveLyr = false;
  StopPlayer();
  sFilName = SongNameOf(sLastMidiPath);
  // Edits that were not written are dropped: the sheet shows again the step it showed.
  const QString shownStep = SnapshotPath(UndoRedoNr);
  const QString from = !saved && QFileInfo::exists(shownStep) ? shownStep : sLastMidiPath;
  if (!QFileInfo::exists(from)) {
    ShowWarning(QStringLiteral("Error, loading MIDI file."));
    return;
  }
  StartProgress();
  std::unique_ptr<TMidiFile> song = ReadSong(from, true);
  if (!song) {
    OpenedInvalid();
    EndProgress(sLastMidiPath);
    return;
  }
  song->SetFileName(sLastMidiPath);
  ShowSong(std::move(song), from);
  if (MidiPlayer) MidiPlayer->OpenFile(from);
  bPaused = false;
  // After lyric editing the tracks that sing are the ones to see.
  if (LyricsTrackNr != -1) MenuLyricsTrackOnlyClick();
  // A step of the history is a change: a song written as the step shown adds none.
  if (saved && !SameFileBytes(sLastMidiPath, shownStep)) {
    // A change made after stepping back replaces the steps that lay ahead.
    DeleteUndoSnapshots(sTempDir, sFilName, UndoRedoNr + 1);
    ++UndoRedoNr;
    RecordSnapshot(UndoRedoNr);
  }
  MemoTxt->hide();
  EndProgress(sLastMidiPath);
}

void TFormMain::StepHistory(int step, const QString& failure) {
  if (bIsLyricsEditing) {
    // The step is taken from the song as editing leaves it, with its one question.
    MenuExitLyricsEditingClick();
    if (bIsLyricsEditing) return;  // the edits could not be written: editing goes on
  }
  sFilName = SongNameOf(sLastMidiPath);
  const int target = UndoRedoNr + step;
  const QString targetPath = SnapshotPath(target);
  if (target < 0 || !QFileInfo::exists(targetPath)) {
    ui::Dialogs().ShowMessage(failure);
    return;
  }
  StartProgress();
  std::unique_ptr<TMidiFile> song = ReadSong(targetPath, true);
  if (!song) {
    OpenedInvalid();
    EndProgress(sLastMidiPath);
    return;
  }
  // The snapshot is shown, but the song stays the one file that saves write and the title names.
  song->SetFileName(sLastMidiPath);
  ShowSong(std::move(song), targetPath);
  if (MidiPlayer) MidiPlayer->OpenFile(targetPath);
  bPaused = false;
  UndoRedoNr = target;
  MemoTxt->hide();
  EndProgress(sLastMidiPath);
}

void TFormMain::BtnUndoMidiClick() {
  StepHistory(-1, QStringLiteral("Unable to undo"));
}

void TFormMain::BtnRedoMidiClick() {
  StepHistory(+1, QStringLiteral("Unable to redo"));
}

}  // namespace clefwarden
