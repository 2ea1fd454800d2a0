#pragma once
// The main window as the program creates it, with its grid emptied before every test.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/MainBlock.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

namespace grid_test {

// The colours as the project file spells them.
enum : uint32_t {
  kCadet = 0xFF5F9EA0,
  kYellow = 0xFFFFFF00,
  kLime = 0xFF00FF00,
  kFuchsia = 0xFFFF00FF,
  kSky = 0xFF87CEEB,
  kAqua = 0xFF00FFFF,
  kTomato = 0xFFFF6347,
};

class Grid : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    f = FormMain;
    f->ClearAllCells();
    for (int n = 0; n < song::kCellCount; ++n) cells().SetKey(n, 0);
    f->CBoxKey.Fill(nullptr);
    f->CellUsed = f->ProjChange = false;
    f->sOrigFile.clear();
    f->sTxtFileName.clear();
    f->TimerChanging->SetEnabled(false);
  }
  song::TNoteCells& cells() { return f->Song.Cells; }
  void SetNote(int n, uint32_t color, int32_t note, const QString& hint, uint8_t key) {
    cells().SetColor(n, color);
    cells().SetNoteNumber(n, note);
    cells().SetHint(n, hint);
    cells().SetKey(n, key);
  }

  ui::ScriptedDialogService dialogs;
  TFormMain* f = nullptr;
};

}  // namespace grid_test
