// Opening, saving, closing and the song's history of snapshots, reached through the window's
// buttons, menu items and keys.
#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "common/ScoreHandOff.h"
#include "tests/viewer/notation/KeptEventsFixtures.h"
#include "tests/viewer/window/WindowFixture.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/Gauge.h"

namespace {

using window_fixtures::ReadAll;
using window_fixtures::SongBytes;
using window_fixtures::WindowFixture;
using window_fixtures::WriteAll;

// Tests compare the whole list of modal texts with this, which also proves that the question came
// once and nothing else was shown.
const QString kAsk = QStringLiteral("Do you want to save changes to Midi file?");

// Answers for dialogs have to be queued before the click or key that raises them, because the call
// returns after the dialog has been dealt with.
class FileCommands : public WindowFixture {};

// Opening counts as step 1, and its snapshot is a byte copy of the song. That gives the first edit
// something to go back to.
TEST_F(FileCommands, OpeningShowsTheSongAndStartsItsHistory) {
  const QString song = OpenSong();
  EXPECT_EQ(form->MidiFileName(), song);
  EXPECT_EQ(form->LastMidiPath(), song);
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_EQ(ReadAll(Snapshot(1)), SongBytes());
  EXPECT_FALSE(form->MemoTxt->isVisible());
  EXPECT_TRUE(form->menuSave->isEnabled());
  // The indicator runs while the file is opened and stops at a tick of its own timer.
  EXPECT_TRUE(form->Gauge1->isVisible());
  // The timer needs a running event loop, so the wait has to spin it.
  EXPECT_TRUE(test_support::SpinUntil([&] { return !form->Gauge1->isVisible(); }));
  EXPECT_EQ(dialogs.fileDialogs.value(0).filter,
            QStringLiteral("MIDI Files (*.mid *.kar *.MID *.KAR)"));
}

// An edit goes into the song's file and into a new snapshot, so the counter runs 1, 2, 3. Undo
// just shows snapshot 2 while the file still holds step 3. That difference is what the question on
// closing is about, and Yes copies the shown snapshot over the song.
TEST_F(FileCommands, TwoEditsOneUndoThenCloseAsksAndYesKeepsTheShownStep) {
  const QString song = OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  EXPECT_EQ(form->UndoRedo(), 3);
  form->BtnUndoMidi->click();
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_EQ(form->MidiFileName(), Snapshot(2));
  // Read before closing, since closing deletes the snapshots.
  const QByteArray second = ReadAll(Snapshot(2));

  dialogs.QueueClick(QStringLiteral("Yes"));
  form->BtnCloseM->click();
  EXPECT_EQ(dialogs.modalTexts, QStringList{kAsk});
  EXPECT_EQ(ReadAll(song), second);
  // The step ahead of the shown one, number 3, has to go as well.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(QFile::exists(Snapshot(n))) << n;
  EXPECT_EQ(form->UndoRedo(), 0);
  EXPECT_TRUE(form->MidiFileName().isEmpty());
  EXPECT_TRUE(form->MemoTxt->isVisible());
}

TEST_F(FileCommands, AnswerNoLeavesTheSongAsLastEdited) {
  const QString song = OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  // Taken before the undo, so it holds step 3. Answering No has to leave exactly these bytes in
  // the file.
  const QByteArray last = ReadAll(song);
  form->BtnUndoMidi->click();
  dialogs.QueueClick(QStringLiteral("No"));
  form->BtnCloseM->click();
  EXPECT_EQ(dialogs.modalTexts, QStringList{kAsk});
  EXPECT_EQ(ReadAll(song), last);
}

// The shown step is the last one and is already in the song's file, so there is nothing to ask
// about.
TEST_F(FileCommands, TwoEditsThenCloseAsksNothingAndDeletesTheHistory) {
  OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(QFile::exists(Snapshot(n))) << n;
  form->BtnCloseM->click();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(QFile::exists(Snapshot(n))) << n;
}

// At either end of the history the counter stays put and a plain message appears, recorded in
// messages and not in modalTexts.
TEST_F(FileCommands, UndoAndRedoWalkTheHistoryAndStopAtItsEnds) {
  const QString song = OpenSong();
  form->BtnUndoMidi->click();
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unable to undo")});
  EXPECT_EQ(form->UndoRedo(), 1);

  EditLyrics("One");
  EditLyrics("Two");
  form->BtnUndoMidi->click();
  form->BtnUndoMidi->click();
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_EQ(form->MidiFileName(), Snapshot(1));
  // The sheet's title names the song, not the snapshot shown.
  EXPECT_EQ(form->Sheet()->Notes().FileName(), song);
  form->BtnRedoMidi->click();
  form->BtnRedoMidi->click();
  EXPECT_EQ(form->UndoRedo(), 3);
  EXPECT_EQ(form->MidiFileName(), Snapshot(3));
  EXPECT_EQ(form->Sheet()->Notes().FileName(), song);
  form->BtnRedoMidi->click();
  // Index 1, because the failed undo at the start left the first message. With value, a missing
  // entry gives an empty string and a failed check instead of an index out of range.
  EXPECT_EQ(dialogs.messages.value(1), QStringLiteral("Unable to redo"));
  EXPECT_EQ(form->UndoRedo(), 3);
}

// Three edits make steps 1 to 4, and two undos show step 2. The next edit becomes step 3,
// overwriting the old snapshot 3, and snapshot 4 is deleted. If it stayed, redo could lead from
// "Four" to a version that still has "Three".
TEST_F(FileCommands, AnEditAfterStepsBackReplacesTheStepsAhead) {
  const QString song = OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  EditLyrics("Three");
  form->BtnUndoMidi->click();
  form->BtnUndoMidi->click();
  EXPECT_EQ(form->UndoRedo(), 2);
  // The sheet's model now came from snapshot 2 but belongs to the song's file.
  EXPECT_EQ(form->ScoreFile()->FileName(), song);
  EditLyrics("Four");
  EXPECT_EQ(form->UndoRedo(), 3);
  EXPECT_EQ(ReadAll(Snapshot(3)), ReadAll(song));
  EXPECT_FALSE(QFile::exists(Snapshot(4)));
  form->BtnRedoMidi->click();
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unable to redo")});
  // Nothing is pending: the shown step is the last one.
  form->BtnCloseM->click();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

// Saving makes the shown step the new starting point: its bytes go into the song, become snapshot
// 1, and the later snapshots are removed.
TEST_F(FileCommands, SaveAfterUndoWritesTheUndoneVersionAndStartsAFreshHistory) {
  const QString song = OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  form->BtnUndoMidi->click();
  // Kept in memory because snapshot 2 no longer exists after the save.
  const QByteArray second = ReadAll(Snapshot(2));
  QTest::keyClick(form->BtnReset, Qt::Key_F9);
  EXPECT_EQ(ReadAll(song), second);
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_EQ(ReadAll(Snapshot(1)), second);
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
  EXPECT_FALSE(QFile::exists(Snapshot(3)));
  // Nothing is pending now: closing asks nothing.
  form->BtnCloseM->click();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

// Save As writes a copy: the song's file, its history, what Save writes and the sheet's title
// stay the song's.
TEST_F(FileCommands, SaveAsWritesACopyAndTheSongStaysTheSong) {
  const QString song = OpenSong();
  EditLyrics("One");
  const QByteArray before = ReadAll(song);
  const QString copy = SongPath(QStringLiteral("copy.mid"));
  dialogs.QueueFile(copy);
  form->menuSaveAs->trigger();
  // Index 1 is the Save As dialog; opening the song used the first one.
  EXPECT_EQ(dialogs.fileDialogs.value(1).defaultSuffix, QStringLiteral("mid"));
  EXPECT_EQ(dialogs.fileDialogs.value(1).fileName, QStringLiteral("song.mid"));
  EXPECT_EQ(ReadAll(copy), before);
  EXPECT_EQ(form->LastMidiPath(), song);
  // The two names part here: MidiFileName follows the file last written or shown, while
  // LastMidiPath stays with the song and decides where Save writes.
  EXPECT_EQ(form->MidiFileName(), copy);
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_TRUE(QFile::exists(Snapshot(1)));
  EXPECT_TRUE(QFile::exists(Snapshot(2)));
  EXPECT_EQ(form->Sheet()->Notes().FileName(), song);

  form->BtnUndoMidi->click();
  EXPECT_EQ(form->UndoRedo(), 1);
  // This changes the model in memory and not the file, so the Save that follows has something new
  // to write. It must reach the song, although the name shown is that of snapshot 1.
  form->ScoreFile()->SaveALyricEvent(0, 0, QByteArray("Three"));
  form->menuSave->trigger();
  EXPECT_EQ(ReadAll(copy), before);
  EXPECT_NE(ReadAll(song), before);
}

// Save As onto a file that exists: the dialog asks first. After No it is still open (here the
// user then cancels it), and the file and the song stay as they were.
TEST_F(FileCommands, SaveAsOntoAnExistingFileAsksAndOnlyYesReplacesIt) {
  const QString song = OpenSong();
  EditLyrics("One");
  const QString other = SongPath(QStringLiteral("other.mid"));
  WriteAll(other, "mine");
  const QString ask = QStringLiteral("other.mid already exists.\nDo you want to replace it?");
  // The default suffix completes this to other.mid before the check for an existing file, which is
  // why the question names other.mid.
  dialogs.QueueFile(SongPath(QStringLiteral("other")));  // typed without its extension
  dialogs.QueueClick(QStringLiteral("No"));
  // After No the dialog is still open and takes the next queued file. An empty name stands for
  // cancelling.
  dialogs.QueueFile(QString());
  form->menuSaveAs->trigger();
  EXPECT_EQ(dialogs.modalTexts, QStringList{ask});
  EXPECT_EQ(ReadAll(other), "mine");
  EXPECT_EQ(form->LastMidiPath(), song);
  EXPECT_EQ(form->UndoRedo(), 2);

  dialogs.QueueFile(other);
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->menuSaveAs->trigger();
  EXPECT_EQ(dialogs.modalTexts, (QStringList{ask, ask}));
  // MThd is the tag that opens a standard MIDI file, so the old content has been replaced by a
  // real song.
  EXPECT_TRUE(ReadAll(other).startsWith("MThd"));
  EXPECT_EQ(form->LastMidiPath(), song);
}

TEST_F(FileCommands, AFailedSaveShowsTheErrorAndChangesNothing) {
  const QString song = OpenSong();
  EditLyrics("One");
  const QByteArray before = ReadAll(song);
  // An unsaved change in the model. After the failed saves the song's file must not contain it.
  form->ScoreFile()->SaveALyricEvent(0, 0, QByteArray("Lost"));

  // A folder that is gone fails for every user; the box says why, in the system's words.
  QStringList reasons;
  // The main text is the same for both failures, so the reason has to be read from the box while
  // it is open.
  const auto readReason = [&reasons](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d)) reasons << box->informativeText();
  };
  dialogs.QueueFile(SongPath(QStringLiteral("gone/copy.mid")));
  dialogs.QueueModal(readReason);
  form->menuSaveAs->trigger();
  EXPECT_EQ(dialogs.modalTexts, QStringList{QStringLiteral("Error, saving MIDI file.")});
  EXPECT_EQ(reasons, QStringList{QStringLiteral("No such file or directory")});
  EXPECT_EQ(form->LastMidiPath(), song);
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_TRUE(QFile::exists(Snapshot(2)));

  // Root can write despite these permissions, so a probe file finds out what holds for the current
  // user. The permissions are given back at once, because the branch below may have to remove the
  // song from this folder.
  QFile::setPermissions(songs.path(), QFile::ReadOwner | QFile::ExeOwner);
  QFile probe(SongPath(QStringLiteral("probe")));
  const bool folderWritable = probe.open(QIODevice::WriteOnly);
  probe.close();
  QFile::setPermissions(songs.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  dialogs.QueueModal(readReason);
  if (folderWritable) {
    // A read-only folder does not stop this user: a folder where the song was stops everyone.
    ASSERT_TRUE(QFile::remove(song));
    ASSERT_TRUE(QDir().mkdir(song));
    QTest::keyClick(form->BtnReset, Qt::Key_F9);
    EXPECT_EQ(reasons.value(1), QStringLiteral("Is a directory"));
  } else {
    // Taking write permission from a folder stops files from being created or replaced in it, even
    // where the song itself could be written. It is restored right after the save so that the
    // temporary folder can be cleaned up.
    QFile::setPermissions(songs.path(), QFile::ReadOwner | QFile::ExeOwner);
    QTest::keyClick(form->BtnReset, Qt::Key_F9);
    QFile::setPermissions(songs.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(song), before);
    EXPECT_EQ(reasons.value(1), QStringLiteral("Permission denied"));
  }
  EXPECT_EQ(dialogs.modalTexts.value(1), QStringLiteral("Error, saving MIDI file."));
  EXPECT_EQ(form->UndoRedo(), 2);
  EXPECT_TRUE(QFile::exists(Snapshot(2)));
}

// Three ways of leaving the song are tried in turn: closing it, opening another and closing the
// window. With the copy failing, each must stop after the error and keep the song and its three
// snapshots, as snapshot 2 is then the one place that holds the version the user asked to keep.
TEST_F(FileCommands, AFailedCopyOfTheShownStepIsToldAndTheSongStaysWithItsHistory) {
  const QString song = OpenSong();
  EditLyrics("One");
  EditLyrics("Two");
  form->BtnUndoMidi->click();
  const QByteArray second = ReadAll(Snapshot(2));
  // A folder where the song was makes the copy fail for every user.
  ASSERT_TRUE(QFile::remove(song));
  ASSERT_TRUE(QDir().mkdir(song));
  const QString failed = QStringLiteral("Error, saving MIDI file.");

  QString reason;
  dialogs.QueueClick(QStringLiteral("Yes"));
  dialogs.QueueModal([&reason](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d)) reason = box->informativeText();
  });
  form->BtnCloseM->click();
  EXPECT_EQ(dialogs.modalTexts, (QStringList{kAsk, failed}));
  EXPECT_EQ(reason, QStringLiteral("Is a directory"));
  dialogs.QueueClick(QStringLiteral("Yes"));
  OpenSong(QStringLiteral("other.mid"));
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->close();
  // The list grows over the three attempts, a question and an error for each.
  EXPECT_EQ(dialogs.modalTexts, (QStringList{kAsk, failed, kAsk, failed, kAsk, failed}));
  // An end code would mean that the window had closed in spite of the failed copy.
  EXPECT_FALSE(endCode.has_value());
  EXPECT_NE(form->ScoreFile(), nullptr);
  EXPECT_EQ(form->LastMidiPath(), song);
  EXPECT_EQ(form->UndoRedo(), 2);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(QFile::exists(Snapshot(n))) << n;

