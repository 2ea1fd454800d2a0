// The start-up with MIDI devices that fail to open: it still completes, and the properties
// file keeps every value it held.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/MainBlock.h"
#include "platform/core/TextFile.h"
#include "platform/midi/RecordingMidi.h"
#include "shell/AppFolders.h"
#include "shell/DeviceAccess.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMidiIn.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

namespace pf = prop_file;
using platform::midi::RecordingMidiSystem;
using test_support::SpinUntil;

TEST(StartUpFailure, MidiDevicesThatFailToOpenAreReportedAndTheStartUpCompletes) {
  ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
  // Output 0 cannot be opened (as the built-in synthesizer without a SoundFont), output 1 can;
  // the chosen keyboard cannot be opened either.
  auto midi = std::make_shared<RecordingMidiSystem>();
  midi->AddOut({"Synth", false, platform::midi::kOk, platform::midi::kErrNoSoundFont});
  midi->AddOut({"Cable"});
  midi->AddIn({"Keys", platform::midi::kOk, platform::midi::kErrAllocated});
  platform::midi::InstallSystem(midi);
  ReleaseMidiIn();

  const QString path = AppFolders::For(QString(), QString()).propertiesFile;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QStringList lines = pf::DefaultLines();
  lines[pf::kFirstMidiIn] = "1";
  lines[pf::kMidiOut] = "0";
  lines[pf::kFirstInstr + 2] = "40";
  lines[pf::kLyricOffset] = "2500";
  lines[pf::kFirstEqBand + 3] = "17";
  lines[pf::kStyle] = "2";
  ASSERT_TRUE(platform::SaveLines(path, lines));

  ui::ScriptedDialogService dialogs;
  CreateZentrilloWindows();
  FormStart->show();
  ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }))
      << dialogs.messages.join('|').toStdString();
  EXPECT_TRUE(FormMain->SpBtnSaveProj->isEnabled());
  // Each failure is told once per attempt, in the driver's words; nothing else is shown.
  ASSERT_FALSE(dialogs.messages.isEmpty());
  for (const QString& m : dialogs.messages)
    EXPECT_TRUE(
        m == QString::fromStdString(platform::midi::ErrorText(platform::midi::kErrNoSoundFont)) ||
        m.contains(
            QString::fromStdString(platform::midi::ErrorText(platform::midi::kErrAllocated))))
        << m.toStdString();
  EXPECT_EQ(FormMain->TrackBarASync->Value(), 2500);
  EXPECT_EQ(FormMain->CBoxInstrTr[3]->ItemIndex(), 40);
  EXPECT_EQ(FormMain->CBoxStyle->ItemIndex(), 2);
  // With no device open the song still plays each track with the instrument its box shows, and
  // takes the one the user picks.
  FormMain->CBoxInstrTr[2]->setCurrentIndex(56);
  for (int t = 1; t <= 4; ++t)
    EXPECT_EQ(FormMain->Song.Settings.Instrument(t), FormMain->CBoxInstrTr[t]->ItemIndex()) << t;
  EXPECT_EQ(FormMain->Song.Settings.Instrument(2), 56);
  // The master sliders then show and set that track's channel.
  EXPECT_EQ(FormMain->FChannel, 2);
  FormMain->TrackBarMBal->SetValue(20);
  EXPECT_EQ(FormMain->Song.Settings.pan[2], 20);
  EXPECT_EQ(FormMain->Song.Settings.pan[1], 63);

  // The user chooses the device that works: notes go out from then on.
  FormMain->CBoxMOut->SetItemIndex(1);
  EXPECT_TRUE(FormMain->MidiOut());

  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  QStringList written;
  ASSERT_TRUE(platform::LoadLines(path, written));
  lines[pf::kMidiOut] = "1";  // the changes the user made
  lines[pf::kFirstInstr + 1] = "56";
  lines[pf::kChannel] = "2";  // the instrument's track is the one the keyboard plays
  EXPECT_EQ(written, lines);
}

}  // namespace
