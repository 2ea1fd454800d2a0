// Chords strummed by the chord timers at 130 BPM (19 ms apart), on a clock the test moves on:
// when each stage comes is exact, however slow the machine is.
#include "tests/SteppedTimers.h"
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
  int& key = f->Song.Settings.melodic[c.track].key;
  const int keptKey = key;
  key = c.key;
  f->Chord[c.track] = true;
  f->PanelBtnChordTag[c.track] = c.size;
  f->Tr3AltChord = c.down;
  f->dP[c.track] = c.root;
  f->TrVol[c.track] = 90;

  auto clock = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  f->PlayTrackStep(c.track);
  auto& timer = *f->TimerChord[c.track];
  // The millisecond of the test's clock at which each message was sent.
  std::vector<uint64_t> at(out->Sent().size(), 0);
  for (int ms = 0; ms < 1000 && (timer.Enabled() || timer.Tag != 0); ++ms) {
    clock->Advance(1);
    at.resize(out->Sent().size(), clock->Now());
  }
  ASSERT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Tag, 0);
  key = keptKey;
  f->Chord[c.track] = false;

  // Only the track's note-ons and the all-notes-off before them: the track's step may set up
  // its channel meanwhile.
  const auto ch = static_cast<uint8_t>(c.track - 1);
  std::vector<Bytes> expected{{uint8_t(0xB0 + ch), 0x7B, 0}};
  for (uint8_t n : c.notes) expected.push_back({uint8_t(0x90 + ch), n, 90});
  std::vector<Bytes> sent;
  std::vector<uint64_t> times;
  const auto all = out->Sent();
  for (size_t i = 0; i < all.size(); ++i) {
    const bool noteOn = all[i][0] == 0x90 + ch;
    const bool allOff = sent.empty() && all[i] == expected.front();
    if (noteOn || allOff) {
      sent.push_back(all[i]);
      times.push_back(at[i]);
    }
  }
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(f->dP[c.track], c.last);
  EXPECT_FALSE(f->Tr3AltChord);

  // Stage k (from 0) comes when k + 1 chord intervals have passed, one stage per interval; an
  // upward chord's first stage sends its bass and root at once.
  ASSERT_GE(times.size(), 2u);
  EXPECT_EQ(times[1], 19u);
  for (size_t i = 2; i < times.size(); ++i)
    EXPECT_TRUE(times[i] == times[i - 1] + 19 || (times[i] == 19 && times[i - 1] == 19))
        << "note " << i << " at " << times[i] << " ms, the one before at " << times[i - 1];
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
