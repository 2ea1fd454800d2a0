#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

TEST(SpeedButton, ClickTogglesBeforeTheHandlerAndCodeNeverClicks) {
  QWidget form;
  ui::TSpeedButton latch(&form, "latch");
  latch.StaysPressed = true;
  std::vector<bool> seen;
  latch.OnClick = [&](QObject* s) {
    EXPECT_EQ(s, &latch);
    seen.push_back(latch.IsPressed());
  };
  latch.click();
  latch.click();
  latch.SetIsPressed(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(latch.IsPressed());

  ui::TSpeedButton plain(&form, "plain");
  int clicks = 0;
  plain.OnClick = [&](QObject*) { ++clicks; };
  plain.click();
  EXPECT_FALSE(plain.IsPressed());
  EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, GroupKeepsOnePressed) {
  QWidget form;
  ui::TSpeedButton play(&form), stop(&form), other(&form);
  for (auto* b : {&play, &stop}) {
    b->StaysPressed = true;
    b->GroupName = "Transport";
  }
  other.StaysPressed = true;
  other.SetIsPressed(true);
  play.click();
  EXPECT_TRUE(play.IsPressed());
  stop.click();
  EXPECT_TRUE(stop.IsPressed());
  EXPECT_FALSE(play.IsPressed());
  stop.click();  // a pressed group button stays pressed
  EXPECT_TRUE(stop.IsPressed());
  EXPECT_TRUE(other.IsPressed());
}

TEST(SpeedButton, DoubleClickArrivesAsClickDoubleClickClick) {
  QWidget form;
  ui::TSpeedButton b(&form);
  b.resize(40, 20);
  form.show();
  QString order;
  b.OnClick = [&](QObject*) { order += "c"; };
  b.OnDblClick = [&](QObject*) { order += "d"; };
  // What the window system delivers for a double click: press, release, double-click, release.
  const QPointF at(10, 10);
  auto send = [&](QEvent::Type type) {
    QMouseEvent e(type, at, b.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &e);
  };
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    send(type);
  EXPECT_EQ(order, "cdc");
}

TEST(Controls, ChangeHandlersRunOnlyOnARealChange) {
  int changes = 0;
  auto count = [&](QObject*) { ++changes; };

  ui::TComboBox box;
  box.OnChange = count;
  box.AddItems({"a", "b", "c"});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(box.ItemIndex(), -1);  // filling selects nothing
  box.SetItemIndex(1);
  box.SetItemIndex(1);
  EXPECT_EQ(changes, 1);
  box.setCurrentIndex(2);  // as the user would
  EXPECT_EQ(changes, 2);
  box.Clear();
  EXPECT_EQ(changes, 2);

  changes = 0;
  ui::TTrackBar bar;
  bar.OnChange = count;
  bar.SetRange(0, 126);
  bar.SetValue(126);
  bar.SetValue(126);
  bar.SetValue(500);  // clamped to 126: no change
  EXPECT_EQ(changes, 1);
  bar.SetValue(62.5);
  EXPECT_EQ(bar.RoundedValue(), 62);
  bar.SetValue(63.5);
  EXPECT_EQ(bar.RoundedValue(), 64);
  EXPECT_EQ(changes, 3);

  changes = 0;
  ui::TCheckBox check;
  check.OnChange = count;
  check.SetIsChecked(false);
  check.SetIsChecked(true);
  check.SetIsChecked(true);
  EXPECT_EQ(changes, 1);

  changes = 0;
  ui::TSpinBox spin;
  spin.setRange(40, 220);
  spin.OnChange = count;
  spin.SetValue(130);
  spin.SetValue(130);
  spin.SetValue(1000);
  EXPECT_EQ(spin.Value(), 220);
  EXPECT_EQ(changes, 2);
}

TEST(Controls, WheelCanBeRefused) {
  ui::TComboBox box;
  box.AddItems({"a", "b", "c"});
  box.SetItemIndex(1);
  box.AcceptsWheel = false;
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&box, &wheel);
  EXPECT_EQ(box.ItemIndex(), 1);
}

}  // namespace
