#pragma once
// Lyric editing on the sheet. In edit mode the sheet shows one track of the file; a left click
// on a staff opens the lyric dialog beside the clicked chord with the lyric that stands there
// (or the syllable to add, or the lyric to delete), and what the user confirms goes into the
// file's lyric events and onto the staff at once. With the dialog's Reinvoke the dialog walks
// on from chord to chord. Outside edit mode a click only reports its pulse time.
//
// The editor belongs to the sheet panel. The lyric dialog and the main window reach it through
// the two small interfaces below, so that tests can put scripted ones in their place.
// Lyric texts travel as Windows-1252 bytes in the formatted form of viewer/notation/Lyrics.h.
// GUI thread only.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace clefwarden {

class TMusicNotesPanel;

// The lyric dialog as the sheet uses it.
class TLyricDialog {
 public:
  virtual ~TLyricDialog() = default;
  virtual void SetLyrics(int startTime, const QByteArray& lyrics) = 0;
  virtual QByteArray Lyrics() const = 0;
  virtual bool Confirmed() const = 0;
  virtual bool Reinvoke() const = 0;
  virtual QSize DialogSize() const = 0;
  // Screen coordinates of the dialog's outer top-left corner.
  virtual QPoint DialogPos() const = 0;
  virtual void MoveDialog(QPoint topLeft) = 0;
  virtual void ShowModal() = 0;
  // Shows the dialog's Play button pressed (its group follows).
  virtual void ShowPlaying() = 0;
};

// The main window as lyric editing uses it.
class TLyricEditHost {
 public:
  virtual ~TLyricEditHost() = default;
  virtual bool AddingWords() const = 0;     // AddProgress
  virtual bool RemovingLyrics() const = 0;  // RemoveLyr
  virtual bool& JumpFlag() = 0;
  virtual bool& AutoPlayFlag() = 0;
  // Clicks the main window's Play button (and shows it pressed).
  virtual void ClickPlay() = 0;
  // The main window's "Exit lyrics editing" command.
  virtual void ExitLyricsEditing() = 0;
  // Reads the song again once editing has ended with edits: `saved` when they were written to
  // it, else to drop them from the model.
  virtual void ReloadMidi(bool saved) = 0;
  // The word list of the syllable dialog, one word or syllable a line.
  virtual QString FirstWord() const = 0;
  virtual bool WordsEmpty() const = 0;
  virtual void DropFirstWord() = 0;
  // Shows the playing-position bar at a tick without scrolling; -1 hides it.
  virtual void LocatePositionBar(int tick) = 0;
  // `reason`, the system's own words for a failure, is shown under the text; empty: none.
  virtual void ShowWarning(const QString& text, const QString& reason) = 0;
  virtual bool AskYesNo(const QString& text) = 0;
};

class TSheetLyricEditor {
 public:
  explicit TSheetLyricEditor(TMusicNotesPanel& panel);

  void SetHost(TLyricEditHost* host) { host_ = host; }
  void SetDialog(TLyricDialog* dialog) { dialog_ = dialog; }
  // The desktop's work area; by default the available geometry of the panel's screen.
  void SetWorkArea(std::function<QRect()> workArea) { workArea_ = std::move(workArea); }
  // Called outside edit mode for a left click: the pulse time, -1 below the last staff.
  std::function<void(int tick)> OnSheetMouseDown;

  // Enters edit mode for track `trackNo` of the file, or leaves it (false). False when edit
  // mode was not entered, or was not left because the edits could not be saved.
  bool SetLyricsEditMode(bool bEditMode, int trackNo);
  bool EditMode() const;
  // A mouse button went down on the sheet image at `at` (sheet-image pixels).
  void SheetMouseDown(Qt::MouseButton button, QPoint at);

  // Write the file to its own name, or to `Filename`, which becomes its name. False (and the
  // count of edits kept) when it cannot be written; nothing without a file.
  bool SaveMidiFile();
  bool SaveAsMidiFile(const QString& Filename);

  // The chord that comes next in time after a symbol (with symbol -1: the staff's first
  // chord), in any staff; of chords at one time the one of the first staff in the list.
  bool GetNextSymbolInfo(int staffNumber, int symbolNumber, int& next_staffNumber,
                         int& next_symbolNumber, int& symbolStartTime, int& symbolPosX) const;
  // The same after a pulse time.
  bool NextChordAfter(int time, int& next_staffNumber, int& next_symbolNumber, int& symbolStartTime,
                      int& symbolPosX) const;

  // Puts an edited lyric onto the staff's track list and the staff, and paints the staff again
  // whole, whichever of its symbols the lyric stands under.
  void ApplyLyric(int staffNumber, int symbolNumber, const QByteArray& text, int t);

 private:
  bool HasFileAndTitle() const;
  // Places the dialog at screen x `screenX` (taken from sheet-image x `imageX`) by the staff.
  void PlaceDialog(int imageX, int staffNumber);
  QByteArray ProposedText(int t) const;
  // The sheet shows the edited track of the file and no other.
  bool ShowsEditedTrackAlone() const;
  // Shows the dialog for one chord; false when the user did not confirm or editing ended.
  bool EditOne(int staffNumber, int symbolNumber, int t, int imageX);
  QRect WorkArea() const;
  // Lays the sheet out again with the edits, keeping its scroll position.
  void LayOutAgain();

  TMusicNotesPanel& panel_;
  TLyricEditHost* host_ = nullptr;
  TLyricDialog* dialog_ = nullptr;
  std::function<QRect()> workArea_;
};

// The Windows-1252 bytes of a text, with '?' for a character the code page cannot hold.
QByteArray AnsiBytes(const QString& text);

}  // namespace clefwarden
