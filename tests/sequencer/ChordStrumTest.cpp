// Chords strummed by the chord timers on their own threads, at 130 BPM (19 ms apart).
#include "tests/TestSupport.h"
#include "tests/sequencer/SequencerFixture.h"
#include "ui/SpinBox.h"

namespace {

struct StrumCase {
  const char* name;
  int track;
  uint8_t root;
  int key;                     // 0 major, 1 minor
  int size;                    // chord button tag: 2 four notes, else three
  bool down;                   // track 3's variant cell
  std::vector<uint8_t> notes;  // note-ons after the all-notes-off, in order
  uint8_t last;                // the running note afterwards
};

class ChordStrum : public SequencerTest, public ::testing::WithParamInterface<StrumCase> {};

TEST_P(ChordStrum, SendsItsStagesOneChordIntervalApart) {
  const StrumCase& c = GetParam();
  f->UpDownBPM->SetValue(130);
  f->UpdateBPM();
  ASSERT_EQ(f->TimerChord[c.track]->Interval(), 19);
  QComboBox key;
  key.addItems({QStringLiteral("Major"), QStringLiteral("Minor")});
  key.setCurrentIndex(c.key);
  f->CBoxKey[c.track] = &key;
  f->Chord[c.track] = true;
  f->PanelBtnChordTag[c.track] = c.size;
  f->Tr3AltChord = c.down;
  f->dP[c.track] = c.root;
  f->TrVol[c.track] = 90;

  const auto start = SteadyClock::now();
  f->PlayTrackStep(c.track);
  auto& timer = *f->TimerChord[c.track];
  ASSERT_TRUE(test_support::SpinUntil([&] { return !timer.Enabled() && timer.Tag == 0; }));
  f->CBoxKey[c.track] = nullptr;
  f->Chord[c.track] = false;

  // Only the track's note-ons and the all-notes-off before them: start-up work may still be
  // setting up the channels meanwhile.
  const auto ch = static_cast<uint8_t>(c.track - 1);
  std::vector<Bytes> expected{{uint8_t(0xB0 + ch), 0x7B, 0}};
  for (uint8_t n : c.notes) expected.push_back({uint8_t(0x90 + ch), n, 90});
  std::vector<Bytes> sent;
  std::vector<SteadyClock::time_point> times;
  const auto all = out->Sent();
  const auto stamps = out->Times();
  for (size_t i = 0; i < all.size(); ++i) {
    const bool noteOn = all[i][0] == 0x90 + ch;
    const bool allOff = sent.empty() && all[i] == expected.front();
    if (noteOn || allOff) {
      sent.push_back(all[i]);
      times.push_back(stamps[i]);
    }
  }
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(f->dP[c.track], c.last);
  EXPECT_FALSE(f->Tr3AltChord);

  // Stage k (from 0) cannot come before (k + 1) chord intervals have passed.
  ASSERT_FALSE(times.empty());
  const size_t stages = c.down ? c.notes.size() : c.notes.size() - 1;
  using Ms = std::chrono::duration<double, std::milli>;
  EXPECT_GE(Ms(times.front() - start).count(), 18.0);
  EXPECT_GE(Ms(times.back() - start).count(), 19.0 * static_cast<double>(stages) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, ChordStrum,
    ::testing::Values(StrumCase{"MajorTriadUp", 1, 60, 0, 1, false, {48, 60, 64, 67}, 67},
                      StrumCase{"MinorSeventhUp", 2, 57, 1, 2, false, {45, 57, 60, 64, 67}, 67},
                      StrumCase{"MajorTriadDown", 3, 60, 0, 1, true, {67, 64, 60}, 60},
                      StrumCase{"MinorSeventhDown", 3, 60, 1, 2, true, {70, 67, 63, 60}, 60},
                      // The bass note of a root below 12 and the notes above 127 are never sent.
                      StrumCase{"LowRootDropsItsBass", 4, 5, 0, 1, false, {5, 9, 12}, 12},
                      StrumCase{
                          "HighRootDropsItsTop", 1, 120, 0, 2, false, {108, 120, 124, 127}, 130}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
