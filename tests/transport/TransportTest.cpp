// Play, Pause and Stop with the recording MIDI output, the waiting work that Stop continues
// and the closing question.
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "platform/audio/FilePlayer.h"
#include "sequencer/SeqTimer.h"
#include "sequencer/StepLights.h"
#include "shell/OnScreenKeyboard.h"
#include "tests/SteppedTimers.h"
#include "tests/TestSupport.h"
#include "tests/transport/TransportFixture.h"

namespace {

using test_support::SpinUntil;

// The note-on keys sent on a channel, in their order.
std::vector<int> NoteOns(const std::vector<Bytes>& sent, int channel) {
  std::vector<int> keys;
  for (const Bytes& m : sent)
    if (m.size() == 3 && m[0] == 0x90 + channel - 1 && m[2] > 0) keys.push_back(m[1]);
  return keys;
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Runs the song's clocks a millisecond of the test's clock at a time, each tick as it comes,
// until `done` holds or `ms` of song time have passed.
bool RunClocks(test_support::SteppedTimers& timers, const std::function<bool()>& done, int ms) {
  for (int t = 0; t < ms && !done(); ++t) {
    timers.Advance(1);
    QCoreApplication::processEvents();
  }
  return done();
}

TEST_F(TransportTest, PlayPauseResumeAndStopThroughTheMidiOutput) {
  // The clocks keep the test's time: where the song stands when Pause comes does not depend on
  // how fast the machine is.
  auto timers = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  Note(1, 1, 1, 60);
  Note(2, 1, 9, 64);
  f->SpBtnPlay->Click();
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_TRUE(f->TimerClock->Enabled());
  EXPECT_EQ(Look(), Playing());
  ASSERT_TRUE(RunClocks(
      *timers, [&] { return Contains(NoteOns(out->Sent(), 1), 60); }, 10000));
  ASSERT_FALSE(Contains(NoteOns(out->Sent(), 2), 64)) << "the clock ran too fast";

  // Pause: the clocks stop, sixteen all-notes-off, the song keeps its place.
  out->Clear();
  f->SpBtnPause->Click();
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_TRUE(f->Paused);
  EXPECT_FALSE(f->TimerClock->Enabled());
  EXPECT_EQ(Look(), PausedLook());
  EXPECT_EQ(AllNotesOffChannels(), Channels1To16());
  const int tick = f->TimerBPM->Tag;
  EXPECT_GT(tick, 1);
  out->Clear();
  EXPECT_FALSE(RunClocks(
      *timers, [&] { return !out->Sent().empty(); }, 2000));
  EXPECT_EQ(f->TimerBPM->Tag, tick);

  // Resume through the Play LED: on from where it stood, step 1 is not played again.
  f->ILLedPlay->Click();
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_FALSE(f->Paused);
  EXPECT_EQ(Look(), Playing());
  ASSERT_TRUE(RunClocks(
      *timers, [&] { return Contains(NoteOns(out->Sent(), 2), 64); }, 10000));
  EXPECT_TRUE(NoteOns(out->Sent(), 1).empty());

  // Stop: back at the start of the song.
  out->Clear();
  f->SpBtnStop->Click();
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_FALSE(f->Paused);
  EXPECT_EQ(Look(), Stopped());
  EXPECT_EQ(AllNotesOffChannels(), Channels1To16());
  EXPECT_EQ(f->TimerBPM->Tag, 0);
  EXPECT_EQ(f->Lnr, 0);
  EXPECT_EQ(f->PlayedBox, 1);
  EXPECT_FALSE(f->SeqStop);
  EXPECT_FALSE(f->Kesz);
  EXPECT_FALSE(f->TimerClock->Enabled());
  EXPECT_EQ(f->LblTime->text(), "00:00:00.000");

  // The next Play starts from the lead-in: step 1 sounds again first.
  out->Clear();
  f->ILLedPlay->Click();
  ASSERT_TRUE(RunClocks(
      *timers, [&] { return !NoteOns(out->Sent(), 1).empty(); }, 10000));
  EXPECT_TRUE(NoteOns(out->Sent(), 2).empty());
  f->ILLedStop->Click();
  EXPECT_EQ(Look(), Stopped());
}

TEST_F(TransportTest, PlayInNoteEntryEmptiesTheTrackPlaysOnceAndDropsTheDueSnapshot) {
  for (bool changed : {false, true}) {
    f->Song.Settings.repeat = 4;
    f->UpdateSongLength();
    Note(2, 1, 1, 60);
    Note(2, 8, 16, 62);
    Note(1, 1, 1, 50);
    f->SpBtnKeyBrd[2]->SetIsPressed(true);
    f->ProjChange = changed;
    f->TimerChanging->SetEnabled(true);
    f->TimerChanging->Tag = 2;
    SlowClocks();
    f->SpBtnPlay->Click();
    int left = 0;
    for (int box = 1; box <= 8; ++box)
      for (int step = 1; step <= 16; ++step)
        left += f->Song.Cells.Color(song::MainCellNr(2, box, step)) != song::kCadetBlue;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(1, 1, 1)), song::kLime);
    EXPECT_EQ(f->Song.Settings.repeat, 1);
    EXPECT_EQ(f->TotCells, 32);
    EXPECT_EQ(f->ProjChange, changed);
    EXPECT_FALSE(f->TimerChanging->Enabled());
    EXPECT_EQ(f->TimerChanging->Tag, 0);
    EXPECT_TRUE(f->IsPlaying());
    f->SpBtnKeyBrd[2]->SetIsPressed(false);
    f->SpBtnStop->Click();
  }
}

