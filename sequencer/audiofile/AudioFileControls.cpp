// Controls of the audio file, the wave samples of tracks 9 and 10, the lyric timing and the
// equalizer.
#include <QLabel>
#include <QLayout>

#include "platform/audio/GraphicEqualizer.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/Led.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

ui::TSpeedButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                             const QString& hint, int tag) {
  auto* b = new ui::TSpeedButton(parent, name);
  b->setText(text);
  b->setToolTip(hint);
  b->Tag = tag;
  return b;
}

}  // namespace

void TFormMain::CreateAudioFileControls(QWidget* parent) {
  TimerAKar = new ui::TTimer(this, QStringLiteral("TimerAKar"), 5);
  TimerAKar->OnTimer = [this](QObject* s) { TimerAKarTimer(s); };

  SpBtnOpenA = MakeButton(parent, QStringLiteral("SpBtnOpenA"), QStringLiteral("Open"),
                          QStringLiteral("Open audio file"), 0);
  SpBtnCloseA = MakeButton(parent, QStringLiteral("SpBtnCloseA"), QStringLiteral("Close"),
                           QStringLiteral("Close audio file"), 0);
  LedAudio = new ui::TLed(parent, QStringLiteral("LedAudio"));
  LblPlayFile = new QLabel(parent);
  LblPlayFile->setObjectName(QStringLiteral("LblPlayFile"));
  TrackBarPlayPos = new ui::TTrackBar(parent, QStringLiteral("TrackBarPlayPos"));
  TrackBarPlayPos->SetRange(0, 0);
  TrackBarPlayPos->OnChange = [this](QObject* s) { TrackBarPlayPosChange(s); };
  SpBtnRemove = MakeButton(parent, QStringLiteral("SpBtnRemove"), QStringLiteral("Remove"),
                           QStringLiteral("Remove lyrics from audio file"), 0);
  SpBtnEQReset = MakeButton(parent, QStringLiteral("SpBtnEQReset"), QStringLiteral("Reset"),
                            QStringLiteral("Reset"), 0);
  SpBtnCloseA->OnClick = [this](QObject* s) { SpBtnCloseAClick(s); };
  SpBtnOpenA->OnClick = [this](QObject* s) { SpBtnOpenAClick(s); };
  SpBtnRemove->OnClick = [this](QObject* s) { SpBtnRemoveClick(s); };
  SpBtnEQReset->OnClick = [this](QObject* s) { SpBtnEQResetClick(s); };

  for (int t = 9; t <= 10; ++t) {
    SpBtnOpenWave[t] = MakeButton(parent, QStringLiteral("SpBtnOpen%1").arg(t),
                                  QStringLiteral("Open"), QStringLiteral("Open wave file"), t);
    SpBtnCloseWave[t] = MakeButton(parent, QStringLiteral("SpBtnClose%1").arg(t),
                                   QStringLiteral("Close"), QStringLiteral("Close wave file"), t);
    SpBtnOpenWave[t]->OnClick = [this](QObject* s) { SpBtnOpenAClick(s); };
    SpBtnCloseWave[t]->OnClick = [this](QObject* s) { SpBtnCloseAClick(s); };
    LblWave[t] = new QLabel(parent);
    LblWave[t]->setObjectName(QStringLiteral("LblWave%1").arg(t));
  }

  // Until a bar is first moved its hint is the form's "80".
  for (int k = 1; k <= 10; ++k)
    if (TrackBar[k]) TrackBar[k]->setToolTip(QStringLiteral("80"));

  if (QLayout* row = parent->layout()) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             SpBtnOpenA, SpBtnCloseA, LedAudio, LblPlayFile, TrackBarPlayPos, SpBtnRemove,
             SpBtnOpenWave[9], SpBtnCloseWave[9], LblWave[9], SpBtnOpenWave[10], SpBtnCloseWave[10],
             LblWave[10], SpBtnEQReset})
      row->addWidget(w);
  }
}

void TFormMain::TrackBarASyncChange(QObject*) {
  WriteUndoProj = false;
  const auto rounded = platform::Round(TrackBarASync->Value());
  TrackBarASync->setToolTip(QString::number(rounded / 500));
  EditSignal(EditSignalKind::OffWhileClosing);
}

namespace {

// The band's level in whole decibels: 6 dB per step of the rounded coefficient.
QString BandHint(double coefficient) {
  return QString::number((static_cast<long long>(platform::Round(coefficient)) - 1) * 6) +
         QStringLiteral(" dB");
}

}  // namespace

void TFormMain::TrackBar1Change(QObject*) {
  WriteUndoProj = false;
  // Our equalizer takes a band's gain at any moment, so no pause is needed between the bands.
  for (int k = 1; k <= 10; ++k)
    ALGraphicEQ->SetBandGain(k - 1, (40 - TrackBar[k]->RoundedValue()) * 0.1);
  for (int k = 1; k <= 10; ++k) TrackBar[k]->setToolTip(BandHint(ALGraphicEQ->BandGain(k - 1)));
  EditSignal();
}

void TFormMain::SpBtnEQResetClick(QObject*) {
  for (int k = 1; k <= 10; ++k) TrackBar[k]->SetValue(30);
  ApplyChangedRule();
}
