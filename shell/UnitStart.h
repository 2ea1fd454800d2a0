#pragma once
// The splash shown while Zentrillo starts, and afterwards the modal Yes/No/Cancel question
// dialog. Its answers go to FormMain's DlgYes, DlgNo and DlgCancel. GUI thread only.
#include <QDialog>
#include <QLabel>

namespace ui {
class TSpeedButton;
class TTimer;
}  // namespace ui

class TFormStart : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStart(QWidget* parent = nullptr);

  static inline const QString kSplashCaption = QStringLiteral(
      "      Please wait. Zentrillo is loading audio and midi modules. This will take a while.");
  static inline const QString kDialogCaption = QStringLiteral("Zentrillo dialog");

  void FormCreate();
  void TimerStartTimer(QObject* Sender);
  void FormShow();
  void SpBtnYesClick(QObject* Sender);
  void SpBtnNoClick(QObject* Sender);
  void SpBtnCancelClick(QObject* Sender);
  void FormClose();

  // Shown without buttons while a loader reads a file.
  void ShowProgressBox();
  void HideProgressBox();

  ui::TTimer* TimerStart = nullptr;
  QWidget* PanelDlg = nullptr;
  QLabel* LblMsg = nullptr;
  ui::TSpeedButton* SpBtnYes = nullptr;
  ui::TSpeedButton* SpBtnNo = nullptr;
  ui::TSpeedButton* SpBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  // Grows the window, when the question takes more than one line, to show it whole above the
  // buttons.
  void FitToMessage();
  int questionHeight_ = 140;  // the window's height for a question of one line
};

extern TFormStart* FormStart;
