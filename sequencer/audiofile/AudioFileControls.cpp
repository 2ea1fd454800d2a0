// Controls of the audio file and the equalizer.
#include <QLayout>

#include "platform/audio/GraphicEqualizer.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

void TFormMain::CreateAudioFileControls(QWidget* parent) {
  TimerAKar = new ui::TTimer(this, QStringLiteral("TimerAKar"), 5);
  TrackBarPlayPos = new ui::TTrackBar(parent, QStringLiteral("TrackBarPlayPos"));
  SpBtnCloseA = new ui::TSpeedButton(parent, QStringLiteral("SpBtnCloseA"));
  SpBtnCloseA->OnClick = [this](QObject* s) { SpBtnCloseAClick(s); };
  if (QLayout* row = parent->layout()) {
    row->addWidget(TrackBarPlayPos);
    row->addWidget(SpBtnCloseA);
  }
}

void TFormMain::TrackBarASyncChange(QObject*) {
  WriteUndoProj = false;
  const auto rounded = platform::Round(TrackBarASync->Value());
  TrackBarASync->setToolTip(QString::number(rounded / 500));
  EditSignal(EditSignalKind::OffWhileClosing);
}

void TFormMain::TrackBar1Change(QObject*) {
  // Our equalizer takes a band's gain at any moment, so no pause is needed between the bands.
  for (int k = 1; k <= 10; ++k) ALGraphicEQ->SetBandGain(k - 1, (40 - TrackBar[k]->Value()) * 0.1);
  EditSignal();
}
