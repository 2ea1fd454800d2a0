// Lyric editing on the score window as the user sees it, on the offscreen platform and on
// private X screens: the menus that editing closes and opens again, a syllable that lands under
// the edited track's own note, edits that reach the file only with an undo step, and a sheet that
// shows no ink of a syllable once it is replaced, however the position bar walks over it; Undo in
// the middle of editing, the walk from note to note in time order and in view, the sheet laid
// out again after each syllable, and the question at the end of editing.
#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/viewer/window/WindowFixture.h"
#include "viewer/layout/SheetQuestion.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/sheetview/LyricEditing.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/sheetview/PositionBarPlaces.h"
#include "viewer/window/LyricForms.h"

namespace {

using window_fixtures::WindowFixture;

const QString kSaveEdits = QStringLiteral("Do you want to save changes to edited lyrics?");

class LyricEditingOnScreen : public WindowFixture {
 protected:
  clefwarden::TMusicNotesPanel* Panel() { return form->MusicNotes; }

  // "Show tracks" items of the file's tracks: ticked or not, in track order.
  std::vector<bool> ShownTicks() {
    std::vector<bool> ticks;
    const QList<QAction*> items = form->menuSelectViewedTrack->actions();
    for (qsizetype i = 4; i < items.size(); ++i) ticks.push_back(items[i]->isChecked());
    return ticks;
  }
  // Edit track lyrics > the track's item.
  void EditTrack(int track) {
    auto* item = form->MenuEditTrLyrics->findChild<QAction*>(QStringLiteral("Track%1").arg(track));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(form->IsLyricsEditing());
  }
  // Every staff of the sheet shows the file's track `track`.
  void ExpectOnlyTrackShown(int track) {
    const int number = form->ScoreFile()->Tracks()[size_t(track)].Number();
    const clefwarden::TMusicNotes& notes = Panel()->Notes();
    ASSERT_FALSE(notes.Staffs().empty());
    for (const auto& staff : notes.Staffs())
      EXPECT_EQ(notes.Tracks()[size_t(staff->Track())].Number(), number);
  }
  // The n-th chord of the sheet: its staff, time and x on the sheet image.
  struct TChordAt {
    int staff = 0, symbol = -1, t = -1, x = 0;
  };
  TChordAt Chord(int n) {
    TChordAt at;
    for (int i = 0; i <= n; ++i)
      EXPECT_TRUE(Panel()->LyricEditing().GetNextSymbolInfo(at.staff, at.symbol, at.staff,
                                                            at.symbol, at.t, at.x));
    return at;
  }
  void ClickChord(int n) {
    const TChordAt chord = Chord(n);
    int top = 0, bottom = 0;
    Panel()->GetStaffVerticalRange(chord.staff, top, bottom);
    QTest::mouseClick(Panel()->SheetImage(), Qt::LeftButton, {},
                      QPoint(chord.x + 2, (top + bottom) / 2));
  }
  // The staff of the sheet whose lyrics hold one at `t`, -1 when none does.
  int StaffWithLyricAt(int t) {
    const auto& staffs = Panel()->Notes().Staffs();
    for (size_t s = 0; s < staffs.size(); ++s)
      if (const auto* lyrics = staffs[s]->Lyrics())
        for (const auto* lyric : *lyrics)
          if (lyric->StartTime() == t) return int(s);
    return -1;
  }
  // The lyric the song's file holds at `t` in `track`.
  static QByteArray FileLyric(const QString& song, int track, int t) {
    const clefwarden::TMidiFile file(song);
    return file.Tracks()[size_t(track)].GetALyric(t);
  }
  // The next lyric dialog gets `text` typed over its lyric, then Enter; an empty text is Esc.
  void QueueTyped(const QString& text) {
    dialogs.QueueModal([text](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdLyrics"));
      if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Escape);
        return;
      }
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
    });
  }
  // Types "uh" on track 1's first note and leaves editing with Yes: the history's step 2.
  void KeepOneEdit() {
    EditTrack(1);
    QueueTyped(QStringLiteral("uh"));
    QueueTyped(QString());
    ClickChord(0);
    dialogs.QueueClick(QStringLiteral("Yes"));
    form->MenuExitLyricsEditing->trigger();
    ASSERT_EQ(form->UndoRedo(), 2);
  }
};

