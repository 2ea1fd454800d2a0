// A song arranged with the mouse, played by the step clock through the recording MIDI output:
// the boxes come in slot order, the slot lights follow, and a repeated song ends by itself.
#include "tests/SteppedTimers.h"
#include "tests/compose/arrangement/ManagerFixture.h"

namespace arrangement_test {
namespace {

struct Heard {
  int key;
  std::vector<double> lights;  // slots 1 to 3, as the tick left them
  std::vector<double> shown;   // the same, as the lights draw them
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
  *os << "key " << h.key << " lights";
  for (double v : h.lights) *os << ' ' << v;
  *os << " shown";
  for (double v : h.shown) *os << ' ' << v;
}

std::vector<int> TrackOneNoteOns(const std::vector<Bytes>& sent) {
  std::vector<int> keys;
  for (const Bytes& m : sent)
    if (m.size() == 3 && m[0] == 0x90 && m[2] > 0) keys.push_back(m[1]);
  return keys;
}

TEST_F(Manager, TheSongPlaysItsSlotsInOrderWithTheLightsInTurnAndEndsAfterItsRepeats) {
  auto timers = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  Note(1, 1, 1, 60);
  Note(1, 2, 1, 72);

  // Slot 1 plays box 2, slot 2 box 1, and slot 3 ends the song; two passes.
  Click(LedOf(1));
  Click(f->SpBtnBox[2]);
  Click(LedOf(2));
  Click(f->SpBtnBox[1]);
  DoubleClick(LedOf(3));
  Click(f->SpBtnRpt);
  Click(f->SpBtnRpt);
  ASSERT_EQ(f->SelManBxs, 2);
  ASSERT_EQ(f->TotCells, 128);

  Click(f->SpBtnPlay);
  ASSERT_TRUE(f->IsPlaying());
  std::vector<Heard> heard;
  auto lights = [&] {
    return std::vector<double>{f->Song.Slot[1].Led, f->Song.Slot[2].Led, f->Song.Slot[3].Led};
  };
  auto shown = [&] {
    return std::vector<double>{LedOf(1)->Shown(), LedOf(2)->Shown(), LedOf(3)->Shown()};
  };
  // The song's own clock, a millisecond at a time: every note is looked at as it comes.
  for (int ms = 0; ms < 60000 && (f->IsPlaying() || f->Paused); ++ms) {
    timers->Advance(1);
    QCoreApplication::processEvents();
    const std::vector<int> keys = TrackOneNoteOns(out->Sent());
    if (keys.size() > heard.size()) heard.push_back({keys.back(), lights(), shown()});
  }
  EXPECT_EQ(heard, (std::vector<Heard>{{72, {100, 30, 30}, {100, 30, 30}},
                                       {60, {100, 100, 30}, {100, 100, 30}},
                                       {72, {100, 30, 30}, {100, 30, 30}},
                                       {60, {100, 100, 30}, {100, 100, 30}}}));
  // Stop came by itself, and the lights are back at rest.
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_TRUE(f->SpBtnStop->IsPressed());
  EXPECT_EQ(lights(), (std::vector<double>{0, 0, 30}));
  EXPECT_EQ(shown(), (std::vector<double>{0, 0, 30}));
  EXPECT_EQ(f->ProgrBarSeqPlay->value(), 0);
}

}  // namespace
}  // namespace arrangement_test
