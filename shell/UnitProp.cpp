#include "shell/UnitProp.h"

#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

TFormProp* FormProp = nullptr;

TFormProp::TFormProp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProp"));
  setWindowTitle(QStringLiteral("AudioProperties"));
  setFixedSize(720, 420);

  SpBtnWave = new ui::TSpeedButton(this, QStringLiteral("SpBtnWave"));
  SpBtnWave->setText(QStringLiteral("WaveFile"));
  SpBtnOgg = new ui::TSpeedButton(this, QStringLiteral("SpBtnOgg"));
  SpBtnOgg->setText(QStringLiteral("OggVorbisFile"));
  for (ui::TSpeedButton* b : {SpBtnWave, SpBtnOgg}) {
    b->StaysPressed = true;
    b->GroupName = QStringLiteral("RecordFormat");
  }
  SpBtnWave->setGeometry(400, 300, 120, 26);
  SpBtnOgg->setGeometry(530, 300, 120, 26);
  SpBtnWave->OnClick = [this](QObject* s) { SpBtnWaveClick(s); };
  SpBtnOgg->OnClick = [this](QObject* s) { SpBtnOggClick(s); };

  LblRec = new QLabel(QStringLiteral("Please select audio record settings and press the OK button. "),
                      this);
  LblRec->setObjectName(QStringLiteral("LblRec"));
  LblRec->setStyleSheet(QStringLiteral("color: crimson; font-size: 14pt;"));
  LblRec->setGeometry(10, 380, 700, 30);
  LblRec->hide();
}

void TFormProp::FormCreate() { FormMain->FrmPropReady = true; }

void TFormProp::SpBtnWaveClick(QObject*) { ChooseRecordFormat(true); }
void TFormProp::SpBtnOggClick(QObject*) { ChooseRecordFormat(false); }

void TFormProp::ChooseRecordFormat(bool wave) {
  if (!FormMain->sRecFileName.isEmpty()) {
    // The click already pressed this button: give the choice back to the other one.
    (wave ? SpBtnOgg : SpBtnWave)->SetIsPressed(true);
    (wave ? SpBtnWave : SpBtnOgg)->SetIsPressed(false);
    ui::Dialogs().ShowMessage(
        QStringLiteral("Recording in progress. Record file format already selected."));
    return;
  }
  FormMain->SaveRecFilter = wave ? QStringLiteral("WaveFile|*.wav;") : QStringLiteral("OggVorbisFile|*.ogg;");
  FormMain->sRExt = wave ? QStringLiteral(".wav") : QStringLiteral(".ogg");
  if (FormMain->LBoxProp.size() > prop_file::kRecFormat)
    FormMain->LBoxProp[prop_file::kRecFormat] = wave ? QStringLiteral("0") : QStringLiteral("1");
}
