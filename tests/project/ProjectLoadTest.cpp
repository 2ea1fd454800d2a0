// Loading a project into the window: through the Open button, as an undo snapshot and as a
// drum-beat preset; damaged files that change nothing and say why.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "midiexport/ExportSnapshot.h"
#include "project/ProjectGather.h"
#include "project/format/CellColors.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

using namespace project_test;
using project::ProjectValue;

// A rich song whose files all lie in `folder`, and whose values the window can hold.
ProjectValue LoadableSong() {
  ProjectValue v = RichSong();
  v.audioFile.clear();
  v.sample10.clear();
  v.lyricsFile.clear();
  v.lyricColor = 4;
  v.audioSolo = false;  // a solo of the audio track silences every other one
  v.Song.Settings.melodic[1].solo = false;
  v.Song.Settings.drum[5].solo = false;
  v.noteEntry[1] = false;
  return v;
}

class ProjectLoad : public ProjectWindow {
 protected:
  QString Write(const QString& name, const ProjectValue& v) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, project::WriteProjectBytes(v)));
    return path;
  }
  QString WriteLines(const QString& name, const QStringList& lines) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, JoinCrLf(lines)));
    return path;
  }
  // The user clicks Open and picks `path`.
  void Open(const QString& path) {
    dialogs.QueueFile(path);
    QTest::mouseClick(f->SpBtnOpenProj, Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
  }
  void SaveAs(const QString& path) {
    f->sProjName = path;
    ClickSave();
  }
  QString Snapshot(int n) const {
    return QDir(f->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(n));
  }
  void ExpectRequestCleared() {
    EXPECT_FALSE(f->WillOpenProj);
    EXPECT_FALSE(f->LoadBeat);
    EXPECT_FALSE(f->LoadUndoProj);
    EXPECT_TRUE(f->sNewProjName.isEmpty());
    EXPECT_FALSE(FormStart->isVisible());
    EXPECT_EQ(FormStart->windowTitle(), "Zentrillo dialog");
  }
};

TEST_F(ProjectLoad, OpenGivesBackTheSavedSongAndSavesItAgainUnchanged) {
  const QString first = Write("First.ztl", LoadableSong());
  f->iUndoNrMax = f->iUndoNr = 4;
  Open(first);

  EXPECT_EQ(dialogs.messages, QStringList());
  ExpectRequestCleared();
  EXPECT_EQ(f->sProjName, first);
  EXPECT_EQ(f->LblProj->text(), "Project : First.ztl");
  EXPECT_FALSE(f->ProjChange);
  // The history starts again: the blank song, then the opened one.
  EXPECT_EQ(f->iUndoNrMax, 2);
  EXPECT_EQ(f->iUndoNr, 2);
  EXPECT_TRUE(f->SpBtnTrack[1]->IsPressed());
  // What the controls and cells now hold.
  EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
  EXPECT_EQ(f->TrackBarVol[3]->Value(), 30);
  EXPECT_EQ(f->Song.Settings.repeat, 3);
  EXPECT_EQ(f->Song.Settings.delay, 7);
  EXPECT_EQ(f->Song.Settings.melodic[1].chord, 2);
  EXPECT_EQ(f->PanelBtnChordTag[1].load(), 2);
  EXPECT_EQ(f->CBoxRoot[2]->ItemIndex(), 48);
  EXPECT_EQ(f->CBoxDrum[12]->ItemIndex(), 60);
  EXPECT_TRUE(f->Song.Settings.drum[12].mute);
  EXPECT_EQ(f->SpBtnMute[12]->ImageIndex, 12);
  EXPECT_EQ(f->Song.Cells.Color(0), kLime);
  EXPECT_EQ(f->Song.Cells.NoteNumber(0), 60);
  EXPECT_EQ(f->Song.Cells.Key(0), 1);
  EXPECT_EQ(f->Song.Cells.Hint(0), "C4");
  EXPECT_EQ(f->Song.Cells.Hint(32), "G9");
  EXPECT_EQ(f->Song.Cells.Color(2047), kFuchsia);
  EXPECT_EQ(f->Song.Slot[2].Box, 8);
  EXPECT_EQ(f->Song.Slot[10].Box, 0);
  EXPECT_EQ(f->Song.Slot[2].Led, 0);  // the lights show the stopped song
  EXPECT_EQ(f->Song.Slot[10].Led, 30);

  // Load, save, load, save: the two saved files are the same, byte for byte.
  const QString second = Path("Second.ztl");
  SaveAs(second);
  Open(second);
  const QString fourth = Path("Fourth.ztl");
  SaveAs(fourth);
  EXPECT_EQ(dialogs.messages, QStringList());
  ASSERT_EQ(FileLines(second).size(), 3541);
  EXPECT_EQ(ReadAll(second), ReadAll(fourth));
  // The snapshot of the opened song is the song as the window holds it; the saved files also
  // keep the values of the file that the window could not take (a slot light of a stopped song,
  // a program set aside, a modulation out of range).
  EXPECT_EQ(project::ReadProjectBytes(ReadAll(Snapshot(2))).value, project::GatherProject(*f));
  EXPECT_EQ(FileLines(second)[project::line::SlotLed(1)],
            FileLines(first)[project::line::SlotLed(1)]);
}

