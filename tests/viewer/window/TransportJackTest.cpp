// End to end with the real window and a JACK MIDI port: the user chooses the port in "Synth
// device", opens a long song and presses Play; the notes arrive at the port, the blue bar moves
// down the sheet and the sheet scrolls after it row by row; Pause and Play go on from the
// pause. Song time comes from a clock the test moves. Needs the JACK server of the test
// command; skipped without one. The server may drop the events of a lost cycle, so the test
// asks only that notes arrive, never for every one.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <mutex>
#include <set>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/RtMidiPorts.h"
#include "tests/JackServer.h"
#include "tests/TestSupport.h"
#include "tests/viewer/player/PortsOnlySystem.h"
#include "tests/viewer/window/WindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace {

using player_test::PortsOnlySystem;

const char kPort[] = "zt-window:receiver";

// The receiving port, opened before the window lists the ports.
struct Receiver {
  Receiver() {
    if (!test_support::JackServerAnswers()) return;
    port = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "zt-window");
    port->setCallback(
        [](double, std::vector<unsigned char>* m, void* user) {
          auto* self = static_cast<Receiver*>(user);
          if (m->size() == 3 && ((*m)[0] & 0xF0) == 0x90 && (*m)[2] > 0) ++self->noteOns;
        },
        this);
    port->openVirtualPort("receiver");
    platform::midi::InstallSystem(std::make_shared<PortsOnlySystem>());
  }
  ~Receiver() { platform::midi::InstallSystem(nullptr); }
  std::unique_ptr<RtMidiIn> port;
  std::atomic<int> noteOns{0};
};

class TransportJack : public Receiver, public window_fixtures::WindowFixture {
 protected:
  TransportJack() : WindowFixture({}, OwnMidi::Keep) {}
};

TEST_F(TransportJack, TheSongPlaysToTheChosenPortAndTheSheetFollows) {
  ZT_NEED_SERVER(port, "no JACK server running");
  clefwarden::player::TMidiPlayer3* player = form->Player();
  ASSERT_NE(player, nullptr);
  std::atomic<int64_t> now{1000};
  player->SetClock([&] { return now.load(); });

  const int entry = form->CbSynthesizer->findText(QLatin1String(kPort));
  ASSERT_GE(entry, 0) << "the port is listed in Synth device";
  form->CbSynthesizer->setCurrentIndex(entry);
  ASSERT_EQ(player->OpenedMidiOut(), QLatin1String(kPort));

  const auto bytes = sheet_fixtures::LongSong(80);
  OpenSong(QStringLiteral("long.mid"),
           QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  clefwarden::TMusicNotesPanel* sheet = form->Sheet();
  QScrollBar* scroll = sheet->ScrollBox()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0);

  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  ASSERT_TRUE(player->Playing());
  // Row by row: each step of the clock takes the bar on, and the sheet scrolls after it.
  int lastBar = sheet->GetPositionBarLocation();
  std::set<int> scrolls;
  for (int step = 0; step < 40; ++step) {
    now += 500;  // one beat at 120 beats a minute
    ASSERT_TRUE(test_support::SpinUntil([&] { return sheet->GetPositionBarLocation() > lastBar; }))
        << "the bar moves on from " << lastBar;
    lastBar = sheet->GetPositionBarLocation();
    scrolls.insert(scroll->value());
  }
  EXPECT_GT(scrolls.size(), 3u) << "the sheet scrolls down after the bar";
  EXPECT_GT(*scrolls.rbegin(), 0);
  EXPECT_TRUE(test_support::SpinUntil([&] { return noteOns.load() > 20; }))
      << "the notes arrive at the port: " << noteOns.load();

  QTest::mouseClick(form->BtnPause, Qt::LeftButton);
  ASSERT_FALSE(player->Playing());
  const uint32_t pausedAt = player->CurrentPos();
  EXPECT_GT(pausedAt, 0u);
  now += 60000;  // time goes by while paused
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  ASSERT_TRUE(player->Playing());
  EXPECT_EQ(player->CurrentPos(), pausedAt) << "Play goes on from the pause";
  const int before = noteOns.load();
  now += 2000;
  EXPECT_TRUE(test_support::SpinUntil([&] { return noteOns.load() > before; }));
  EXPECT_TRUE(
      test_support::SpinUntil([&] { return sheet->GetPositionBarLocation() > int(pausedAt); }));
  QTest::mouseClick(form->BtnStop, Qt::LeftButton);
  EXPECT_EQ(player->CurrentPos(), 0u);
}

}  // namespace
