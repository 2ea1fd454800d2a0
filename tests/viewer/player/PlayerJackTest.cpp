// End to end with the player alone: a file opened by name plays on the player's own thread and
// the system's timer to a JACK MIDI port this test opens; it pauses and resumes where it
// stopped, follows a change of speed and transposition made during the pause, and an
// instrument chosen in the instruments dialog arrives as its program change. Song time comes
// from a clock the test moves, so what arrives is decided by positions, never by how fast the
// machine is. Needs the JACK server of the test command; skipped without one.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "platform/midi/JackProbe.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/RtMidiPorts.h"
#include "tests/TestSupport.h"
#include "tests/viewer/playback/SmfBytes.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/player/MidiPlayer3.h"

namespace {

using namespace clefwarden::player;
using clefwarden::instruments::TFormInstruments;
using clefwarden::instruments::TTrackInstrument;
using Message = std::vector<unsigned char>;
using Messages = std::vector<Message>;

// The machine's ALSA and JACK ports without the built-in synthesizer, which has no place in
// this test; there is no default output.
class PortsOnlySystem : public platform::midi::MidiSystem {
 public:
  unsigned OutCount() override { return static_cast<unsigned>(outs_.size()); }
  platform::midi::Result GetOutCaps(unsigned id, platform::midi::OutCaps& caps) override {
    if (id >= outs_.size()) return platform::midi::kErrBadDeviceId;
    caps = {platform::midi::LimitName(outs_[id].fullName), false};
    return platform::midi::kOk;
  }
  platform::midi::Result OpenOut(unsigned id,
                                 std::unique_ptr<platform::midi::OutPort>& port) override {
    if (id >= outs_.size()) return platform::midi::kErrBadDeviceId;
    return platform::midi::OpenRtMidiOut(id, outs_[id], port);
  }
  unsigned InCount() override { return 0; }
  platform::midi::Result GetInCaps(unsigned, platform::midi::InCaps&) override {
    return platform::midi::kErrBadDeviceId;
  }
  platform::midi::Result OpenIn(unsigned, platform::midi::InClient*, uintptr_t,
                                std::unique_ptr<platform::midi::InPort>&) override {
    return platform::midi::kErrBadDeviceId;
  }

 private:
  std::vector<platform::midi::PortRef> outs_ = platform::midi::ListRtMidiOutPorts();
};

struct Inbox {
  std::mutex mutex;
  Messages messages;

