// The lyric dialogs and the lyric commands of the main window, reached by keys, clicks and
// menu items, with scripted dialogs; written files are read back by midicsv.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <optional>
#include <sstream>

#include "common/ScoreHandOff.h"
#include "tests/viewer/notation/WriteSupport.h"
#include "tests/viewer/window/WindowFixture.h"
#include "ui/SpeedButton.h"
#include "viewer/sheetview/LyricEditing.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/LyricForms.h"

namespace {

using window_fixtures::ReadAll;
using window_fixtures::WindowFixture;
using window_fixtures::WriteAll;

// The tests compare these texts with dialogs.modalTexts word for word, so a change of wording in
// the window has to be made here too.
const QString kOnlyDivision = QStringLiteral("Only word division allowed");
const QString kSaveEdits = QStringLiteral("Do you want to save changes to edited lyrics?");

// A melody of eight quarter notes without lyrics, and a bass.
QByteArray MelodyAndBass() {
  // A row holds start tick, length and pitch. At 96 ticks a quarter the eight melody notes fill
  // ticks 0 to 768 without a gap, with pitches that run from 72 to 76 and start over; four bass
  // notes of 192 ticks cover the same span.
  sheet_fixtures::TTrackRows melody, bass;
  for (int32_t i = 0; i < 8; ++i) melody.notes.push_back({i * 96, 96, 72 + i % 5});
  for (int32_t i = 0; i < 4; ++i) bass.notes.push_back({i * 192, 192, 40});
  const auto bytes = sheet_fixtures::FileOf(96, {melody, bass});
  // QByteArray copies the bytes here, so the result outlives the local buffer.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Lyric events of one chunk (counted from 1, as midicsv does): tick and text.
std::vector<std::pair<int, std::string>> CsvLyrics(const QString& path, int track) {
  // An empty result has two meanings: the chunk has no lyrics, or midicsv gave no output. Callers
  // therefore look for the midicsv program before they compare.
  std::vector<std::pair<int, std::string>> out;
  const std::optional<std::string> csv = write_support::Midicsv(path);
  if (!csv) return out;
  std::istringstream lines(*csv);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(", Lyric_t, \"");
    // The marker is tested first, so std::stoi, which throws on text without a number, runs only
    // on lyric lines.
    if (at == std::string::npos || std::stoi(line) != track) continue;
    const size_t tickStart = line.find(", ") + 2;
    const size_t textStart = at + 12;
    out.emplace_back(std::stoi(line.substr(tickStart, at - tickStart)),
                     line.substr(textStart, line.rfind('"') - textStart));
  }
  return out;
}

// An empty box gives a list with one empty string, not an empty list.
QStringList Lines(const QPlainTextEdit* editor) {
  return editor->toPlainText().split(QLatin1Char('\n'));
}

// Puts the text cursor at a line and column of a box.
void PlaceCursor(QPlainTextEdit* box, int line, int column) {
  // Lines and columns count from 0. The cursor starts at the beginning of the block and moves
  // without selecting, so the next key acts at that point and replaces nothing. A column past the
  // end of the line would run on into the next line.
  QTextCursor cursor(box->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
  box->setTextCursor(cursor);
}

// Helpers for tests that go through the whole window. The two dialogs belong to the form and stay
// readable after they have closed, which is how the tests look at words and lyrics afterwards.
class LyricCommands : public WindowFixture {
 protected:
  clefwarden::TFormAddToM* AddToM() { return form->AddToMDialog(); }
  clefwarden::TFormAddLyrics* AddLyrics() { return form->AddLyricsDialog(); }

  // Presses on the n-th chord of the sheet.
  void ClickChord(int n) {
    // A click in lyric editing opens modal dialogs, one after another while they are confirmed,
    // and returns when the run is over. The answers must therefore be queued before this is
    // called.
    clefwarden::TMusicNotesPanel* panel = form->MusicNotes;
    int staff = 0, symbol = -1, t = 0, x = 0;
    // The search starts before the first symbol (-1), and each call is fed the position the last
    // one found, so n + 1 calls reach chord n. When the sheet has too few, ASSERT_TRUE leaves only
    // this helper: no click is sent, and the calling test goes on.
    for (int i = 0; i <= n; ++i)
      ASSERT_TRUE(panel->LyricEditing().GetNextSymbolInfo(staff, symbol, staff, symbol, t, x));
    int top = 0, bottom = 0;
    panel->GetStaffVerticalRange(staff, top, bottom);
    // Two pixels right of the symbol's left position and halfway down its staff, so that the press
    // falls on this chord and not on a neighbouring staff.
    QTest::mouseClick(panel->SheetImage(), Qt::LeftButton, {}, QPoint(x + 2, (top + bottom) / 2));
  }
  // The next lyric dialog gets these keys in its lyric box.
  void QueueLyricKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // The key is captured by value because the handler runs later, when this function has long
    // returned.
    dialogs.QueueModal([key, modifiers](QDialog& d) {
      QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EdLyrics")), key, modifiers);
    });
  }
  void TypeVerse(const QString& text) {
    // The window hides the text box once adding lyrics has begun, so it is shown before it is
    // clicked. After the typing it holds just the typed words, without the "Text editor" that a
    // closed editor displays.
    form->MemoTxt->show();
    QTest::mouseClick(form->MemoTxt->viewport(), Qt::LeftButton);
    QTest::keyClicks(form->MemoTxt, text);
  }
  // Tracks count from 0, as in Tracks() of the score. The result is null while the menu has no
  // item for the track.
  QAction* PopupTrack(int track) {
    for (QAction* a : form->PopupMenu->actions())
      if (a->objectName() == QStringLiteral("Track%1").arg(track)) return a;
    return nullptr;
  }
};

// One key pressed in the word box, the words expected after it and whether the refusal message
// appears.
struct DivisionCase {
  const char* name;
  int column;  // where the cursor stands in 'banana '
  Qt::Key key;
  QStringList words;
  bool refused;
  friend void PrintTo(const DivisionCase& c, std::ostream* os) { *os << c.name; }
};

class SyllableKeys : public WindowFixture, public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(SyllableKeys, OnlyEnterInsideAWordAndTheArrowsPass) {
  const DivisionCase& c = GetParam();
  clefwarden::TFormAddToM* dialog = form->AddToMDialog();
  dialog->SetWords({"split ", "banana "});
  dialog->show();
  PlaceCursor(dialog->MemoWords, 1, c.column);
  QTest::keyClick(dialog->MemoWords, c.key);
  EXPECT_EQ(dialog->Words(), c.words);
  // Words() and Copy() have to agree after an accepted key as well as after a refused one.
  EXPECT_EQ(dialog->Copy(), c.words);
  // An arrow leaves the words as they were, just as a refused letter does; only the message tells
  // the two apart.
  EXPECT_EQ(dialogs.modalTexts, c.refused ? QStringList{kOnlyDivision} : QStringList{});
  dialog->hide();
}

// 'banana ' has seven characters, so column 7 stands behind its blank and column 0 before its
// first letter. Enter at either place would split off an empty piece and is refused, while column
// 2 gives "ba" and "nana ".
INSTANTIATE_TEST_SUITE_P(
    Keys, SyllableKeys,
    ::testing::Values(
        DivisionCase{"EnterInsideAWord", 2, Qt::Key_Return, {"split ", "ba", "nana "}, false},
        DivisionCase{"EnterAtTheEnd", 7, Qt::Key_Return, {"split ", "banana "}, true},
        DivisionCase{"EnterAtTheStart", 0, Qt::Key_Enter, {"split ", "banana "}, true},
        DivisionCase{"ALetter", 2, Qt::Key_X, {"split ", "banana "}, true},
        DivisionCase{"Backspace", 2, Qt::Key_Backspace, {"split ", "banana "}, true},
        DivisionCase{"AnArrow", 2, Qt::Key_Right, {"split ", "banana "}, false}));

TEST_F(LyricCommands, UndoStepsBackThroughAcceptedDivisionsOnly) {
  clefwarden::TFormAddToM* dialog = AddToM();
  dialog->SetWords({"banana "});
  dialog->show();
  PlaceCursor(dialog->MemoWords, 0, 2);
  QTest::keyClick(dialog->MemoWords, Qt::Key_Return);
  PlaceCursor(dialog->MemoWords, 1, 2);
  QTest::keyClick(dialog->MemoWords, Qt::Key_Return);
  EXPECT_EQ(dialog->Words(), (QStringList{"ba", "na", "na "}));
  // The box's own undo cannot lead away from the accepted division.
  QTest::keyClick(dialog->MemoWords, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(dialog->Words(), (QStringList{"ba", "na", "na "}));
  // One click takes back one division: the last two lines join to "nana " again, and the earlier
  // split after "ba" stays.
  dialog->BtnUndo->click();
  EXPECT_EQ(dialog->Words(), (QStringList{"ba", "nana "}));
  EXPECT_EQ(dialog->Copy(), (QStringList{"ba", "nana "}));
  dialog->hide();
}

TEST_F(LyricCommands, TheLyricDialogsKeys) {
  OpenSong();
  // jump is the value expected in form->Jump, which Enter sets when it is pressed with Ctrl.
  struct TKeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool confirmed;
    bool jump;
  };
  const TKeyCase cases[] = {{Qt::Key_Return, {}, true, false},
                            {Qt::Key_Enter, Qt::ControlModifier, true, true},
                            {Qt::Key_Escape, {}, false, false}};
  clefwarden::TFormAddLyrics* dialog = AddLyrics();
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    // The Ctrl+Enter case leaves the flag set, so without this reset the Escape case would find it
    // still true.
    form->Jump = false;
    dialog->SetLyrics(96, "kle");
    // ShowModal returns only when the dialog has closed, so its key has to be waiting beforehand.
    QueueLyricKey(c.key, c.modifiers);
    dialog->ShowModal();
    EXPECT_EQ(dialog->Confirmed(), c.confirmed);
    EXPECT_EQ(form->Jump, c.jump);
    // The lyric can be read after Escape too; whether it is to be used is told by Confirmed()
    // alone.
    EXPECT_EQ(dialog->Lyrics(), "kle");
    EXPECT_EQ(dialog->BtnConfirm->text(), QStringLiteral("Edit"));
  }
  EXPECT_EQ(dialog->size(), QSize(348, 221));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add lyrics"));
}

