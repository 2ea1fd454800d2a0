// Where the controls that other subsystems make sit in the design of the main window: the page
// buttons at the end of the transport row, the master sliders with their labels beside the
// keyboard, the step lights above the boxes of the grid.
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "ui/SpinBox.h"

#include "grid/GridGeometry.h"
#include "sequencer/StepLights.h"
#include "shell/MainLayout.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

QLabel* SmallLabel(QWidget* parent, const QString& name, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignCenter);
  l->setGeometry(at);
  return l;
}

}  // namespace

void TFormMain::PlaceDesignControls() {
  // The page buttons close the transport row.
  auto* transport = qobject_cast<QBoxLayout*>(
      ScaledLayout1->findChild<QWidget*>(QStringLiteral("PanelTransport"))->layout());
  if (auto* pages = ScaledLayout1->findChild<QWidget*>(QStringLiteral("PanelPageButtons")))
    transport->addWidget(pages);

  // The master sliders, each above its label, left of the mode buttons.
  struct Slider {
    ui::TTrackBar* bar;
    const char* label;
    QRect at;
  };
  const Slider sliders[] = {
      {TrackBarMPitch, "Pitch", {2, 2, 26, 80}},
      {TrackBarMMod, "Mod", {30, 2, 26, 80}},
      {TrackBarMVol, "Vol", {58, 2, 26, 80}},
      {TrackBarMBal, "Bal", {86, 30, 40, 24}},
  };
  for (const Slider& s : sliders) {
    s.bar->setParent(PanelMSliders);
    s.bar->setGeometry(s.at);
    s.bar->show();
    const QRect label = s.bar->orientation() == Qt::Vertical
                            ? QRect(s.at.x(), 83, s.at.width(), 15)
                            : QRect(s.at.x(), s.at.bottom() + 2, s.at.width(), 15);
    SmallLabel(PanelMSliders, QStringLiteral("LblM%1").arg(QLatin1String(s.label)),
               QLatin1String(s.label), label);
  }
  BtnNotesOff->setParent(PanelMSliders);
  BtnNotesOff->setGeometry(keyboard::kSlidersWidth - 68, 66, 68, 25);
  BtnNotesOff->show();
  // The mode buttons keep their captions whole beside their pictures: small pictures, a smaller
  // font and thin padding (the style's other rules still apply).
  for (ui::TSpeedButton* b : {BtnChSelect, BtnVelocity, BtnNotesOff}) {
    b->setIconSize(QSize(10, 10));
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 1px 1px; font-size: 8pt; }"));
  }

  // The step lights over the boxes, four to a box.
  StepLights->setParent(PanelSeq);
  StepLights->setMinimumSize(0, 0);
  StepLights->setGeometry(grid::kHidePanelWidth, 0, 8 * grid::kBoxWidth, grid::kStepLightsHeight);
  StepLights->raise();
  StepLights->show();

  // The mixer row: the solo and mute pictures take square buttons, so the tempo and the whole
  // clock keep their room at the end of the row.
  if (auto* mixer = ScaledLayout1->findChild<QWidget*>(QStringLiteral("PanelMixer")))
    if (auto* row = qobject_cast<QBoxLayout*>(mixer->layout())) {
      row->setSpacing(1);
      row->setContentsMargins(4, 1, 4, 1);
    }
  for (ui::TSpeedButton* b : {SpBtnSoloA, SpBtnMuteA}) b->setFixedSize(20, 22);
  for (int t = 1; t <= 12; ++t)
    for (ui::TSpeedButton* b : {SpBtnSolo[t], SpBtnMute[t]}) b->setFixedSize(20, 22);
  LblTime->setMinimumWidth(
      LblTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.000")) + 6);
  UpDownBPM->setMinimumWidth(64);

  // The page holds the grid alone; the track control bars lie on it under their rows.
  if (QLayout* seq = PanelSeq->layout()) {
    seq->setSpacing(0);
    seq->setContentsMargins(0, 0, 0, 0);
  }

  main_layout::GroupControls(*this);
  main_layout::NameTrackRows(*this);

  // The page scrolls without a frame, so the grid keeps its full width.
  VertScrollBox1->setFrameShape(QFrame::NoFrame);
}
