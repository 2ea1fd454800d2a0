// Lyric editing on the sheet, reached by mouse presses on the sheet image, with a scripted lyric
// dialog and a scripted main window; what is written is read back by midicsv.
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <sstream>

#include "tests/viewer/notation/WriteSupport.h"
#include "tests/viewer/sheetview/PanelFixture.h"
#include "viewer/sheetview/LyricEditing.h"

namespace {

using clefwarden::TLyricDialog;
using clefwarden::TLyricEditHost;
using clefwarden::TSheetLyricEditor;
using sheet_fixtures::Bytes;
using sheet_fixtures::PanelFixture;

// The dialog as a script: every showing runs the next step (none left: cancelled).
struct TScriptedDialog : TLyricDialog {
  // A default answer confirms with the text as it was shown, so pushing {} means pressing OK
  // without typing.
  struct TAnswer {
    bool confirm = true;
    std::optional<QByteArray> lyrics;  // what the user leaves in the box; unset: unchanged
    bool reinvoke = false;
    bool jump = false;  // the Next button
  };
  // Taken when the dialog opens, before the answer changes the text, so it holds what the editor
  // offered and where it put the dialog.
  struct TShown {
    int t;
    QByteArray text;
    QPoint pos;
  };
  void SetLyrics(int startTime, const QByteArray& lyrics) override {
    t = startTime;
    text = lyrics;
  }
  QByteArray Lyrics() const override { return text; }
  bool Confirmed() const override { return confirmed; }
  bool Reinvoke() const override { return reinvoke; }
  // The placement test computes with this size: 348 wide, 221 high.
  QSize DialogSize() const override { return {348, 221}; }
  QPoint DialogPos() const override { return pos; }
  void MoveDialog(QPoint topLeft) override { pos = topLeft; }
  void ShowModal() override {
    shown.push_back({t, text, pos});
    // Cancelled is the default, so a walk from chord to chord ends by itself once the script has
    // run out.
    confirmed = false;
    if (answers.empty()) return;
    const TAnswer a = answers.front();
    answers.pop_front();
    confirmed = a.confirm;
    reinvoke = a.reinvoke;
    if (a.lyrics) text = *a.lyrics;
    // The pointer leads to the host's flag, which the editor reads through JumpFlag. The Next
    // button thus reaches the editor by way of the host, not through the dialog's own interface.
    if (a.jump && jump) *jump = true;
  }
  void ShowPlaying() override { ++playingShown; }

  std::deque<TAnswer> answers;
  std::vector<TShown> shown;
  bool* jump = nullptr;
  int t = 0;
  QByteArray text;
  QPoint pos;
  bool confirmed = false;
  bool reinvoke = false;
  int playingShown = 0;
};

// Stands in for the main window: it counts or records what the editor asks for. The two flags go
// out by reference, so the editor can clear them and a test can see that it did.
struct TScriptedHost : TLyricEditHost {
  bool AddingWords() const override { return adding; }
  bool RemovingLyrics() const override { return removing; }
  bool& JumpFlag() override { return jump; }
  bool& AutoPlayFlag() override { return autoPlay; }
  void ClickPlay() override { ++plays; }
  void ExitLyricsEditing() override {
    ++exits;
    if (onExit) onExit();
  }
  void ReloadMidi(bool saved) override {
    ++reloads;
    reloadsSaved.push_back(saved);
    if (onReload) onReload();
  }
  // An empty list gives an empty string here, but DropFirstWord needs a list with at least one
  // word.
  QString FirstWord() const override { return words.value(0); }
  bool WordsEmpty() const override { return words.isEmpty(); }
  void DropFirstWord() override { words.removeFirst(); }
  void LocatePositionBar(int tick) override { bars.push_back(tick); }
  void ShowWarning(const QString& text, const QString& reason) override {
    warnings << text;
    reasons << reason;
  }
  bool AskYesNo(const QString& text) override {
    asked << text;
    return answerYes;
  }

