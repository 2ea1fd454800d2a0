// The Export button of the real program's main window: the save dialog, the stages on the
// progress timer's ticks, the file, and a song changed while the export runs.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "midiexport/export/ExportJob.h"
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

namespace {

using midiseq_test::Hex;
using midiseq_test::ToHex;

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class ExportButtonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    // The splash would run the start-up in the middle of a test.
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    f->ClearAllCells();
    for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Box = 0;
    f->Song.Slot[1].Box = 1;
    f->Song.Settings.repeat = 0;
    f->UpDownBPM->SetValue(120);
    f->UpdateBPM();
    f->sProjName = dir.filePath(QStringLiteral("My tune.ztl"));
    f->CBoxInstrTr[1]->SetItemIndex(0);
    f->CBoxDrum[5]->SetItemIndex(9);  // 36, the bass drum
    for (int t : {1, 5}) f->TrackBarVol[t]->SetValue(126);
  }
  void Note(int track, int box, int step, uint8_t note) {
    const int n = song::MainCellNr(track, box, step);
    f->Song.Cells.SetNoteNumber(n, note);
    f->Song.Cells.SetKey(n, 0);
    f->Song.Cells.SetColor(n, song::kLime);
  }
  bool Idle() const { return !f->TimerProgress->Enabled() && !f->ExportRun; }

  TFormMain* f = nullptr;
  QTemporaryDir dir;
  ui::ScriptedDialogService dialogs;
};

TEST_F(ExportButtonTest, ExportWritesTheSongAsItWasWhenTheButtonWasPressed) {
  Note(1, 1, 1, 60);
  Note(1, 1, 9, 64);
  f->Song.Cells.SetColor(song::MainCellNr(5, 1, 1), song::kAqua);
  Note(2, 1, 1, 62);
  f->SpBtnMute[2]->Click();  // a muted track exports velocity 0
  f->TrVol[1] = 46;          // as a fading song leaves it: the bar's 126 counts
  f->EditCopyRight->clear();
  dialogs.QueueFile(dir.filePath(QStringLiteral("song")));

  f->SpBtnExport->Click();
  f->SpBtnMute[2]->Click();
  EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("CreateMIDI"));
  EXPECT_FALSE(f->SpBtnExport->isEnabled());
  EXPECT_FALSE(f->EditCopyRight->isEnabled());
  EXPECT_FALSE(f->CBoxTimeSign->isEnabled());
  EXPECT_EQ(f->TimerProgress->Tag, 1);
  EXPECT_EQ(f->EditCopyRight->text(), QStringLiteral("Zentrillo"));
  // Changes made while the export runs do not reach the file.
  f->Song.Cells.SetColor(song::MainCellNr(1, 1, 9), song::kCadetBlue);
  f->UpDownBPM->SetValue(60);
  f->UpdateBPM();

  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Exporting completed.")});
  EXPECT_EQ(dialogs.fileDialogs.size(), 1);
  EXPECT_EQ(dialogs.fileDialogs[0].title, QStringLiteral("Save MIDI File"));
  EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("ExportMIDI"));
  EXPECT_TRUE(f->SpBtnExport->isEnabled());
  EXPECT_EQ(f->TimerProgress->Tag, 0);

  const QString path = dir.filePath(QStringLiteral("song.mid"));
  const QByteArray file = midiseq_test::ReadAll(path);
  EXPECT_TRUE(file.startsWith(Hex("4D 54 68 64 00 00 00 06 00 01 00 06 00 60")));
  EXPECT_TRUE(file.contains(Hex("00 FF 03 07") + "My tune" + Hex("00 FF 02 09") + "Zentrillo"));
  EXPECT_TRUE(file.contains(Hex("00 FF 51 03 07 A1 20")));
  EXPECT_TRUE(
      file.contains(Hex("00 5B 64 00 5D 00  00 91 3C 7E  83 00 81 3C 00"
                        "00 91 40 7E  83 00 81 40 00  00 FF 2F 00")))
      << ToHex(file);
  EXPECT_TRUE(file.contains(Hex("00 5B 64 00 5D 00  00 99 24 7E  86 00 89 24 00  00 FF 2F 00")));
  EXPECT_TRUE(file.contains(Hex("00 5B 64 00 5D 00  00 92 3E 00")));

  // The tool window holds the sequence it wrote.
  EXPECT_EQ(FormMidiFile->Chunks.size(), 6u);
  EXPECT_EQ(FormMidiFile->MidiFileName, path);
  EXPECT_TRUE(FormMidiFile->Log.contains(QStringLiteral("[+] Saved.")));
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 0);
  EXPECT_EQ(FormMidiFile->TrkCh.Items.size(), 6);

  const midiseq_test::ReaderRun mido = midiseq_test::ReadWithMido(path);
  if (!mido.available) GTEST_SKIP() << "python3-mido is missing";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  EXPECT_TRUE(mido.output.startsWith("type 1 tracks 6 division 96\n"));
}