// The project writer and the export read one box per slot: after an open, what Save would write
// and what Export would play are the same, slot 1 saved empty included.
TEST_F(ProjectLoad, AnOpenedSongSavesAndExportsTheSameSlotBoxes) {
  ProjectValue v = LoadableSong();
  for (int k = 1; k <= 60; ++k) v.Song.Slot[k].Box = 0;
  v.Song.Slot[2].Box = 8;
  v.Song.Slot[3].Box = 4;
  v.Song.Slot[5].Box = 6;  // after an empty slot: saved and exported, not played
  Open(Write("Slots.ztl", v));
  ASSERT_EQ(dialogs.messages, QStringList());

  const int played[] = {1, 8, 4, 0, 6};
  const midiexport::ExportSong song = midiexport::TakeExportSong(*f);
  const ProjectValue saved = project::GatherProject(*f);
  for (int k = 1; k <= 60; ++k) {
    const int box = k <= 5 ? played[k - 1] : 0;
    EXPECT_EQ(song.Song.Slot[k].Box, box) << "exported slot " << k;
    EXPECT_EQ(saved.Song.Slot[k].Box, box) << "saved slot " << k;
    EXPECT_EQ(f->SlotEdits[k]->text(), box ? QString::number(box) : QString()) << "shown " << k;
  }
  EXPECT_EQ(f->SelManBxs, 3);

  // Saved and opened again, the song exports the same slots. The file keeps slot 1 as it was
  // read, empty, while the song's slot 1 is unchanged.
  const QString again = Path("Again.ztl");
  SaveAs(again);
  EXPECT_EQ(FileLines(again)[project::line::SlotText(1)], "");
  EXPECT_EQ(FileLines(again)[project::line::SlotText(3)], "4");
  Open(again);
  EXPECT_TRUE(midiexport::TakeExportSong(*f).Song.Slot == song.Song.Slot);
}

struct Damage {
  const char* what;
  std::function<void(QStringList&)> change;
  bool loads;
  QString message;  // the message shown, or its start
};