  bool adding = false, removing = false, jump = false, autoPlay = false, answerYes = false;
  QStringList words, warnings, reasons, asked;
  int plays = 0, exits = 0, reloads = 0;
  std::vector<bool> reloadsSaved;
  std::vector<int> bars;
  // Unset hooks do nothing. A test sets one where the editor depends on the window's reaction,
  // such as leaving edit mode or rebuilding the sheet.
  std::function<void()> onExit, onReload;
};

using TLyricList = std::vector<std::pair<int, std::string>>;

// The lyric events midicsv finds in a file: tick and text.
// `track` counts the file's chunks from 1, as midicsv does.
TLyricList CsvLyrics(const QString& path, int track) {
  TLyricList out;
  const std::optional<std::string> csv = write_support::Midicsv(path);
  if (!csv) return out;
  std::istringstream lines(*csv);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(", Lyric_t, \"");
    if (at == std::string::npos || std::stoi(line) != track) continue;
    const size_t tickStart = line.find(", ") + 2;
    const int tick = std::stoi(line.substr(tickStart, at - tickStart));
    const size_t textStart = at + 12;
    // The closing quote is searched from the end, so a quote inside the lyric doesn't cut it
    // short.
    out.emplace_back(tick, line.substr(textStart, line.rfind('"') - textStart));
  }
  return out;
}

bool HaveMidicsv() {
  return !QStandardPaths::findExecutable("midicsv").isEmpty();
}

class LyricEditing : public PanelFixture {
 protected:
  LyricEditing() {
    Editor().SetHost(&host);
    Editor().SetDialog(&dialog);
    dialog.jump = &host.jump;
    // The area is read through the fixture at each call, so a test can change workArea between two
    // clicks without setting it again.
    Editor().SetWorkArea([this] { return workArea; });
  }

  TSheetLyricEditor& Editor() { return panel->LyricEditing(); }
  const clefwarden::TMusicNotes& Notes() const { return panel->Notes(); }

  // The song goes to disk as well as into the panel, because the saving tests compare the file
  // itself. The path is the same each time, so a second call replaces a file that earlier edits
  // have changed.
  void BuildSong(const Bytes& bytes) {
    const QString path = dir.filePath(QStringLiteral("song.mid"));
    write_support::WriteBytes(path, bytes);
    Build(bytes, path);
  }
  // The last chord of the first staff.
  int LastChordOfFirstStaff() const {
    // Looks one chord ahead and stops when that chord is on another staff. The song must therefore
    // be long enough to have a chord on a second staff.
    int n = 0;
    while (Chord(n + 1).staff == 0) ++n;
    return n;
  }
  void EnterTrack(int track) { ASSERT_TRUE(Editor().SetLyricsEditMode(true, track)); }

  // The n-th chord of the sheet (staff, symbol, time, x in image pixels).
  struct TChordAt {
    // Staff 0 with symbol -1 is the place before the first symbol, from which GetNextSymbolInfo
    // finds the first chord.
    int staff = 0, symbol = -1, t = -1, x = 0;
  };
  TChordAt Chord(int n) const {
    TChordAt at;
    at.staff = 0;
    // Chord(0) takes one step and Chord(2) three, each starting from the chord just found. Past
    // the last chord the test is marked as failed and the last chord found is returned.
    for (int i = 0; i <= n; ++i) {
      TChordAt next;
      if (!panel->LyricEditing().GetNextSymbolInfo(at.staff, at.symbol, next.staff, next.symbol,
                                                   next.t, next.x)) {
        ADD_FAILURE() << "no chord " << n;
        return at;
      }
      at = next;
    }
    return at;
  }
  // Two pixels right of the chord's x and halfway down its staff, so the press falls inside the
  // staff's vertical range.
  QPoint PointOf(const TChordAt& chord) const {
    int top = 0, bottom = 0;
    panel->GetStaffVerticalRange(chord.staff, top, bottom);
    return {chord.x + 2, (top + bottom) / 2};
  }
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(panel->SheetImage(), button, {}, at);
    QTest::mouseRelease(panel->SheetImage(), button, {}, at);
  }
  void Click(int n) { Press(PointOf(Chord(n))); }

  // Reads the MIDI file's own tracks, while SheetLyrics reads the list the sheet draws from. An
  // edit has to reach both.
  QByteArray LyricAt(int track, int t) const {
    return Notes().MidiFile()->Tracks()[size_t(track)].GetALyric(t);
  }
  // The sheet's lyric list of the shown track: time and text.
  TLyricList SheetLyrics() const {
    TLyricList out;
    const auto& lyrics = Notes().Lyrics();
    // In edit mode the sheet holds a single track, so its lyrics are in slot 0 whatever the
    // track's number in the file. A null slot means no lyrics.
    if (lyrics.empty() || !lyrics[0]) return out;
    for (const auto& l : *lyrics[0]) out.emplace_back(l->StartTime(), l->Text().toStdString());
    return out;
  }

  QTemporaryDir dir;
  TScriptedDialog dialog;
  TScriptedHost host;
  QRect workArea{0, 0, 4000, 4000};
};