// A code counts only at the start or the end of a lyric: ..1 is a blank, ..2 a line feed, ..3 a
// carriage return. "..3la..1" has both ends decoded and "l..1a" stays as it is. A lone "..1" is
// start and end at once, yet gives one blank, not two.
TEST(LyricCodes, EscapesAtTheEndsStandForBlanksAndBreaks) {
  const std::pair<const char*, const char*> cases[] = {{"la", "la"},       {"..1la", " la"},
                                                       {"la..2", "la\n"},  {"..3la..1", "\rla "},
                                                       {"l..1a", "l..1a"}, {"..1", " "}};
  for (const auto& [coded, text] : cases)
    EXPECT_EQ(clefwarden::DecodeLyricCodes(coded), QByteArray(text)) << coded;
}

TEST_F(LyricCommands, TheLyricIsGivenBackInTheFormTheSheetProposes) {
  clefwarden::TFormAddLyrics* dialog = AddLyrics();
  // The opposite way to decoding: a typed blank at the end becomes "..1", a code typed by hand is
  // passed on unchanged, and an accented letter becomes its single Latin-1 byte.
  const std::pair<QString, const char*> cases[] = {{QStringLiteral("la "), "la..1"},
                                                   {QStringLiteral("..2la"), "..2la"},
                                                   {QStringLiteral("caf\u00E9"), "caf\xE9"}};
  for (const auto& [typed, lyric] : cases) {
    dialog->EdLyrics->setText(typed);
    EXPECT_EQ(dialog->Lyrics(), QByteArray(lyric)) << typed.toStdString();
  }
}