TEST_F(ProjectLoad, DamagedFilesAreRefusedWithTheirReasonAndTheSongStaysAsItWas) {
  const QStringList good = CrLfLines(project::WriteProjectBytes(LoadableSong()));
  auto set = [](int n, const char* text) {
    return [=](QStringList& l) { l[n] = QString::fromUtf8(text); };
  };
  const QString invalid = "Invalid project file!";
  const Damage cases[] = {
      {"3540 lines", [](QStringList& l) { l.removeLast(); }, false, invalid},
      {"3542 lines", [](QStringList& l) { l << "0"; }, false, invalid},
      {"header case", set(0, "zentrillo7ProjectFile"), false, invalid},
      {"header blank", set(0, "Zentrillo7ProjectFile "), false, invalid},
      {"generation 8", set(0, "Zentrillo8ProjectFile"), false, invalid},
      {"whole", set(113, "ten"), false,
       invalid + "\n\"Bad.ztl\", line 113: 'ten' is not a valid integer value"},
      {"real", set(33, "fast"), false,
       invalid + "\n\"Bad.ztl\", line 33: 'fast' is not a valid floating point value"},
      {"colour", set(399, "red"), false,
       invalid + "\n\"Bad.ztl\", line 399: 'red' is not a valid floating point value"},
      {"note word", set(343, "C4"), false,
       invalid + "\n\"Bad.ztl\", line 343: 'C4' is not a valid integer value"},
      {"note 200, kept as it stands", set(343, "200"), true, {}},
      {"key", set(344, ""), false,
       invalid + "\n\"Bad.ztl\", line 344: '' is not a valid integer value"},
      {"slot text", set(3415, "b"), false,
       invalid + "\n\"Bad.ztl\", line 3415: 'b' is not a valid integer value"},
      {"slot light", set(3414, "on"), false,
       invalid + "\n\"Bad.ztl\", line 3414: 'on' is not a valid floating point value"},
      {"generation 5", set(0, "Zentrillo5ProjectFile"), true, {}},
      {"generation 6", set(0, "Zentrillo6ProjectFile"), true, {}},
      {"slot 9, key 5",
       [](QStringList& l) {
         l[3415] = "9";
         l[347] = "5";
       },
       true,
       {}},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // The song in the window: a note, a tempo and unsaved changes.
    f->ProjChange = false;
    Open(Write("Start.ztl", ProjectValue()));
    Note(2, 1, 3, 62);
    f->UpDownBPM->SetValue(100);
    f->ProjChange = true;
    const ProjectValue before = project::GatherProject(*f);
    const int snapshots = f->iUndoNrMax;
    dialogs.messages.clear();

    QStringList lines = good;
    c.change(lines);
    // A file that will load asks about the unsaved changes first; one that will not is
    // refused before anything is asked.
    if (c.loads) dialogs.QueueClick("SpBtnNo");
    Open(WriteLines("Bad.ztl", lines));
    EXPECT_EQ(dialogs.unscripted, 0);
    ExpectRequestCleared();
    if (c.loads) {
      EXPECT_EQ(dialogs.messages, QStringList());
      EXPECT_EQ(f->sProjName, Path("Bad.ztl"));
      EXPECT_EQ(f->iUndoNrMax, 2);  // the history starts again with the opened file
    } else {
      EXPECT_EQ(dialogs.messages, QStringList{c.message});
      EXPECT_EQ(project::GatherProject(*f), before);
      EXPECT_TRUE(f->ProjChange);
      EXPECT_EQ(f->sProjName, Path("Start.ztl"));
      EXPECT_EQ(f->iUndoNrMax, snapshots);
    }
  }
  // The values taken as decided: slot 1 saved empty plays box 1, key 5 is minor.
  EXPECT_EQ(f->Song.Slot[1].Box, 1);
  EXPECT_EQ(f->Song.Cells.Key(1), 1);
}

TEST_F(ProjectLoad, FilesWithASignatureOrBareLineFeedsLoadAlike) {
  const QByteArray crlf = project::WriteProjectBytes(LoadableSong());
  QByteArray lf = crlf;
  lf.replace("\r\n", "\n");
  for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + crlf, lf}) {
    Open(Write("Start.ztl", ProjectValue()));
    ASSERT_TRUE(WriteAll(Path("Other.ztl"), bytes));
    Open(Path("Other.ztl"));
    EXPECT_EQ(dialogs.messages, QStringList());
    EXPECT_EQ(f->sProjName, Path("Other.ztl"));
    EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
    EXPECT_EQ(f->Song.Cells.Color(0), kLime);
  }
}