TEST_F(LyricEditing, OutsideEditModeALeftPressReportsItsTickAndARightPressNothing) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  std::vector<int> reported;
  Editor().OnSheetMouseDown = [&](int t) { reported.push_back(t); };
  const TChordAt third = Chord(2);
  Press(PointOf(third), Qt::RightButton);
  EXPECT_TRUE(reported.empty());
  Press(PointOf(third));
  // The last pixel row of the image is below the staffs, and a press there is reported as tick -1.
  Press(QPoint(10, panel->SheetImage()->height() - 1));
  EXPECT_EQ(reported, (std::vector<int>{third.t, -1}));
  EXPECT_TRUE(dialog.shown.empty());
}

TEST_F(LyricEditing, InEditModeOnlyALeftPressOnAStaffOpensTheDialog) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(0);
  Press(PointOf(Chord(1)), Qt::RightButton);
  Press(QPoint(10, panel->SheetImage()->height() - 1));
  EXPECT_TRUE(dialog.shown.empty());
  Press(PointOf(Chord(1)));
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].t, 96);
  EXPECT_EQ(dialog.shown[0].text, "kle");
  EXPECT_EQ(host.bars, std::vector<int>{96});
}

TEST_F(LyricEditing, EditModeShowsTheOneTrackAndPaintsTheEditingNote) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(1);
  EXPECT_TRUE(options->isLyricsEditing);
  EXPECT_EQ(options->tracks, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Notes().Tracks().size(), 1u);
  // This is the track's index in the file, not in the sheet, where the one remaining track has
  // index 0.
  EXPECT_EQ(Notes().EditingLyricsTrack(), 1);
  // Out of range: nothing changes.
  EXPECT_FALSE(Editor().SetLyricsEditMode(true, 4));
  EXPECT_EQ(Notes().EditingLyricsTrack(), 1);
}

TEST_F(LyricEditing, TrackFortyOfFortyFiveIsTheOnlyOneShown) {
  std::vector<midi_bytes::Track> chunks(1);
  chunks[0].Tempo(0, 500000).End();
  for (int t = 0; t < 45; ++t) {
    midi_bytes::Track track;
    // Track t plays note 40 + t, so the note tells the tracks apart. The channel can't: tracks 8,
    // 24 and 40 all use channel 8.
    track.On(0, uint8_t(t % 16), uint8_t(40 + t)).Off(96, uint8_t(t % 16), uint8_t(40 + t)).End();
    chunks.push_back(track);
  }
  BuildSong(midi_bytes::Smf(1, 96, chunks));
  const size_t paintsBefore = paints.size();
  EnterTrack(40);
  EXPECT_GT(paints.size(), paintsBefore);
  ASSERT_EQ(options->tracks.size(), 45u);
  for (size_t i = 0; i < 45; ++i) EXPECT_EQ(options->tracks[i], i == 40) << i;
  ASSERT_EQ(Notes().Tracks().size(), 1u);
  EXPECT_EQ(Notes().Tracks()[0].Notes().front().NoteNumber, 80);
}

