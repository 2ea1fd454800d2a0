#pragma once
// The real main window over the recording MIDI system (output 0 records the bytes that reach
// the device), a stopped one-slot song, its track controls as the form shows them, and helpers
// that work the controls as a user does.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "platform/midi/RecordingMidi.h"
#include "shell/midi/UnitMidiOut.h"
#include "tests/TestSupport.h"
#include "tests/transport/TransportFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpinBox.h"

namespace compose_test {

class TrackControls : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    sys = OpenRecordingOutput();
    for (int t = 1; t <= 4; ++t) {
      // Tests of other folders put key boxes of their own in place; these are the window's.
      f->CBoxKey[t] = f->findChild<ui::TComboBox*>(QStringLiteral("CBoxKey%1").arg(t));
      Key(t)->SetItemIndex(0);
      f->CBoxRoot[t]->SetItemIndex(36);
      f->SetChordSetting(t, 0);
      f->Chord[t] = false;
    }
    f->TakeTrackRoots();
    f->TimerAddNote->SetEnabled(false);
    f->ShowTrackButtonPressed(1);
    f->WriteUndoProj = f->BlockUndo = f->LoadUndoProj = f->NotWriteUndo = false;
    f->TimerChanging->SetEnabled(false);
    f->TimerChanging->Tag = 0;
    sys->ClearSent();
  }
  void TearDown() override {
    if (f->IsPlaying() || f->Paused) f->SpBtnStop->Click();
    f->TimerAddNote->SetEnabled(false);
    TransportTest::TearDown();
  }

  ui::TComboBox* Key(int t) { return static_cast<ui::TComboBox*>(f->CBoxKey[t]); }

  // A click of the mouse on the button.
  static void Press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
  }
  // An item picked from the box's list: the list sets the box's current item.
  static void Pick(QComboBox* box, int item) { box->setCurrentIndex(item); }
  static void KeyOn(QComboBox* box, Qt::Key key) {
    box->setFocus();
    QTest::keyClick(box, key);
  }
  static void Wheel(QWidget* w, int delta) {
    const QPointF at(3, 3);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }

  // An undo snapshot is due: the write flag set and the change timer counting towards it.
  bool SnapshotDue() const {
    return f->WriteUndoProj && f->TimerChanging->Enabled() && !f->BlockUndo;
  }
  // An edit's undo trigger given before the step the test looks at.
  void PendingEdit(int ticks = 1) {
    f->WriteUndoProj = true;
    f->TimerChanging->SetEnabled(true);
    f->TimerChanging->Tag = ticks;
  }
  // The messages the device got since the last Clear, as "90 3C 64".
  std::vector<std::string> Sent() const { return sys->Sent(0); }
  void Clear() { sys->ClearSent(); }
  static std::string Msg(std::initializer_list<int> bytes) {
    std::vector<uint8_t> b(bytes.begin(), bytes.end());
    return platform::midi::HexBytes(b.data(), b.size());
  }
  static std::string NotesOff(int channel) { return Msg({0xB0 + channel - 1, 0x7B, 0x00}); }

  std::shared_ptr<platform::midi::RecordingMidiSystem> sys;
};

}  // namespace compose_test
