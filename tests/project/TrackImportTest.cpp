// Importing one track of another project file through the tracks' import buttons: what each
// kind of track brings along, the one snapshot it leaves, the files that change nothing, and
// the command's dialog and refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <algorithm>

#include "project/ProjectGather.h"
#include "project/format/CellColors.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "song/NoteCells.h"
#include "tests/audiofile/AudioFileFixture.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpinBox.h"

namespace {

using namespace project_test;
using project::ProjectValue;

// Boxes, tracks and steps count from 1 and cells from 0. The last main cell, box 8, track 12, step
// 16, is 7 * 192 + 11 * 16 + 15 = 1535.
int MainCell(int t, int k, int s) {
  return (k - 1) * 192 + (t - 1) * 16 + (s - 1);
}
// For tracks 5 to 8 only. These cells follow the main ones, the last being 1536 + 7 * 64 + 3 * 16
// + 15 = 2047.
int OffBeatCell(int t, int k, int s) {
  return 1536 + (k - 1) * 64 + (t - 5) * 16 + (s - 1);
}

// The other song: every track set apart from the others and from the window's start values,
// within the ranges of the controls.
ProjectValue OtherSong() {
  ProjectValue v;
  for (int t = 1; t <= 4; ++t) {
    v.Song.Settings.programs[t] = static_cast<uint8_t>(10 + 7 * t);
    v.Song.Settings.trackVelocity[t] = 5;  // replaced by the volume bar
    v.Song.Settings.pan[t] = static_cast<int16_t>(20 + t);
    v.Song.Settings.modulation[t] = static_cast<int16_t>(1000 + t);
    v.Song.Settings.melodic[t] = {false, t == 2, 30 + t, t % 2, t % 3, 10 + t, 8 + t};
    // The import is expected to leave note entry off, so it is on in the file to show whether the
    // flag was wrongly taken along.
    v.noteEntry[t] = true;
  }
  for (int t = 5; t <= 12; ++t) v.Song.Settings.drum[t] = {false, t == 7, 10 + t, 1 + t % 5, -t};
  for (int t = 1; t <= 12; ++t) v.Song.Settings.trackVolume[t] = 50 + t;
  const uint32_t colors[] = {kLime, kSkyBlue, kYellow, kAqua, kFuchsia, kTomato, kCadetBlue};
  for (int n = 0; n < project::kCells; ++n) {
    // Steps are 3 colours apart modulo 7 and rows shift by 3 * 16 + 1 = 49 plus the step, so
    // neighbouring steps differ in colour.
    v.Song.Cells.SetColor(n, colors[(n * 3 + n / 16) % 7]);
    if (project::HasNote(n)) {
      v.Song.Cells.SetNote(n, (n * 7) % 128);
      v.Song.Cells.SetKey(n, n / 5 % 2);
    }
  }
  // Fixed notes on the first three cells of track 1 give the note name checks something known: 60
  // and 61 have names, 11 has none.
  v.Song.Cells.SetColor(0, kLime);
  v.Song.Cells.SetNote(0, 60);
  v.Song.Cells.SetNote(1, 61);
  v.Song.Cells.SetNote(2, 11);
  return v;
}

// The song before the import with track t of `other` in place, leaving out what shows the
// selected channel.
ProjectValue WithTrack(ProjectValue song, const ProjectValue& other, int t) {
  // song is a copy, so the caller's project stays as it was and everything not assigned below is
  // expected to be unchanged.
  song.Song.Settings.trackVolume[t] = other.Song.Settings.trackVolume[t];
  if (t <= 4) {
    song.Song.Settings.programs[t] = other.Song.Settings.programs[t];
    song.Song.Settings.pan[t] = other.Song.Settings.pan[t];
    song.Song.Settings.modulation[t] = other.Song.Settings.modulation[t];
    // Tracks 2 and 3 have no density box, track 2 no width box: theirs stay unread.
    const project::MelodicTrack kept = song.Song.Settings.melodic[t];
    // This assignment overwrites density and width as well, which is why the old track had to be
    // copied before it.
    song.Song.Settings.melodic[t] = other.Song.Settings.melodic[t];
    song.noteEntry[t] = false;
    if (t == 2 || t == 3) song.Song.Settings.melodic[t].density = kept.density;
    if (t == 2) song.Song.Settings.melodic[t].width = kept.width;
    // The velocity line of the file does not count: the volume bar sets the velocity, and a muted
    // track gets 0. From OtherSong, track 3 has volume 53 and so velocity 53, while track 2 is
    // muted and gets 0.
    song.Song.Settings.trackVelocity[t] =
        other.Song.Settings.melodic[t].mute
            ? 0
            : static_cast<uint8_t>(other.Song.Settings.trackVolume[t]);
  } else {
    song.Song.Settings.drum[t] = other.Song.Settings.drum[t];
  }
  for (int k = 1; k <= 8; ++k)
    for (int s = 1; s <= 16; ++s) {
      const int n = MainCell(t, k, s);
      song.Song.Cells.SetColor(n, other.Song.Cells.Color(n));
      song.Song.Cells.SetNote(n, other.Song.Cells.NoteNumber(n));
      song.Song.Cells.SetKey(n, other.Song.Cells.Key(n));
      if (t >= 5 && t <= 8) {
        const int o = OffBeatCell(t, k, s);
        song.Song.Cells.SetColor(o, other.Song.Cells.Color(o));
      }
    }
  return song;
}

// An import selects a channel, and these members then show that channel's values. Taking them from
// the actual project leaves them out of the comparison; the selected channel itself is checked by
// the test.
void TakeChannelDisplay(ProjectValue& expected, const ProjectValue& actual) {
  expected.channel = actual.channel;
  expected.midiInstrument = actual.midiInstrument;
  expected.masterVolume = actual.masterVolume;
  expected.masterBalance = actual.masterBalance;
  expected.masterModulation = actual.masterModulation;
  expected.masterPitch = actual.masterPitch;
}

// Every test starts from a window without solo, mute or samples, with the undo number at 10 and a
// second song saved as Other.ztl. A test that changes `other` must write it again, since the saved
// file keeps the values it had at set-up.
class TrackImport : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    // No solo and no mute anywhere, no samples, and a song of its own on every cell.
    for (int t = 0; t <= 12; ++t) {
      // Index 0 stands for the separate SpBtnSoloA and SpBtnMuteA buttons, which go through the
      // same click handlers as those of the tracks.
      ui::TSpeedButton* solo = t == 0 ? f->SpBtnSoloA : f->SpBtnSolo[t];
      ui::TSpeedButton* mute = t == 0 ? f->SpBtnMuteA : f->SpBtnMute[t];
      // The handlers switch the state over, so they are called only for a button that is on: image
      // 9 is solo on, image 12 is mute on.
      if (solo->ImageIndex == 9) f->SpBtnSoloAClick(solo);
      if (mute->ImageIndex == 12) f->SpBtnMuteAClick(mute);
    }
    for (int t : {9, 10}) f->SpBtnCloseAClick(f->SpBtnCloseWave[t]);
    // The channels set up and the velocities as the volume bars give them, as after the
    // start-up.
    for (int c = 16; c >= 1; --c) {
      // Counting down leaves channel 1 selected at the end.
      f->SpinBoxCh->SetValue(c);
      f->DoChChange();
    }
    for (int t = 1; t <= 12; ++t) f->TrackBarAVolChange(f->TrackBarVol[t]);
    for (int n = 0; n < project::kCells; ++n) {
      // The cells without a note get cadet blue, with aqua on every third main cell and fuchsia on
      // every third off-beat cell. Cells with a note are recoloured just below and get notes 40 to
      // 69.
      f->Song.Cells.SetColor(n, n % 3 ? kCadetBlue : (n < 1536 ? kAqua : kFuchsia));
      if (project::HasNote(n)) {
        f->Song.Cells.SetColor(n, n % 2 ? kLime : kSkyBlue);
        f->Song.Cells.SetNoteNumber(n, static_cast<uint8_t>(40 + n % 30));
        f->Song.Cells.SetKey(n, 1);
      }
    }
    f->TimerChanging->SetEnabled(false);
    // The first import of a test therefore writes snapshot 11.
    f->iUndoNrMax = f->iUndoNr = 10;
    other = OtherSong();
    otherPath = Write("Other.ztl", other);
  }
  void TearDown() override {
    // The samples are closed while the window still exists, before the base class takes it down.
    for (int t : {9, 10}) f->SpBtnCloseAClick(f->SpBtnCloseWave[t]);
    ProjectWindow::TearDown();
  }
  QString Write(const QString& name, const ProjectValue& v) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, project::WriteProjectBytes(v)));
    return path;
  }
  // Takes lines and not a project, because the tests need files with texts that the writer would
  // not produce.
  QString WriteLines(const QString& name, const QStringList& lines) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, JoinCrLf(lines)));
    return path;
  }
  // The user clicks the import button of track t and picks `chosen` (empty: cancels).
  void Import(int t, const QString& chosen) {
    // The answer has to be queued before the click, since the dialog is asked for while the click
    // is handled. Settle then waits until the snapshot is on disk and its result is back in the
    // window.
    dialogs.QueueFile(chosen);
    QTest::mouseClick(f->BtnImport[t], Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
  }
  QString Snapshot(int n) const {
    return QDir(f->sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(n));
  }
  // Whether every channel was set up, 1 to 16 in order, with no other program between.
  bool SetUpAllChannels() {
    // Only program changes are collected: status 0xC0 to 0xCF, whose low four bits hold the
    // channel less one, so 0xC4 is channel 5. Other kinds of message between them do not matter.
    std::vector<int> channels;
    for (const Bytes& m : out->Sent())
      if ((m[0] & 0xF0) == 0xC0) channels.push_back((m[0] & 0x0F) + 1);
    const std::vector<int> all = Channels1To16();
    // The search wants 1 to 16 as one unbroken run; program changes before or after the run are
    // allowed.
    return std::search(channels.begin(), channels.end(), all.begin(), all.end()) != channels.end();
  }
  bool SentProgram(int channel, int program) {
    // Channel 3 is looked for as status 0xC2 with the program in the second byte; the size is
    // checked first because that byte is read.
    for (const Bytes& m : out->Sent())
      if (m.size() >= 2 && m[0] == 0xC0 + channel - 1 && m[1] == program) return true;
    return false;
  }

  ProjectValue other;
  QString otherPath;
};