TEST_F(LyricEditingOnScreen, EditingShowsTheEditedTrackAloneAndExitBringsBackTheLyricTracks) {
  OpenSong();
  ASSERT_EQ(form->LyricsTrack(), 1);
  // Every track in view, then editing the bass, which has no lyrics.
  form->MenuSelectAllTracks->trigger();
  EditTrack(3);
  EXPECT_EQ(ShownTicks(), (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(form->menuSelectViewedTrack->menuAction()->isEnabled());
  EXPECT_FALSE(form->MenuViewTrWithLyrics->isEnabled());
  EXPECT_FALSE(form->MenuEditTrLyrics->menuAction()->isEnabled());
  EXPECT_TRUE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  EXPECT_TRUE(form->MenuExitLyricsEditing->isEnabled());
  ExpectOnlyTrackShown(3);

  // Showing measures with lyrics only is open while editing; the sheet still shows the bass.
  form->MenuHideMeasuresWithoutLyrics->trigger();
  ExpectOnlyTrackShown(3);

  // A syllable typed at a note of the sheet is stored under the bass's own note.
  QueueTyped(QStringLiteral("doo"));
  QueueTyped(QString());
  const TChordAt second = Chord(1);
  ClickChord(1);
  EXPECT_EQ(form->ScoreFile()->Tracks()[3].GetALyric(second.t), "doo");
  EXPECT_EQ(second.t, 192);
  for (const int track : {0, 1, 2})
    EXPECT_NE(form->ScoreFile()->Tracks()[size_t(track)].GetALyric(second.t), "doo") << track;

  dialogs.QueueClick(QStringLiteral("Yes"));
  form->MenuExitLyricsEditing->trigger();
  EXPECT_FALSE(form->IsLyricsEditing());
  EXPECT_TRUE(form->menuSelectViewedTrack->menuAction()->isEnabled());
  EXPECT_TRUE(form->MenuViewTrWithLyrics->isEnabled());
  EXPECT_TRUE(form->MenuLyricsTrackOnly->isChecked());
  EXPECT_TRUE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  // The bass sings now: the tracks with lyrics are the ones in view.
  EXPECT_EQ(ShownTicks(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(LyricEditingOnScreen, AnEditReachesTheFileOnlyWithAnUndoStep) {
  const QString song = OpenSong();
  const QByteArray opened = window_fixtures::ReadAll(song);
  form->MenuEditTrWithLyrics->trigger();
  ASSERT_TRUE(form->IsLyricsEditing());
  QueueTyped(QStringLiteral("uh"));
  QueueTyped(QString());
  ClickChord(0);
  ASSERT_EQ(Panel()->Notes().CounterEdited(), 1);

  // Rebuilding the sheet while editing asks nothing and writes nothing: the edit stays pending.
  form->MenuHideMeasuresWithoutLyrics->trigger();
  form->MenuLargeNote->trigger();
  EXPECT_FALSE(dialogs.modalTexts.contains(kSaveEdits));
  EXPECT_EQ(window_fixtures::ReadAll(song), opened);
  EXPECT_EQ(Panel()->Notes().CounterEdited(), 1);
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), "uh");

  // Leaving asks once; Yes writes the song and records it as the next step of its history.
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->MenuExitLyricsEditing->trigger();
  EXPECT_EQ(dialogs.modalTexts.count(kSaveEdits), 1);
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), "uh");
  form->BtnUndoMidi->click();
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), "oh");
}

// Counts the pixels of `shown` that are darker than a fresh painting of the sheet has them,
// outside `skip`.
int StaleInk(const QImage& shown, const QImage& fresh, const QRect& skip) {
  int stale = 0;
  for (int y = 0; y < std::min(shown.height(), fresh.height()); ++y)
    for (int x = 0; x < std::min(shown.width(), fresh.width()); ++x)
      if (!skip.contains(x, y) && qGray(fresh.pixel(x, y)) - qGray(shown.pixel(x, y)) > 64) {
        if (stale < 5) ADD_FAILURE() << "stale ink at " << x << ", " << y;
        ++stale;
      }
  return stale;
}

