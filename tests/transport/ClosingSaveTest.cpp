// Closing a changed project with Yes: only a save that happens carries the close on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/TestSupport.h"
#include "tests/transport/TransportFixture.h"

namespace {

class ClosingSave : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    save = f->SpBtnSaveProj->OnClick;
    f->SpBtnSaveProj->setEnabled(true);  // as at the end of the start-up
    f->CellUsed = false;
    f->sOrigFile = "/music/song.mp3";  // something worth saving
    f->ProjChange = true;
  }
  void TearDown() override {
    f->SpBtnSaveProj->OnClick = save;
    f->sOrigFile.clear();
    TransportTest::TearDown();
  }
  ui::Handler save;
};

TEST_F(ClosingSave, YesWithASaveThatDoesNotHappenLeavesTheProgramRunningAndNotClosing) {
  struct Case {
    const char* what;
    ui::Handler save;
  } cases[] = {
      {"no project commands", save},
      {"a save the user cancels", [](QObject*) {}},
      {"a save that fails", [](QObject*) { throw std::runtime_error("disk full"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->ProjChange = true;
    f->SpBtnSaveProj->OnClick = c.save;
    dialogs.QueueClick("SpBtnYes");
    // The user closes the window; a failing save shows its text as any handler's error does.
    f->close();
    EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to project untitled?");
    EXPECT_FALSE(f->WillCloseApp);
    EXPECT_FALSE(steps.contains("ShutDownApp"));
  }
  EXPECT_EQ(dialogs.modalTexts.size(), 3);  // every close asked again
  EXPECT_EQ(dialogs.messages, QStringList{"disk full"});
}

TEST_F(ClosingSave, YesWithASaveThatHappensEndsTheProgram) {
  // The writer, seeing the program close, presses Stop again after its save.
  f->SpBtnSaveProj->OnClick = [this](QObject*) {
    f->ProjChange = false;
    if (f->WillCloseApp) f->SpBtnStop->Click();
  };
  dialogs.QueueClick("SpBtnYes");
  EXPECT_THROW(f->SpBtnClose->Click(), test_support::ProcessEnded);
  EXPECT_EQ(steps, (QStringList{"AskToSave", "ShutDownApp"}));
}

}  // namespace