// The twelve imports go into the same window one after another. `before` is gathered anew each
// time, so the expected song holds the tracks already imported, and a later import that disturbed
// one of them would fail.
TEST_F(TrackImport, EveryTrackArrivesWholeAndAloneWithOneSnapshot) {
  for (int t = 1; t <= 12; ++t) {
    SCOPED_TRACE(t);
    const ProjectValue before = project::GatherProject(*f);
    const int undo = f->iUndoNrMax;
    // Messages of the previous track must not count as this import's channel set-up.
    out->Clear();
    Import(t, otherPath);

    EXPECT_EQ(dialogs.messages, QStringList());
    const ProjectValue after = project::GatherProject(*f);
    ProjectValue expected = WithTrack(before, other, t);
    TakeChannelDisplay(expected, after);
    // The parts are compared one by one ahead of the whole project, so that a failure tells which
    // part is wrong.
    EXPECT_TRUE(project::SameFileCells(after.Song.Cells, expected.Song.Cells));
    EXPECT_TRUE(after.Song.Settings.melodic == expected.Song.Settings.melodic);
    EXPECT_TRUE(after.Song.Settings.drum == expected.Song.Settings.drum);
    EXPECT_TRUE(after.Song.Settings.trackVolume == expected.Song.Settings.trackVolume);
    EXPECT_TRUE(after.Song.Settings.trackVelocity == expected.Song.Settings.trackVelocity);
    EXPECT_TRUE(after == expected);

    // The channel of a melodic track is set up with its program; a drum track selects track 1.
    EXPECT_EQ(f->SpinBoxCh->RoundedValue(), t <= 4 ? t : 1);
    EXPECT_TRUE(f->SpBtnTrack[t <= 4 ? t : 1]->IsPressed());
    EXPECT_TRUE(SetUpAllChannels());
    if (t <= 4) {
      EXPECT_TRUE(SentProgram(t, other.Song.Settings.programs[t]));
    }
    // The import is over: no track is marked as being imported and the timer is not left running.
    EXPECT_EQ(f->iTrImp, 0);
    EXPECT_FALSE(f->TimerChanging->Enabled());
    EXPECT_EQ(f->iUndoNrMax, undo + 1);
    EXPECT_EQ(f->iUndoNr, undo + 1);
    EXPECT_EQ(f->sUndoProjName, Snapshot(undo + 1));
    EXPECT_TRUE(f->ProjChange);
    // The snapshot must hold the song after the import and not before it, so its cells are read
    // back from the disk.
    EXPECT_TRUE(project::SameFileCells(
        project::ReadProjectBytes(ReadAll(Snapshot(undo + 1))).value.Song.Cells, after.Song.Cells));
  }
  // The note names come with the notes.
  EXPECT_EQ(f->Song.Cells.Hint(0), "C4");
  EXPECT_EQ(f->Song.Cells.Hint(1), "C4# / D4b");
  EXPECT_EQ(f->Song.Cells.Hint(2), "");
  // The lines of the last imported file stay in LBoxImp; after a refused file it is empty.
  EXPECT_EQ(f->LBoxImp.size(), 3541);
}