  Messages Get() {
    std::lock_guard lock(mutex);
    return messages;
  }
  size_t Count(const Message& m) {
    const Messages all = Get();
    return static_cast<size_t>(std::count(all.begin(), all.end(), m));
  }
};

Messages AllNotesOff() {
  Messages out;
  for (int ch = 0; ch < 16; ++ch) out.push_back({static_cast<unsigned char>(0xB0 + ch), 123, 0});
  return out;
}

// 120 BPM, 480 ticks per quarter: a volume, a program change of the file (kept away by the
// player) and four quarter notes C, D, E, F.
QByteArray Song() {
  using smf::Bytes;
  smf::Events melody = {{0, Bytes({0xB0, 7, 100})}, {0, Bytes({0xC0, 16})}};
  const int keys[] = {60, 62, 64, 65};
  for (int key : keys) {
    melody.push_back({0, Bytes({0x90, key, 100})});
    melody.push_back({240, Bytes({0x80, key, 0})});
  }
  melody.push_back({0, smf::EndOfTrack()});
  return smf::File(
      1, 480, {smf::Track({{0, smf::Tempo(500000)}, {0, smf::EndOfTrack()}}), smf::Track(melody)});
}

TEST(PlayerJackTest, PlaysPausesAndResumesFollowsSpeedAndPitchAndTakesTheChosenInstrument) {
  if (!platform::midi::JackServerRunning()) GTEST_SKIP() << "no JACK server running";
  Inbox inbox;
  RtMidiIn receiver(RtMidi::UNIX_JACK, "zt-player");
  receiver.setCallback(
      [](double, std::vector<unsigned char>* m, void* user) {
        auto* box = static_cast<Inbox*>(user);
        std::lock_guard lock(box->mutex);
        box->messages.push_back(*m);
      },
      &inbox);
  receiver.openVirtualPort("receiver");
  const auto arrived = [&](const Message& m, size_t times = 1) {
    return test_support::SpinUntil([&] { return inbox.Count(m) >= times; });
  };

  ui::ScriptedDialogService dialogs;
  platform::midi::InstallSystem(std::make_shared<PortsOnlySystem>());
  std::atomic<int64_t> now{1000};
  {
    TMidiPlayer3 player;
    player.SetClock([&] { return now.load(); });
    ASSERT_TRUE(player.SelectMidiOut("zt-player:receiver"));

    // The main window's part: the dialog's assignments go to the player, and the file's
    // program changes stay inhibited as the dialog says.
    TFormInstruments form;
    QObject::connect(
        &form, &TFormInstruments::AssignInstruments, [&](const QList<TTrackInstrument>& records) {
          for (const TTrackInstrument& r : records)
            if (r.Changed)
              player.AssignInstrument(r.Channel, {static_cast<uint8_t>(r.Instrument + 1), 0, {}});
        });
    player.SetInhibitProgChange(form.InhibitProgChange());
    form.show();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mid"));
    {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(Song());
    }
    clefwarden::playback::TMidiFile3 file;
    player.SetMidiFile(&file);
    ASSERT_TRUE(player.OpenFile(path));
    ASSERT_TRUE(player.ReadyToPlay());
    clefwarden::TMidiOptions options;
    options.tracks = {true};
    options.channels = {0};
    options.instruments = {0};
    form.SetupInstList(options);
    ASSERT_TRUE(arrived({0xC0, 0})) << "the first fill assigns the file's instrument";

    // Twice as fast, two semitones up: 130 ms of the clock are 260 ms of song, past the
    // second note at 250 ms.
    player.SetSpeed(2.0);
    player.SetPitch(2);
    player.StartPlaying();
    ASSERT_TRUE(player.Playing());
    now += 5;
    ASSERT_TRUE(arrived({0x90, 62, 100}));
    now += 125;
    ASSERT_TRUE(arrived({0x90, 64, 100}));

    // Pause; time goes by; back at normal speed and pitch.
    player.StopPlaying();
    ASSERT_TRUE(arrived({0xBF, 123, 0}));
    EXPECT_EQ(player.CurrentTime(), 260u);
    now += 10000;
    player.SetSpeed(1.0);
    player.SetPitch(0);
    player.ResumePlaying();
    ASSERT_TRUE(player.Playing());
    // 250 ms more make 510: the second note ends on the key it was started with, the third
    // starts untransposed.
    now += 250;
    ASSERT_TRUE(arrived({0x90, 64, 100}, 2));

    // The user chooses Violin for track 1.
    ui::TComboBox* list = form.cbInstSel[0];
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex violin = view->model()->index(40, 0);
    view->scrollTo(violin, QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(violin).center());
    ASSERT_TRUE(arrived({0xC0, 40})) << "the chosen instrument did not arrive";

    player.StopPlaying();
    ASSERT_TRUE(arrived({0xBF, 123, 0}, 2));
  }
  platform::midi::InstallSystem(nullptr);

  Messages expected = {{0xC0, 0}, {0xB0, 7, 100}, {0x90, 62, 100}, {0x80, 62, 0}, {0x90, 64, 100}};
  for (const Message& m : AllNotesOff()) expected.push_back(m);
  // The resume replays the volume but not the file's program change.
  for (const Message& m : Messages{{0xB0, 7, 100}, {0x80, 64, 0}, {0x90, 64, 100}, {0xC0, 40}})
    expected.push_back(m);
  for (const Message& m : AllNotesOff()) expected.push_back(m);
  EXPECT_EQ(inbox.Get(), expected);
}

}  // namespace