// The dialog shows a lyric as the sheet shows it, without the codes of the blank or the line
// break that end a word; a syllable typed over it keeps them, unless it brings its own.
TEST_F(LyricCommands, TheDialogShowsTheSyllableAsTheSheetDoes) {
  clefwarden::TFormAddLyrics* dialog = AddLyrics();
  // An unset typed leaves the box alone, while an empty string clears it, and a cleared lyric does
  // not keep its code: "kle..1" comes back as "". Typing "klo" gives "klo..1", but "klo" with a
  // line break brings its own ending and gives "klo..2". A code at the start is kept in the same
  // way.
  struct TCase {
    const char* lyric;
    const char* shown;
    std::optional<QString> typed;  // unset: left as shown
    const char* back;
  } cases[] = {
      {"kle..1", "kle", {}, "kle..1"},
      {"kle..1", "kle", QStringLiteral("klo"), "klo..1"},
      {"kle..1", "kle", QStringLiteral("klo\n"), "klo..2"},
      {"kle..1", "kle", QString(), ""},
      {"..2la", "la", QStringLiteral("le"), "..2le"},
      {"Delete lyrics: kle..1", "Delete lyrics: kle", {}, "Delete lyrics: kle..1"},
      {"Twin", "Twin", QStringLiteral("Twin "), "Twin..1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.lyric);
    dialog->SetLyrics(96, c.lyric);
    EXPECT_EQ(dialog->EdLyrics->text(), QLatin1String(c.shown));
    if (c.typed) dialog->EdLyrics->setText(*c.typed);
    EXPECT_EQ(dialog->Lyrics(), QByteArray(c.back));
  }
}

TEST_F(LyricCommands, ALyricTheFileCannotHoldIsRefusedInTheDialog) {
  OpenSong();
  form->MenuEditTrWithLyricsClick();
  ASSERT_TRUE(form->IsLyricsEditing());
  bool stayedOpen = false;
  dialogs.QueueModal([&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdLyrics"));
    // Omega has no place in Latin-1, the one-byte form in which lyrics are given back.
    edit->setText(QStringLiteral("\u03A9mega"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Read inside the handler, right after Enter: an accepted lyric would have closed the dialog
    // by now. The Escape that follows is needed to end the modal dialog, because the refusal
    // leaves it open.
    stayedOpen = d.isVisible();
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  ClickChord(1);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(dialogs.modalTexts.contains("This lyric holds characters a MIDI file cannot store."));
  // Neither the score nor the count of edited lyrics may show a trace of the refused text.
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(192), "ah");
  EXPECT_EQ(form->Sheet()->Notes().CounterEdited(), 0);
}

TEST_F(LyricCommands, TheLyricDialogOpensWithTheCaretAfterTheLyricAndNothingSelected) {
  OpenSong();
  form->MenuEditTrWithLyrics->trigger();
  ASSERT_TRUE(form->IsLyricsEditing());
  // Starts as true, so the test fails if the dialog never opens.
  bool selected = true;
  QString typed;
  dialogs.QueueModal([&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdLyrics"));
    selected = edit->hasSelectedText();
    QTest::keyClick(edit, Qt::Key_M);
    typed = edit->text();
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  ClickChord(1);
  EXPECT_FALSE(selected);
  // "ahm" proves both points: selected text would have been replaced, leaving "m", and a caret at
  // the start would have given "mah".
  EXPECT_EQ(typed, QStringLiteral("ahm"));
}

TEST_F(LyricCommands, ATypedVerseIsAddedNoteByNoteAndRemovedAgain) {
  const QString song = OpenSong(QStringLiteral("melody.mid"), MelodyAndBass());
  TypeVerse(QStringLiteral("Hello happy"));
  QTest::keyClick(form->MemoTxt, Qt::Key_Return);
  QTest::keyClicks(form->MemoTxt, QStringLiteral("world"));
  EXPECT_EQ(Lines(form->MemoTxt), (QStringList{"Hello happy", "world"}));

  // The syllable dialog: divide "happy", then Continue.
  dialogs.QueueModal([](QDialog& d) {
    auto& dialog = static_cast<clefwarden::TFormAddToM&>(d);
    PlaceCursor(dialog.MemoWords, 1, 3);
    QTest::keyClick(dialog.MemoWords, Qt::Key_Return);
    dialog.SpBtnContinue->click();
  });
  form->BtnAddToM->click();
  ASSERT_TRUE(form->AddProgress);
  EXPECT_EQ(AddToM()->Words(), (QStringList{"Hello ", "hap", "py ", "world "}));
  EXPECT_FALSE(form->MemoTxt->isVisible());
  EXPECT_TRUE(form->MemoTxt->isReadOnly());
  EXPECT_TRUE(dialogs.messages.contains(
      "Select Track for the lyrics and then click the note position, where you want to begin "
      "the adding process."));
  ASSERT_TRUE(form->PopupMenu->isVisible());
  QAction* melody = PopupTrack(0);
  ASSERT_NE(melody, nullptr);
  melody->trigger();
  // Triggering an item from code does not close the menu as a user's click would, so it is hidden
  // by hand.
  form->PopupMenu->hide();
  ASSERT_TRUE(form->IsLyricsEditing());

  // The first note is passed over with Ctrl+Enter; then one syllable a note until the list runs
  // out, which ends editing with the question.
  QueueLyricKey(Qt::Key_Return, Qt::ControlModifier);
  // Queued answers are used up in order, so the "Yes" for the save question must come after all
  // the keys. The list has four syllables, which land on ticks 96 to 384; the file read back below
  // holds no further lyric.
  for (int i = 0; i < 5; ++i) QueueLyricKey(Qt::Key_Return);
  dialogs.QueueClick(QStringLiteral("Yes"));
  ClickChord(0);
  EXPECT_FALSE(form->IsLyricsEditing());
  EXPECT_FALSE(form->AddProgress);
  EXPECT_EQ(dialogs.modalTexts.count(kSaveEdits), 1);
  ASSERT_NE(form->ScoreFile(), nullptr);
  // The score in memory keeps the blank as the code "..1", whereas the written file holds a real
  // blank, "Hello ".
  EXPECT_EQ(form->ScoreFile()->Tracks()[0].GetALyric(96), "Hello..1");
  if (!QStandardPaths::findExecutable("midicsv").isEmpty()) {
    const std::vector<std::pair<int, std::string>> expected = {
        {96, "Hello "}, {192, "hap"}, {288, "py "}, {384, "world "}};
    // Track 0 of the score is chunk 2 in midicsv's count.
    EXPECT_EQ(CsvLyrics(song, 2), expected);
  }

  // "Remove lyrics": every confirmation deletes one; then leaving saves.
  form->BtnRemove->click();
  EXPECT_TRUE(dialogs.messages.contains(
      "Click the lyrics position, where you want to begin delete the lyrics."));
  ASSERT_TRUE(form->IsLyricsEditing());
  ASSERT_TRUE(form->RemoveLyr);
  for (int i = 0; i < 5; ++i) QueueLyricKey(Qt::Key_Return);
  // Escape ends the run of dialogs. Editing is left afterwards through the menu item, whose
  // question takes the "Yes" queued just before it.
  QueueLyricKey(Qt::Key_Escape);
  ClickChord(0);
  EXPECT_EQ(AddLyrics()->BtnConfirm->text(), QStringLiteral("Del."));
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->MenuExitLyricsEditing->trigger();
  EXPECT_FALSE(form->IsLyricsEditing());
  // CsvLyrics is also empty when midicsv is not installed; without this test the check would then
  // pass with nothing read.
  if (!QStandardPaths::findExecutable("midicsv").isEmpty()) {
    EXPECT_TRUE(CsvLyrics(song, 2).empty());
  }
}

TEST_F(LyricCommands, AddLyricsAgainWhileAddingBringsBackTheListAndThePreparedText) {
  OpenSong(QStringLiteral("melody.mid"), MelodyAndBass());
  TypeVerse(QStringLiteral("1. Hello,  world - again"));
  dialogs.QueueClick(QStringLiteral("SpBtnContinue"));
  form->BtnAddToM->click();
  ASSERT_TRUE(form->AddProgress);
  PopupTrack(0)->trigger();
  form->PopupMenu->hide();
  QueueLyricKey(Qt::Key_Return);
  QueueLyricKey(Qt::Key_Escape);
  ClickChord(0);
  // The prepared list began with ". ", what is left of "1." without its digit. That entry went to
  // the first note, so three remain.
  EXPECT_EQ(AddToM()->Words(), (QStringList{"Hello, ", "world ", "again "}));

  QStringList words;
  dialogs.QueueModal([&](QDialog& d) {
    // The words are taken as the dialog opens, before Continue closes it, to show that the used
    // entry is back in the list.
    words = static_cast<clefwarden::TFormAddToM&>(d).Words();
    static_cast<clefwarden::TFormAddToM&>(d).SpBtnContinue->click();
  });
  form->BtnAddToM->click();
  EXPECT_EQ(words, (QStringList{". ", "Hello, ", "world ", "again "}));
  // The editor now shows the prepared text: the digit, the doubled blank and the hyphen standing
  // alone are gone.
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{". Hello, world again"});
  EXPECT_TRUE(form->MemoTxt->isReadOnly());
}

TEST_F(LyricCommands, TheMessagesForNoTextNoFileAndNoLyricTrack) {
  form->BtnAddToM->click();
  // This hint is found in messages and not in modalTexts, which is why the next check can expect
  // "No MIDI file opened." as the sole modal text. The missing text is reported before the missing
  // file.
  EXPECT_EQ(dialogs.messages,
            QStringList{"No lyrics in the text editor. Open a text file or write your lyrics in "
                        "the text editor."});
  TypeVerse(QStringLiteral("la la"));
  form->BtnAddToM->click();
  EXPECT_EQ(dialogs.modalTexts, QStringList{"No MIDI file opened."});
  OpenSong(QStringLiteral("melody.mid"), MelodyAndBass());
  form->BtnRemove->click();
  EXPECT_EQ(dialogs.modalTexts.last(), QStringLiteral("No tracks with lyrics."));
  EXPECT_FALSE(form->IsLyricsEditing());
  EXPECT_FALSE(form->RemoveLyr);

  // While Enter is held down (its repeats included) the two commands are not taken.
  const int before = int(dialogs.modalTexts.size());
  QTest::keyPress(form->BtnRemove, Qt::Key_Return);
  // The last argument marks the release as an auto-repeat. It must not count as letting go of the
  // key, so both clicks below still do nothing.
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Return, {}, QString(), true);
  QApplication::sendEvent(form->BtnRemove, &repeatRelease);
  form->BtnRemove->click();
  form->BtnAddToM->click();
  EXPECT_EQ(dialogs.modalTexts.size(), before);
  QTest::keyRelease(form->BtnRemove, Qt::Key_Return);
  form->BtnRemove->click();
  // After the real release the same click is taken again and brings exactly one more message.
  EXPECT_EQ(dialogs.modalTexts.size(), before + 1);
}

TEST_F(LyricCommands, TheCommandsWorkAfterADialogConfirmedWithEnterWhoseReleaseWentElsewhere) {
  OpenSong(QStringLiteral("melody.mid"), MelodyAndBass());
  // Enter closes the message at its press; its release reaches no window of the program.
  dialogs.QueueModal([](QDialog& d) { QTest::keyPress(&d, Qt::Key_Return); });
  QTest::mouseClick(form->BtnRemove, Qt::LeftButton);
  ASSERT_EQ(dialogs.modalTexts, QStringList{"No tracks with lyrics."});
  form->activateWindow();
  // The window may not take the command at the first click after it is activated again, so the
  // click is repeated until a second message joins the one already recorded.
  EXPECT_TRUE(test_support::SpinUntil([&] {
    QTest::mouseClick(form->BtnRemove, Qt::LeftButton);
    return dialogs.modalTexts.size() > 1;
  }));
}

TEST_F(LyricCommands, TheAutoPlayToggleSetsTheFlagWithOrWithoutItsPicture) {
  clefwarden::TFormAddToM* dialog = AddToM();
  QTemporaryDir empty;
  for (const QString& folder : {empty.path(), QStringLiteral(ZT_SOURCE_DATA)}) {
    SCOPED_TRACE(folder.toStdString());
    // The folder is set before the click because the button's picture depends on it at that
    // moment. The icon must be null exactly when the folder has no pictures, while the flag
    // changes either way.
    form->sAppDir = folder;
    const bool withPictures = folder != empty.path();
    dialog->SpBtnAutoPlay->click();
    EXPECT_TRUE(form->AutoPlay);
    EXPECT_EQ(dialog->SpBtnAutoPlay->icon().isNull(), !withPictures);
    // The second click also puts the flag back to false for the next folder.
    dialog->SpBtnAutoPlay->click();
    EXPECT_FALSE(form->AutoPlay);
  }
}

TEST_F(LyricCommands, TheLyricDialogsTransportFollowsTheWindows) {
  OpenSong();
  clefwarden::TFormAddLyrics* dialog = AddLyrics();
  EXPECT_TRUE(dialog->BtnStop->IsPressed());
  QTest::mouseClick(form->BtnPlay, Qt::LeftButton);
  // The dialog's buttons follow the window's before this test has shown the dialog at all.
  EXPECT_TRUE(dialog->BtnPlay->IsPressed());
  EXPECT_FALSE(dialog->BtnStop->IsPressed());
  // And the dialog's buttons run the window's.
  dialog->show();
  // This time the press starts in the dialog, and the window's own buttons have to change with it.
  QTest::mouseClick(dialog->BtnPause, Qt::LeftButton);
  EXPECT_TRUE(form->BtnPause->IsPressed());
  EXPECT_FALSE(form->BtnPlay->IsPressed());
  dialog->hide();
  QTest::mouseClick(form->BtnStop, Qt::LeftButton);
  EXPECT_TRUE(dialog->BtnStop->IsPressed());
}

class TextFiles : public WindowFixture {
 protected:
  // The blanks inside the quotes are part of the message. Text that has no file yet goes by the
  // name "Untitled song text".
  QString SaveQuestion(const QString& name) const {
    return QStringLiteral("Do you want to save changes to \" %1 \" text file?").arg(name);
  }
  void TypeText(const QString& text) {
    QTest::mouseClick(form->MemoTxt->viewport(), Qt::LeftButton);
    QTest::keyClicks(form->MemoTxt, text);
  }
};

TEST_F(TextFiles, OpeningOverUntitledTextAsksAndYesSavesFirstThenLoads) {
  const QString verse = SongPath(QStringLiteral("verse.txt"));
  WriteAll(verse, "first line\r\nsecond line\r\n");
  TypeText(QStringLiteral("my own text"));
  const QString saved = SongPath(QStringLiteral("mine"));
  // The file to open is chosen first and the name to save under last, so the two file answers must
  // be queued in this order.
  dialogs.QueueFile(verse);
  dialogs.QueueClick(QStringLiteral("Yes"));
  dialogs.QueueFile(saved);
  form->BtnOpenTxt->click();
  EXPECT_EQ(dialogs.modalTexts, QStringList{SaveQuestion(QStringLiteral("Untitled song text"))});
  EXPECT_EQ(dialogs.fileDialogs.value(0).filter, QStringLiteral("Text file (*.txt)"));
  // The name was given without an ending: ".txt" is added, and the line is written with a carriage
  // return and a line feed.
  EXPECT_EQ(ReadAll(saved + ".txt"), QByteArray("my own text\r\n"));
  // Loading turns both line endings into plain breaks, and the last one does not add an empty
  // line.
  EXPECT_EQ(Lines(form->MemoTxt), (QStringList{"first line", "second line"}));
  EXPECT_EQ(form->sTxtFileName, verse);
  EXPECT_FALSE(form->MemoTxt->document()->isModified());
  EXPECT_TRUE(form->MenuCloseTxt->isEnabled());
}

TEST_F(TextFiles, SaveAsAnExistingNameAnsweredNoSavesNothingAndDropsTheClose) {
  const QString taken = SongPath(QStringLiteral("taken.txt"));
  WriteAll(taken, "keep\r\n");
  TypeText(QStringLiteral("words"));
  dialogs.QueueClick(QStringLiteral("Yes"));  // save before closing?
  dialogs.QueueFile(taken);
  dialogs.QueueClick(QStringLiteral("No"));  // replace?
  form->BtnCloseTxt->click();
  EXPECT_EQ(
      dialogs.modalTexts.value(1),
      QStringLiteral("File name already exists! Do you want to replace existing file \" %1 \"?")
          .arg(taken));
  EXPECT_EQ(ReadAll(taken), QByteArray("keep\r\n"));
  // Refusing to replace the file also calls off the close that had led to saving, so the words are
  // still in the editor.
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"words"});

  // A later save writes the text and leaves it in the editor.
  const QString other = SongPath(QStringLiteral("other.txt"));
  // The refused name was not kept: this save asks for a file again.
  dialogs.QueueFile(other);
  form->BtnSaveTxt->click();
  EXPECT_EQ(ReadAll(other), QByteArray("words\r\n"));
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"words"});
}