// An import that merely clicked the buttons would fail the second and fourth case, where the state
// is already the one in the file and has to stay. The first and third case go from mute to solo
// and back.
TEST_F(TrackImport, SoloAndMuteFollowTheFileFromEitherState) {
  struct Case {
    bool soloBefore, soloInFile, muteBefore, muteInFile;
  };
  // Solo on clears the track's mute and mute on clears its solo, so a file holds one of them.
  for (const Case c : {Case{false, true, true, false}, Case{true, true, false, false},
                       Case{true, false, false, true}, Case{false, false, true, true}}) {
    ui::TSpeedButton* solo = f->SpBtnSolo[6];
    ui::TSpeedButton* mute = f->SpBtnMute[6];
    // A click changes the state over, so it is made only where the button does not yet stand as
    // the case wants.
    if ((solo->ImageIndex == 9) != c.soloBefore) f->SpBtnSoloAClick(solo);
    if ((mute->ImageIndex == 12) != c.muteBefore) f->SpBtnMuteAClick(mute);
    other.Song.Settings.drum[6].solo = c.soloInFile;
    other.Song.Settings.drum[6].mute = c.muteInFile;
    Import(6, Write("Solo.ztl", other));
    EXPECT_EQ(solo->ImageIndex == 9, c.soloInFile);
    EXPECT_EQ(mute->ImageIndex == 12, c.muteInFile);
  }
}