TEST_F(ProjectLoad, MissingFilesNamedInTheProjectAreReportedAndTheLoadGoesOn) {
  ASSERT_TRUE(WriteAll(Path("Notes.txt"), "not audio"));
  ProjectValue v = LoadableSong();
  v.sample9 = Path("gone/Kick.wav");
  v.audioFile = Path("Notes.txt");
  v.lyricsFile = Path("Gone.txt");
  Open(Write("Song.ztl", v));
  EXPECT_EQ(dialogs.messages,
            (QStringList{"File Kick.wav could not be found!", "Invalid audio file format.",
                         "Lyrics file could not be found!"}));
  EXPECT_EQ(f->sProjName, Path("Song.ztl"));
  EXPECT_TRUE(f->sOrigFile.isEmpty());
  EXPECT_TRUE(f->LblWave[9]->text().isEmpty());
  EXPECT_EQ(f->UpDownBPM->Value(), 127.5);

  dialogs.messages.clear();
  v.audioFile = Path("Gone.ogg");
  v.sample9.clear();
  // The lyrics named in the file are read; the song's own lyrics file is the one beside it.
  ASSERT_TRUE(WriteAll(Path("Elsewhere.txt"), "la la\r\nlu"));
  v.lyricsFile = Path("Elsewhere.txt");
  Open(Write("Song2.ztl", v));
  EXPECT_EQ(dialogs.messages, QStringList{"Audio file could not be found!"});
  EXPECT_EQ(f->MemoATxt->toPlainText(), "la la\nlu");
  EXPECT_EQ(f->sTxtFileName, Path("Song2.txt"));
  EXPECT_FALSE(f->TextModified);
}

TEST_F(ProjectLoad, AnUndoSnapshotBringsTheSongBackUnderTheOpenProjectsName) {
  Open(Write("Song.ztl", LoadableSong()));
  const int snapshot = f->iUndoNrMax;
  const QString opened = Path("Opened.ztl");
  SaveAs(opened);
  Note(1, 2, 5, 70);
  f->UpDownBPM->SetValue(90);
  f->Song.Settings.repeat = 9;

  // What Undo asks of the loader.
  f->sOpenedProj = f->sProjName;
  f->LoadUndoProj = true;
  f->WillOpenProj = true;
  f->sNewProjName = Snapshot(snapshot);
  f->CloseProj();
  Settle();

  ExpectRequestCleared();
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(f->sProjName, opened);
  EXPECT_TRUE(f->sOpenedProj.isEmpty());
  EXPECT_EQ(f->LblProj->text(), "Project : Opened.ztl");
  EXPECT_EQ(f->iUndoNrMax, snapshot);  // no snapshot of its own
  EXPECT_FALSE(QFile::exists(Snapshot(snapshot + 1)));
  EXPECT_TRUE(f->ProjChange);  // the grid holds notes
  EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
  EXPECT_EQ(f->Song.Settings.repeat, 3);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(1, 2, 5)), kCadetBlue);
  SaveAs(Path("Again.ztl"));
  EXPECT_EQ(ReadAll(Path("Again.ztl")), ReadAll(opened));
}