TEST_F(TextFiles, AChosenNameIsTestedAsTheTextFileThatLoads) {
  const QString lrc = SongPath(QStringLiteral("song.lrc"));
  WriteAll(lrc, "not this\r\n");
  dialogs.QueueFile(lrc);
  form->BtnOpenTxt->click();
  // song.lrc exists, yet it is reported missing, because the name tested is the one with the
  // ending .txt. Once song.txt is written, the same choice loads that file.
  EXPECT_EQ(dialogs.modalTexts, QStringList{"Text file not exists."});
  EXPECT_TRUE(form->sTxtFileName.isEmpty());

  WriteAll(SongPath(QStringLiteral("song.txt")), "this one\r\n");
  dialogs.QueueFile(lrc);
  form->BtnOpenTxt->click();
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"this one"});
}

TEST_F(TextFiles, AFailedSaveKeepsTheTextAndItsState) {
  TypeText(QStringLiteral("words"));
  dialogs.QueueClick(QStringLiteral("Yes"));
  // The folder does not exist, so the file cannot be created.
  dialogs.QueueFile(SongPath(QStringLiteral("no/such/folder/x.txt")));
  form->BtnCloseTxt->click();
  EXPECT_EQ(dialogs.modalTexts.last(), QStringLiteral("Error, saving text file."));
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"words"});
  // The text still counts as changed after the failure, so it is not taken for saved.
  EXPECT_TRUE(form->MemoTxt->document()->isModified());
}