  // Once the copy can be made, Yes keeps the shown step.
  ASSERT_TRUE(QDir().rmdir(song));
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->BtnCloseM->click();
  EXPECT_EQ(ReadAll(song), second);
  EXPECT_EQ(form->UndoRedo(), 0);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(QFile::exists(Snapshot(n))) << n;
}

TEST_F(FileCommands, ASaveTellsOfALyricTheFileCannotKeepUnderItsTrack) {
  const QString song =
      OpenSong(QStringLiteral("split.mid"), midi_bytes::ToQByteArray(kept_events::SplitChunk()));
  // Between the notes of channel 0, behind a note of channel 1: read back, it goes to that
  // channel's track.
  form->ScoreFile()->SaveALyricEvent(0, 48, QByteArray("x"));
  QTest::keyClick(form->BtnReset, Qt::Key_F9);
  EXPECT_EQ(dialogs.modalTexts,
            QStringList{QStringLiteral(
                "The lyrics of track 1 cannot all be kept where they are shown: once the file is "
                "saved and read again, the lyric at tick 48 will not be under the note it is "
                "under now.")});
  // The warning does not stop the save: the file's bytes differ from those opened, and the history
  // starts again at step 1.
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_NE(ReadAll(song), midi_bytes::ToQByteArray(kept_events::SplitChunk()));
}

