#pragma once
// The real main window: a song made with the track buttons and a few cell clicks, exported with
// the Export button through the scripted save dialog, then read by the tool window and by the
// programs and readers that take the file.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "platform/core/RandomSource.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/TestSupport.h"
#include "tests/midiexport/MidiBytes.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace e2e_export {

using midiseq_test::ReadAll;
using midiseq_test::ToHex;

// What the song holds: the melody, the other melodic tracks, the drum tracks.
enum Parts : unsigned { kMelody = 1, kAccompaniment = 2, kDrums = 4, kAll = 7 };

struct ProgramRun {
  int exitCode = -1;
  QString out;
  QString err;
};

inline ProgramRun RunProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  ProgramRun run;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(test_support::kDeadlineMs);
    ADD_FAILURE() << program.toStdString() << " did not end";
    return run;
  }
  if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
  run.out = QString::fromUtf8(p.readAllStandardOutput());
  run.err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

inline bool MidoAvailable() {
  static const bool available = QFile::exists("/usr/bin/python3") &&
                                RunProgram("/usr/bin/python3", {"-c", "import mido"}).exitCode == 0;
  return available;
}

// A python3-mido script run on one file; its standard output.
inline QString Mido(const char* script, const QString& path) {
  const ProgramRun run = RunProgram("/usr/bin/python3", {"-c", script, path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  return run.out;
}

class RealExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);  // the splash would start the program mid-test
  }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    f = FormMain;
    f->ClearAllCells();
    for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Box = 0;
    for (int k = 1; k <= 4; ++k) f->Song.Slot[k].Box = k;  // boxes 1 to 4
    f->Song.Settings.repeat = 0;
    f->UpDownBPM->SetValue(120);
    f->UpdateBPM();
    f->sProjName = dir.filePath(QStringLiteral("Export test.ztl"));
    for (int t = 1; t <= 12; ++t)
      if (f->TrackBarVol[t]) f->TrackBarVol[t]->SetValue(100);
    f->TimerChanging->SetEnabled(false);
  }
  void TearDown() override {
    platform::ScriptRandom({});
    FormMidiFile->PanelMidiEditBox->hide();
    FormMidiFile->hide();
  }

  // Makes the song with the track buttons, their draws from a fixed seed.
  void Compose(unsigned parts, uint64_t seed = 7) {
    platform::SeedRandom(seed);
    if (parts & kMelody) f->SpBtnMel->click();
    if (parts & kAccompaniment) {
      f->SpBtnPick->click();
      f->SpBtnChordProg->click();
      f->SpBtnBass->click();
    }
    if (parts & kDrums)
      for (int t = 5; t <= 7; ++t) {
        f->CBoxDrum[t]->SetItemIndex(t == 5 ? 9 : 10 + t);
        f->SpBtnRandom[t]->click();
      }
  }

  // Presses Export, answers the save dialog with `name` and waits for the export to end.
  QString Export(const char* name) {
    const QString path = dir.filePath(QLatin1String(name));
    dialogs.QueueFile(path);
    f->SpBtnExport->click();
    EXPECT_TRUE(
        test_support::SpinUntil([&] { return !f->TimerProgress->Enabled() && !f->ExportRun; }));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Exporting completed.")});
    dialogs.messages.clear();
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    return path;
  }

  static void ShowToolWindow() {
    FormMidiFile->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMidiFile, 60000));
  }
  // The rows of the event list as the window shows them: the cells of columns 0 to 4.
  static QStringList Row(int row) {
    const QAbstractItemModel* m = FormMidiFile->EventsView->model();
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << m->data(m->index(row, c)).toString();
    return cells;
  }
  static int Rows() { return FormMidiFile->EventsView->model()->rowCount(); }
  static void ClickCell(int row, int col) {
    QTableView* view = FormMidiFile->EventsView;
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }
  static void SelectTrack(int t) {
    FormMidiFile->TrkChBox->setCurrentIndex(t);
    ASSERT_EQ(FormMidiFile->TrkCh.ItemIndex, t);
  }

  TFormMain* f = nullptr;
  QTemporaryDir dir;
  ui::ScriptedDialogService dialogs;
};

}  // namespace e2e_export
