// Test entry for tests that need a QApplication: a private home and runtime folder per run,
// offscreen windows, and a process end that throws instead of ending the test.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/PrivateHome.h"
#include "tests/TestSupport.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  test_support::UsePrivateHome(home);
  ui::TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
