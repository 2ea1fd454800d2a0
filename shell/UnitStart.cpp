#include "shell/UnitStart.h"

#include <QShowEvent>
#include <algorithm>
#include <initializer_list>

#include "platform/core/RandomSource.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/WindowPlacement.h"
#include "ui/WrappedLabel.h"

TFormStart* FormStart = nullptr;

namespace {

// The question's place when it takes one line; a longer one grows the label downwards, and the
// buttons and the window with it.
constexpr int kWidth = 460;
constexpr int kLabelLeft = 10, kLabelTop = 25, kLabelWidth = 440, kLabelHeight = 24;
constexpr int kButtonTop = 80;

ui::TSpeedButton* MakeAnswerButton(QWidget* parent, const QString& name, const QString& text,
                                   const QString& color, int x, int imageIndex) {
  auto* b = new ui::TSpeedButton(parent, name);
  b->setText(text);
  b->setGeometry(x, kButtonTop, 80, 30);
  b->ImageIndex = imageIndex;
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:pressed { "
                                  "background-color: deepskyblue; }")
                       .arg(color));
  return b;
}

}  // namespace

TFormStart::TFormStart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormStart"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kWidth, questionHeight_);
  setCursor(Qt::WaitCursor);
  setWindowTitle(kSplashCaption);

  TimerStart = new ui::TTimer(this, QStringLiteral("TimerStart"), 100);
  TimerStart->OnTimer = [this](QObject* s) { TimerStartTimer(s); };

  PanelDlg = new QWidget(this);
  PanelDlg->setObjectName(QStringLiteral("PanelDlg"));
  PanelDlg->setGeometry(0, 0, kWidth, questionHeight_);
  PanelDlg->setCursor(Qt::ArrowCursor);
  PanelDlg->hide();

  LblMsg = new ui::TWrappedLabel(PanelDlg);
  LblMsg->setObjectName(QStringLiteral("LblMsg"));
  LblMsg->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
  LblMsg->setAlignment(Qt::AlignCenter);
  LblMsg->setStyleSheet(QStringLiteral("color: indigo;"));

  SpBtnYes = MakeAnswerButton(PanelDlg, QStringLiteral("SpBtnYes"), QStringLiteral("Yes"),
                              QStringLiteral("darkgreen"), 88, 34);
  SpBtnYes->setFocusPolicy(Qt::StrongFocus);
  SpBtnNo = MakeAnswerButton(PanelDlg, QStringLiteral("SpBtnNo"), QStringLiteral("No"),
                             QStringLiteral("red"), 190, 38);
  SpBtnCancel = MakeAnswerButton(PanelDlg, QStringLiteral("SpBtnCancel"), QStringLiteral("Cancel"),
                                 QStringLiteral("steelblue"), 292, 33);
  SpBtnYes->OnClick = [this](QObject* s) { SpBtnYesClick(s); };
  SpBtnNo->OnClick = [this](QObject* s) { SpBtnNoClick(s); };
  SpBtnCancel->OnClick = [this](QObject* s) { SpBtnCancelClick(s); };

  TimerStart->SetEnabled(true);
}

void TFormStart::FormCreate() {
  platform::SeedRandomFromClock();
}

void TFormStart::TimerStartTimer(QObject*) {
  if (!FormMain || !FormMain->FrmMainReady) return;
  PanelDlg->show();
  FormMain->show();
  setWindowTitle(kDialogCaption);
  hide();
  TimerStart->SetEnabled(false);
}

void TFormStart::FitToMessage() {
  if (TimerStart->Enabled() || LblMsg->text().isEmpty()) return;
  const int labelHeight = std::max(kLabelHeight, LblMsg->heightForWidth(kLabelWidth));
  const int grown = labelHeight - kLabelHeight;
  LblMsg->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, labelHeight);
  for (ui::TSpeedButton* b : {SpBtnYes, SpBtnNo, SpBtnCancel}) b->move(b->x(), kButtonTop + grown);
  PanelDlg->setGeometry(0, 0, kWidth, questionHeight_ + grown);
  setFixedSize(kWidth, questionHeight_ + grown);
}

void TFormStart::showEvent(QShowEvent* event) {
  // Sized before the window maps, so that it is centred on the main window at its new size.
  if (!event->spontaneous()) FitToMessage();
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormStart::FormShow() {
  if (TimerStart->Enabled()) return;
  FormMain->DlgYes = false;
  FormMain->DlgNo = false;
  FormMain->DlgCancel = false;
  SpBtnYes->setFocus();
}

void TFormStart::SpBtnYesClick(QObject*) {
  FormMain->DlgYes = true;
  accept();
}

void TFormStart::SpBtnNoClick(QObject*) {
  FormMain->DlgNo = true;
  accept();
}

void TFormStart::SpBtnCancelClick(QObject*) {
  FormMain->DlgCancel = true;
  reject();
}

void TFormStart::FormClose() {
  LblMsg->clear();
}

void TFormStart::done(int r) {
  FormClose();
  QDialog::done(r);
}

void TFormStart::ShowProgressBox() {
  setWindowTitle(QStringLiteral("Loading file ..."));
  setFixedHeight(50);
  ui::CentreWhenShown(*this, FormMain);
  show();
}

void TFormStart::HideProgressBox() {
  hide();
  setWindowTitle(kDialogCaption);
  questionHeight_ = 160;
  setFixedHeight(questionHeight_);
}