// A file written by hand may hold several solos, or a solo beside a mute: it opens as the
// buttons can show it, one solo at most, and every track sounds as its buttons show. Each case
// opens over the one before.
TEST_F(ProjectLoad, SolosAndMutesOpenAsTheButtonsShowThemAndTheLevelsFollow) {
  struct Case {
    const char* name;
    std::vector<int> solos;  // item 0 is the audio file
    std::vector<int> mutes;
    int soloed;  // -1: none
  };
  const Case cases[] = {
      {"one track", {3}, {5}, 3},
      {"the last of two", {2, 7}, {}, 7},
      {"a muted item's solo is off", {4}, {4, 6}, -1},
      {"the audio file", {0}, {11}, 0},
      {"a track after the audio file", {0, 9}, {}, 9},
      {"none", {}, {0, 1}, -1},
  };
  auto has = [](const std::vector<int>& items, int i) {
    return std::find(items.begin(), items.end(), i) != items.end();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectValue v;
    for (int t = 1; t <= 12; ++t) v.Song.Settings.trackVolume[t] = 10 * t;
    for (int i : c.solos) (i == 0 ? v.audioSolo : v.Song.Settings.TrackSolo(i)) = true;
    for (int i : c.mutes) (i == 0 ? v.audioMute : v.Song.Settings.TrackMute(i)) = true;
    Open(Write(QStringLiteral("%1.ztl").arg(c.name), v));
    ASSERT_EQ(dialogs.messages, QStringList());
    for (int i = 0; i <= 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(f->ItemSoloed(i), i == c.soloed);
      EXPECT_EQ(f->ItemMuted(i), has(c.mutes, i));
      EXPECT_EQ((i == 0 ? f->SpBtnSoloA : f->SpBtnSolo[i])->IsPressed(), i == c.soloed);
      const bool sounds = !has(c.mutes, i) && (c.soloed < 0 || c.soloed == i);
      if (i == 0)
        EXPECT_EQ(f->AVol > 0, sounds);
      else
        EXPECT_EQ(f->TrVol[i].load(), sounds ? 10 * i : 0);
    }
  }
}

// Values beyond what a control can take open as the control shows them, and the song keeps
// those: a save writes what the window shows.
TEST_F(ProjectLoad, ValuesAControlCannotTakeOpenAsTheControlShowsThem) {
  ProjectValue v;
  v.Song.Settings.tempo = 900;
  v.Song.Settings.trackVolume[3] = 1000;
  v.Song.Settings.melodic[1].density = 999;
  v.Song.Settings.melodic[1].width = -50;
  v.Song.Settings.melodic[4].root = 5000;  // no such item: the box stays as it was
  v.Song.Settings.drum[6].sequence = 99;
  v.Song.Settings.drum[6].density = -99;
  v.Song.Settings.drum[7].sound = -3;
  const int root4 = f->CBoxRoot[4]->ItemIndex();
  Open(Write("Beyond.ztl", v));
  ASSERT_EQ(dialogs.messages, QStringList());

  const song::TSettings& s = f->Song.Settings;
  EXPECT_EQ(s.tempo, f->UpDownBPM->Value());
  EXPECT_LT(s.tempo, 900);
  EXPECT_EQ(s.trackVolume[3], f->TrackBarVol[3]->RoundedValue());
  EXPECT_LT(s.trackVolume[3], 1000);
  EXPECT_EQ(s.melodic[1].density, f->SpinDens[1]->RoundedValue());
  EXPECT_EQ(s.melodic[1].width, f->SpinWidth[1]->RoundedValue());
  EXPECT_GT(s.melodic[1].width, -50);
  EXPECT_EQ(s.melodic[4].root, f->CBoxRoot[4]->ItemIndex());
  EXPECT_EQ(s.melodic[4].root, root4);
  EXPECT_EQ(s.drum[6].sequence, f->SpinSeq[6]->RoundedValue());
  EXPECT_EQ(s.drum[6].density, f->SpinDens[6]->RoundedValue());
  EXPECT_EQ(s.drum[7].sound, f->CBoxDrum[7]->ItemIndex());
  EXPECT_GE(s.drum[7].sound, 0);
}

