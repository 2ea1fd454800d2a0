// Test entry for tests that need a QApplication: a private home and runtime folder per run,
// offscreen windows (or a private X server of the size `--screen=WxH` asks for), and a process
// end that throws instead of ending the test.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/PrivateHome.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  test_support::PrivateXServer server;
  if (!test_support::UseScreenOfArguments(argc, argv, server)) return 1;
  QTemporaryDir home;
  test_support::UsePrivateHome(home);
  int result = 0;
  {
    ui::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