TEST_F(LyricEditing, TheDialogStaysBesideTheClickAndInsideTheWorkArea) {
  BuildSong(sheet_fixtures::LongSong(24));
  EnterTrack(0);
  QWidget* image = panel->SheetImage();
  auto globalOf = [&](QPoint p) { return image->mapToGlobal(p); };

  // 30 pixels from the screen's left edge: left 0.
  const TChordAt first = Chord(0);
  const QPoint firstAt = PointOf(first);
  // Shifts the window by the difference between 30 and the click's present x on the screen. The
  // assertion after it confirms that the window really moved there.
  window->move(window->x() + 30 - globalOf(firstAt).x(), window->y());
  ASSERT_EQ(globalOf(firstAt).x(), 30);
  int top = 0, bottom = 0;
  panel->GetStaffVerticalRange(0, top, bottom);
  Press(firstAt);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].pos.x(), 0);
  EXPECT_EQ(dialog.shown[0].pos.y(), globalOf(QPoint(0, bottom)).y());

  // Near the right edge: flush with the work area's right edge.
  const TChordAt chord = Chord(LastChordOfFirstStaff());
  ASSERT_GT(globalOf(QPoint(chord.x, 0)).x(), 300);
  // Leaves 100 pixels right of the chord, too few for a dialog 348 wide. The chord stands beyond
  // 300, so the area is wider than 400 and the dialog still fits into it.
  workArea = QRect(0, 0, globalOf(QPoint(chord.x, 0)).x() + 100, 4000);
  Press(PointOf(chord));
  ASSERT_EQ(dialog.shown.size(), 2u);
  // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
  // the + 1.
  EXPECT_EQ(dialog.shown[1].pos.x() + 348, workArea.right() + 1);

  // Near the bottom: above the staff.
  int staff = 0;
  // Looks for the first staff with at least 221 pixels of screen above it, enough for the dialog
  // to stand there. The next work area leaves 50 pixels below that staff, which is too few.
  for (; staff < int(Notes().Staffs().size()); ++staff) {
    panel->GetStaffVerticalRange(staff, top, bottom);
    if (globalOf(QPoint(0, top)).y() - 221 >= 0) break;
  }
  const int staffTop = globalOf(QPoint(0, top)).y();
  ASSERT_LE(staffTop - 221, panel->height() - 40);
  workArea = QRect(0, 0, 4000, globalOf(QPoint(0, bottom)).y() + 50);
  Press(QPoint(chord.x + 2, (top + bottom) / 2));
  ASSERT_EQ(dialog.shown.size(), 3u);
  EXPECT_EQ(dialog.shown[2].pos.y(), staffTop - 221);

  // A work area lower than the panel rule's answer: the dialog is still inside it.
  workArea = QRect(0, 500, 4000, 300);
  Press(QPoint(chord.x + 2, (top + bottom) / 2));
  ASSERT_EQ(dialog.shown.size(), 4u);
  EXPECT_TRUE(workArea.contains(QRect(dialog.shown[3].pos, QSize(348, 221))));
}

TEST_F(LyricEditing, AnUnchangedTextStoresAndCountsNothing) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(0);
  // Writes the song as it stands in memory and returns the bytes, so the comparison covers the
  // whole file and not just the lyrics.
  auto written = [this](const char* name) {
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(Notes().MidiFile()->Write(path));
    return write_support::ReadBytes(path);
  };
  const QByteArray before = written("before.mid");
  dialog.answers.push_back({});
  Click(4);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(Notes().CounterEdited(), 0);
  EXPECT_EQ(written("after.mid"), before);
}

