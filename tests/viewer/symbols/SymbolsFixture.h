#pragma once
// The shared drawing resources for one test, created as the sheet panel would, with a scripted
// dialog service that records every message.
#include <gtest/gtest.h>

#include <memory>

#include "ui/ScriptedDialogService.h"
#include "viewer/sheet/CommonVars.h"

namespace clefwarden {

class SymbolsFixture : public ::testing::Test {
 protected:
  void SetUp() override { vars = std::make_unique<TCommonVars>(); }
  void TearDown() override { vars.reset(); }

  ui::ScriptedDialogService dialogs;
  std::unique_ptr<TCommonVars> vars;
};

}  // namespace clefwarden
