// The manager panel: the box buttons, the repeat, delay and length buttons above the 60 slot
// edits and the 60 slot lights.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "compose/arrangement/ClosingClick.h"
#include "compose/arrangement/SlotLed.h"
#include "shell/UnitMain.h"
#include "song/Slots.h"
#include "song/SongLength.h"
#include "ui/SpeedButton.h"

using namespace arrangement;
using namespace song;

namespace {

constexpr int kSlotWidth = 17;
constexpr int kRepeatImage = 32;

QWidget* Row(QWidget* parent, const QString& name, QVBoxLayout* into) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  into->addWidget(row);
  return row;
}

ui::TSpeedButton* Button(QWidget* row, const QString& name, const QString& text,
                         const QString& hint, int tag) {
  auto* b = new ui::TSpeedButton(row, name);
  b->setText(text);
  b->setToolTip(hint);
  b->Tag = tag;
  row->layout()->addWidget(b);
  return b;
}

// A slot's number reads as part of its light: a press, release or double click on the number
// goes to the light, as if at the light's centre (or outside it where the pointer left the
// number).
class SlotNumberClicks : public QObject {
 public:
  SlotNumberClicks(QWidget* number, TSlotLed* led) : QObject(number), number_(number), led_(led) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease &&
        e->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    const bool over = number_->rect().contains(m->position().toPoint());
    const QPointF at = over ? QRectF(led_->rect()).center() : QPointF(-1, -1);
    QMouseEvent onLed(m->type(), at, m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                      m->pointingDevice());
    QCoreApplication::sendEvent(led_, &onLed);
    return true;
  }

 private:
  QWidget* number_;
  TSlotLed* led_;
};

}  // namespace

void TFormMain::CreateArrangementControls(QWidget* parent) {
  PanelManager = parent;
  PanelManager->setObjectName(QStringLiteral("PanelManager"));
  auto* outer = new QVBoxLayout(PanelManager);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(1);

  PanelManagerBtns = Row(PanelManager, QStringLiteral("PanelManagerBtns"), outer);
  for (int b = 1; b <= kBoxCount; ++b) {
    SpBtnBox[b] = Button(PanelManagerBtns, QStringLiteral("SpBtnBox%1").arg(b), QString::number(b),
                         QStringLiteral("Add sample box %1").arg(b), b - 1);
    SpBtnBox[b]->setFixedWidth(28);
    SpBtnBox[b]->OnClick = [this](QObject* s) { SpBtnBox1Click(s); };
  }
  SpBtnRpt = Button(PanelManagerBtns, QStringLiteral("SpBtnRpt"), RepeatCaption(kRepeatOff),
                    QStringLiteral("Play length"), kRepeatOff);
  SpBtnRpt->OnClick = [this](QObject* s) { SpBtnRptClick(s); };
  SpBtnRpt->OnDblClick = [this](QObject* s) { SpBtnRptDblClick(s); };
  SpBtnRptClosing = new TClosingClick(SpBtnRpt);
  SpBtnDly = Button(PanelManagerBtns, QStringLiteral("SpBtnDly"), DelayCaption(kStartDelay),
                    QStringLiteral("Stop delay"), kStartDelay);
  SpBtnDly->OnClick = [this](QObject* s) { SpBtnDlyClick(s); };
  SpBtnDly->OnDblClick = [this](QObject* s) { SpBtnDlyDblClick(s); };
  SpBtnDlyClosing = new TClosingClick(SpBtnDly);
  // A label that looks like the buttons beside it.
  SpBtnLength = Button(PanelManagerBtns, QStringLiteral("SpBtnLength"), QStringLiteral("Repeat"),
                       QStringLiteral("Play length"), 0);
  SpBtnLength->setCheckable(false);
  SpBtnLength->setAttribute(Qt::WA_TransparentForMouseEvents);
  SpBtnLength->ImageIndex = kRepeatImage;
  SpBtnLength->setMinimumWidth(90);
  qobject_cast<QHBoxLayout*>(PanelManagerBtns->layout())->addStretch(1);

  PanelManEdit = Row(PanelManager, QStringLiteral("PanelManEdit"), outer);
  PanelManLed = Row(PanelManager, QStringLiteral("PanelManLed"), outer);
  for (int k = 1; k <= kSlotCount; ++k) {
    auto* edit = new QLineEdit(PanelManEdit);
    edit->setObjectName(QStringLiteral("Edit%1").arg(k));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFixedWidth(kSlotWidth);
    edit->setTextMargins(0, 0, 0, 0);
    // The slot is narrow: the style's side padding would leave no room for the number.
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    PanelManEdit->layout()->addWidget(edit);
    SlotEdits[k] = edit;

    auto* led = new TSlotLed(PanelManLed, QStringLiteral("Led%1").arg(k), k - 1);
    led->setFixedWidth(kSlotWidth);
    led->OnClick = [this](QObject* s) { Led1Click(s); };
    led->OnDblClick = [this](QObject* s) { Led1DblClick(s); };
    PanelManLed->layout()->addWidget(led);
    SlotLeds[k] = led;
    edit->installEventFilter(new SlotNumberClicks(edit, led));
  }
  Song.Slot = NewSong().Slot;
  qobject_cast<QHBoxLayout*>(PanelManEdit->layout())->addStretch(1);
  qobject_cast<QHBoxLayout*>(PanelManLed->layout())->addStretch(1);
  SelSlot = kNoSlot;
  SelBox = 0;
  SelManBxs = SlotsPerPass(Song);
  RepaintSlotLights();
}

void TFormMain::RepaintSlotLights() {
  for (int k = 1; k <= kSlotCount; ++k) {
    if (SlotLeds[k]) SlotLeds[k]->Show(Song.Slot[k].Led);
    if (!SlotEdits[k]) continue;
    const QString text = SlotText(Song.Slot[k].Box);
    if (SlotEdits[k]->text() != text) SlotEdits[k]->setText(text);
  }
}