// At 110 beats per minute a step of the grid is no whole number of the old tempo's ticks: the
// bass, with long gaps between its notes, and the melody's eighths still stand on their steps
// after eight boxes, as does a drum hit between two steps, and the file plays as fast as the
// grid (four ticks of 136 ms to the quarter note).
TEST_F(ExportButtonTest, AtAnyTempoEveryNoteStandsOnItsStep) {
  f->UpDownBPM->SetValue(110);
  f->UpdateBPM();
  ASSERT_EQ(f->Interval, 136);
  for (int k = 1; k <= 8; ++k) f->Song.Slot[k].Box = 1;
  for (int step = 1; step <= 16; ++step) Note(1, 1, step, uint8_t(72 + step % 5));
  Note(4, 1, 1, 40);
  Note(4, 1, 11, 43);
  f->Song.Cells.SetColor(song::OffBeatCellNr(5, 1, 16), song::kFuchsia);
  const QString path = dir.filePath(QStringLiteral("grid.mid"));
  dialogs.QueueFile(path);
  f->SpBtnExport->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  ASSERT_EQ(FormMidiFile->Chunks.size(), 6u);
  EXPECT_TRUE(midiseq_test::ReadAll(path).contains(Hex("00 FF 51 03 08 4D 00")));  // 544000
  // Track by track: the times of the note-ons, in ticks from the song's start.
  auto noteOns = [&](size_t t) {
    std::vector<uint64_t> times;
    uint64_t now = 0;
    for (const midiseq::Command& e : FormMidiFile->Chunks[t].Data) {
      now += e.Ticks;
      if ((e.Status & 0xF0) == 0x90) times.push_back(now);
    }
    return times;
  };
  std::vector<uint64_t> melody, bass, drums;
  for (uint64_t box = 0; box < 8; ++box) {
    for (uint64_t step = 0; step < 16; ++step) melody.push_back(box * 768 + step * 48);
    bass.insert(bass.end(), {box * 768, box * 768 + 10 * 48});
    drums.push_back(box * 768 + 31 * 24);
  }
  EXPECT_EQ(noteOns(1), melody);
  EXPECT_EQ(noteOns(4), bass);
  EXPECT_EQ(noteOns(5), drums);
}

TEST_F(ExportButtonTest, CancelOrAnotherExtensionExportsNothing) {
  Note(1, 1, 1, 60);
  const QString txt = dir.filePath(QStringLiteral("song.txt"));
  for (const QString& answer : {QString(), txt}) {
    dialogs.QueueFile(answer);
    f->SpBtnExport->Click();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(f->SpBtnExport->isEnabled());
    EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("ExportMIDI"));
  }
  test_support::SpinFor(250);  // ticks that would have run stages
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(QFile::exists(txt));
  EXPECT_FALSE(QFile::exists(txt + QStringLiteral(".mid")));
}

TEST_F(ExportButtonTest, ANameEndingInCapitalMidIsKeptAsTyped) {
  const QString path = dir.filePath(QStringLiteral("Song.MID"));
  dialogs.QueueFile(path);
  f->SpBtnExport->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Exporting completed.")});
}