// Repeating an import changes nothing in the song but still counts as a step of its own: snapshots
// 11 and 12 are both written and have the same bytes.
TEST_F(TrackImport, TheSameImportTwiceGivesTheSameSongAndTwoSnapshots) {
  Import(3, otherPath);
  const ProjectValue once = project::GatherProject(*f);
  Import(3, otherPath);
  EXPECT_TRUE(project::GatherProject(*f) == once);
  EXPECT_EQ(f->iUndoNrMax, 12);
  ASSERT_TRUE(QFileInfo::exists(Snapshot(11)));
  EXPECT_EQ(ReadAll(Snapshot(11)), ReadAll(Snapshot(12)));
}

TEST_F(TrackImport, SamplesOfTracksNineAndTenComeAlongOrAreReportedMissing) {
  const QString kick = Path("Kick.wav");
  ASSERT_TRUE(WriteWave(kick, 8000));
  other.sample9 = other.sample10 = kick;
  const QString with = Write("Samples.ztl", other);
  // The file for the second half names a missing sample for track 9 and none for track 10.
  other.sample9 = Path("gone/Snare.wav");
  other.sample10.clear();
  const QString without = Write("NoSamples.ztl", other);

  for (int t : {9, 10}) {
    SCOPED_TRACE(t);
    Import(t, with);
    EXPECT_EQ(dialogs.messages, QStringList());
    EXPECT_TRUE(f->HasWaveSample(t));
    EXPECT_EQ(f->LblWave[t]->text(), "Kick.wav");
    // The drum sound list is disabled while the track plays a sample and comes back once the
    // sample is unloaded.
    EXPECT_FALSE(f->CBoxDrum[t]->isEnabled());
  }
  // The samples are unloaded; the missing one is reported and the import goes on.
  Import(9, without);
  Import(10, without);
  // One message for the two imports: the missing file of track 9 is named without its folder, and
  // an empty sample name on track 10 is not reported.
  EXPECT_EQ(dialogs.messages, QStringList{"File Snare.wav could not be found!"});
  for (int t : {9, 10}) {
    EXPECT_FALSE(f->HasWaveSample(t));
    EXPECT_TRUE(f->LblWave[t]->text().isEmpty());
    EXPECT_TRUE(f->CBoxDrum[t]->isEnabled());
    EXPECT_EQ(f->CBoxDrum[t]->ItemIndex(), other.Song.Settings.drum[t].sound);
  }
  // Two imports for each of the two tracks lead from 10 to 14, so the one with the missing sample
  // left its snapshot too.
  EXPECT_EQ(f->iUndoNrMax, 14);
}