TEST_F(LyricEditingOnScreen, WalkingOnLeavesNoInkOfTheReplacedSyllables) {
  OpenSong();
  EditTrack(0);  // "Twin kle twin kle ..."
  // A long syllable at the first note, walking on to the second, which is left with Esc; then
  // from the first note again two short ones, the third dialog left with Esc. The position bar
  // has walked over every changed syllable and stands at the third note.
  QueueTyped(QStringLiteral("Twinkletwinkle"));
  QueueTyped(QString());
  ClickChord(0);
  QueueTyped(QStringLiteral("a"));
  QueueTyped(QStringLiteral("b"));
  QueueTyped(QString());
  ClickChord(0);
  ASSERT_EQ(Panel()->Notes().CounterEdited(), 3);
  ASSERT_EQ(form->ScoreFile()->Tracks()[0].GetALyric(0), "a");
  ASSERT_EQ(form->ScoreFile()->Tracks()[0].GetALyric(96), "b");

  // What the window shows of the sheet against a painting of the sheet afresh.
  clefwarden::TSheetImage* image = Panel()->SheetImage();
  const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage fresh(image->size(), QImage::Format_RGB32);
  {
    QPainter painter(&fresh);
    clefwarden::TPen pen;
    clefwarden::PaintSheetPart(painter, Panel()->Notes(), Panel()->Zoom(), fresh.rect(), pen);
  }
  const std::optional<clefwarden::TBarRect> bar =
      clefwarden::BarRectangle(Panel()->Notes(), Chord(2).t);
  ASSERT_TRUE(bar.has_value());
  const QRect skip = clefwarden::BarBackgroundRect(*bar, Panel()->Zoom(), 2).adjusted(-1, 0, 1, 0);
  EXPECT_EQ(StaleInk(shown, fresh, skip), 0);
}

// Undo pressed while a syllable waits to be saved: the editing ends first with its one question,
// and the step is taken from what the answer left; the sheet is whole and Close works.
TEST_F(LyricEditingOnScreen, UndoWhileEditingEndsTheEditingWithItsQuestionFirst) {
  struct TCase {
    const char* answer;
    int shownAfterUndo;
    QByteArray fileAt192;  // the song's file after the undo
    QByteArray shownAt0;   // what the sheet's file holds after the undo
  } cases[] = {{"Yes", 2, "So", "uh"}, {"No", 1, "ah", "oh"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer);
    dialogs.modalTexts.clear();
    const QString song = OpenSong();
    ASSERT_NO_FATAL_FAILURE(KeepOneEdit());

    EditTrack(1);
    QueueTyped(QStringLiteral("So"));
    QueueTyped(QString());
    ClickChord(1);
    ASSERT_EQ(Panel()->Notes().CounterEdited(), 1);
    dialogs.modalTexts.clear();
    dialogs.messages.clear();
    dialogs.QueueClick(QLatin1String(c.answer));
    QTest::mouseClick(form->BtnUndoMidi, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalTexts, QStringList{kSaveEdits});
    EXPECT_FALSE(form->IsLyricsEditing());
    EXPECT_FALSE(form->MenuExitLyricsEditing->isEnabled());
    EXPECT_TRUE(form->menuSelectViewedTrack->menuAction()->isEnabled());
    EXPECT_EQ(form->UndoRedo(), c.shownAfterUndo);
    EXPECT_EQ(FileLyric(song, 1, 192), c.fileAt192);
    EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), c.shownAt0);
    EXPECT_EQ(Panel()->Notes().MidiFile(), form->ScoreFile());
    // A click on a note outside editing opens no dialog.
    ClickChord(0);
    EXPECT_EQ(dialogs.modalTexts.size(), 1);

    dialogs.QueueClick(QStringLiteral("No"));  // the step back is not kept
    QTest::mouseClick(form->BtnCloseM, Qt::LeftButton);
    EXPECT_EQ(form->ScoreFile(), nullptr);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(FileLyric(song, 1, 192), c.fileAt192);
  }
}