TEST_F(TransportTest, StopEndsNoteEntryWithOneSnapshotThatHoldsNoPendingCell) {
  f->iUndoNrMax = 7;
  f->iUndoNr = 3;
  f->SpBtnKeyBrd[3]->SetIsPressed(true);
  f->SpBtnKeyBrd[3]->ImageIndex = 16;
  PlayingWithoutTicks();
  const int cell = song::MainCellNr(3, 2, 5);
  Paint(cell, song::kYellow);
  uint32_t colorAtSnapshot = 0;
  bool releasedAtSnapshot = false;
  f->OnTransportStep = [&](const QString& s) {
    steps << s;
    if (s != "WriteUndoFile") return;
    colorAtSnapshot = f->Song.Cells.Color(cell);
    releasedAtSnapshot = !f->SpBtnKeyBrd[3]->IsPressed();
  };
  f->SpBtnStop->Click();
  EXPECT_EQ(steps, QStringList{"WriteUndoFile"});
  EXPECT_EQ(colorAtSnapshot, song::kCadetBlue);
  EXPECT_TRUE(releasedAtSnapshot);
  EXPECT_EQ(f->iUndoNr, 8);
  EXPECT_EQ(f->iUndoNrMax, 8);
  EXPECT_EQ(f->sUndoProjName, f->sTempDir + "/Zentrillo7Undo8.ztl");
  EXPECT_TRUE(f->WriteUndoProj);
  for (int t = 1; t <= 4; ++t) {
    EXPECT_FALSE(f->SpBtnKeyBrd[t]->IsPressed());
    EXPECT_EQ(f->SpBtnKeyBrd[t]->ImageIndex, 17);
  }

  // Stop on a stopped song resets only the displays: note entry and its cells stay.
  steps.clear();
  f->SpBtnKeyBrd[1]->SetIsPressed(true);
  Paint(cell, song::kYellow);
  f->SpBtnStop->Click();
  EXPECT_TRUE(steps.isEmpty());
  EXPECT_TRUE(f->SpBtnKeyBrd[1]->IsPressed());
  EXPECT_EQ(f->Song.Cells.Color(cell), song::kYellow);
  EXPECT_EQ(f->iUndoNrMax, 8);
  EXPECT_EQ(Look(), Stopped());
}

