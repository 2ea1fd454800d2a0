// Where the controls that other subsystems make sit in the design of the main window: the page
// buttons at the end of the transport row, the master sliders with their labels beside the
// keyboard, the step lights above the boxes of the grid.
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "grid/GridGeometry.h"
#include "sequencer/StepLights.h"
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

  // The step lights over the boxes, four to a box.
  StepLights->setParent(PanelSeq);
  StepLights->setMinimumSize(0, 0);
  StepLights->setGeometry(grid::kHidePanelWidth, 0, 8 * grid::kBoxWidth, grid::kStepLightsHeight);
  StepLights->raise();
  StepLights->show();

  // The page scrolls without a frame, so the grid keeps its full width.
  VertScrollBox1->setFrameShape(QFrame::NoFrame);
}
