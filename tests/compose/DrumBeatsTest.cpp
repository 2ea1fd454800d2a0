// The beat library: the seven lists, every pattern loading its own preset file into the drum
// side of the song, the titles clearing the drums, and presets that cannot load.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWheelEvent>

#include "sequencer/SeqTimer.h"
#include "tests/SteppedTimers.h"
#include "tests/compose/DrumBeatFixture.h"
#include "ui/TrackBar.h"

namespace {

using namespace compose_test;
namespace gen = compose::generators;

TEST_F(DrumBeats, TheListsStandSideBySideWithTheirTitlesAndPatterns) {
  const std::pair<const char*, int> lists[] = {
      {"Rock----------", 31}, {"Funk----------", 4}, {"Reggae--------", 13}, {"Blues---------", 2},
      {"Jazz----------", 4},  {"Latin---------", 5}, {"Other---------", 7}};
  int left = -1;
  for (int k = 1; k <= 7; ++k) {
    ui::TComboBox* box = f->CBoxDrumBeat[k];
    EXPECT_EQ(box->itemText(0), lists[k - 1].first);
    EXPECT_EQ(box->count(), lists[k - 1].second + 1);
    EXPECT_EQ(box->toolTip(), "Beat library");
    EXPECT_TRUE(f->Panel5_12Btns->isAncestorOf(box));
    const int x = box->mapTo(f->Panel5_12Btns, QPoint(0, 0)).x();
    EXPECT_GT(x, left);
    left = x;
  }
  EXPECT_EQ(f->CBoxDrumBeat[7]->itemText(2), "BasicHipHop");
  // The file names, with the two of the last list that are spelt apart from their items.
  const QDir data(QStringLiteral(ZT_DATA_DIR));
  EXPECT_EQ(f->DrumBeatPath(1, 3), data.filePath("DrumBeats1/BasicRock.ztl"));
  EXPECT_EQ(f->DrumBeatPath(7, 2), data.filePath("DrumBeats7/Basic Hip Hop.ztl"));
  EXPECT_EQ(f->DrumBeatPath(7, 4), data.filePath("DrumBeats7/Hip Hop Beat_1.ztl"));
  EXPECT_EQ(f->DrumBeatPath(7, 8), "");
  EXPECT_EQ(f->DrumBeatPath(1, 0), "");
}

TEST_F(DrumBeats, EveryPatternLoadsItsOwnPresetAndReturnsTheOtherListsToTheirTitles) {
  f->Song.Cells.SetColor(song::MainCellNr(1, 2, 3), kLime);  // the melody stays
  f->Song.Cells.SetNoteNumber(song::MainCellNr(1, 2, 3), 64);
  const double tempo = f->UpDownBPM->Value();
  int loads = 0;
  for (int k = 1; k <= gen::kDrumBeatLists; ++k) {
    for (int item = 1; item < f->CBoxDrumBeat[k]->count(); ++item) {
      const std::string what = gen::DrumBeatFile(k, item);
      f->ProjChange = false;
      Choose(k, item);
      WaitForBeat();
      ++loads;
      EXPECT_EQ(dialogs.messages, QStringList()) << what;
      ExpectDrumsOf(Preset(k, item), what);
      std::vector<int> shown(7, 0);
      shown[k - 1] = item;
      EXPECT_EQ(Shown(), shown) << what;
      EXPECT_TRUE(f->ProjChange) << what;
      EXPECT_FALSE(f->SeqStop || f->WillOpenProj || f->LoadBeat) << what;
    }
  }
  EXPECT_EQ(loads, gen::kDrumBeatPresets);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(1, 2, 3)), kLime);
  EXPECT_EQ(f->Song.Cells.NoteNumber(song::MainCellNr(1, 2, 3)), 64);
  EXPECT_EQ(f->UpDownBPM->Value(), tempo);
  EXPECT_EQ(f->sProjName, "");
}

TEST_F(DrumBeats, TheTitleClearsTheDrumCellsAndNothingElse) {
  Choose(1, 3);
  WaitForBeat();
  const project::ProjectValue rock = Preset(1, 3);
  f->TrackBarVol[9]->SetValue(77);
  Choose(1, 0);
  EXPECT_FALSE(f->DrumBeatPending);  // nothing to load
  const project::ProjectValue blank;
  for (int n = 0; n < song::kCellCount; ++n)
    if (!song::IsNoteCell(n)) {
      ASSERT_EQ(f->Song.Cells.Color(n), blank.Song.Cells.Color(n)) << n;
    }
  EXPECT_EQ(f->TrackBarVol[9]->Value(), 77);
  EXPECT_EQ(f->CBoxDrum[6]->ItemIndex(), rock.Song.Settings.drum[6].sound);

  // The title of a list that shows it already changes nothing.
  f->Song.Cells.SetColor(song::MainCellNr(9, 1, 1), kAqua);
  f->CBoxDrumBeat[2]->SetItemIndex(0);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(9, 1, 1)), kAqua);
}