// A note given at the cursor of a playing new song is a change that Stop keeps and the close
// asks about; the undo step that holds it is the one Stop writes.
TEST_F(TransportTest, ANoteEnteredWhileTheSongPlaysIsAskedAboutOnClose) {
  f->SpBtnKeyBrd[2]->Click();  // AddNote on track 2
  ASSERT_FALSE(f->ProjChange);
  SlowClocks();
  f->SpBtnPlay->Click();
  f->TimerAddNote->Tag = 5;  // the cursor reaches step 5
  f->MoveNoteEntryCursor();
  const int cell = song::MainCellNr(2, 1, 5);
  ASSERT_EQ(f->Song.Cells.Color(cell), song::kYellow);
  auto* key = f->findChild<TColorButton*>(QStringLiteral("Key62"));
  ASSERT_NE(key, nullptr);
  QTest::mouseClick(key, Qt::LeftButton);
  EXPECT_EQ(f->Song.Cells.Color(cell), song::kLime);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  const int snapshots = f->iUndoNrMax;
  f->SpBtnStop->Click();
  EXPECT_EQ(f->iUndoNrMax, snapshots + 1);
  ASSERT_TRUE(f->ProjChange);
  dialogs.QueueClick("SpBtnCancel");
  f->close();
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to project untitled?");
  EXPECT_FALSE(f->WillCloseApp);
}

TEST_F(TransportTest, StopDuringAChordStopsEveryPlayTimerAndRewinds) {
  PlayingWithoutTicks();
  f->TimerChord[3]->SetEnabled(true);
  f->TimerChord[3]->Tag = 2;
  f->TimerAddNote->SetEnabled(true);
  f->TimerAddNote->Tag = 40;
  f->TimerClock->SetEnabled(true);
  f->TimerClock->Tag = 7;
  f->imSec = 3;
  f->TimerBPM->Tag = 21;
  f->Lnr = 4;
  f->PlayedBox = 3;
  f->CellCount = 50;
  f->ProjChange = true;
  f->SpBtnStop->Click();
  for (int t = 1; t <= 4; ++t) {
    EXPECT_FALSE(f->TimerChord[t]->Enabled());
    EXPECT_EQ(f->TimerChord[t]->Tag, 0);
  }
  EXPECT_FALSE(f->TimerAddNote->Enabled());
  EXPECT_EQ(f->TimerAddNote->Tag, 0);
  EXPECT_FALSE(f->TimerClock->Enabled());
  EXPECT_EQ(f->TimerClock->Tag, 0);
  EXPECT_EQ(f->imSec, 0);
  EXPECT_FALSE(f->TimerBPM->Enabled());
  EXPECT_EQ(f->TimerBPM->Tag, 0);
  EXPECT_EQ(f->Lnr, 0);
  EXPECT_EQ(f->PlayedBox, 1);
  EXPECT_EQ(f->CellCount, 0u);
  EXPECT_TRUE(f->ProjChange);
  EXPECT_EQ(AllNotesOffChannels(), Channels1To16());
}

