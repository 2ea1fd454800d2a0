// The Song button: a whole new song from the generators in one press. Every step but a few
// assignments is another command, started through its own control: the volume sliders, the
// clear buttons of tracks 2 and 3, Melody, the root and key lists, a beat-library pattern and
// last Bass, which follows the drums that pattern brings.
#include <QHBoxLayout>

#include "compose/generators/GeneratorRules.h"
#include "grid/GridGeometry.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace gen = compose::generators;

namespace {

constexpr int kSongImage = 21;

// The seven patterns the song draws from: list and item.
constexpr int kSongBeats[7][2] = {{1, 7}, {1, 8}, {1, 13}, {1, 18}, {1, 26}, {1, 30}, {3, 11}};

// Track 1's root brought into the octave above note 12 (a root of 12 to 24 stays).
int16_t BassRoot(int16_t root) {
  for (int over = 96; over > 12; over -= 12)
    if (root > over) return static_cast<int16_t>(root - (over - 12));
  return root;
}

void SetKeyItem(QComboBox* box, int index) {
  if (auto* key = qobject_cast<ui::TComboBox*>(box))
    key->SetItemIndex(index);
  else if (box)
    box->setCurrentIndex(index);
}

}  // namespace

void TFormMain::CreateSongButton() {
  if (Panel1_4Btns || !PanelSeq) return;
  Panel1_4Btns = new QWidget(PanelSeq);
  Panel1_4Btns->setObjectName(QStringLiteral("Panel1_4Btns"));
  Panel1_4Btns->setGeometry(grid::ButtonRowRect(1));
  auto* row = new QHBoxLayout(Panel1_4Btns);
  row->setContentsMargins(grid::kHidePanelWidth, 0, 0, 0);
  SpBtnSong = new ui::TSpeedButton(Panel1_4Btns, QStringLiteral("SpBtnSong"));
  SpBtnSong->setText(QStringLiteral("Song"));
  SpBtnSong->setToolTip(QStringLiteral("Create song"));
  SpBtnSong->ImageIndex = kSongImage;
  SpBtnSong->OnClick = [this](QObject* s) { SpBtnSongClick(s); };
  row->addWidget(SpBtnSong);
  row->addStretch(1);
  Panel1_4Btns->raise();
  Panel1_4Btns->show();
}

void TFormMain::SpBtnSongClick(QObject*) {
  WriteUndoProj = false;
  const int volumes[] = {126, 94, 80, 126};
  for (int t = 1; t <= 4; ++t)
    if (TrackBarVol[t]) TrackBarVol[t]->SetValue(volumes[t - 1]);
  StopTrack(2);
  SpBtnReset1Click(SpBtnReset[2]);
  StopTrack(3);
  SpBtnReset1Click(SpBtnReset[3]);
  SpBtnMelClick(SpBtnMel);

  // Tracks 2 to 4 take track 1's root and key; track 4 an octave of its own. Root[4] comes
  // first, so that track 4's root change moves none of its notes.
  Root[4] = BassRoot(Root[1]);
  const song::MelodicTrack first = Song.Settings.melodic[1];
  CBoxRoot[2]->SetItemIndex(first.root);
  CBoxRoot[3]->SetItemIndex(first.root);
  CBoxRoot[4]->SetItemIndex(Root[4] - gen::kLowestRootNote);
  for (int t = 2; t <= 4; ++t) SetKeyItem(CBoxKey[t], first.key);
  if (SpinWidth[4]) SpinWidth[4]->SetValue(static_cast<double>(first.width));

  // The bass follows the drums: it waits for the pattern when one is loading.
  auto finish = [this] {
    SpBtnBassClick(SpBtnBass);
    ProjChange = true;
  };
  const int* beat = kSongBeats[gen::Draw(7)];
  ui::TComboBox* list = CBoxDrumBeat[beat[0]];
  if (!list || list->ItemIndex() == beat[1]) {
    WhenDrumBeatLoaded(finish);
    return;
  }
  QueueAfterDrumBeat(finish);
  list->SetItemIndex(beat[1]);
}
