#pragma once
// TFormMain: Clefwarden's one window. The sheet panel `MusicNotes` above a tool panel along the
// bottom, the lyrics text editor `MemoTxt` lying over the sheet, the File and Edit menus, and
// the state of the open song: its notation model, the options last given to the sheet, the
// song's file and the number of the history snapshot now shown.
//
// The song's file (`sLastMidiPath`) is the one the hand-off or the open dialog chose, or the
// name Save As chose; every save writes it. Its history lies in the temporary folder as
// numbered snapshots (viewer/window/MidiUndo.h); `UndoRedoNr` is the one shown.
//
// Every way out (Exit, Ctrl+Q, the close button, SIGTERM and SIGINT) runs the close command
// with its questions, then the clean-up, then ends the process in order; Esc, when nothing is
// unsaved, goes straight to the clean-up. The clean-up removes the song's history, and a start
// clears one left behind, so each run has a history of its own. The window never frees itself
// before the process ends.
//
// Threads: GUI thread only; the progress timer ticks on its own thread and hands every tick
// to the GUI thread.
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "viewer/instruments/InstrumentTables.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class QTimer;
class TMultimediaTimer;

namespace ui {
class TComboBox;
class TSpeedButton;
class TTrackBar;
}  // namespace ui

namespace clefwarden {

class TMusicNotesPanel;
class TFormAddLyrics;
class TFormAddToM;
class TLyricEditHost;
class TGauge;
class TPrinterTarget;
class TPrintCommand;
class TRadioGroup;
class TTimeSignature;
namespace player {
class TMidiPlayer3;
}
namespace playback {
class TMidiFile3;
struct TMidiEvent;
}  // namespace playback

enum class TPlayerOption { withoutPlayer, withPlayer };

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  bool IsLyricsEditing() const { return bIsLyricsEditing; }
  const QString& MidiFileName() const { return FMidiFileName; }
  int UndoRedo() const { return UndoRedoNr; }
  const QString& LastMidiPath() const { return sLastMidiPath; }
  const QString& TempDir() const { return sTempDir; }
  TMidiFile* ScoreFile() const { return ScoreMidiFile.get(); }
  TMusicNotesPanel* Sheet() const { return MusicNotes; }

  // Files and history.
  // Shows the song read from the file (`read`, or read now) and gives the file to the player.
  bool OpenFile(const QString& FileName, std::unique_ptr<TMidiFile> read = nullptr);
  bool StartScoreSheet(const QString& FileName);
  void CloseFile();
  void CloseInvalid();
  // After lyric editing ended with edits: with `saved` the song's file holds them, is shown and
  // becomes the next step of the history (when it differs from the step shown); without, the
  // step shown is shown again and the edits are gone.
  void ReloadMidi(bool saved = true);

  // Handlers.
  void FormShow();
  void TimerStartTimer();
  void TimerProgTimer();
  void MenuOpenFileClick();
  void MenuSaveClick();
  void MenuSaveAsClick();
  void MenuCloseFileClick();
  void MenuPrintClick();
  void BtnUndoMidiClick();
  void BtnRedoMidiClick();
  void menuExitClick();
  // An end signal (Zentrillo's SIGTERM) closes the window as its close button does. When the
  // user keeps it open, the window says so in Zentrillo's hand-off folder, so that Zentrillo
  // gives up the song it was to hand over instead of waiting for this program to end.
  void EndSignalled();
  // The window's keys, whichever of its controls has the focus; true when the key was taken.
  bool FormKeyDown(int Key);

  // What the instruments dialog sends: the rows marked Changed go to the player, and whether
  // the file's own program changes come through.
  void AssignInstruments(const QList<instruments::TTrackInstrument>& Records);
  void AllowIntermediateChange(bool Allow);