TEST_F(TransportTest, StopContinuesTheWaitingWorkInItsOrder) {
  std::unique_ptr<ui::TSpeedButton> ownCloseA;
  if (!f->SpBtnCloseA) {
    ownCloseA = std::make_unique<ui::TSpeedButton>(f);
    f->SpBtnCloseA = ownCloseA.get();
  }
  const ui::Handler closeA = f->SpBtnCloseA->OnClick;
  int closeAClicks = 0;
  f->SpBtnCloseA->OnClick = [&](QObject*) { ++closeAClicks; };

  struct Case {
    const char* name;
    bool playing;
    std::function<void()> set;
    QStringList steps;
    std::function<void()> check;
  } cases[] = {
      {"audio file, project, import",
       true,
       [&] { f->WillOpenA = f->WillOpenProj = f->WillImport = true; },
       {"SpBtnCloseA", "CloseProj", "ImportTrackFromProject"},
       [&] {
         EXPECT_EQ(closeAClicks, 1);
         EXPECT_FALSE(f->WillImport);
       }},
      {"changed project to close",
       true,
       [&] { f->WillCloseProj = f->ProjChange = true; },
       {"AskSaveProject"},
       [] {}},
      {"properties with a recording file",
       true,
       [&] {
         f->PropOKStop = f->WillOpenProj = f->WillImport = true;
         f->sRecFileName = "/tmp/take.wav";
       },
       {"DropRecordingForProperties", "TimerProp"},
       [&] {
         EXPECT_TRUE(f->TimerProp->Enabled());
         EXPECT_FALSE(f->PropOKStop);
         EXPECT_TRUE(f->WillImport);
       }},
      {"properties while closing",
       true,
       [&] {
         f->PropOKStop = f->WillCloseApp = f->ProjChange = true;
         dialogs.QueueClick("SpBtnCancel");
       },
       {"AskToSave"},
       [&] {
         EXPECT_FALSE(f->TimerProp->Enabled());
         EXPECT_FALSE(f->PropOKStop);
       }},
      {"timing run",
       true,
       [&] { f->AddProgress = f->WillImport = true; },
       {"EndLyricTimingRun"},
       [&] { EXPECT_TRUE(f->WillImport); }},
      {"recording being closed",
       true,
       [&] { f->ClosingRec = f->WillOpenProj = f->WillCloseApp = f->ProjChange = true; },
       {},
       [&] { EXPECT_TRUE(dialogs.modalTexts.isEmpty()); }},
      {"closing leaves the waiting work",
       true,
       [&] {
         f->WillCloseApp = f->WillImport = f->WillOpenA = f->ProjChange = true;
         dialogs.QueueClick("SpBtnCancel");
       },
       {"AskToSave"},
       [&] {
         EXPECT_EQ(closeAClicks, 0);
         EXPECT_FALSE(f->WillCloseApp);
       }},
      {"stopped song",
       false,
       [&] { f->AddProgress = f->WillImport = f->WillOpenA = true; },
       {"EndLyricTimingRun"},
       [&] { EXPECT_EQ(closeAClicks, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    closeAClicks = 0;
    dialogs.modalTexts.clear();
    if (c.playing) f->Paused = true;
    c.set();
    f->SpBtnStop->Click();
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(Look(), Stopped());
    c.check();
    f->TimerProp->SetEnabled(false);
  }
  f->SpBtnCloseA->OnClick = closeA;
  if (ownCloseA) f->SpBtnCloseA = nullptr;
}

TEST_F(TransportTest, ClosingAsksOnceAndKeepsTheProgramUnlessTheAnswerIsNo) {
  const ui::Handler save = f->SpBtnSaveProj->OnClick;
  int saves = 0;
  f->SpBtnSaveProj->OnClick = [&](QObject*) { ++saves; };
  struct Case {
    const char* answer;
    const char* project;
    const char* question;
    bool stillClosing;
    int saves;
  } cases[] = {
      // A save that does not continue the close ends the closing.
      {"SpBtnYes", "/songs/My song.ztl", "Do you want to save changes to project My song.ztl?",
       false, 1},
      {"SpBtnCancel", "", "Do you want to save changes to project untitled?", false, 0},
      {"", "", "Do you want to save changes to project untitled?", false, 0},  // closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.answer ? c.answer : "closed without a button");
    SetUp();
    saves = 0;
    dialogs.modalTexts.clear();
    if (*c.answer)
      dialogs.QueueClick(c.answer);
    else
      dialogs.QueueClose();
    f->sProjName = c.project;
    f->WillCloseApp = f->ProjChange = true;
    PlayingWithoutTicks();
    f->SpBtnStop->Click();
    EXPECT_EQ(dialogs.modalTexts, QStringList{c.question});
    EXPECT_EQ(steps, QStringList{"AskToSave"});
    EXPECT_EQ(f->WillCloseApp, c.stillClosing);
    EXPECT_EQ(saves, c.saves);
    EXPECT_TRUE(f->ProjChange);
    EXPECT_FALSE(f->DlgYes || f->DlgNo || f->DlgCancel);
    EXPECT_FALSE(f->IsPlaying());
  }
  f->SpBtnSaveProj->OnClick = save;
}

TEST_F(TransportTest, ClosingWithNoEndsTheProgramWithoutSaving) {
  f->WillCloseApp = f->ProjChange = true;
  dialogs.QueueClick("SpBtnNo");
  PlayingWithoutTicks();
  EXPECT_THROW(f->SpBtnStop->Click(), test_support::ProcessEnded);
  EXPECT_EQ(steps, (QStringList{"AskToSave", "ShutDownApp"}));
  EXPECT_FALSE(f->ProjChange);
}

TEST_F(TransportTest, ClosingAnUnchangedProjectAsksNothing) {
  f->WillCloseApp = true;
  EXPECT_THROW(f->SpBtnStop->Click(), test_support::ProcessEnded);
  EXPECT_EQ(steps, QStringList{"ShutDownApp"});
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(TransportTest, StopTimerEndsARepeatedSongWithTheLevelsOfTheSliders) {
  f->TrackBarVol[1]->SetValue(100);
  f->TrackBarVol[2]->SetValue(62.5);
  f->TrackBarVol[3]->SetValue(63.5);
  f->SpBtnMute[5]->Click();
  for (int t = 1; t <= 12; ++t) f->TrackBarAVolChange(f->TrackBarVol[t]);
  f->Song.Settings.repeat = 1;
  f->UpdateSongLength();
  PlayingWithoutTicks();
  Ticks(33);
  ASSERT_TRUE(f->TimerStop->Enabled());
  EXPECT_LT(f->TrVol[1], 100);  // the fade of the last ticks
  ASSERT_TRUE(SpinUntil([&] { return !f->IsPlaying(); }));
  EXPECT_FALSE(f->TimerStop->Enabled());
  EXPECT_EQ(f->TimerStop->Tag, 0);
  EXPECT_EQ(Look(), Stopped());
  EXPECT_EQ(f->TrVol[1], 100);
  EXPECT_EQ(f->TrVol[2], 62);
  EXPECT_EQ(f->TrVol[3], 64);
  EXPECT_EQ(f->TrVol[5], 0);
  EXPECT_EQ(f->SpBtnMute[5]->ImageIndex, 12);
  f->SpBtnMute[5]->Click();
}

TEST_F(TransportTest, StopResetShowsTheFilledSlotsIdle) {
  for (int k = 1; k <= 5; ++k) f->Song.Slot[k].Box = k;
  for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Led = 100;
  f->StepLights->SetColor(3, 2, kStepLit);
  f->StopReset();
  for (int k = 1; k <= 60; ++k) EXPECT_EQ(f->Song.Slot[k].Led, k <= 5 ? 0 : 30) << k;
  EXPECT_EQ(f->StepLights->Color(3, 2), kStepDark);
}

TEST_F(TransportTest, PauseChangesNothingButTheLookUnlessTheSongPlays) {
  // Stopped, and paused already: only the look is set again.
  f->SpBtnPause->Click();
  EXPECT_EQ(Look(), Stopped());
  EXPECT_FALSE(f->Paused);
  f->Paused = true;
  f->SpBtnPause->Click();
  EXPECT_EQ(Look(), PausedLook());
  f->Paused = false;
  EXPECT_TRUE(out->Sent().empty());

  // A running recording is not paused.
  PlayingWithoutTicks();
  f->sRecFileName = "/tmp/take.ogg";
  f->Recording = true;
  f->SpBtnPause->Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Recording in progress"});
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_FALSE(f->Paused);
  EXPECT_EQ(Look(), Playing());
  EXPECT_TRUE(f->SpBtnRec->IsPressed());
  EXPECT_TRUE(f->ILLedRec->Active());

  // A timing run shows the playing look without the recording.
  f->Recording = false;
  f->AddProgress = true;
  f->ILLedPause->Click();
  EXPECT_TRUE(f->IsPlaying());
  EXPECT_FALSE(f->Paused);
  EXPECT_EQ(Look(), Playing());
  EXPECT_FALSE(f->SpBtnRec->IsPressed());
  EXPECT_FALSE(f->ILLedRec->Active());
  EXPECT_TRUE(out->Sent().empty());
}

TEST_F(TransportTest, PlayRefusesToRecordOverTheOpenAudioFile) {
  const QString file = QDir(f->sTempDir).filePath("take.wav");
  f->ALDSAudioPlayer->SetFileName(file);
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "stopped");
    SetUp();
    dialogs.messages.clear();
    f->sRecFileName = file;
    f->Paused = paused;
    f->ShowTransportLook(paused ? TFormMain::TransportLook::Paused
                                : TFormMain::TransportLook::Stopped);
    f->SpBtnPlay->Click();
    EXPECT_EQ(dialogs.messages,
              QStringList{"Record file is opened in the audio player. Zentrillo is unable to "
                          "overwrite an opened file."});
    EXPECT_FALSE(f->IsPlaying());
    EXPECT_FALSE(f->TimerClock->Enabled());
    EXPECT_FALSE(f->Recording);
    EXPECT_FALSE(f->SpBtnRec->IsPressed());
    EXPECT_FALSE(f->SpBtnPlay->IsPressed());
    EXPECT_EQ(f->SpBtnPause->IsPressed(), paused);
    EXPECT_EQ(f->SpBtnStop->IsPressed(), !paused);
  }
  f->ALDSAudioPlayer->SetFileName(QString());
}

TEST_F(TransportTest, PlayDuringATimingRunLeavesTheSongAlone) {
  f->AddProgress = true;
  f->SpBtnPlay->Click();
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_FALSE(f->TimerClock->Enabled());
}

TEST_F(TransportTest, PlayPauseAndStopAreOneGroupBesideTheirLeds) {
  for (ui::TSpeedButton* b : {f->SpBtnPlay, f->SpBtnPause, f->SpBtnStop}) {
    EXPECT_EQ(b->GroupName, "1");
    EXPECT_TRUE(b->StaysPressed);
    EXPECT_FALSE(b->isHidden());
  }
  EXPECT_FALSE(f->SpBtnRec->isHidden());
  for (QWidget* led :
       std::initializer_list<QWidget*>{f->ILLedPlay, f->ILLedPause, f->ILLedStop, f->ILLedRec})
    EXPECT_EQ(led->parentWidget(), f->SpBtnPlay->parentWidget());
}

TEST_F(TransportTest, AnLedClickRunsItsButtonsHandlerOnceAndOnlyWhileTheButtonAnswers) {
  const ui::Handler pause = f->SpBtnPause->OnClick;
  int clicks = 0;
  f->SpBtnPause->OnClick = [&](QObject*) { ++clicks; };
  const QPointF at(5, 5);
  auto send = [&](QEvent::Type type) {
    QMouseEvent e(type, at, f->ILLedPause->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(f->ILLedPause, &e);
  };
  // A double click as the window system delivers it: press, release, double click, release.
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    send(t);
  EXPECT_EQ(clicks, 1);
  f->SpBtnPause->OnClick = pause;

  // Before the start-up has enabled Play, its LED starts nothing either.
  f->SpBtnPlay->setEnabled(false);
  f->ILLedPlay->Click();
  EXPECT_FALSE(f->IsPlaying());
}

}  // namespace
