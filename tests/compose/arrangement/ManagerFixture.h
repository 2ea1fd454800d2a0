#pragma once
// The real main window with the sequencer tests' recording MIDI output and a new song's
// arrangement (boxes 1 to 8 in slots 1 to 8, no repeat, delay 1, 130 BPM), and the mouse as a
// user works it.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>

#include "compose/arrangement/SlotLed.h"
#include "song/Slots.h"
#include "tests/transport/TransportFixture.h"
#include "ui/SpinBox.h"

namespace arrangement_test {

class Manager : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    f->Song.Slot = song::NewSong().Slot;
    f->SelSlot = song::kNoSlot;
    f->Song.Settings.repeat = 0;
    f->SpBtnRpt->setText(QStringLiteral("PlayLength"));
    f->Song.Settings.delay = 1;
    f->SpBtnDly->setText(QStringLiteral("Delay 1s"));
    f->UpDownBPM->SetValue(130);
    f->UpdateBPM();
    f->RepaintSlotLights();
    NoUndoDue();
  }

  void NoUndoDue() {
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    f->TimerChanging->Tag = 0;
  }
  bool UndoDue() const {
    return f->WriteUndoProj && f->TimerChanging->Enabled() && f->TimerChanging->Tag == 0;
  }

  static constexpr QPoint kAt{3, 3};
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, kAt); }
  // A double click as the window system delivers it: press, release, then the second press
  // with its double-click event, and the release, on the control or off it.
  static void DoubleClick(QWidget* w, bool releaseOnIt = true) {
    QTest::mousePress(w, Qt::LeftButton, {}, kAt);
    QTest::mouseRelease(w, Qt::LeftButton, {}, kAt);
    QTest::mousePress(w, Qt::LeftButton, {}, kAt);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, kAt, w->mapToGlobal(kAt), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, {}, releaseOnIt ? kAt : QPoint(-40, -40));
  }

  arrangement::TSlotLed* LedOf(int k) const { return f->SlotLeds[k]; }
  // What slot k shows: its edit's text and its light.
  std::pair<QString, double> Shown(int k) const {
    return {f->SlotEdits[k]->text(), f->SlotLeds[k]->Shown()};
  }
};

}  // namespace arrangement_test
