#include <gtest/gtest.h>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "tests/TestSupport.h"
#include "ui/Events.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

namespace {

TEST(DialogService, ScriptedAnswersAndRecordsEverything) {
  ui::ScriptedDialogService dialogs;
  EXPECT_EQ(&ui::Dialogs(), &dialogs);

  ui::Dialogs().ShowMessage("Hello");
  dialogs.QueueFile("/tmp/a.ztl");
  ui::FileDialogSpec open;
  open.title = "Open";
  open.filter = "Project file (*.ztl)";
  EXPECT_EQ(ui::Dialogs().OpenFile(open), "/tmp/a.ztl");
  EXPECT_EQ(ui::Dialogs().SaveFile({}), "");  // nothing scripted: cancelled
  EXPECT_EQ(dialogs.messages, QStringList{"Hello"});
  EXPECT_EQ(dialogs.fileDialogs.size(), 2);
  EXPECT_EQ(dialogs.unscripted, 1);

  QDialog dlg;
  auto* ok = new QPushButton("OK", &dlg);
  ok->setObjectName("ok");
  QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  dialogs.QueueClick("ok");
  EXPECT_EQ(ui::Dialogs().ExecModal(dlg, "q1"), QDialog::Accepted);
  dialogs.QueueClose();
  EXPECT_EQ(ui::Dialogs().ExecModal(dlg, "q2"), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dialogs.modalTexts, (QStringList{"q1", "q2"}));
}

TEST(Events, ExceptionsAtTheBoundaryAreShownAsTheirText) {
  ui::ScriptedDialogService dialogs;
  ui::TTimer timer(nullptr, "t", 1);
  timer.OnTimer = [&](QObject*) {
    timer.SetEnabled(false);
    throw std::runtime_error("Invalid MIDI channel number (17)");
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(test_support::SpinUntil([&] { return !dialogs.messages.isEmpty(); }));
  EXPECT_EQ(dialogs.messages, QStringList{"Invalid MIDI channel number (17)"});

  // An event handler of a widget: the application object catches it.
  struct Thrower : QWidget {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("from an event");
      return QWidget::event(e);
    }
  } w;
  QEvent ev(QEvent::User);
  QCoreApplication::sendEvent(&w, &ev);
  EXPECT_EQ(dialogs.messages.last(), "from an event");

  // Fired from code, the exception goes back to the caller.
  ui::Handler h = [](QObject*) { throw std::runtime_error("to the caller"); };
  EXPECT_THROW(ui::Fire(h, nullptr), std::runtime_error);
}

}  // namespace