TEST_F(FileCommands, AnInvalidFileOpenedOverASongChangesNothing) {
  const QString song = OpenSong();
  EditLyrics("One");
  form->BtnUndoMidi->click();  // a step back is pending: a question would come if the song went
  const QString bad = SongPath(QStringLiteral("bad.mid"));
  // The text begins with the right tag, so looking at the first four bytes is not enough to reject
  // it.
  WriteAll(bad, QByteArray("MThd but not a MIDI file at all"));
  dialogs.QueueFile(bad);
  form->BtnOpemM->click();
  EXPECT_FALSE(dialogs.modalTexts.isEmpty());
  // The new file has to be read before the current song is given up. In the other order the user
  // would be asked about the song, and could lose its history, for a file that cannot be opened.
  EXPECT_FALSE(dialogs.modalTexts.contains(kAsk));
  EXPECT_EQ(form->LastMidiPath(), song);
  EXPECT_EQ(form->MidiFileName(), Snapshot(1));
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_TRUE(QFile::exists(Snapshot(1)));
  EXPECT_TRUE(QFile::exists(Snapshot(2)));
  EXPECT_TRUE(form->Sheet()->Notes().HasLayout());
}

// A file cut off inside one of its chunks: Open reads it once and tells of the cut once, with
// no word of the chunks that went with it, and shows what was read.
TEST_F(FileCommands, ACutFileIsReadOnceAndItsFaultToldOnce) {
  // Multiplying before dividing keeps the integer result close to three fifths: 101 bytes give 303
  // / 5 = 60, whereas 3 / 5 alone would be 0.
  const QByteArray whole = SongBytes();
  OpenSong(QStringLiteral("cut.mid"), whole.left(whole.size() * 3 / 5));
  // An assertion that ends the test, because the next check reads element 0.
  ASSERT_EQ(dialogs.modalTexts.size(), 1) << dialogs.modalTexts.join(u'|').toStdString();
  EXPECT_TRUE(dialogs.modalTexts[0].startsWith(
      QStringLiteral("The MIDI file could not be read whole: track chunk ")))
      << dialogs.modalTexts[0].toStdString();
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_EQ(form->LastMidiPath(), SongPath(QStringLiteral("cut.mid")));
  EXPECT_TRUE(form->Sheet()->Notes().HasLayout());
}