TEST_F(ProjectLoad, ADrumBeatPresetTakesOnlyTheDrumsAndTheSlots) {
  ProjectValue song = LoadableSong();
  const QString path = Write("Song.ztl", song);
  Open(path);
  ProjectValue preset;
  preset.Song.Settings.tempo = 200;
  preset.Song.Settings.ch10Volume = 99;
  preset.Song.Settings.trackVolume[2] = 5;
  preset.Song.Settings.trackVolume[7] = 44;
  preset.Song.Settings.drum[6].sound = 3;
  preset.Song.Cells.SetColor(0, kSkyBlue);  // a melodic cell: not taken
  preset.Song.Cells.SetNote(0, 30);
  preset.Song.Cells.SetColor(64, kSkyBlue);
  preset.Song.Cells.SetColor(song::MainCellNr(5, 8, 16), kAqua);
  preset.Song.Cells.SetColor(song::OffBeatCellNr(8, 1, 1), kFuchsia);
  preset.Song.Slot[3] = {4, 0};
  const int snapshots = f->iUndoNrMax;

  // What a drum-beat list asks of the loader.
  f->sOpenedProj = f->sProjName;
  f->sNewProjName = Write("Beat.ztl", preset);
  f->WillOpenProj = true;
  f->ProjChange = false;
  f->LoadBeat = true;
  f->LoadProjFile();
  Settle();

  ExpectRequestCleared();
  EXPECT_EQ(f->sProjName, path);
  EXPECT_EQ(f->LblProj->text(), "Project : Song.ztl");
  EXPECT_TRUE(f->ProjChange);
  EXPECT_TRUE(f->BtnCh10->IsPressed());
  EXPECT_EQ(f->iUndoNrMax, snapshots + 1);
  EXPECT_TRUE(QFile::exists(Snapshot(snapshots + 1)));
  EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
  EXPECT_EQ(f->TrackBarVol[2]->Value(), 20);
  EXPECT_EQ(f->TrackBarVol[7]->Value(), 44);
  EXPECT_EQ(f->Song.Settings.ch10Volume, 99);
  EXPECT_EQ(f->CBoxDrum[6]->ItemIndex(), 3);
  EXPECT_EQ(f->Song.Cells.Color(0), kLime);
  EXPECT_EQ(f->Song.Cells.NoteNumber(0), 60);
  EXPECT_EQ(f->Song.Cells.Color(64), kSkyBlue);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(5, 8, 16)), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(song::OffBeatCellNr(8, 1, 1)), kFuchsia);
  EXPECT_EQ(f->Song.Slot[3].Box, 4);
}

TEST_F(ProjectLoad, ColoursThatMatchNoCellColourTakeTheLastColourMatched) {
  QStringList lines = CrLfLines(project::WriteProjectBytes(LoadableSong()));
  lines[342] = "4278255360.0";  // lime, as a number
  lines[345] = "-16711936";     // lime read as a signed number: none of the seven
  lines[348] = "12345";
  lines[534] = "4284456608";
  Open(WriteLines("Odd.ztl", lines));
  EXPECT_EQ(f->Song.Cells.Color(0), kLime);
  EXPECT_EQ(f->Song.Cells.Color(1), kLime);
  EXPECT_EQ(f->Song.Cells.Color(2), kLime);
  EXPECT_EQ(f->Song.Cells.Color(64), kCadetBlue);

  // The first colour of a load that matches nothing keeps the colour of the previous load.
  lines = CrLfLines(project::WriteProjectBytes(ProjectValue()));
  lines[342] = "7";
  project::ClrNum = kTomato;
  project::MatchCellColor();
  Open(WriteLines("First.ztl", lines));
  EXPECT_EQ(f->Song.Cells.Color(0), kTomato);
  EXPECT_EQ(f->Song.Cells.Color(1), kCadetBlue);
}

