#pragma once
// The "Add lyrics" dialog of a timing run.
//
// Page 1: the instructions, the word list (one piece per line) in which the user may only
// divide a piece by a row break, the mode list and Undo. Page 2: the guide to the timing keys.
// Continue goes from page 1 to page 2 and then starts the run; Cancel leaves it.
// Created once at start-up as FormAdd; GUI thread only.
#include <QDialog>
#include <QSet>
#include <QStringList>

class QPlainTextEdit;
namespace ui {
class TComboBox;
class TSpeedButton;
}  // namespace ui

class TFormAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAdd(QWidget* parent = nullptr);
  void FormCreate() {}

  enum Mode { AddSyllables = 0, AddWords = 1, AddRows = 2 };

  QPlainTextEdit* MemoInstr = nullptr;
  // The pieces still to be timed, one per line, and the last accepted state of that list.
  QPlainTextEdit* MemoWords = nullptr;
  QPlainTextEdit* MemoCopy = nullptr;
  QPlainTextEdit* MemoGuide = nullptr;
  QWidget* PanelBtns = nullptr;
  QWidget* PanelCancel = nullptr;
  QWidget* PanelContinue = nullptr;
  QWidget* PanelUndo = nullptr;
  ui::TSpeedButton* BtnCancel = nullptr;
  ui::TSpeedButton* BtnContinue = nullptr;
  ui::TSpeedButton* BtnUndo = nullptr;
  ui::TComboBox* ComboBoxAdd = nullptr;

  void FormShow();
  void FormClose();
  void MemoWordsKeyDown(int key);
  void MemoWordsKeyUp(int key);
  void BtnUndoClick(QObject* Sender);
  void BtnContinueClick(QObject* Sender);
  void BtnCancelClick(QObject* Sender);

  bool OnPage2() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(bool second);
  void RestoreWords();
  bool ReadyChange = false;  // the key that went down may change the word list
  int iTextLng = 0;          // the word list's text length after the last accepted change
  QStringList accepted_;     // earlier accepted word lists, for Undo
  QSet<int> keysDown_;       // keys whose press went to the word list and that are still down
};

extern TFormAdd* FormAdd;