TEST_F(LyricEditing, EditsKeepTheSheetsListInTimeOrderAndReachTheFile) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(0);
  struct TStep {
    int chord;
    const char* typed;
  };
  // Take out the second and the last, put them back (between two, after the last), replace one.
  const TStep steps[] = {{1, ""}, {15, ""}, {1, "na"}, {15, "end"}, {2, "TWIN"}};
  for (const TStep& s : steps) {
    // An empty text is still a set answer: it clears the box and so takes the lyric out. An unset
    // one would leave the box as it was.
    dialog.answers.push_back({true, QByteArray(s.typed)});
    Click(s.chord);
  }
  // Each step counts as one edit, removals included. The list goes from 16 lyrics down to 14 and
  // back to 16, and the replacement leaves its length alone.
  EXPECT_EQ(Notes().CounterEdited(), 5);
  const TLyricList sheet = SheetLyrics();
  ASSERT_EQ(sheet.size(), 16u);
  // Strictly less, so a lyric put back beside an old one at the same tick would fail as well as
  // one in the wrong place.
  for (size_t i = 1; i < sheet.size(); ++i) EXPECT_LT(sheet[i - 1].first, sheet[i].first);
  EXPECT_EQ(sheet[1], (std::pair<int, std::string>{96, "na"}));
  EXPECT_EQ(sheet[2], (std::pair<int, std::string>{192, "TWIN"}));
  EXPECT_EQ(sheet[15], (std::pair<int, std::string>{1440, "end"}));
  // The staff shows what the list holds.
  const auto* shown = Notes().Staffs()[0]->Lyrics();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)[1]->Text(), QStringLiteral("na"));

  // Skips late on purpose of order: the checks of the sheet above have run by now, and only the
  // reading back needs the tool.
  if (!HaveMidicsv()) GTEST_SKIP() << "midicsv is not installed";
  const QString saved = dir.filePath(QStringLiteral("saved.mid"));
  ASSERT_TRUE(Editor().SaveAsMidiFile(saved));
  EXPECT_EQ(Notes().CounterEdited(), 0);
  // midicsv counts chunks from 1 and this song's first track is its second chunk, so track 0 is 2
  // here.
  const TLyricList written = CsvLyrics(saved, 2);
  ASSERT_EQ(written.size(), 16u);
  EXPECT_EQ(written[1], (std::pair<int, std::string>{96, "na"}));
  EXPECT_EQ(written[2], (std::pair<int, std::string>{192, "TWIN"}));
  EXPECT_EQ(written[15], (std::pair<int, std::string>{1440, "end"}));
  EXPECT_EQ(Notes().MidiFile()->FileName(), saved);
}

TEST_F(LyricEditing, RemoveModeWithJumpKeepsTheLyricWithoutItDeletesIt) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(0);
  host.removing = true;
  TScriptedDialog::TAnswer next;
  next.jump = true;
  dialog.answers.push_back(next);
  Click(3);
  EXPECT_EQ(dialog.shown.back().text, "Delete lyrics: kle");
  EXPECT_EQ(LyricAt(0, 288), "kle");
  // The editor has cleared the flag, so the next OK on the same chord deletes the lyric instead of
  // passing over it.
  EXPECT_FALSE(host.jump);
  EXPECT_EQ(Notes().CounterEdited(), 0);

  dialog.answers.push_back({});
  Click(3);
  EXPECT_EQ(LyricAt(0, 288), "");
  EXPECT_EQ(SheetLyrics().size(), 15u);
  EXPECT_EQ(Notes().CounterEdited(), 1);
}

TEST_F(LyricEditing, AddingWalksChordByChordAcrossStaffsUntilCancelled) {
  BuildSong(sheet_fixtures::LongSong(24));
  EnterTrack(0);
  ASSERT_GT(Notes().Staffs().size(), 1u);
  // Starting at the staff's last chord makes the very next step cross to another staff.
  const int n = LastChordOfFirstStaff();
  host.adding = true;
  host.autoPlay = true;
  host.words = {"Hel", "lo ", "world "};
  // The script is OK, Next, Cancel. The third value asks for the dialog to come back at the
  // following chord.
  dialog.answers.push_back({true, {}, true});
  TScriptedDialog::TAnswer jump{true, {}, true, true};
  dialog.answers.push_back(jump);
  dialog.answers.push_back({false, {}, false, false});
  Click(n);
  ASSERT_EQ(dialog.shown.size(), 3u);
  // The box shows the word with a blank in front, but what is stored below is "Hel" without it.
  EXPECT_EQ(dialog.shown[0].text, " Hel");
  EXPECT_EQ(dialog.shown[1].t, Chord(n + 1).t);  // the first chord of the next staff
  EXPECT_EQ(dialog.shown[1].text, " lo ");
  EXPECT_EQ(dialog.shown[2].text, " lo ");  // kept by the jump
  EXPECT_EQ(dialog.shown[2].t, Chord(n + 2).t);
  EXPECT_EQ(LyricAt(0, Chord(n).t), "Hel");
  EXPECT_EQ(LyricAt(0, Chord(n + 1).t), "");
  // A word leaves the list when it is stored. Next and Cancel store nothing, so "lo " is still the
  // first.
  EXPECT_EQ(host.words, (QStringList{"lo ", "world "}));
  // Auto play starts once, with the first note.
  EXPECT_EQ(host.plays, 1);
  EXPECT_EQ(dialog.playingShown, 1);
  EXPECT_FALSE(host.autoPlay);
}