TEST_F(ProjectLoad, NoteNamesFollowTheNoteNumbers) {
  const std::pair<int, const char*> names[] = {
      {60, "C4"},
      {61, "C4# / D4b"},
      {0, ""},
      {11, ""},
      {12, "C0"},
      {59, "B3"},
      {127, "G9"},
      {128, "G9# / A9b"},
      {200, "Note 200 (no MIDI note, not played)"},
      {-1, "Note -1 (no MIDI note, not played)"},
  };
  ProjectValue v;
  for (size_t i = 0; i < std::size(names); ++i)
    v.Song.Cells.SetNoteNumber(static_cast<int>(i), names[i].first);
  Open(Write("Names.ztl", v));
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(f->Song.Cells.Hint(static_cast<int>(i)), names[i].second) << names[i].first;
}

TEST_F(ProjectLoad, NotesPastTheMidiNotesOpenStaySilentAndAreSavedBackUnchanged) {
  ProjectValue v;
  v.Song.Slot[1].Box = 1;
  const int32_t notes[] = {200, -5, 60};
  for (int s = 1; s <= 3; ++s) {
    const auto n = static_cast<size_t>(song::MainCellNr(4, 1, s));
    v.Song.Cells.SetColor(n, kLime);
    v.Song.Cells.SetNote(n, notes[s - 1]);
  }
  const QString path = Write("Odd.ztl", v);
  Open(path);
  EXPECT_EQ(dialogs.messages, QStringList());
  ASSERT_EQ(f->sProjName, path);
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(f->Song.Cells.NoteNumber(song::MainCellNr(4, 1, s)), notes[s - 1]);

  // Played: the first two steps end the track's note and start none, the third plays.
  out->Clear();
  Ticks(6);
  std::vector<Bytes> onTrack4;
  for (const Bytes& m : out->Sent())
    if ((m[0] & 0x0F) == 3) onTrack4.push_back(m);
  EXPECT_EQ(
      onTrack4,
      (std::vector<Bytes>{
          {0xB3, 0x7B, 0x00}, {0xB3, 0x7B, 0x00}, {0xB3, 0x7B, 0x00}, {0x93, 60, f->TrVol[4]}}));

  // Saved again, each note line holds what the file held.
  const QString again = Path("Again.ztl");
  SaveAs(again);
  for (int s = 1; s <= 3; ++s) {
    const int line = project::line::CellColor(song::MainCellNr(4, 1, s)) + 1;
    EXPECT_EQ(FileLines(again).at(line), FileLines(path).at(line));
  }
}

TEST_F(ProjectLoad, OlderFilesGoToTheirOwnReaderAndNothingElseRuns) {
  Open(Write("Start.ztl", LoadableSong()));
  const ProjectValue before = project::GatherProject(*f);
  ASSERT_TRUE(WriteAll(Path("Old.PMO"), "Tunewrack2ProjectFile\r\n"));
  dialogs.messages.clear();
  Open(Path("Old.PMO"));
  EXPECT_EQ(dialogs.messages, QStringList{"Invalid project file!"});
  ExpectRequestCleared();
  EXPECT_EQ(project::GatherProject(*f), before);
  EXPECT_EQ(f->sProjName, Path("Start.ztl"));

  // Without a request the loader does nothing.
  f->sNewProjName = Path("Start.ztl");
  f->LoadProjFile();
  EXPECT_EQ(f->sNewProjName, Path("Start.ztl"));
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(ProjectLoad, OpenWithUnsavedChangesAsksFirstAndCancelKeepsTheSong) {
  Open(Write("Start.ztl", LoadableSong()));
  Note(2, 1, 3, 62);
  f->ProjChange = true;
  const QString other = Write("Other.ztl", ProjectValue());
  dialogs.QueueClick("SpBtnCancel");
  Open(other);
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to project Start.ztl?");
  ExpectRequestCleared();
  EXPECT_EQ(f->sProjName, Path("Start.ztl"));
  EXPECT_TRUE(f->ProjChange);

  dialogs.QueueClick("SpBtnNo");
  Open(other);
  EXPECT_EQ(f->sProjName, other);
  EXPECT_EQ(f->Song.Cells.Color(0), kCadetBlue);
  EXPECT_FALSE(f->ProjChange);
}

}  // namespace