TEST_F(FileCommands, OpeningAnotherSongLeavesThePreviousOneAfterItsQuestion) {
  const QString song = OpenSong();
  EditLyrics("One");
  form->BtnUndoMidi->click();
  dialogs.QueueClick(QStringLiteral("Yes"));
  const QString other = OpenSong(QStringLiteral("SONG.KAR"));
  EXPECT_EQ(dialogs.modalTexts, QStringList{kAsk});
  // Yes keeps the shown step 1, so the song is back to the bytes it was opened with and the edit
  // is gone.
  EXPECT_EQ(ReadAll(song), SongBytes());
  EXPECT_FALSE(QFile::exists(Snapshot(1)));
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
  EXPECT_EQ(form->LastMidiPath(), other);
  // The snapshot keeps the capitals of the song's name, but its extension is in lower case.
  EXPECT_TRUE(QFile::exists(Snapshot(1, QStringLiteral("SONG"), QStringLiteral(".kar"))));
}

// A reload that fails leaves the name and the step counter as they were, so the song already in
// the window is not dropped.
TEST_F(FileCommands, AVanishedSongIsNotReloaded) {
  const QString song = OpenSong();
  QFile::remove(song);
  form->ReloadMidi();
  EXPECT_EQ(dialogs.modalTexts, QStringList{QStringLiteral("Error, loading MIDI file.")});
  EXPECT_EQ(form->UndoRedo(), 1);
  EXPECT_EQ(form->MidiFileName(), song);
}