  // Transport (UnitMainTransport.cpp): playing, pausing and stopping the song, the position bar
  // that follows it, the volume and speed bars and the output device.
  struct TFileProperty {
    bool Valid = false;
    int FileFormat = 0;
    int TickUnit = 0;
    int TicksPerQuarter = 0;
    int Tracks = 0;
    int PlayTime = 0;   // milliseconds
    int PlayTicks = 0;  // ticks
  };
  enum class TPlayerState { psNotReady, psPlaying, psPaused, psStopped };
  bool PlayFile();
  bool PauseFile();
  bool StopFile();
  void BtnPlayClick();
  void BtnPauseClick();
  void BtnStopClick();
  // Moves a stopped player and the sheet's position bar to a tick; Play then starts there.
  bool SetPlayPosition(int TickVal, bool AutoScroll, bool ScrollGradually);
  // A click on the sheet outside lyric editing, with the tick of the clicked place (negative
  // when it hit none).
  void MusicNotesSheetMouseDown(QObject* Sender, int StartTime);
  TFileProperty GetFileProperty() const;
  TPlayerState PlayerState() const;
  // Outside lyric editing: the sheet's position bar (scrolling to it) and loop bars.
  void LocatePositionBar(int Pos, bool ScrollGradually);
  void LocateBeginEndBar(int BeginPos, int EndPos);
  // What "Reset settings" does to the transport: both bars to their start positions, and both
  // change handlers run even when a position stays.
  void ResetPlayerBars();
  void CreatePlayer();
  void FillSynthList();
  void CbSynthesizerChange();
  void TbVolumeChange();
  void TbSpeedChange();
  void MidiPlayerPosUpdate(uint32_t TimePos, uint32_t TicksPos);
  void MidiPlayerPlayEnd(QObject* Sender);
  void MidiPlayerMidiEvent(int32_t Track, const playback::TMidiEvent& Event);
  void MidiPlayerArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos, int32_t& Action);
  player::TMidiPlayer3* Player() const { return MidiPlayer.get(); }
  bool Paused() const { return bPaused; }
  QMenu* MenuActions = nullptr;
  QAction* menuPlay = nullptr;
  QAction* menuPause = nullptr;
  QAction* menuStop = nullptr;

  // The song has changes that the user has not saved: a step back in its history or lyric
  // edits not yet written.
  bool HasUnsavedWork() const;

  // View, Track and Notes menus. Every display setting of the sheet lives in these menus
  // (hidden items included); a change makes fresh options from them and rebuilds the sheet.
  // Two-state items keep their state in the caption, which names the next click's action.
  struct TMenuOptions {
    std::unique_ptr<TMidiOptions> options;
    // The time signature the menus chose, which `options` points at; null for the file's own.
    std::unique_ptr<TTimeSignature> time;
  };
  // Options for the open file from the menus; empty without a file.
  TMenuOptions GetOptionsFromMenus() const;
  void RebuildSheet();
  // Builds the per-file items of the open file from `Options` and gives the number of tracks
  // ticked as viewed.
  void SetupFileMenus(const TMidiOptions& Options, int& Viewed);
  void RemoveTrackMenuItems();
  void EnableFileMenus();
  void DisableFileMenus();
  void ApplyOptionsToMenus(const TMidiOptions& Options);
  void BuildTimeSigMenu();
  void BuildMeasureLengthMenu();
  void ShowNoLyricsBanner();
  void ClearSheetImage();
  void FitWindowToZoom(double Zoom);
  int ZoomedWidth(double Zoom) const;
  // Shrinks the window to the screen's available area where it is larger, and moves it inside.
  void KeepInsideScreen();
  // Selects a transposition by value; false when no item has it or it is already checked.
  bool SetPitch(int UpDownVal);
  void GetTitleFont(QString& Font_Name, int& Font_Size, int& Font_style, bool& bAntialiasing);
  void SetTitleFont(const QString& Font_Name, int Font_Size, int Font_style, bool bAntialiasing);
  void GetLettersFont(QString& Font_Name, int& Font_Size, int& Font_style, bool& bAntialiasing);
  void SetLettersFont(const QString& Font_Name, int Font_Size, int Font_style, bool bAntialiasing);
  void MenuScaleClick(QAction* Sender);
  void menuShowToolPanelClick();
  void MenuLyricsTrackOnlyClick();
  void MenuHideMeasuresWithoutLyricsClick();
  void MenuShowMeasureNumbersClick();
  void MenuStaffMeasuresClick(QAction* Sender);
  void MenuSmall_LargeNoteClick(QAction* Sender);
  void MenuSelectAllTracksClick();
  void MenuHideAllTracksClick();
  void MenuViewTrackClick(QAction* Sender);
  void MenuChangeTrInstrClick();
  void MenuMuteAllTracksClick();
  void MenuUnmuteAllTracksClick();
  void MenuMuteTrackClick(QAction* Sender);
  void OnKeyChange(QAction* Sender);
  void OnChangeTimeSignature(QAction* Sender);
  void MenuTransposeClick(QAction* Sender);
  void OnMeasureLengthChange(QAction* Sender);
  void OnCombineIntervalClick(QAction* Sender);
  void OnChangeNoteLettes(QAction* Sender);
  void BtnResetClick();
  int LyricsTrack() const { return LyricsTrackNr; }
  int Zoom() const { return ZoomTag; }
  // The desktop's work-area width; tests replace it.
  std::function<int()> WorkAreaWidth;

  QMenu* MenuView = nullptr;
  QMenu* MenuTrack = nullptr;
  QMenu* MenuNotes = nullptr;
  QMenu* MenuSelectRatio = nullptr;
  QMenu* MenuMeasuresPerStaff = nullptr;
  QMenu* menuSelectViewedTrack = nullptr;
  QMenu* menuSelectMutedTrack = nullptr;
  QMenu* MenuKey = nullptr;
  QMenu* MenuTimeSig = nullptr;
  QMenu* MenuTranspose = nullptr;
  QMenu* MenuMeasureLength = nullptr;
  QMenu* MenuCombineNotes = nullptr;
  QMenu* menuShowNoteName = nullptr;
  QAction* menuShowToolPanel = nullptr;
  QAction* MenuViewTrWithLyrics = nullptr;
  QAction* MenuHideMeasuresWithoutLyrics = nullptr;
  QAction* MenuShowMeasureNumbers = nullptr;
  QAction* MenuSmallNote = nullptr;
  QAction* MenuLargeNote = nullptr;
  QAction* MenuLyricsTrackOnly = nullptr;
  QAction* MenuSelectAllTracks = nullptr;
  QAction* MenuHideAllTracks = nullptr;
  QAction* MenuChangeTrInstr = nullptr;
  QAction* MenuMuteAllTracks = nullptr;
  QAction* MenuUnmuteAllTracks = nullptr;
  QAction* MenuDefaultLength = nullptr;
  TRadioGroup* ZoomItems = nullptr;
  TRadioGroup* MeasuresPerStaffItems = nullptr;
  TRadioGroup* NoteSizeItems = nullptr;
  TRadioGroup* KeyItems = nullptr;
  TRadioGroup* TimeSigItems = nullptr;
  TRadioGroup* TransposeItems = nullptr;
  TRadioGroup* MeasureLengthItems = nullptr;
  TRadioGroup* CombineItems = nullptr;
  TRadioGroup* NoteNameItems = nullptr;

 private:
  void BuildViewMenus();
  void BuildTrackMenu();
  void BuildNotesMenu();
  void BuildKeyMenu();
  bool HideMeasuresOn() const;
  bool MeasureNumbersOn() const;
  void SetHideMeasures(bool on, bool enabled);
  void SetLyricsTrackOnly(bool checked);
  QList<QAction*> TrackItems(QMenu* menu, int fixed) const;
  void ResetTrackView();
  // Closes (or opens again) the menus that choose which tracks the sheet shows, and the
  // choice of the track to edit, for lyric editing.
  void SetLyricsEditingMenus(bool editing);
  void MutePlayerTrack(int index, bool muted);
  void HideEditor();
  void ShowInformation(const QString& text);
  // The time signature the sheet's options point at when the menus chose one.
  std::unique_ptr<TTimeSignature> SheetTimeSig;

 public:
  // Lyrics: the lyric dialogs, lyric editing on the sheet and the song text in `MemoTxt`
  // (UnitMainLyrics*.cpp).
  // The program's lyric dialogs (made here when the program has not made them).
  TFormAddLyrics* AddLyricsDialog();
  TFormAddToM* AddToMDialog();
  void StartLyricsEditing(int trackNo);
  void OnEditTrackClick(QAction* item);
  void MenuEditTrWithLyricsClick();
  void MenuExitLyricsEditingClick();
  void BtnRemoveClick();
  void BtnAddToMClick();
  void MemoTxtClick();
  void BtnOpenTxtClick();
  void BtnSaveTxtClick();
  void BtnCloseTxtClick();
  void SaveLyricsText();
  void SaveLyricsTextAs();
  void SplitIntoWords(QString Line);
  // Prepares the editor's text for adding and fills the syllable list from it.
  void PrepareLyricsText();
  // Shows the playing-position bar at a tick without scrolling, also while the lyric dialog is
  // shown (lyric editing shows where the edited lyric stands); -1 hides it.
  void LocatePositionBar(int tick);
  QMenu* MenuLyrics = nullptr;
  QMenu* MenuEditTrLyrics = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* MenuEditTrWithLyrics = nullptr;
  QAction* PopupEditTrWithLyrics = nullptr;
  QAction* MenuExitLyricsEditing = nullptr;
  QAction* MenuOpenTxt = nullptr;
  QAction* MenuCloseTxt = nullptr;
  QList<QAction*> TextEditItems;  // Undo, Cut, Copy, Paste, Select all, Delete selected text
  QStringList LBoxDataCopy;

  // Tool panel.
  QWidget* ButtonsPanel = nullptr;
  QLabel* LblSynthesizer = nullptr;
  ui::TComboBox* CbSynthesizer = nullptr;
  ui::TTrackBar* TbVolume = nullptr;
  ui::TTrackBar* TbSpeed = nullptr;
  TGauge* Gauge1 = nullptr;
  QPushButton* BtnReset = nullptr;
  ui::TSpeedButton* BtnPlay = nullptr;
  ui::TSpeedButton* BtnPause = nullptr;
  ui::TSpeedButton* BtnStop = nullptr;
  QPushButton* BtnOpemM = nullptr;
  QPushButton* BtnCloseM = nullptr;
  QPushButton* BtnOpenTxt = nullptr;
  QPushButton* BtnSaveTxt = nullptr;
  QPushButton* BtnCloseTxt = nullptr;
  QPushButton* BtnAddToM = nullptr;
  QPushButton* BtnRemove = nullptr;
  QPushButton* BtnSaveMidi = nullptr;
  QPushButton* BtnUndoMidi = nullptr;
  QPushButton* BtnRedoMidi = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnExit = nullptr;
  TMusicNotesPanel* MusicNotes = nullptr;
  // Printing the sheet: the system's printer, kept so that it remembers the user's choices.
  std::unique_ptr<TPrinterTarget> PrintTarget;
  std::unique_ptr<TPrintCommand> PrintCommand;
  QPlainTextEdit* MemoTxt = nullptr;

  // Menus.
  QMenu* MenuFile = nullptr;
  QMenu* MenuEdit = nullptr;
  QAction* menuOpenFile = nullptr;
  QAction* menuSave = nullptr;
  QAction* menuSaveAs = nullptr;
  QAction* menuCloseFile = nullptr;
  QAction* menuPrint = nullptr;
  QAction* menuExit = nullptr;
  QAction* MenuUndoMidi = nullptr;
  QAction* MenuRedoMidi = nullptr;

  QTimer* TimerStart = nullptr;
  TMultimediaTimer* TimerProg = nullptr;

  // Public state of the window.
  bool AddProgress = false;
  bool Jump = false;
  bool RemoveLyr = false;
  bool AutoPlay = false;
  QString sTxtFileName;
  QString sAppDir;
  QString sAppName;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void BuildToolPanel();
  void BuildMenus();
  void FormDestroy();
  // The clean-up, then the orderly end of the process; once.
  void EndProgram();
  void FormMouseWheel(QWheelEvent* event);
  // The transport's menu and the wiring of its controls (UnitMainTransport.cpp).
  void BuildTransport();
  // Sets one of the Play, Pause and Stop buttons down here or in the lyric dialog, the others
  // of its group up, without running a handler.
  void SetTransportButtonDown(const QString& name, bool here, bool inLyricDialog);

  // Reads the file with both readers. On refusal the readers' messages are shown and null comes
  // back; with `mayClose` a message that asks for it closes the open file first.
  std::unique_ptr<TMidiFile> ReadSong(const QString& FileName, bool mayClose);
  void OpenInPlayer(const QString& FileName);
  void ShowSong(std::unique_ptr<TMidiFile> file, const QString& FileName);
  // Runs after a reader refused a file that replaced the shown one (a reload or a history step).
  void OpenedInvalid();

  // The pending-change check before the song is left: asks whether the step back in its history
  // is to be kept, and copies the shown snapshot over the song when it is. False, with the
  // failure shown, when that copy fails: the song is then not to be left.
  bool CheckPendingChanges();
  QString SnapshotPath(int number) const;
  void RecordSnapshot(int number);
  // `path` becomes the song, with a history of this run alone: snapshot 1 and nothing else.
  void StartHistory(const QString& path);
  void StartProgress();
  // The long operation on that file is over: the indicator stops at its next tick.
  void EndProgress(const QString& FileName);
  // Stops a playing song, as the Stop button does.
  void StopPlayer();
  // Brings a step of the history onto the sheet.
  void StepHistory(int step, const QString& failure);
  // `reason`, the system's own words for a failure, stands under the text when there is one.
  void ShowWarning(const QString& text, const QString& reason = {});
  bool AskYesNo(const QString& text);
  void Trace(const QString& text) const;

  bool bIsLyricsEditing = false;
  bool bMidiPlayerReady = false;
  bool WillLoadText = false;
  bool WillCloseText = false;
  int iWLng = 0;
  int ZoomTag = 100;
  int UndoRedoNr = 0;
  QString FMidiFileName;
  QString sTempDir;
  QString sOldTxtName;
  QString sNewTxtName;
  QString sLastMidiPath;
  QString sLastTextPath;
  QString sOpenMidiName;
  QString sExt;
  QString sFilName;
  std::unique_ptr<playback::TMidiFile3> MidiFile2;
  std::unique_ptr<player::TMidiPlayer3> MidiPlayer;
  TPlayerOption FPlayerOption = TPlayerOption::withPlayer;

  std::unique_ptr<TMidiFile> ScoreMidiFile;
  std::unique_ptr<TMidiOptions> SheetOptions;
  int LyricsTrackNr = -1;
  bool bPaused = false;
  int iMinWidth = 0;  // the width the window opened with: zooming never goes below it
  int iSideWidth = 0;

  bool shown_ = false;
  bool ending_ = false;  // the way out has begun

  // Lyrics (UnitMainLyrics*.cpp).
  void SetupLyrics();
  // Steps 2 and 3 of setting up the file menus: the track items of "Edit track lyrics" and the
  // pop-up menu, and the last track with lyrics.
  void FillLyricTrackItems();
  void RemoveLyricTrackItems();
  void EmptyTextEditor();
  void LoadTextFile(const QString& FileName);
  void EnableTextItems(bool enabled);
  // Before the program ends: asks whether unsaved song text is to be saved; false to stay.
  bool MayLeaveText();
  // The editor holds song text that was changed and not saved.
  bool TextUnsaved() const;
  std::shared_ptr<TLyricEditHost> lyricHost_;
  TFormAddLyrics* ownAddLyrics_ = nullptr;
  TFormAddToM* ownAddToM_ = nullptr;
  bool enterDown_ = false;  // the Enter key is held down
};

// The program's forms, created once by RunClefwarden in this order and kept to the end.
class TFormAddLyrics;
class TFormAddToM;
namespace instruments {
class TFormInstruments;
}
extern TFormMain* FormMain;
extern instruments::TFormInstruments* FormInstruments;
extern TFormAddLyrics* FormAddLyrics;
extern TFormAddToM* FormAddToM;

// Creates the four forms (tests call this too).
void CreateForms();

int RunClefwarden(int argc, char** argv);

}  // namespace clefwarden
