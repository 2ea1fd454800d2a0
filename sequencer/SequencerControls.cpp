// Controls of the audio file, the lyrics and the equalizer.
#include <QColor>
#include <QHBoxLayout>

#include "platform/audio/GraphicEqualizer.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

void TFormMain::CreateSequencerControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);

  TrackBarASync = new ui::TTrackBar(parent, QStringLiteral("TrackBarASync"));
  TrackBarASync->SetRange(-50000, 50000);
  TrackBarASync->setToolTip(QStringLiteral("0"));
  TrackBarASync->OnChange = [this](QObject* s) { TrackBarASyncChange(s); };
  // The arrows step by 1000 in the key handler alone, not also by the slider's own step.
  TrackBarASync->setSingleStep(0);
  TrackBarASync->OnKeyDown = [this](QObject* s, int k) { TrackBarASyncKeyDown(s, k); };
  row->addWidget(TrackBarASync, 2);

  // Solo and mute of the audio file (tag 0) and the tracks (tag t).
  auto stateButton = [this, parent, row](const QString& name, int image, int item, bool solo) {
    auto* b = new ui::TSpeedButton(parent, name);
    b->ImageIndex = image;
    b->Tag = item;
    b->setToolTip(solo ? QStringLiteral("Solo") : QStringLiteral("Mute"));
    b->setMaximumWidth(24);
    if (solo)
      b->OnClick = [this](QObject* s) { SpBtnSoloAClick(s); };
    else
      b->OnClick = [this](QObject* s) { SpBtnMuteAClick(s); };
    row->addWidget(b);
    return b;
  };
  SpBtnMuteA = stateButton(QStringLiteral("SpBtnMuteA"), 11, 0, false);
  SpBtnSoloA = stateButton(QStringLiteral("SpBtnSoloA"), 10, 0, true);
  for (int t = 1; t <= 12; ++t) {
    SpBtnMute[t] = stateButton(QStringLiteral("SpBtnMute%1").arg(t), 11, t, false);
    SpBtnSolo[t] = stateButton(QStringLiteral("SpBtnSolo%1").arg(t), 10, t, true);
  }

  for (int k = 1; k <= 10; ++k) {
    TrackBar[k] = new ui::TTrackBar(parent, QStringLiteral("TrackBar%1").arg(k), Qt::Vertical);
    TrackBar[k]->SetRange(0, 40);
    TrackBar[k]->SetValue(30);
    TrackBar[k]->Tag = k;
    TrackBar[k]->OnChange = [this](QObject* s) { TrackBar1Change(s); };
    row->addWidget(TrackBar[k]);
  }
  CreatePlayControls(parent);
}