// A song of one track stands on a treble and a bass staff. Enter goes on to the note that comes
// next in time, whichever staff holds it, and each syllable stays under the note it was typed
// on, while editing and after it.
TEST_F(LyricEditingOnScreen, EnterWalksInTimeOrderOverBothStaffsAndSyllablesStayUnderTheirNotes) {
  const auto bytes = sheet_fixtures::OneTrackTwoStaffs();
  const QString song =
      OpenSong(QStringLiteral("piano.mid"),
               QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  EditTrack(0);
  const auto& staffs = Panel()->Notes().Staffs();
  ASSERT_GE(staffs.size(), 2u);
  ASSERT_EQ(staffs[1]->Track(), 1) << "the bass staff of the first row";
  // The first note, at 0, is the bass staff's; the next ones alternate.
  const TChordAt first = Chord(0);
  EXPECT_EQ(first.t, 0);
  EXPECT_EQ(first.staff, 1);
  for (const char* typed : {"a", "b", "c"}) QueueTyped(QLatin1String(typed));
  QueueTyped(QString());
  ClickChord(0);
  const std::pair<int, QByteArray> sung[] = {{0, "a"}, {48, "b"}, {96, "c"}};
  for (const auto& [t, text] : sung)
    EXPECT_EQ(form->ScoreFile()->Tracks()[0].GetALyric(t), text) << t;
  auto expectUnderTheirNotes = [&] {
    EXPECT_EQ(Panel()->Notes().Staffs()[size_t(StaffWithLyricAt(0))]->Track(), 1);
    EXPECT_EQ(Panel()->Notes().Staffs()[size_t(StaffWithLyricAt(48))]->Track(), 0);
    EXPECT_EQ(Panel()->Notes().Staffs()[size_t(StaffWithLyricAt(96))]->Track(), 1);
  };
  ASSERT_NO_FATAL_FAILURE(expectUnderTheirNotes());

  dialogs.QueueClick(QStringLiteral("Yes"));
  form->MenuExitLyricsEditing->trigger();
  ASSERT_EQ(FileLyric(song, 0, 48), "b");
  ASSERT_NO_FATAL_FAILURE(expectUnderTheirNotes());
}

// A syllable wider than its note takes its room at once: no lyric of the row runs into the next.
TEST_F(LyricEditingOnScreen, AWideSyllableIsLaidOutAtOnce) {
  OpenSong();
  EditTrack(0);  // "Twin kle twin kle ..."
  const int before = Chord(2).x;
  QueueTyped(QStringLiteral("KLEEEEEEEEEEEE"));
  QueueTyped(QString());
  ClickChord(1);
  ASSERT_EQ(form->ScoreFile()->Tracks()[0].GetALyric(96), "KLEEEEEEEEEEEE");
  EXPECT_GT(Chord(2).x, before) << "the notes after it moved on";
  for (const auto& staff : Panel()->Notes().Staffs()) {
    const auto* lyrics = staff->Lyrics();
    ASSERT_NE(lyrics, nullptr);
    for (size_t i = 1; i < lyrics->size(); ++i)
      EXPECT_LE((*lyrics)[i - 1]->X() + (*lyrics)[i - 1]->MinWidth(), (*lyrics)[i]->X())
          << (*lyrics)[i - 1]->Text().toStdString();
  }
  // The edit is still pending, as before.
  EXPECT_EQ(Panel()->Notes().CounterEdited(), 1);
}

// Enter on the last note of the last row in view walks on to a row below it: the sheet scrolls
// so that each note whose lyric is asked for is in view, and the dialog does not cover it.
TEST_F(LyricEditingOnScreen, TheNoteBeingEditedIsScrolledIntoView) {
  const auto bytes = sheet_fixtures::LongSong(120);
  OpenSong(QStringLiteral("long.mid"),
           QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  EditTrack(0);
  QScrollBar* bar = Panel()->ScrollBox()->verticalScrollBar();
  const int view = Panel()->ScrollBox()->viewport()->height();
  ASSERT_EQ(bar->value(), 0);
  // The last staff wholly in view, and the last note on it.
  int staff = 0;
  for (int top = 0, bottom = 0;
       Panel()->GetStaffVerticalRange(staff + 1, top, bottom) && bottom < view;)
    ++staff;
  ASSERT_LT(size_t(staff + 1), Panel()->Notes().Staffs().size()) << "a staff out of view";
  int n = 0;
  while (Chord(n).staff <= staff) ++n;
  ASSERT_GT(n, 0);
  int asked = 0;
  auto judge = [&](QDialog& d) {
    const int t = d.findChild<QLineEdit*>(QStringLiteral("EdStartTime"))->text().toInt();
    int s = 0, symbol = 0, time = 0, x = 0;
    ASSERT_TRUE(Panel()->LyricEditing().NextChordAfter(t - 1, s, symbol, time, x));
    int top = 0, bottom = 0;
    Panel()->GetStaffVerticalRange(s, top, bottom);
    EXPECT_GE(top, bar->value()) << t;
    EXPECT_LE(bottom, bar->value() + view) << t;
    const QPoint note = Panel()->SheetImage()->mapToGlobal(QPoint(x + 2, (top + bottom) / 2));
    EXPECT_FALSE(d.frameGeometry().contains(note)) << t;
    ++asked;
  };
  for (int i = 0; i < 3; ++i)
    dialogs.QueueModal([&](QDialog& d) {
      judge(d);
      QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EdLyrics")), Qt::Key_Return);
    });
  dialogs.QueueModal([&](QDialog& d) {
    judge(d);
    QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EdLyrics")), Qt::Key_Escape);
  });
  ClickChord(n - 1);
  EXPECT_EQ(asked, 4);
  EXPECT_GT(bar->value(), 0) << "the walk went below the rows first in view";
}

// Leaving with No writes nothing and adds no step to the history, so Undo steps back to the
// song before the last kept edit. The question does not open with a button under the pointer
// that pressed "Exit editing".
TEST_F(LyricEditingOnScreen, NoAddsNoStepAndTheQuestionStandsAwayFromThePointer) {
  const QString song = OpenSong();
  ASSERT_NO_FATAL_FAILURE(KeepOneEdit());
  const QByteArray kept = window_fixtures::ReadAll(song);

  EditTrack(1);
  QueueTyped(QStringLiteral("eh"));
  QPoint pressed;
  bool pointerOnBox = true, pointerOnNo = true;
  dialogs.QueueModal([&](QDialog& d) {
    auto* exit = d.findChild<QPushButton*>(QStringLiteral("BtnExitEditing"));
    pressed = exit->mapToGlobal(exit->rect().center());
    QCursor::setPos(pressed);
    QTest::mouseClick(exit, Qt::LeftButton);
  });
  dialogs.QueueModal([&](QDialog& d) {
    auto& box = static_cast<QMessageBox&>(d);
    EXPECT_EQ(box.text(), kSaveEdits);
    QAbstractButton* no = box.button(QMessageBox::No);
    pointerOnNo = QRect(no->mapToGlobal(QPoint(0, 0)), no->size()).contains(pressed);
    pointerOnBox = box.frameGeometry().contains(pressed);
    QTest::mouseClick(no, Qt::LeftButton);
  });
  ClickChord(0);
  EXPECT_FALSE(pointerOnNo);
  EXPECT_FALSE(pointerOnBox);
  EXPECT_FALSE(form->IsLyricsEditing());
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_FALSE(QFile::exists(Snapshot(3)));
  EXPECT_EQ(window_fixtures::ReadAll(song), kept);
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), "uh") << "the edit is gone";

  dialogs.messages.clear();
  QTest::mouseClick(form->BtnUndoMidi, Qt::LeftButton);
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_EQ(form->ScoreFile()->Tracks()[1].GetALyric(0), "oh");
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// Where a question opens: beside the pointer, inside the screen's work area, never under it
// (a window frame's title bar included).
TEST(SheetQuestionPlace, ThePointerStaysOutsideTheBoxWhereverItIs) {
  const QRect work(0, 0, 1366, 768);
  const QSize box(300, 120);
  const QPoint pointers[] = {{683, 384}, {683, 760}, {5, 300}, {1360, 5}, {1360, 767}};
  for (const QPoint pointer : pointers) {
    const QPoint at = clefwarden::QuestionPlaceAwayFrom(pointer, box, work);
    const QRect framed(at, box + QSize(0, 40));
    EXPECT_FALSE(framed.contains(pointer)) << pointer.x() << "," << pointer.y();
    EXPECT_TRUE(work.contains(QRect(at, box))) << pointer.x() << "," << pointer.y();
  }
  EXPECT_EQ(clefwarden::QuestionPlaceAwayFrom({683, 384}, box, work), QPoint(533, 408));
}

}  // namespace
