// Play, pause and stop on the main window, reached through its buttons, menu keys, bars and the
// sheet: where playing starts, the state the window reports, the buttons here and in the lyric
// dialog, the bytes the device receives, and a stop from the fire position. The player plays on
// its own thread over a recording MIDI system; song time comes from a clock the test sets.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>

#include "common/ScoreHandOff.h"
#include "platform/midi/RecordingMidi.h"
#include "tests/viewer/window/WindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/symbols/ChordSymbol.h"
#include "viewer/window/LyricForms.h"

namespace {

using clefwarden::TFormMain;
using State = TFormMain::TPlayerState;
using MessageLines = std::vector<std::string>;

const MessageLines kVolume102 = {
    "F0 7F 7F 04 01 00 66 F7", "B0 63 58", "B0 62 70", "B0 06 66", "B0 64 7F", "B0 65 7F"};

class TransportBase : public window_fixtures::WindowFixture {
 protected:
  TransportBase() : WindowFixture({"Test synth", "Second synth"}) {
    clefwarden::FormAddLyrics = lyricDialog = new clefwarden::TFormAddLyrics;
    // Counts every run of the dialog's own button handlers.
    for (ui::TSpeedButton* button :
         {lyricDialog->BtnPlay, lyricDialog->BtnPause, lyricDialog->BtnStop}) {
      button->OnClick = [this, run = button->OnClick](QObject* sender) {
        ++lyricClicks;
        if (run) run(sender);
      };
    }
    player()->SetClock([this] { return now.load(); });
  }
  ~TransportBase() override {
    form.reset();
    delete lyricDialog;
    clefwarden::FormAddLyrics = nullptr;
  }

  clefwarden::player::TMidiPlayer3* player() const { return form->Player(); }
  ui::TSpeedButton* LyricButton(const char* name) const {
    return lyricDialog->findChild<ui::TSpeedButton*>(QLatin1String(name));
  }
  // The button of the three that is down, here and in the lyric dialog ("" for none or more).
  static QString Down(QWidget* window) {
    QString down;
    for (ui::TSpeedButton* b : window->findChildren<ui::TSpeedButton*>())
      if (b->GroupName == QStringLiteral("Transport") && b->IsPressed()) {
        if (!down.isEmpty()) return {};
        down = b->objectName();
      }
    return down;
  }
  // Song time moves on by `ms`; waits until the player has played that far or has ended.
  void Advance(int64_t ms) {
    const uint32_t target = player()->CurrentTime() + uint32_t(ms);
    now += ms;
    ASSERT_TRUE(test_support::SpinUntil(
        [&] { return player()->CurrentTime() >= target || !player()->Playing(); }));
  }
  // A note of the first staff after the start, clicked on the sheet; its tick.
  int ClickNote() {
    clefwarden::TMusicNotesPanel* sheet = form->Sheet();
    const clefwarden::TStaff& staff = *sheet->Notes().Staffs().at(0);
    for (size_t i = 0; i < staff.Symbols().size(); ++i) {
      if (!dynamic_cast<const clefwarden::TChordSymbol*>(staff.Symbols()[i])) continue;
      if (staff.Symbols()[i]->StartTime() < 200) continue;
      const double zoom = sheet->Zoom();
      const QPoint at(clefwarden::RoundEven((staff.GetSymbolPosX(int(i)) + 3) * zoom),
                      clefwarden::RoundEven((staff.Ytop() + 4) * zoom));
      const int tick = sheet->PulseTimeForPoint(at);
      QTest::mouseClick(sheet->SheetImage(), Qt::LeftButton, {}, at);
      return tick;
    }
    ADD_FAILURE() << "no note to click";
    return -1;
  }
  MessageLines NoteOns() const {
    MessageLines ons;
    for (const std::string& m : midi->Sent(0))
      if (m.rfind("9", 0) == 0 && m.size() == 8 && m.substr(6) != "00") ons.push_back(m);
    return ons;
  }