TEST_F(TrackImport, ADrumSoundTheListDoesNotHaveKeepsTheTracksSound) {
  ui::TComboBox* box = f->CBoxDrum[7];
  box->SetItemIndex(5);
  // Without this the test could not tell a kept sound from one that the song never had.
  ASSERT_EQ(f->Song.Settings.drum[7].sound, 5);
  const uint8_t key = f->dP[7].load();
  // The values lie just below the list, just past its last entry and far outside it.
  for (const int32_t sound : {-1, static_cast<int32_t>(box->count()), 1000}) {
    SCOPED_TRACE(sound);
    other.Song.Settings.drum[7] = {false, false, sound, 4, -9};
    Import(7, Write("Sound.ztl", other));
    EXPECT_EQ(dialogs.messages, QStringList());
    EXPECT_EQ(box->ItemIndex(), 5);
    // Only the sound is refused; sequence 4 and density -9 from the same file are taken over.
    EXPECT_EQ(f->Song.Settings.drum[7], (song::DrumTrack{false, false, 5, 4, -9}));
    EXPECT_EQ(f->dP[7].load(), key);
  }
}

TEST_F(TrackImport, UnknownColourNumbersTakeTheColourMatchedBeforeThem) {
  QStringList lines = CrLfLines(project::WriteProjectBytes(other));
  const auto line = [](int cell) { return project::line::CellColor(cell); };
  // The import reads the main row from box 1 to box 8 and then the off-beat row, and a number that
  // matches no colour repeats the last match. So 123 on step 3 becomes the aqua of step 2, and 12
  // on the first off-beat step becomes the sky blue of box 8, step 16.
  lines[line(MainCell(5, 1, 1))] = "7";  // the first of the import: the last match before it
  lines[line(MainCell(5, 1, 2))] = "4278255615";
  lines[line(MainCell(5, 1, 3))] = "123";
  lines[line(MainCell(5, 8, 16))] = "4287090411";
  lines[line(OffBeatCell(5, 1, 1))] = "12";  // follows the last main cell
  // Colours are read as floating point values, so the form with ".0" still matches tomato.
  lines[line(OffBeatCell(5, 1, 2))] = "4294927175.0";
  // CellClr keeps the last match from one import to the next, so it is set here to give the first
  // cell a known colour to fall back on.
  project::CellClr = kYellow;
  Import(5, WriteLines("Colours.ztl", lines));
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(f->Song.Cells.Color(MainCell(5, 1, 1)), kYellow);
  EXPECT_EQ(f->Song.Cells.Color(MainCell(5, 1, 2)), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(MainCell(5, 1, 3)), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(OffBeatCell(5, 1, 1)), kSkyBlue);
  EXPECT_EQ(f->Song.Cells.Color(OffBeatCell(5, 1, 2)), kTomato);
}

