// A MIDI keyboard on a JACK port plays through the program onto the chosen JACK output (needs
// the JACK server of the test command; skipped without one).
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/MainBlock.h"
#include "platform/midi/RtMidiPorts.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMidiIn.h"
#include "shell/midi/UnitMidiOut.h"
#include "tests/JackReceiver.h"
#include "tests/JackServer.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

using namespace std::chrono_literals;

namespace {

TEST(JackInput, ANoteFromAJackKeyboardComesOutOnTheChosenOutput) {
  ZT_NEED_SERVER(test_support::JackServerAnswers(), "no JACK server running");
  ui::ScriptedDialogService dialogs;
  struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::vector<unsigned char>> notes;
  } inbox;
  test_support::JackReceiver sink(
      "zt-kbd-sink", "in",
      [](double, std::vector<unsigned char>* m, void* user) {
        auto* box = static_cast<Inbox*>(user);
        if (m->empty() || ((*m)[0] & 0xF0) != 0x90) return;
        std::lock_guard lock(box->mutex);
        box->notes.push_back(*m);
        box->arrived.notify_all();
      },
      &inbox);
  RtMidiOut keys(RtMidi::UNIX_JACK, "zt-kbd-keys");
  // Closed before it is destroyed, at whatever point the test ends.
  struct CloseAtEnd {
    RtMidiOut& out;
    ~CloseAtEnd() { platform::midi::CloseBeforeDestruction(out); }
  } closeAtEnd{keys};
  keys.openVirtualPort("out");

  platform::midi::InstallSystem(nullptr);
  ResetMidiOutDeviceList();
  ReleaseMidiIn();
  CreateZentrilloWindows();
  FormStart->TimerStart->SetEnabled(false);
  const int out = MidiOutDeviceList().indexOf(QStringLiteral("zt-kbd-sink:in"));
  ASSERT_GT(out, 0) << MidiOutDeviceList().join(u',').toStdString();
  FormMain->OpenMidiOut(out);
  FormMain->InstallMidiInput();
  FormMain->FChannel = 2;
  FormMain->TrVol[1] = 100;
  FormMain->SyncLiveInput();
  const int in = GetMidiIn().Devices().indexOf(QStringLiteral("zt-kbd-keys:out"));
  ASSERT_GE(in, 0) << GetMidiIn().Devices().join(u',').toStdString();
  GetMidiIn().Open(in);

  std::vector<unsigned char> note = {0x90, 0x3C, 0x7F};
  std::unique_lock lock(inbox.mutex);
  // The server makes the connections: send until the first note gets through.
  for (int i = 0; i < test_support::kDeadlineMs / 100 && inbox.notes.empty(); ++i) {
    lock.unlock();
    keys.sendMessage(&note);
    QCoreApplication::processEvents();
    lock.lock();
    inbox.arrived.wait_for(lock, 100ms, [&] { return !inbox.notes.empty(); });
  }
  ASSERT_FALSE(inbox.notes.empty());
  // Channel 2 of the program, the velocity of track 1 for a note sent on channel 1.
  EXPECT_EQ(inbox.notes[0], (std::vector<unsigned char>{0x91, 0x3C, 0x64}));
  lock.unlock();
  GetMidiIn().Close(in);
  ReleaseMidiIn();
  FormMain->FMidiOut.store(nullptr);
  ResetMidiOutDeviceList();
}

}  // namespace