  clefwarden::TFormAddLyrics* lyricDialog = nullptr;
  int lyricClicks = 0;
  std::atomic<int64_t> now{1000};
};

enum class Step { Open, Play, Pause, Stop, Advance, ClickNote, PlayToEnd };
enum class At { Zero, Paused, Note, Nowhere };

struct TransportRow {
  const char* name;
  std::vector<Step> steps;
  At position;
  State state;
  const char* down;
  bool paused;
};

const TransportRow kTransportRows[] = {
    {"PlayPausePlayResumes",
     {Step::Open, Step::Play, Step::Advance, Step::Pause, Step::Play},
     At::Paused,
     State::psPlaying,
     "BtnPlay",
     false},
    {"PlayStopPlayStartsAtZero",
     {Step::Open, Step::Play, Step::Advance, Step::Stop, Step::Play},
     At::Zero,
     State::psPlaying,
     "BtnPlay",
     false},
    {"StopLeavesZeroWithPauseSet",
     {Step::Open, Step::Play, Step::Advance, Step::Stop},
     At::Zero,
     State::psPaused,
     "BtnStop",
     true},
    {"PauseKeepsThePlace",
     {Step::Open, Step::Play, Step::Advance, Step::Pause},
     At::Paused,
     State::psPaused,
     "BtnPause",
     true},
    {"ClickOnANoteThenPlayStartsThere",
     {Step::Open, Step::ClickNote, Step::Play},
     At::Note,
     State::psPlaying,
     "BtnPlay",
     false},
    {"PauseWhileStoppedOnlyPutsStopDown",
     {Step::Open, Step::Pause},
     At::Zero,
     State::psPaused,
     "BtnStop",
     true},
    {"PlayWithoutAFileSaysSo", {Step::Play}, At::Nowhere, State::psNotReady, "BtnStop", false},
    {"TheEndOfPlayReturnsToZero",
     {Step::Open, Step::Play, Step::PlayToEnd},
     At::Zero,
     State::psStopped,
     "BtnStop",
     false},
};

class TransportTable : public TransportBase, public ::testing::WithParamInterface<TransportRow> {};

TEST_P(TransportTable, ClicksGiveThePositionStateAndButtons) {
  const TransportRow& row = GetParam();
  uint32_t pausedAt = 0;
  int noteTick = -1;
  MessageLines firstRun;
  QString message;
  for (const Step step : row.steps) {
    switch (step) {
      case Step::Open:
        OpenSong();
        break;
      case Step::Play:
        midi->ClearSent();
        if (!form->ScoreFile())
          dialogs.QueueModal([&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Message"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            message = box->text();
          });
        QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
        break;
      case Step::Pause:
        QTest::mouseClick(form->BtnPause, Qt::LeftButton);
        pausedAt = player()->CurrentPos();
        break;
      case Step::Stop:
        firstRun = NoteOns();
        QTest::mouseClick(form->BtnStop, Qt::LeftButton);
        break;
      case Step::Advance:
        Advance(1200);
        break;
      case Step::ClickNote:
        noteTick = ClickNote();
        ASSERT_GT(noteTick, 0);
        break;
      case Step::PlayToEnd:
        now += 3'600'000;
        ASSERT_TRUE(test_support::SpinUntil([&] { return !player()->Playing(); }));
        // The end's own report arrives after the player stopped.
        ASSERT_TRUE(test_support::SpinUntil([&] { return !form->Paused(); }));
        break;
    }
  }
  const int expected = row.position == At::Zero     ? 0
                       : row.position == At::Paused ? int(pausedAt)
                       : row.position == At::Note   ? noteTick
                                                    : -1;
  if (row.position != At::Nowhere) {
    EXPECT_EQ(int(player()->CurrentPos()), expected);
    if (row.position == At::Paused) {
      EXPECT_GT(expected, 0);
    }
  }
  EXPECT_EQ(form->Sheet()->GetPositionBarLocation(), expected);
  EXPECT_EQ(form->PlayerState(), row.state);
  EXPECT_EQ(form->Paused(), row.paused);
  EXPECT_EQ(Down(form.get()), QLatin1String(row.down));
  EXPECT_EQ(Down(lyricDialog), QLatin1String(row.down)) << "the lyric dialog follows";
  EXPECT_EQ(lyricClicks, 0) << "setting the dialog's buttons runs none of their handlers";
  if (row.position == At::Nowhere) {
    EXPECT_EQ(message, QStringLiteral("No MIDI file opened."));
  }
  if (!firstRun.empty() && row.state == State::psPlaying) {
    // Playing again from 0 sends the song's first notes again.
    Advance(1200);
    // The engine's thread sends what it has reached a moment after the clock moved there.
    MessageLines again;
    ASSERT_TRUE(test_support::SpinUntil([&] {
      again = NoteOns();
      return again.size() >= firstRun.size();
    }));
    EXPECT_EQ(
        MessageLines(again.begin(), again.begin() + std::min(again.size(), firstRun.size())),
        MessageLines(firstRun.begin(), firstRun.begin() + std::min(again.size(), firstRun.size())));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TransportTable, ::testing::ValuesIn(kTransportRows),
                         [](const auto& info) { return std::string(info.param.name); });

class Transport : public TransportBase {};

TEST_F(Transport, TheDeviceIsResetAndTheBarsSendTheirValues) {
  // The player's creation, then the reset of the bars when the window first shows.
  MessageLines expected = {"F0 7E 7F 09 01 F7"};
  expected.insert(expected.end(), kVolume102.begin(), kVolume102.end());
  expected.insert(expected.end(), kVolume102.begin(), kVolume102.end());
  EXPECT_EQ(midi->Sent(0), expected);
  EXPECT_EQ(form->TbVolume->toolTip(), QStringLiteral("80"));
  EXPECT_EQ(form->TbSpeed->toolTip(), QStringLiteral("100%"));
  EXPECT_EQ(form->CbSynthesizer->currentText(), QStringLiteral("Test synth"));

  const struct {
    QAbstractSlider::SliderAction action;
    const char* hint;
    const char* sysex;
    const char* nrpn;
  } volumes[] = {
      {QAbstractSlider::SliderToMinimum, "100", "F0 7F 7F 04 01 00 7F F7", "B0 06 7F"},
      {QAbstractSlider::SliderToMaximum, "0", "F0 7F 7F 04 01 00 00 F7", "B0 06 00"},
  };
  for (const auto& v : volumes) {
    midi->ClearSent();
    form->TbVolume->triggerAction(v.action);
    EXPECT_EQ(form->TbVolume->toolTip(), QLatin1String(v.hint));
    const MessageLines sent = midi->Sent(0);
    ASSERT_EQ(sent.size(), 6u) << v.hint;
    EXPECT_EQ(sent[0], v.sysex);
    EXPECT_EQ(sent[3], v.nrpn);
  }
  form->TbSpeed->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(form->TbSpeed->toolTip(), QStringLiteral("150%"));
  EXPECT_DOUBLE_EQ(player()->Speed(), 1.5);
  form->TbSpeed->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(form->TbSpeed->toolTip(), QStringLiteral("50%"));
  EXPECT_DOUBLE_EQ(player()->Speed(), 0.5);

  // "Reset settings" puts both bars back and sends the volume once.
  midi->ClearSent();
  QTest::mouseClick(form->BtnReset, Qt::LeftButton);
  EXPECT_EQ(form->TbVolume->RoundedValue(), -102);
  EXPECT_EQ(form->TbSpeed->RoundedValue(), -100);
  EXPECT_EQ(midi->Sent(0), kVolume102);
  EXPECT_DOUBLE_EQ(player()->Speed(), 1.0);
  // ... even when nothing moved.
  midi->ClearSent();
  QTest::mouseClick(form->BtnReset, Qt::LeftButton);
  EXPECT_EQ(midi->Sent(0), kVolume102);
}

TEST_F(Transport, ChoosingASynthDeviceOpensAndResetsIt) {
  midi->ClearSent();
  form->CbSynthesizer->setCurrentIndex(
      form->CbSynthesizer->findText(QStringLiteral("Second synth")));
  EXPECT_EQ(player()->OpenedMidiOut(), QStringLiteral("Second synth"));
  MessageLines expected = {"F0 7E 7F 09 01 F7"};
  expected.insert(expected.end(), kVolume102.begin(), kVolume102.end());
  EXPECT_EQ(midi->Sent(1), expected);
  OpenSong();
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  Advance(1200);
  EXPECT_FALSE(midi->Sent(1).empty()) << "the song plays on the chosen device";
}

TEST_F(Transport, TheActionsMenuKeysPlayPauseAndStop) {
  EXPECT_FALSE(form->MenuActions->isEnabled()) << "no file open";
  OpenSong();
  EXPECT_TRUE(form->MenuActions->isEnabled());
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), test_support::kDeadlineMs));
  QTest::keyClick(form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(player()->Playing());
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnPlay"));
  Advance(600);
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_FALSE(player()->Playing());
  EXPECT_EQ(form->PlayerState(), State::psPaused);
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnPause"));
  QTest::keyClick(form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(player()->Playing());
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(player()->Playing());
  EXPECT_EQ(player()->CurrentPos(), 0u);
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnStop"));
  // Closing the file disables the menu again.
  form->BtnCloseM->click();
  EXPECT_FALSE(form->MenuActions->isEnabled());
}

TEST_F(Transport, TheMediaKeyPlaysAndPausesWhereverTheFocusIs) {
  const auto press = [&](int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form->TbSpeed, &down);
  };
  OpenSong();
  form->TbSpeed->setFocus();
  press(Qt::Key_MediaTogglePlayPause);
  EXPECT_TRUE(player()->Playing());
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnPlay"));
  EXPECT_EQ(Down(lyricDialog), QStringLiteral("BtnPlay"));
  Advance(600);
  press(Qt::Key_MediaTogglePlayPause);
  EXPECT_FALSE(player()->Playing());
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnPause"));
  EXPECT_EQ(Down(lyricDialog), QStringLiteral("BtnPause"));
  // The Pause key only pauses.
  press(Qt::Key_Pause);
  EXPECT_FALSE(player()->Playing());
  press(Qt::Key_MediaTogglePlayPause);
  EXPECT_TRUE(player()->Playing());
  press(Qt::Key_Pause);
  EXPECT_FALSE(player()->Playing());
  EXPECT_EQ(form->TbSpeed->RoundedValue(), -100) << "the keys never reach the focused bar";
}

