// End to end with the player alone: a file opened by name plays on the player's own thread and
// the system's timer to a JACK MIDI port this test opens; it pauses and resumes where it
// stopped, follows a change of speed and transposition made during the pause, and an
// instrument chosen in the instruments dialog arrives as its program change. Song time comes
// from a clock the test moves, so what arrives is decided by positions, never by how fast the
// machine is. Needs the JACK server of the test command; skipped without one. A run during
// which the server lost a cycle (and with it the MIDI events of that cycle) is run again.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/RtMidiPorts.h"
#include "tests/JackReceiver.h"
#include "tests/JackServer.h"
#include "tests/JackXruns.h"
#include "tests/TestSupport.h"
#include "tests/viewer/playback/SmfBytes.h"
#include "tests/viewer/player/PortsOnlySystem.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/player/MidiPlayer3.h"

namespace {

using namespace clefwarden::player;
using clefwarden::instruments::TFormInstruments;
using clefwarden::instruments::TTrackInstrument;
using player_test::PortsOnlySystem;
using Message = std::vector<unsigned char>;
using Messages = std::vector<Message>;

struct Inbox {
  std::mutex mutex;
  Messages messages;

  Messages Get() {
    std::lock_guard lock(mutex);
    return messages;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    messages.clear();
  }
  size_t Count(const Message& m) {
    const Messages all = Get();
    return static_cast<size_t>(std::count(all.begin(), all.end(), m));
  }
};

std::string Text(const Messages& messages) {
  std::string out;
  for (const Message& m : messages) {
    for (unsigned char b : m) out += QByteArray::number(b, 16).toStdString() + " ";
    out += "| ";
  }
  return out;
}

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

class PlayerJackTest : public ::testing::Test {
 protected:
  // One run of the whole story; returns what went wrong, empty when all went as expected.
  std::string Attempt();

  // Waits until `m` has arrived `times` times, or a cycle has been lost since the run began.
  bool Arrived(const Message& m, size_t times = 1) {
    test_support::SpinUntil([&] { return inbox.Count(m) >= times || watch->Count() > xruns; });
    return inbox.Count(m) >= times;
  }
  std::string Missing(const char* what) { return std::string(what) + "; got " + Text(inbox.Get()); }

  Inbox inbox;
  std::optional<test_support::XrunWatch> watch;  // once a server is known to run
  int xruns = 0;
};

std::string PlayerJackTest::Attempt() {
  ui::ScriptedDialogService dialogs;
  platform::midi::InstallSystem(std::make_shared<PortsOnlySystem>());
  struct Uninstall {
    ~Uninstall() { platform::midi::InstallSystem(nullptr); }
  } uninstall;
  std::atomic<int64_t> now{1000};
  // The file and the clock outlive the player, which may still be playing on a way out.
  clefwarden::playback::TMidiFile3 file;
  TMidiPlayer3 player;
  player.SetClock([&] { return now.load(); });
  if (!player.SelectMidiOut("zt-player:receiver")) return "the receiver's port did not open";
  // Connecting changes the server's graph, which may cost it a cycle: count from here.
  if (!test_support::SpinUntil([&] { return watch->Connected("zt-player:receiver"); }))
    return "the receiver's port was not connected";
  xruns = watch->Count();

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
    if (!out.open(QIODevice::WriteOnly) || out.write(Song()) <= 0) return "no song file";
  }
  player.SetMidiFile(&file);
  if (!player.OpenFile(path) || !player.ReadyToPlay()) return "the song did not open";
  clefwarden::TMidiOptions options;
  options.tracks = {true};
  options.channels = {0};
  options.instruments = {0};
  form.SetupInstList(options);
  if (!Arrived({0xC0, 0})) return Missing("the first fill did not assign the file's instrument");

  // Twice as fast, two semitones up: 130 ms of the clock are 260 ms of song, past the
  // second note at 250 ms.
  player.SetSpeed(2.0);
  player.SetPitch(2);
  player.StartPlaying();
  if (!player.Playing()) return "not playing";
  now += 5;
  if (!Arrived({0x90, 62, 100})) return Missing("no first note");
  now += 125;
  if (!Arrived({0x90, 64, 100})) return Missing("no second note at double speed");

  // Pause; time goes by; back at normal speed and pitch.
  player.StopPlaying();
  if (!Arrived({0xBF, 123, 0})) return Missing("the pause left notes on");
  if (player.CurrentTime() != 260u) return "paused at " + std::to_string(player.CurrentTime());
  now += 10000;
  player.SetSpeed(1.0);
  player.SetPitch(0);
  player.ResumePlaying();
  if (!player.Playing()) return "not playing after the resume";
  // 250 ms more make 510: the second note ends on the key it was started with, the third
  // starts untransposed.
  now += 250;
  if (!Arrived({0x90, 64, 100}, 2)) return Missing("no third note after the resume");

  // The user chooses Violin for track 1.
  ui::TComboBox* list = form.cbInstSel[0];
  list->showPopup();
  QAbstractItemView* view = list->view();
  const QModelIndex violin = view->model()->index(40, 0);
  view->scrollTo(violin, QAbstractItemView::PositionAtCenter);
  QApplication::processEvents();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(violin).center());
  if (!Arrived({0xC0, 40})) return Missing("the chosen instrument did not arrive");

  player.StopPlaying();
  if (!Arrived({0xBF, 123, 0}, 2)) return Missing("the stop left notes on");

  Messages expected = {{0xC0, 0}, {0xB0, 7, 100}, {0x90, 62, 100}, {0x80, 62, 0}, {0x90, 64, 100}};
  for (const Message& m : AllNotesOff()) expected.push_back(m);
  // The resume replays the volume but not the file's program change.
  for (const Message& m : Messages{{0xB0, 7, 100}, {0x80, 64, 0}, {0x90, 64, 100}, {0xC0, 40}})
    expected.push_back(m);
  for (const Message& m : AllNotesOff()) expected.push_back(m);
  if (inbox.Get() != expected) return "expected " + Text(expected) + "; got " + Text(inbox.Get());
  return {};
}

TEST_F(PlayerJackTest, PlaysPausesAndResumesFollowsSpeedAndPitchAndTakesTheChosenInstrument) {
  ZT_NEED_SERVER(test_support::JackServerAnswers(), "no JACK server running");
  watch.emplace();
  test_support::JackReceiver receiver(
      "zt-player", "receiver",
      [](double, std::vector<unsigned char>* m, void* user) {
        auto* box = static_cast<Inbox*>(user);
        std::lock_guard lock(box->mutex);
        box->messages.push_back(*m);
      },
      &inbox);

  const test_support::CleanRun run = test_support::RunUntilNoCycleIsLost(*watch, 10, [&] {
    inbox.Clear();
    xruns = watch->Count();
    return Attempt();
  });
  if (run.everyRunLost)
    GTEST_SKIP() << "the JACK server lost cycles in every run; last: " << run.failure;
  EXPECT_EQ(run.failure, "");
}

}  // namespace
