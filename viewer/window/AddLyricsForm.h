#pragma once
// The lyric dialog "Add lyrics": shown by the sheet for each note while lyrics are edited,
// added or removed. It shows the syllable to add, the lyric to edit or the lyric to delete, and
// gives back the user's answer. Enter confirms, Esc cancels, Ctrl+Enter jumps to the next note.
// Its Play, Pause and Stop group follows the main window's (FollowTransport).
//
// One instance lives for the whole program; the main window it steers is set once.
// GUI thread only.
#include <QByteArray>
#include <QDialog>

#include "viewer/sheetview/LyricEditing.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class TSpeedButton;
}

namespace clefwarden {

class TFormMain;

// A lyric's blanks (characters of code 32 and below) before and after its syllable.
struct TLyricParts {
  QByteArray lead;
  QByteArray syllable;
  QByteArray trail;
};
TLyricParts SplitLyric(const QByteArray& text);

class TFormAddLyrics : public QDialog, public TLyricDialog {
  Q_OBJECT
 public:
  explicit TFormAddLyrics(QWidget* parent = nullptr);

  void SetMainWindow(TFormMain* main) { main_ = main; }

  // TLyricDialog.
  void SetLyrics(int startTime, const QByteArray& lyrics) override;
  // The lyric left in the edit box, Windows-1252, in its formatted form. A syllable typed
  // without blanks at an end keeps those the shown lyric had there; an empty box is no lyric.
  QByteArray Lyrics() const override;
  bool Confirmed() const override { return bConfirmed; }
  bool Reinvoke() const override { return bReinvoke; }
  QSize DialogSize() const override;
  QPoint DialogPos() const override { return pos(); }
  void MoveDialog(QPoint topLeft) override { move(topLeft); }
  void ShowModal() override;
  void ShowPlaying() override { FollowTransport(0); }

  // Presses the dialog's Play (0), Pause (1) or Stop (2) button, releasing the others; the main
  // window calls it whenever its own transport buttons change.
  void FollowTransport(int button);

  void BtnConfirmClick();
  void BtnCancelClick();
  void BtnJumpClick();
  void BtnExitEditingClick();
  void CbReinvokeClick();
  void BtnPlayClick();
  void BtnPauseClick();
  void BtnStopClick();
  void BtnAddCRClick();
  void BtnAddSpaceClick();

  QLabel* LblLyrics = nullptr;
  QLineEdit* EdLyrics = nullptr;
  QLabel* LblStartTime = nullptr;
  QLineEdit* EdStartTime = nullptr;
  QLabel* LblKeys = nullptr;
  QLabel* LblJumpKeys = nullptr;
  QPushButton* BtnConfirm = nullptr;
  QPushButton* BtnCancel = nullptr;
  QPushButton* BtnJump = nullptr;
  QPushButton* BtnExitEditing = nullptr;
  ui::TSpeedButton* BtnPlay = nullptr;
  ui::TSpeedButton* BtnPause = nullptr;
  ui::TSpeedButton* BtnStop = nullptr;
  QCheckBox* CbReinvoke = nullptr;
  QPushButton* BtnAddCR = nullptr;
  QPushButton* BtnAddSpace = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Showing gives the lyric box the focus as a Tab would, which selects its text; the caret is
  // put back after the lyric once that is done.
  void setVisible(bool visible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  // True when the key was the dialog's own.
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void AppendCode(const char* code);
  void CaretToEnd();

  TFormMain* main_ = nullptr;
  TLyricParts shown_;  // the lyric given to show
  bool bConfirmed = false;
  bool bReinvoke = true;
};

// The text a lyric stands for: an escape "..1", "..2" or "..3" at its start or its end turned
// into a space, a line feed or a carriage return.
QByteArray DecodeLyricCodes(const QByteArray& lyric);

}  // namespace clefwarden
