// The recording panel and the Rec button.
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

void TFormMain::CreateRecordingControls(QWidget* parent) {
  PanelAudioRec = new QWidget(parent);
  PanelAudioRec->setObjectName(QStringLiteral("PanelAudioRec"));
  auto* row = new QHBoxLayout(PanelAudioRec);
  row->setContentsMargins(0, 0, 0, 0);
  LblMess = new QLabel(PanelAudioRec);
  LblMess->setObjectName(QStringLiteral("LblMess"));
  row->addWidget(LblMess);
  if (QLayout* layout = parent->layout()) layout->addWidget(PanelAudioRec);

  // The transport places the button; its look and its command are the recording's.
  SpBtnRec->setText(QStringLiteral("      Rec"));
  SpBtnRec->StaysPressed = true;
  SpBtnRec->OnClick = [this](QObject* s) { SpBtnRecClick(s); };
}