TEST_F(ExportButtonTest, AFileThatCannotBeWrittenIsReportedNotCompleted) {
  const QString path = dir.filePath(QStringLiteral("missing/song.mid"));
  dialogs.QueueFile(path);
  f->SpBtnExport->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  // The reason follows the message: the folder is not there.
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(
      dialogs.messages[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
      << dialogs.messages[0].toStdString();
  EXPECT_GT(dialogs.messages[0].size(),
            QStringLiteral("Cannot create file \"%1\". ").arg(path).size());
  EXPECT_TRUE(f->SpBtnExport->isEnabled());
}

// Each tick runs one stage; the button's text and the disabled controls show the progress.
TEST_F(ExportButtonTest, OneStagePerTickWithTheProgressOnTheButtons) {
  Note(1, 1, 1, 60);
  dialogs.QueueFile(dir.filePath(QStringLiteral("ticks")));
  f->SpBtnExport->Click();
  f->TimerProgress->SetEnabled(false);  // the test ticks by itself
  EXPECT_EQ(f->TimerProgress->Tag, 1);
  QStringList texts;
  QList<int> tags;
  int ticks = 0;
  while (f->ExportRun && ticks < 20) {
    EXPECT_FALSE(f->SpBtnSheet->isEnabled());
    EXPECT_FALSE(f->CBoxTimeSign->isEnabled());
    EXPECT_TRUE(f->AniIndicator->isEnabled());
    ASSERT_TRUE(test_support::SpinUntil([&] { return !f->ExportRun->Busy(); }));
    f->TimerProgressTimer(f->TimerProgress);
    ++ticks;
    texts << f->SpBtnExport->text();
    if (f->ExportRun) {
      ASSERT_TRUE(test_support::SpinUntil([&] { return !f->ExportRun->Busy(); }));
      tags << f->ExportRun->Tag();
    }
  }
  EXPECT_EQ(ticks, 7);
  EXPECT_EQ(tags, (QList<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(texts, (QStringList{"Exporting...", "Exporting...", "Exporting...", "Exporting...",
                                "Exporting...", "Exporting...", "ExportMIDI"}));
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Exporting completed.")});
  EXPECT_EQ(f->TimerProgress->Tag, 0);
  EXPECT_TRUE(f->SpBtnSheet->isEnabled());
  EXPECT_TRUE(f->CBoxTimeSign->isEnabled());
  EXPECT_TRUE(f->EditCopyRight->isEnabled());
  EXPECT_FALSE(f->AniIndicator->isEnabled());
  // A tick with no export does nothing.
  f->TimerProgressTimer(f->TimerProgress);
  EXPECT_EQ(dialogs.messages.size(), 1);
}

// A file that exists is asked about once, by the name the export writes, whether ".mid" was
// typed or appended; only Yes replaces it. A name the export refuses asks nothing.
TEST_F(ExportButtonTest, AnExistingFileIsReplacedOnlyAfterYes) {
  Note(1, 1, 1, 60);
  const QString mid = dir.filePath(QStringLiteral("song.mid"));
  const QString txt = dir.filePath(QStringLiteral("song.txt"));
  const QString ask = QStringLiteral("Do you want to replace existing file song.mid?");
  struct Case {
    const char* typed;
    const char* answer;
    bool replaced;
  } cases[] = {
      {"song", "SpBtnNo", false},     {"song", "SpBtnYes", true},
      {"song.mid", "SpBtnNo", false}, {"song.mid", "SpBtnCancel", false},
      {"song.mid", "SpBtnYes", true}, {"song.txt", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + (c.answer ? c.answer : ""));
    ASSERT_TRUE(WriteAll(mid, "mine"));
    ASSERT_TRUE(WriteAll(txt, "text"));
    dialogs.messages.clear();
    dialogs.modalTexts.clear();
    dialogs.QueueFile(dir.filePath(QString::fromLatin1(c.typed)));
    if (c.answer) dialogs.QueueClick(QString::fromLatin1(c.answer));
    f->SpBtnExport->Click();
    ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
    EXPECT_EQ(dialogs.modalTexts, c.answer ? QStringList{ask} : QStringList());
    EXPECT_EQ(midiseq_test::ReadAll(mid) == "mine", !c.replaced);
    EXPECT_EQ(midiseq_test::ReadAll(txt), "text");
    EXPECT_EQ(dialogs.messages.size(), c.replaced ? 1 : 0);
    EXPECT_TRUE(f->SpBtnExport->isEnabled());
    EXPECT_FALSE(f->DlgYes || f->DlgNo || f->DlgCancel);
  }
}

// A song of melody, chords and drums over two boxes, exported by the button: the file is the
// reviewed golden, and an independent synthesizer plays it as sound.
TEST_F(ExportButtonTest, TheFixtureSongIsTheGoldenFileAndPlaysAsSound) {
  f->Song.Slot[2].Box = 2;
  for (int step = 1; step <= 16; step += 4) Note(1, 1, step, uint8_t(60 + step));
  Note(1, 2, 1, 72);
  Note(2, 2, 3, 48);
  for (int step = 1; step <= 16; step += 2)
    f->Song.Cells.SetColor(song::MainCellNr(5, 1, step), song::kAqua);
  f->Song.Cells.SetColor(song::MainCellNr(5, 2, 1), song::kAqua);
  const QString path = dir.filePath(QStringLiteral("fixture.mid"));
  dialogs.QueueFile(path);
  f->SpBtnExport->Click();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  const QByteArray file = midiseq_test::ReadAll(path);
  const QString golden = QStringLiteral(ZT_TEST_DATA "/midiexport/export_fixture.mid");
  EXPECT_EQ(ToHex(file), ToHex(midiseq_test::ReadAll(golden)));

  const QString sf2 = QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2");
  if (!QFile::exists(sf2) ||
      QStandardPaths::findExecutable(QStringLiteral("fluidsynth")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
    GTEST_SKIP() << "fluidsynth, sox or the General MIDI sound font is missing";
  const QString wav = dir.filePath(QStringLiteral("fixture.wav"));
  QProcess synth;
  synth.start(QStringLiteral("fluidsynth"),
              {QStringLiteral("-ni"), QStringLiteral("-q"), QStringLiteral("-F"), wav, sf2, path});
  ASSERT_TRUE(synth.waitForFinished(60000));
  ASSERT_EQ(synth.exitCode(), 0) << synth.readAllStandardError().toStdString();
  QProcess measure;
  measure.start(QStringLiteral("sox"), {wav, QStringLiteral("-n"), QStringLiteral("stat")});
  ASSERT_TRUE(measure.waitForFinished(60000));
  const QString stat = QString::fromUtf8(measure.readAllStandardError());
  const QRegularExpression amplitude(QStringLiteral("Maximum amplitude:\\s+([0-9.]+)"));
  const QRegularExpressionMatch m = amplitude.match(stat);
  ASSERT_TRUE(m.hasMatch()) << stat.toStdString();
  EXPECT_GT(m.captured(1).toDouble(), 0.01) << stat.toStdString();
}

}  // namespace
