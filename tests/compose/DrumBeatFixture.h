#pragma once
// The main window of a stopped song whose beat library reads the checked-in presets, every list
// at its title; choosing a pattern as the user does and waiting for its load.
#include <QComboBox>

#include "compose/generators/DrumBeatList.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpinBox.h"

namespace compose_test {

using namespace song;

class DrumBeats : public project_test::ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    f->sBeatDir = QStringLiteral(ZT_DATA_DIR);
    f->ResetDrumBeats();
    Settle();
    dialogs.messages.clear();
  }
  void TearDown() override {
    WaitForBeat();
    f->sBeatDir.clear();
    f->ResetDrumBeats();
    ProjectWindow::TearDown();
  }
  // The user picks item `item` of list `list`.
  void Choose(int list, int item) { f->CBoxDrumBeat[list]->setCurrentIndex(item); }
  void WaitForBeat() {
    ASSERT_TRUE(test_support::SpinUntil([this] { return !f->DrumBeatPending; }));
    Settle();
  }
  static project::ProjectValue Preset(int list, int item) {
    const QString path =
        QDir(QStringLiteral(ZT_DATA_DIR))
            .filePath(QString::fromStdString(compose::generators::DrumBeatFile(list, item)));
    return project::ReadProjectBytes(project_test::ReadAll(path)).value;
  }
  // The drum side of the song is the preset's: cells, sounds, volumes and the slots.
  void ExpectDrumsOf(const project::ProjectValue& v, const std::string& what) {
    for (int n = 0; n < song::kCellCount; ++n) {
      if (song::IsNoteCell(n)) continue;
      ASSERT_EQ(f->Song.Cells.Color(n), v.Song.Cells.Color(n))
          << what << ": " << song::CellName(n).toStdString();
    }
    for (int t = 5; t <= 12; ++t) {
      EXPECT_EQ(f->CBoxDrum[t]->ItemIndex(), v.Song.Settings.drum[t].sound)
          << what << " track " << t;
      EXPECT_EQ(f->TrackBarVol[t]->Value(), v.Song.Settings.trackVolume[t])
          << what << " track " << t;
    }
    for (int k = 1; k <= 60; ++k)
      EXPECT_EQ(f->Song.Slot[k].Box, v.Song.Slot[k].Box > 0 ? v.Song.Slot[k].Box : (k == 1 ? 1 : 0))
          << what << " slot " << k;
  }
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (int k = 1; k <= 7; ++k) shown.push_back(f->CBoxDrumBeat[k]->ItemIndex());
    return shown;
  }
};

}  // namespace compose_test
