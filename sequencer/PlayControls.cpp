// The step clock, the chord, stop, clock and note-entry timers, the tempo box, the clock
// label, the progress bar and the step lights.
#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

#include "sequencer/SeqTimer.h"
#include "sequencer/StepAhead.h"
#include "sequencer/StepLights.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

namespace {

// The tempo box's double click and key release, which the spin box does not report itself.
class TempoBoxEvents : public QObject {
 public:
  explicit TempoBoxEvents(TFormMain* f) : QObject(f), f_(f) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) f_->UpDownBPMDblClick(f_->UpDownBPM);
    if (e->type() == QEvent::KeyRelease) f_->UpDownBPMKeyUp(f_->UpDownBPM);
    return QObject::eventFilter(watched, e);
  }

 private:
  TFormMain* f_;
};

}  // namespace

TStepLights::TStepLights(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StepLights"));
  colors_.fill(kStepDark);
  setMinimumSize(320, 8);
}

void TStepLights::SetColor(int box, int quarter, uint32_t argb) {
  const int i = Index(box, quarter);
  if (colors_[i] == argb) return;
  colors_[i] = argb;
  update(LightRect(i));
}

void TStepLights::SetAll(uint32_t argb) {
  for (int i = 0; i < 32; ++i)
    if (colors_[i] != argb) {
      colors_[i] = argb;
      update(LightRect(i));
    }
}

QRect TStepLights::LightRect(int index) const {
  const int w = width() / 32;
  return {index * w + 1, 1, std::max(w - 2, 1), std::max(height() - 2, 1)};
}

void TStepLights::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < 32; ++i) p.fillRect(LightRect(i), QColor::fromRgba(colors_[i]));
}

void TFormMain::CreatePlayControls(QWidget* parent) {
  auto* row = new QHBoxLayout();
  if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) box->addLayout(row);

  auto timer = [this](const QString& name, uint16_t interval) {
    auto* t = new TSeqTimer(this);
    t->setObjectName(name);
    t->SetInterval(interval);
    t->SetResolution(interval);
    return t;
  };
  TimerBPM = timer(QStringLiteral("TimerBPM"), 115);
  TimerBPM->OnTimer = [this](QObject* s) { TimerBPMTimer(s); };
  StepAhead = std::make_shared<TStepAhead>();
  // What the GUI thread changed while a song plays (a key, a chord mode, a wave sample, the
  // song's place) is in the value for the next tick by the time it waits for events again.
  if (auto* events = QAbstractEventDispatcher::instance(thread()))
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      // A clock that is not ready has taken the kept value already, or is running a tick.
      if (IsPlaying() && Kesz.load(std::memory_order_acquire)) KeepStepContext();
    });
  TimerStop = timer(QStringLiteral("TimerStop"), 200);
  TimerStop->OnTimer = [this](QObject* s) { TimerStopTimer(s); };
  TimerAddNote = timer(QStringLiteral("TimerAddNote"), 10);
  TimerAddNote->OnTimer = [this](QObject* s) { TimerAddNoteTimer(s); };
  TimerClock = timer(QStringLiteral("TimerClock"), 200);
  TimerClock->SetResolution(100);
  TimerClock->OnTimer = [this](QObject* s) { TimerClockTimer(s); };
  for (int t = 1; t <= 4; ++t) {
    TimerChord[t] = timer(QStringLiteral("TimerChord%1").arg(t), 19);
    TimerChord[t]->OnTimer = [this, t](QObject*) { TimerChord1Timer(t); };
  }

  UpDownBPM = new ui::TSpinBox(parent, QStringLiteral("UpDownBPM"));
  UpDownBPM->setRange(40, 220);
  UpDownBPM->setSingleStep(0.5);
  UpDownBPM->setDecimals(1);
  UpDownBPM->SetValue(130);
  UpDownBPM->setToolTip(QStringLiteral("BPM"));
  UpDownBPM->OnChange = [this](QObject* s) { UpDownBPMChange(s); };
  auto* events = new TempoBoxEvents(this);
  UpDownBPM->installEventFilter(events);
  UpDownBPM->findChild<QLineEdit*>()->installEventFilter(events);
  row->addWidget(UpDownBPM);

  LblTime = new QLabel(QStringLiteral("00:00:00.000"), parent);
  LblTime->setObjectName(QStringLiteral("LblTime"));
  row->addWidget(LblTime);
  ProgrBarSeqPlay = new QProgressBar(parent);
  ProgrBarSeqPlay->setObjectName(QStringLiteral("ProgrBarSeqPlay"));
  ProgrBarSeqPlay->setTextVisible(false);
  row->addWidget(ProgrBarSeqPlay, 1);
  StepLights = new TStepLights(parent);
  row->addWidget(StepLights, 2);

  for (int t = 1; t <= 4; ++t) {
    SpBtnKeyBrd[t] = new ui::TSpeedButton(parent, QStringLiteral("SpBtnKeyBrd%1").arg(t));
    SpBtnKeyBrd[t]->setText(QStringLiteral("AddNote"));
    SpBtnKeyBrd[t]->setToolTip(QStringLiteral("Add note sequence"));
    SpBtnKeyBrd[t]->StaysPressed = true;
    SpBtnKeyBrd[t]->ImageIndex = 17;
    SpBtnKeyBrd[t]->Tag = t;
    row->addWidget(SpBtnKeyBrd[t]);
  }
  NoteEntryRunning = [this] { return TimerAddNote->Enabled(); };
}
