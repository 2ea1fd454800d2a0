// The shell's own controls: the properties button, the style list, the channel controls and
// the hidden device twins of the properties dialog.
#include <QGridLayout>
#include <QHBoxLayout>

#include "shell/GeneralMidi.h"
#include "shell/UnitMain.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

void TFormMain::CreateShellControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);

  BtnProp = new ui::TSpeedButton(parent, QStringLiteral("BtnProp"));
  BtnProp->setText(QStringLiteral("Properties"));
  BtnProp->setToolTip(QStringLiteral("View audio properties"));
  BtnProp->ImageIndex = 39;
  BtnProp->OnClick = [this](QObject* s) { BtnPropClick(s); };
  row->addWidget(BtnProp);

  CBoxStyle = new ui::TComboBox(parent, QStringLiteral("CBoxStyle"));
  CBoxStyle->AcceptsWheel = false;
  row->addWidget(CBoxStyle);

  SpinBoxCh = new ui::TSpinBox(parent, QStringLiteral("SpinBoxCh"));
  SpinBoxCh->setRange(1, 16);
  SpinBoxCh->SetValue(1);
  SpinBoxCh->AcceptsWheel = false;
  row->addWidget(SpinBoxCh);

  CBoxMInstr = new ui::TComboBox(parent, QStringLiteral("CBoxMInstr"));
  CBoxMInstr->AddItems(GeneralMidiProgramNames());
  CBoxMInstr->SetItemIndex(0);
  CBoxMInstr->AcceptsWheel = false;
  row->addWidget(CBoxMInstr);
  row->addStretch(1);

  PanelTest = new QWidget(parent);
  PanelTest->setObjectName(QStringLiteral("PanelTest"));
  PanelTest->hide();
  auto* grid = new QGridLayout(PanelTest);
  auto combo = [this, grid](const QString& name, int gridRow) {
    auto* box = new ui::TComboBox(PanelTest, name);
    grid->addWidget(box, gridRow, 0);
    return box;
  };
  CBoxMOut = combo(QStringLiteral("CBoxMOut"), 0);
  CBoxPlay = combo(QStringLiteral("CBoxPlay"), 1);
  CBoxRec = combo(QStringLiteral("CBoxRec"), 2);
  CBoxSRate = combo(QStringLiteral("CBoxSRate"), 3);
  CBoxBits = combo(QStringLiteral("CBoxBits"), 4);
  CBoxTest = combo(QStringLiteral("CBoxTest"), 5);
  CBoxSRate->AddItems({"11025", "44100", "48000", "96000"});
  CBoxSRate->SetItemIndex(1);
  CBoxBits->AddItems({"8", "16", "24", "32"});
  CBoxBits->SetItemIndex(1);
  for (int k = 1; k <= 20; ++k) {
    CheckBoxMIn[k] = new ui::TCheckBox(
        PanelTest, k == 13 ? QStringLiteral("CheckBoxMIN13") : QStringLiteral("CheckBoxMIn%1").arg(k));
    grid->addWidget(CheckBoxMIn[k], k - 1, 1);
  }

  CBoxMOut->OnChange = [this](QObject* s) { CBoxMOutChange(s); };
  CBoxPlay->OnChange = [this](QObject* s) { CBoxPlayChange(s); };
  CBoxTest->OnChange = [this](QObject* s) { CBoxPlayChange(s); };
  CBoxRec->OnChange = [this](QObject* s) { CBoxRecChange(s); };
  CBoxSRate->OnChange = [this](QObject* s) { CBoxSRateChange(s); };
  CBoxBits->OnChange = [this](QObject* s) { CBoxBitsChange(s); };

  TimerMess = new ui::TTimer(this, QStringLiteral("TimerMess"), 200);
  TimerMess->OnTimer = [this](QObject* s) { TimerMessTimer(s); };
}