// With no song open, the save key must be ignored without an error box or a message.
TEST_F(FileCommands, SaveWithoutAFileDoesNothing) {
  QTest::keyClick(form->BtnReset, Qt::Key_F9);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A wheel turn down at a point of a widget of the window.
void WheelDown(QWidget* over) {
  const QPoint at = over->rect().center();
  QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(over, &wheel);
  EXPECT_TRUE(wheel.isAccepted());
}

TEST_F(FileCommands, TheWheelScrollsOnlyOverTheSheet) {
  const auto longSong = sheet_fixtures::LongSong(40);
  OpenSong(QStringLiteral("long.mid"),
           QByteArray(reinterpret_cast<const char*>(longSong.data()), qsizetype(longSong.size())));
  QScrollBar* bar = form->Sheet()->ScrollBox()->verticalScrollBar();
  // If the sheet fitted its window, the bar would stay at 0 wherever the wheel turned and the
  // checks below would prove nothing.
  ASSERT_GT(bar->maximum(), 0);
  WheelDown(form->BtnReset);
  WheelDown(form->ButtonsPanel);
  EXPECT_EQ(bar->value(), 0);
  WheelDown(form->Sheet()->ScrollBox()->viewport());
  // One notch moves the sheet by exactly one single step.
  EXPECT_EQ(bar->value(), bar->singleStep());
}

// The ways out.

TEST_F(FileCommands, EscWithNothingUnsavedEndsAtOnceAndRemovesTheHistory) {
  OpenSong();
  EditLyrics("One");
  QTest::keyClick(form->BtnReset, Qt::Key_Escape);
  // The end code is an optional value, so comparing it with 0 also fails when the window has not
  // ended.
  EXPECT_EQ(endCode, 0);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_FALSE(QFile::exists(Snapshot(1)));
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
}

// A run that ended without its clean-up (killed, or an older program) left snapshots of the
// song: the next start, by the hand-off or by the open dialog, has a history of its own.
TEST_F(FileCommands, AStartClearsTheHistoryThatAnEarlierRunLeftBehind) {
  // Both ways of opening run in the same window, so a round has to put back what it changed: the
  // list file, the open song and the recorded messages.
  for (const bool handOff : {true, false}) {
    SCOPED_TRACE(handOff ? "hand-off" : "open dialog");
    const QString song = SongPath(QStringLiteral("song.mid"));
    WriteAll(song, SongBytes());
    for (int n = 1; n <= 3; ++n) WriteAll(Snapshot(n), "left behind");
    // A leftover with the other extension belongs to the same song name and has to be cleared as
    // well.
    WriteAll(Snapshot(4, QStringLiteral("song"), QStringLiteral(".kar")), "left behind");
    if (handOff) {
      const QString list = score_handoff::MidiListFile(score_handoff::HandOffFolder(temp.path()));
      QDir().mkpath(QFileInfo(list).absolutePath());
      WriteAll(list, song.toUtf8() + "\r\n");
      // Called directly, so the hand-off is done on return and no timer has to be waited for.
      form->TimerStartTimer();
      QFile::remove(list);
    } else {
      OpenSong();
    }
    ASSERT_EQ(form->MidiFileName(), song);
    EXPECT_EQ(ReadAll(Snapshot(1)), SongBytes());
    EXPECT_FALSE(QFile::exists(Snapshot(2)));
    EXPECT_FALSE(QFile::exists(Snapshot(4, QStringLiteral("song"), QStringLiteral(".kar"))));
    // Redo goes by this run's history. The leftover snapshots 2 and 3 must not become steps to
    // move on to.
    form->BtnRedoMidi->click();
    EXPECT_EQ(dialogs.messages, QStringList{"Unable to redo"});
    form->BtnCloseM->click();
    EXPECT_TRUE(dialogs.modalTexts.isEmpty()) << dialogs.modalTexts.join(u'|').toStdString();
    // The next round compares the whole list with a single message.
    dialogs.messages.clear();
  }
}

// Escape asks the same question as the close button when an earlier step is shown, and Yes writes
// that step to the song before the program ends.
TEST_F(FileCommands, EscWithAStepBackTakesTheCloseRoad) {
  const QString song = OpenSong();
  EditLyrics("One");
  form->BtnUndoMidi->click();
  dialogs.QueueClick(QStringLiteral("Yes"));
  QTest::keyClick(form->BtnReset, Qt::Key_Escape);
  EXPECT_EQ(endCode, 0);
  EXPECT_EQ(dialogs.modalTexts, QStringList{kAsk});
  EXPECT_EQ(ReadAll(song), SongBytes());
  EXPECT_FALSE(QFile::exists(Snapshot(1)));
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
}

// Closing the window straight after an edit asks nothing, since the edit is already in the song's
// file, and still removes the snapshots.
TEST_F(FileCommands, TheCloseButtonAsksOnlyWhenSomethingIsUnsaved) {
  OpenSong();
  EditLyrics("One");
  form->close();
  EXPECT_EQ(endCode, 0);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_FALSE(QFile::exists(Snapshot(1)));
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
}

TEST_F(FileCommands, TheExitButtonAsksAboutAStepBack) {
  OpenSong();
  EditLyrics("One");
  form->BtnUndoMidi->click();
  // Declining does not cancel the exit: the program ends and the history is deleted.
  form->BtnExit->click();  // unanswered: No
  EXPECT_EQ(endCode, 0);
  EXPECT_EQ(dialogs.modalTexts, QStringList{kAsk});
  EXPECT_FALSE(QFile::exists(Snapshot(2)));
}

}  // namespace