TEST_F(TrackImport, NotesPastTheMidiNotesArriveAsTheyStandAndStaySilent) {
  // 128 still gets a name although MIDI notes end at 127; 200 and -7 are described as not played.
  const std::pair<int32_t, const char*> odd[] = {
      {200, "Note 200 (no MIDI note, not played)"},
      {-7, "Note -7 (no MIDI note, not played)"},
      {128, "G9# / A9b"},
  };
  for (int s = 1; s <= 3; ++s) {
    const auto n = static_cast<size_t>(MainCell(1, 1, s));
    other.Song.Cells.SetColor(n, kLime);
    other.Song.Cells.SetNote(n, odd[s - 1].first);
  }
  Import(1, Write("Odd.ztl", other));
  EXPECT_EQ(dialogs.messages, QStringList());
  const QStringList snapshot = FileLines(Snapshot(11));
  for (int s = 1; s <= 3; ++s) {
    const int n = MainCell(1, 1, s);
    EXPECT_EQ(f->Song.Cells.NoteNumber(n), odd[s - 1].first);
    EXPECT_EQ(f->Song.Cells.Hint(n), odd[s - 1].second);
    // The note stands on the line after the cell's colour, and the snapshot must hold it
    // unchanged, without cutting it to the MIDI range.
    EXPECT_EQ(snapshot.at(project::line::CellColor(n) + 1), QString::number(odd[s - 1].first));
  }
  // Played, the three steps end the track's note and start none.
  out->Clear();
  Ticks(6);
  // 0x90 is a note-on for channel 1, the channel of track 1; the second byte, shown on failure, is
  // the note.
  for (const Bytes& m : out->Sent()) EXPECT_NE(m[0], 0x90) << int(m[1]);
}

// A file is checked through before any of it reaches the song, so even an error on a late line
// such as 3413 leaves song, MIDI output, import lines and undo number as they were.
TEST_F(TrackImport, AFileThatWillNotImportLeavesTheSongAsItWas) {
  struct Case {
    const char* what;
    int track;
    std::function<void(QStringList&)> change;
    QString message;
  };
  auto set = [](int n, const char* text) {
    return [=](QStringList& l) { l[n] = QString::fromUtf8(text); };
  };
  const QString invalid = "Invalid project file!";
  // A bad value is reported with the file's name, the line and the reason; a wrong length or
  // header gives the first sentence alone.
  const QString at = invalid + "\n\"Bad.ztl\", line ";
  const Case cases[] = {
      {"3540 lines", 1, [](QStringList& l) { l.removeLast(); }, invalid},
      {"3542 lines", 5, [](QStringList& l) { l << "0"; }, invalid},
      {"header case", 2, set(0, "zentrillo7ProjectFile"), invalid},
      {"header blank", 9, set(0, "Zentrillo7ProjectFile "), invalid},
      // After the settings: nothing of them is taken, no old cell is moved by the new root.
      {"colour of box c, step 5", 3, set(1090, "abc"),
       at + "1090: 'abc' is not a valid floating point value"},
      {"note", 1, set(343, "C4"), at + "343: 'C4' is not a valid integer value"},
      {"root", 2, set(197, "C4"), at + "197: 'C4' is not a valid integer value"},
      {"last off-beat", 8, set(3413, ""), at + "3413: '' is not a valid floating point value"},
      {"sequence", 10, set(312, "two"), at + "312: 'two' is not a valid integer value"},
  };
  const QStringList good = CrLfLines(project::WriteProjectBytes(other));
  QFile::remove(Snapshot(11));  // left by an import of an earlier test in this process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList lines = good;
    c.change(lines);
    const QString path = WriteLines("Bad.ztl", lines);
    const ProjectValue before = project::GatherProject(*f);
    out->Clear();
    // The dialog service collects its messages, so those of the previous case are dropped before
    // the exact comparison below.
    dialogs.messages.clear();
    Import(c.track, path);
    EXPECT_EQ(dialogs.messages, QStringList{c.message});
    EXPECT_TRUE(project::GatherProject(*f) == before);
    EXPECT_TRUE(out->Sent().empty());
    EXPECT_EQ(f->iTrImp, 0);
    EXPECT_TRUE(f->LBoxImp.isEmpty());
    // Still 10 in every round, since no refused file may use up an undo number.
    EXPECT_EQ(f->iUndoNrMax, 10);
    EXPECT_FALSE(QFileInfo::exists(Snapshot(11)));
  }
}