TEST_F(TextFiles, LeavingTheProgramAsksAboutUnsavedTextAndCancelStays) {
  TypeText(QStringLiteral("words"));
  dialogs.QueueClick(QStringLiteral("Cancel"));
  form->close();
  dialogs.QueueClick(QStringLiteral("Cancel"));
  QTest::keyClick(form->MemoTxt, Qt::Key_Escape);  // Esc ends at once only when nothing is unsaved
  const QString question = SaveQuestion(QStringLiteral("Untitled song text"));
  // Closing the window and pressing Esc each ask once, and Cancel stops both; endCode stays unset
  // as long as the program has not ended.
  EXPECT_EQ(dialogs.modalTexts, (QStringList{question, question}));
  EXPECT_FALSE(endCode.has_value());
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"words"});
}

// Zentrillo asks the program to end (SIGTERM) before it hands a new song over, and waits for
// it to go: a user who keeps the window open has it leave word in Zentrillo's folder, so that
// Zentrillo gives the hand-off up. A window that closes leaves none.
TEST_F(TextFiles, AnEndSignalThatTheUserRefusesIsReportedToZentrillo) {
  const QString handOff = score_handoff::HandOffFolder(temp.path());
  const QString kept = score_handoff::KeptOpenFile(handOff);
  // The folder must exist before the refusal, since the word about the open window is left inside
  // it.
  ASSERT_TRUE(QDir().mkpath(handOff));
  TypeText(QStringLiteral("words"));
  dialogs.QueueClick(QStringLiteral("Cancel"));
  // The handler is called directly; the test sends no real signal.
  form->EndSignalled();
  EXPECT_TRUE(QFile::exists(kept));
  EXPECT_FALSE(endCode.has_value());
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"words"});

  // The file from the refusal is removed first, so that the last check shows the closing window
  // wrote none.
  ASSERT_TRUE(QFile::remove(kept));
  dialogs.QueueClick(QStringLiteral("No"));
  form->EndSignalled();
  // An unset endCode is not equal to 0, so this also proves that the program ended.
  EXPECT_EQ(endCode, 0);
  EXPECT_FALSE(QFile::exists(kept));
}

TEST_F(TextFiles, TheEditingItemsFollowTheLoadedText) {
  for (QAction* item : form->TextEditItems) EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(form->MenuCloseTxt->isEnabled());
  const QString verse = SongPath(QStringLiteral("verse.txt"));
  WriteAll(verse, "one\r\n");
  dialogs.QueueFile(verse);
  form->BtnOpenTxt->click();
  for (QAction* item : form->TextEditItems) EXPECT_TRUE(item->isEnabled());
  form->TextEditItems.value(4)->trigger();  // select all
  form->TextEditItems.value(5)->trigger();  // delete selected text
  EXPECT_TRUE(form->MemoTxt->toPlainText().isEmpty());
  // Nothing left to save: closing empties the editor without a question.
  form->BtnCloseTxt->click();
  // The words "Text editor" are a placeholder and do not count as text: the editing items are
  // disabled again with it on display.
  EXPECT_EQ(Lines(form->MemoTxt), QStringList{"Text editor"});
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  for (QAction* item : form->TextEditItems) EXPECT_FALSE(item->isEnabled());
}

}  // namespace
