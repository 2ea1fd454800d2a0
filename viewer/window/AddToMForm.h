#pragma once
// The syllable dialog "Add lyrics to MIDI file": the words prepared from the song text, one a
// line, which the user divides into syllables with Enter before adding starts. Only Enter
// inside a word and the arrow keys pass; anything else brings back the last accepted division
// with "Only word division allowed". The last accepted division is kept here (`MemoCopy`),
// never in the edit box's own undo stack, so that the box cannot be led away from it.
//
// One instance lives for the whole program; the main window it steers is set once.
// GUI thread only.
#include <QDialog>
#include <QStringList>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QMenuBar;

namespace ui {
class TSpeedButton;
}

namespace clefwarden {

class TFormMain;

class TFormAddToM : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAddToM(QWidget* parent = nullptr);

  void SetMainWindow(TFormMain* main) { main_ = main; }

  // The syllable list, one entry a line of `MemoWords`.
  QStringList Words() const;
  void SetWords(const QStringList& words);
  // The last accepted division.
  const QStringList& Copy() const { return MemoCopy; }
  void SetCopy(const QStringList& words) { MemoCopy = words; }
  // Empties the list and its copy.
  void ClearWords();

  void MenuUndoClick();
  void SpBtnAutoPlayClick();
  void SpBtnContinueClick();
  void SpBtnCancelClick();

  QPlainTextEdit* MemoWords = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  ui::TSpeedButton* SpBtnContinue = nullptr;
  ui::TSpeedButton* SpBtnCancel = nullptr;
  QPushButton* BtnUndo = nullptr;
  ui::TSpeedButton* SpBtnAutoPlay = nullptr;
  QMenuBar* MainMenu = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing it any other way (Esc) is Cancel.
  void reject() override { SpBtnCancelClick(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormKeyDown(int key);
  void FormKeyUp(int key);
  void RestoreWords();
  void UpdateAutoPlay();
  void Accept(const QStringList& words);
  int TextLength() const;

  TFormMain* main_ = nullptr;
  QStringList MemoCopy;
  // The divisions accepted before the last one, for Undo.
  std::vector<QStringList> accepted_;
  bool ReadyChange = false;
  int iTextLng = 0;
};

}  // namespace clefwarden