TEST_F(TrackImport, TheButtonsAskForAProjectFileAndRefuseWhatCannotBeImported) {
  for (int t = 1; t <= 12; ++t) {
    EXPECT_TRUE(f->PanelTrBtns[t]->isAncestorOf(f->BtnImport[t]));
    EXPECT_EQ(f->BtnImport[t]->toolTip(), QStringLiteral("Import track %1").arg(t));
    // Tags count from 0 and tracks from 1.
    EXPECT_EQ(f->BtnImport[t]->Tag, t - 1);
  }
  const ProjectValue before = project::GatherProject(*f);
  // Run after each refused or cancelled attempt, always against the project gathered before the
  // first one.
  auto unchanged = [&] {
    EXPECT_TRUE(project::GatherProject(*f) == before);
    EXPECT_EQ(f->iTrImp, 0);
    EXPECT_EQ(f->iUndoNrMax, 10);
  };

  Import(4, QString());  // cancelled
  ASSERT_EQ(dialogs.fileDialogs.size(), 1);
  EXPECT_EQ(dialogs.fileDialogs[0].filter, "Project file (*.ztl)");
  EXPECT_EQ(dialogs.messages, QStringList());
  unchanged();

  Import(4, Path("Missing.ztl"));
  EXPECT_EQ(dialogs.messages, QStringList{"Project file not exists!"});
  unchanged();

  f->AddProgress = true;
  // These clicks queue no file because no dialog should open. The flag is cleared right after each
  // click, so that it does not reach the next step.
  QTest::mouseClick(f->BtnImport[4], Qt::LeftButton, {}, QPoint(2, 2));
  f->AddProgress = false;
  f->WillOpenProj = true;
  QTest::mouseClick(f->BtnImport[4], Qt::LeftButton, {}, QPoint(2, 2));
  f->WillOpenProj = false;
  // The two dialogs are those of the cancelled import and the missing file. AddProgress brings the
  // busy message, while WillOpenProj refuses without a word, so one message is added for the two
  // clicks.
  EXPECT_EQ(dialogs.fileDialogs.size(), 2);
  EXPECT_EQ(dialogs.messages.mid(1), QStringList{"Zentrillo is busy. Adding process is running."});
  unchanged();

  // Another extension is looked for as ".ztl"; a playing song stops first.
  PlayingWithoutTicks();
  // Other.pmo does not exist; the import succeeds because the name becomes Other.ztl, which set-up
  // wrote.
  Import(4, Path("Other.pmo"));
  EXPECT_FALSE(f->IsPlaying());
  // With the song playing, the import waits for the stop and runs as a later step, and WillImport
  // is cleared again once it is done.
  EXPECT_TRUE(steps.contains("ImportTrackFromProject"));
  EXPECT_FALSE(f->WillImport);
  // Still the two messages from above, so this import reported nothing.
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(f->iUndoNrMax, 11);
  EXPECT_EQ(f->OpenImpDlgFileName, otherPath);
  EXPECT_EQ(f->CBoxRoot[4]->ItemIndex(), other.Song.Settings.melodic[4].root);

  // A file named in capitals is found under its own name.
  other.Song.Settings.melodic[4].root = 50;
  // Root 50 is in this file alone, Other.ztl having 34, so the list below proves which of the two
  // was read.
  const QString upper = Write("Upper.ZTL", other);
  Import(4, upper);
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(f->OpenImpDlgFileName, upper);
  EXPECT_EQ(f->CBoxRoot[4]->ItemIndex(), 50);
}

}  // namespace
