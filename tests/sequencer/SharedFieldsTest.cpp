// Chords strum on their timer threads while the user moves the track's volume slider and
// switches its key: every note goes out with a velocity the slider gave and a chord of the key
// that was chosen. (Run under a thread sanitizer, this also shows that the fields the two
// threads share are safe to share.)
#include <set>

#include "tests/TestSupport.h"
#include "tests/sequencer/SequencerFixture.h"
#include "ui/ComboBox.h"
#include "ui/TrackBar.h"

namespace {

class SharedFields : public SequencerTest {};

TEST_F(SharedFields, StrumsWhileTheSliderAndTheKeyChangeUseTheValuesTheUserGave) {
  constexpr int kTrack = 1;
  auto* key = f->findChild<ui::TComboBox*>(QStringLiteral("CBoxKey%1").arg(kTrack));
  ASSERT_TRUE(key);
  f->Chord[kTrack] = true;
  f->PanelBtnChordTag[kTrack] = 1;  // three notes
  auto& timer = *f->TimerChord[kTrack];
  timer.SetInterval(1);
  timer.SetResolution(1);
  std::set<uint8_t> velocities;
  ui::TTrackBar* slider = f->TrackBarVol[kTrack];

  for (int i = 0; i < 150; ++i) {
    slider->SetValue(20 + i % 100);
    velocities.insert(f->TrVol[kTrack]);
    key->setCurrentIndex(i % 2);
    f->dP[kTrack] = 60;
    f->PlayTrackStep(kTrack);
    // While it strums, the user moves the slider again.
    slider->SetValue(20 + (i * 7) % 100);
    velocities.insert(f->TrVol[kTrack]);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !timer.Enabled() && timer.Tag == 0; }));
  }
  key->setCurrentIndex(0);
  f->Chord[kTrack] = false;

  int chords = 0;
  std::vector<uint8_t> notes;
  for (const Bytes& m : out->Sent()) {
    if (m.size() != 3 || m[0] != 0x90) continue;
    EXPECT_TRUE(velocities.count(m[2])) << int(m[2]);
    notes.push_back(m[1]);
    if (notes.size() == 4) {
      // Root an octave down, the root, then the thirds of major (4, 3) or minor (3, 4): the
      // key the box was switched to before the chord.
      EXPECT_EQ(notes[0], 48);
      EXPECT_EQ(notes[1], 60);
      EXPECT_EQ(notes[2], chords % 2 == 0 ? 64 : 63) << "chord " << chords;
      EXPECT_EQ(notes[3], 67);
      notes.clear();
      ++chords;
    }
  }
  EXPECT_EQ(chords, 150);
}

}  // namespace