TEST_F(LyricEditing, TheLastSyllableEndsEditingThroughTheWindowsCommand) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(3);  // the bass, without lyrics
  host.adding = true;
  host.words = {"one "};
  // Does what the window's command would do. It runs while Click(0) is still being handled, so the
  // editor has to cope with edit mode ending in the middle of its walk.
  host.onExit = [this] { Editor().SetLyricsEditMode(false, -1); };
  for (int i = 0; i < 3; ++i) dialog.answers.push_back({true, {}, true});
  Click(0);
  // Three answers were queued and two used, so the walk ended because the words ran out, not
  // because the script did.
  EXPECT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(host.exits, 1);
  EXPECT_EQ(LyricAt(3, 0), "one..1");
}

TEST_F(LyricEditing, LeavingWithTwoEditsAsksOnceReloadsAndZeroesTheCount) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    BuildSong(sheet_fixtures::FourTracksWithLyrics());
    const QByteArray original = write_support::ReadBytes(file->FileName());
    EnterTrack(0);
    dialog.answers.push_back({true, QByteArray("A")});
    Click(0);
    dialog.answers.push_back({true, QByteArray("B")});
    Click(1);
    ASSERT_EQ(Notes().CounterEdited(), 2);
    host.asked.clear();
    host.answerYes = yes;
    // The window rebuilds the sheet from its file with fresh options.
    host.onReload = [this] {
      // The sheet is rebuilt from the fresh options before they replace the old ones, which stay
      // alive until then.
      auto fresh = std::make_unique<clefwarden::TMidiOptions>(*file);
      panel->Notes().BuildScoreSheet(file.get(), fresh.get());
      options = std::move(fresh);
    };
    EXPECT_TRUE(Editor().SetLyricsEditMode(false, -1));
    EXPECT_EQ(host.asked, QStringList{"Do you want to save changes to edited lyrics?"});
    // The question goes to the host and not through the dialog service, which would have recorded
    // it here.
    EXPECT_TRUE(dialogs.modalTexts.isEmpty());
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.reloadsSaved, std::vector<bool>{yes});
    EXPECT_EQ(Notes().CounterEdited(), 0);
    EXPECT_EQ(Notes().EditingLyricsTrack(), -1);
    EXPECT_EQ(host.bars.back(), -1);
    const QByteArray now = write_support::ReadBytes(file->FileName());
    // The file on disk differs from the original exactly when the answer was yes.
    EXPECT_EQ(now != original, yes);
    if (yes && HaveMidicsv()) {
      const TLyricList written = CsvLyrics(file->FileName(), 2);
      ASSERT_GE(written.size(), 2u);
      EXPECT_EQ(written[0], (std::pair<int, std::string>{0, "A"}));
      EXPECT_EQ(written[1], (std::pair<int, std::string>{96, "B"}));
    }
    // The host outlives the pass, and the second one again expects a single reload.
    host.reloads = 0;
    host.reloadsSaved.clear();
  }
}

TEST_F(LyricEditing, AFailedSaveIsReportedAndKeepsTheEdits) {
  BuildSong(sheet_fixtures::FourTracksWithLyrics());
  EnterTrack(0);
  dialog.answers.push_back({true, QByteArray("A")});
  Click(0);
  // The folder doesn't exist, so the file can't be created and the save fails with the system's
  // own reason.
  file->SetFileName(dir.filePath(QStringLiteral("missing/folder/song.mid")));
  EXPECT_FALSE(Editor().SaveMidiFile());
  EXPECT_EQ(host.warnings, QStringList{"Error, saving MIDI file."});
  EXPECT_EQ(host.reasons, QStringList{"No such file or directory"});
  EXPECT_EQ(Notes().CounterEdited(), 1);
  host.answerYes = true;
  // The answer is yes, the save fails again, and edit mode stays on. A reload at this point would
  // rebuild the sheet without the unsaved edit.
  EXPECT_FALSE(Editor().SetLyricsEditMode(false, -1));
  EXPECT_TRUE(Editor().EditMode());
  EXPECT_EQ(host.reloads, 0);
}

}  // namespace