TEST_F(Transport, TheFirePositionStopsTheSongAndTheWindowGoesOn) {
  OpenSong();
  ASSERT_TRUE(player()->SetFireOnPosition(192));
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  now += 5000;
  ASSERT_TRUE(test_support::SpinUntil([&] { return !player()->Playing(); }));
  EXPECT_EQ(Down(form.get()), QStringLiteral("BtnStop"));
  EXPECT_EQ(Down(lyricDialog), QStringLiteral("BtnStop"));
  EXPECT_EQ(player()->CurrentPos(), 0u);
  EXPECT_EQ(form->Sheet()->GetPositionBarLocation(), 0);
  // The window answers: the song plays again.
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  EXPECT_TRUE(player()->Playing());
  Advance(100);
}

TEST_F(Transport, TheSongHandedOverAtTheStartPlays) {
  const QString song = SongPath(QStringLiteral("handed.mid"));
  window_fixtures::WriteAll(song, window_fixtures::SongBytes());
  const QString list = score_handoff::MidiListFile(score_handoff::HandOffFolder(temp.path()));
  QDir().mkpath(QFileInfo(list).absolutePath());
  window_fixtures::WriteAll(list, song.toUtf8() + "\r\n");
  form->TimerStartTimer();
  ASSERT_EQ(form->MidiFileName(), song);
  EXPECT_EQ(form->PlayerState(), State::psPaused) << "at tick 0, ready to play";
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  EXPECT_TRUE(player()->Playing());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(Transport, TheFilePropertiesAreThePlayersFile) {
  EXPECT_FALSE(form->GetFileProperty().Valid);
  OpenSong();
  const TFormMain::TFileProperty p = form->GetFileProperty();
  EXPECT_TRUE(p.Valid);
  EXPECT_EQ(p.TicksPerQuarter, 96);
  EXPECT_EQ(p.Tracks, int(player()->MidiFile()->TrackCount()));
  EXPECT_EQ(p.PlayTicks, int(player()->MidiFile()->PlayTicks()));
  EXPECT_EQ(p.PlayTime, int(player()->MidiFile()->Duration()));
  EXPECT_GT(p.PlayTime, 0);
}

}  // namespace