TEST_F(DrumBeats, ThePlayingSongHaltsForTheLoadAndStartsAgainFromItsFirstSlot) {
  // The step clock started again after the load ticks only when the test says: a slow save of
  // the undo snapshot must not let a step run before the checks.
  auto clock = test_support::SteppedTimers::Install();
  struct Uninstall {
    ~Uninstall() { test_support::SteppedTimers::Uninstall(); }
  } uninstall;
  PlayingWithoutTicks();
  f->TimerBPM->SetInterval(150);  // the halt waits for one interval
  f->SpBtnPlay->SetIsPressed(true);
  Choose(3, 1);
  // Halted at once; the notes go off and the preset loads only after the pauses.
  EXPECT_TRUE(f->DrumBeatPending);
  EXPECT_TRUE(f->SeqStop);
  EXPECT_FALSE(f->TimerBPM->Enabled());
  WaitForBeat();
  ExpectDrumsOf(Preset(3, 1), "BasicReggae");
  EXPECT_TRUE(f->TimerBPM->Enabled());
  EXPECT_FALSE(f->SeqStop);
  EXPECT_EQ(f->TimerBPM->Tag, 0);
  EXPECT_EQ(f->Lnr, 0);

  // A pattern of another list: the first list goes back to its title before the load.
  Choose(2, 1);
  WaitForBeat();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  ExpectDrumsOf(Preset(2, 1), "BasicFunk");
  EXPECT_TRUE(f->TimerBPM->Enabled());
  f->SpBtnStopClick(f->SpBtnStop);
}

TEST_F(DrumBeats, WithTimedLyricsTheSongStopsAndStaysStopped) {
  PlayingWithoutTicks();
  f->TimerBPM->SetInterval(150);
  f->SpBtnPlay->SetIsPressed(true);
  f->PlayAKar = true;
  Choose(5, 1);
  WaitForBeat();
  ExpectDrumsOf(Preset(5, 1), "BasicJazz_1");
  EXPECT_TRUE(f->SpBtnStop->IsPressed());
  EXPECT_FALSE(f->TimerBPM->Enabled());
  f->PlayAKar = false;
}

TEST_F(DrumBeats, ThatTitleDropsAPatternStillWaitingToLoad) {
  Choose(4, 2);
  ASSERT_TRUE(f->DrumBeatPending);
  Choose(4, 0);
  EXPECT_FALSE(f->DrumBeatPending);
  EXPECT_FALSE(f->SeqStop);
  test_support::SpinFor(400);  // the dropped load's pauses have long run out
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(9, 1, 1)), kCadetBlue);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DrumBeats, ALaterChoiceWinsOverOneStillWaitingToLoad) {
  Choose(1, 3);
  ASSERT_TRUE(f->DrumBeatPending);
  Choose(2, 1);
  WaitForBeat();
  test_support::SpinFor(400);  // the first choice's pauses have run out: it loads nothing
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  ExpectDrumsOf(Preset(2, 1), "BasicFunk");
  EXPECT_FALSE(f->SeqStop);
}

struct Refusal {
  const char* name;
  QByteArray bytes;  // empty: no file at all
  QString message;
};

TEST_F(DrumBeats, APresetThatWillNotLoadIsReportedAndTheSongPlaysOnAsBefore) {
  const Refusal cases[] = {
      {"missing", {}, "Project file not exists!"},
      {"not a project", "Zentrillo7ProjectFile\r\n0\r\n", "Invalid project file!"},
  };
  for (const Refusal& c : cases) {
    QTemporaryDir beats;
    f->sBeatDir = beats.path();
    if (!c.bytes.isEmpty()) {
      QDir().mkpath(QDir(beats.path()).filePath("DrumBeats6"));
      ASSERT_TRUE(project_test::WriteAll(f->DrumBeatPath(6, 2), c.bytes));
    }
    f->CBoxDrumBeat[1]->SetItemIndex(0);
    Settle();
    f->Song.Cells.SetColor(song::MainCellNr(9, 3, 5), kAqua);
    PlayingWithoutTicks();
    f->ProjChange = true;
    dialogs.messages.clear();

    Choose(6, 2);
    ASSERT_EQ(dialogs.messages.size(), 1) << c.name;
    EXPECT_TRUE(dialogs.messages.at(0).startsWith(c.message)) << c.name;
    EXPECT_FALSE(f->DrumBeatPending) << c.name;
    EXPECT_TRUE(f->TimerBPM->Enabled()) << c.name;
    EXPECT_FALSE(f->SeqStop || f->WillOpenProj || f->LoadBeat) << c.name;
    EXPECT_TRUE(f->ProjChange) << c.name;
    EXPECT_EQ(f->CBoxDrumBeat[6]->ItemIndex(), 0) << c.name;
    EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(9, 3, 5)), kAqua) << c.name;
    f->SpBtnStopClick(f->SpBtnStop);
  }
}

TEST_F(DrumBeats, TheWheelNeverChangesAPattern) {
  ui::TComboBox* box = f->CBoxDrumBeat[1];
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(box, &wheel);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_FALSE(f->DrumBeatPending);
}

TEST_F(DrumBeats, OpeningAProjectReturnsTheListsToTheirTitles) {
  Choose(7, 3);
  WaitForBeat();
  const QString path = Path("Song.ztl");
  ASSERT_TRUE(project_test::WriteAll(path, project::WriteProjectBytes(project::ProjectValue())));
  f->ProjChange = false;
  dialogs.QueueFile(path);
  QTest::mouseClick(f->SpBtnOpenProj, Qt::LeftButton, {}, QPoint(2, 2));
  Settle();
  EXPECT_EQ(f->sProjName, path);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
}

// Every demo song a first run copies opens as a whole song with its notes.
TEST_F(DrumBeats, EveryDemoSongOpens) {
  const QDir data(QStringLiteral(ZT_DATA_DIR));
  const QStringList demos = data.entryList({"*.ztl"}, QDir::Files);
  ASSERT_EQ(demos.size(), 51);
  for (const QString& name : demos) {
    f->ProjChange = false;
    dialogs.QueueFile(data.filePath(name));
    QTest::mouseClick(f->SpBtnOpenProj, Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
    EXPECT_EQ(dialogs.messages, QStringList()) << name.toStdString();
    EXPECT_EQ(f->sProjName, data.filePath(name));
    f->CheckCellsUsed();
    EXPECT_TRUE(f->CellUsed) << name.toStdString();
  }
}

}  // namespace
