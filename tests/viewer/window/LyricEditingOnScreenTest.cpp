// Lyric editing on the score window as the user sees it, on the offscreen platform and on
// private X screens: the menus that editing closes and opens again, a syllable that lands under
// the edited track's own note, edits that reach the file only with an undo step, and a sheet that
// shows no ink of a syllable once it is replaced, however the position bar walks over it.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "tests/viewer/window/WindowFixture.h"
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

}  // namespace
