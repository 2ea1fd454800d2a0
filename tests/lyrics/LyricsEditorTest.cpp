// The lyrics editor's commands: the file they write, their questions and what each answer keeps.
#include <QFileInfo>

#include "tests/FileSizeLimit.h"
#include "tests/lyrics/LyricsFixture.h"
#include "ui/ComboBox.h"

namespace {

// Each command is driven through its button. A test first queues what the dialogs will return,
// then clicks, then compares the editor rows, the bytes on disk, the remembered file name and the
// flags. QueueFile results are used in the order the file dialogs open, with an empty string
// standing for a cancelled one, and Answer names the button pressed in the next question. A
// missing or misordered queue entry therefore changes which path a command takes.
class LyricsEditor : public LyricsFixture {};

// Rows are joined by CRLF rather than each being ended by one, so two rows give a single break.
TEST_F(LyricsEditor, SaveAsForcesTxtAndWritesRowsWithoutFinalBreak) {
  SetRows({"one", "two"});
  dialogs.QueueFile(Path("lyrics.doc"));
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("lyrics.txt")), QByteArray("one\r\ntwo"));
  EXPECT_FALSE(QFileInfo::exists(Path("lyrics.doc")));
  EXPECT_EQ(f->sTxtFileName, Path("lyrics.txt"));
  EXPECT_FALSE(f->TextModified);
  EXPECT_TRUE(f->ProjChange);

  // Saved again in place; a last empty row gives the file its final break.
  SetRows({"one", "two", ""});
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("lyrics.txt")), QByteArray("one\r\ntwo\r\n"));
  // Still one file dialog after two saves: the second went straight to the remembered name.
  EXPECT_EQ(dialogs.fileDialogs.size(), 1);
}

TEST_F(LyricsEditor, TextIsSavedAsItWasRead) {
  // A signature, a no-break space and a line break inside a row survive open and save.
  const QByteArray utf16(
      "\xFF\xFE"
      "a\0"
      "\xA0\0"
      "b\0"
      "\r\0\n\0"
      "c\0",
      14);
  // The explicit length of 14 is needed because the text holds zero bytes, at which a plain C
  // string would end. The literal is split after \xFE so that the letter a is not read as another
  // hex digit.
  Write(Path("song.txt"), utf16);
  dialogs.QueueFile(Path("song.txt"));
  f->SpBtnOpenTxt->Click();
  QTextCursor end = f->MemoATxt->textCursor();
  end.movePosition(QTextCursor::End);
  // A line separator stays inside the row instead of starting a new one, yet it must reach the
  // file as CRLF, here four bytes in UTF-16 plus two for the d.
  end.insertText(QString(QChar::LineSeparator) + "d");
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("song.txt")), utf16 + QByteArray("\r\0\n\0"
                                                        "d\0",
                                                        6));
}

TEST_F(LyricsEditor, SaveAsOntoAnExistingFileAsksFirst) {
  Write(Path("old.txt"), "keep");
  SetRows({"new"});
  // Both refusals must leave the file and the empty name alone. If the name were kept, the next
  // save would go to old.txt without asking for a file.
  for (const char* answer : {"SpBtnNo", "SpBtnCancel"}) {
    dialogs.QueueFile(Path("old.txt"));
    Answer(answer);
    f->SpBtnSaveTxt->Click();
    EXPECT_EQ(Bytes(Path("old.txt")), QByteArray("keep")) << answer;
    EXPECT_TRUE(f->sTxtFileName.isEmpty()) << answer;
  }
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to replace existing file old.txt?");
  dialogs.QueueFile(Path("old.txt"));
  Answer("SpBtnYes");
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("old.txt")), QByteArray("new"));
}

TEST_F(LyricsEditor, SaveWithAnEmptyEditorDoesNothing) {
  f->SpBtnSaveTxt->Click();
  EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(LyricsEditor, OpenLoadsAtOnceWhenNothingIsUnsaved) {
  Write(Path("song.txt"), "la la\r\nlo");
  dialogs.QueueFile(Path("song.txt"));
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(Rows(), QStringList({"la la", "lo"}));
  EXPECT_EQ(f->sTxtFileName, Path("song.txt"));
  EXPECT_TRUE(f->TextModified);  // a fresh text counts as modified
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());

  // This file was never written, so the load fails, and the rows already in the editor must
  // survive that.
  dialogs.QueueFile(Path("gone.txt"));
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(dialogs.messages, QStringList({"Text file could not be found."}));
  EXPECT_EQ(Rows(), QStringList({"la la", "lo"}));
}

TEST_F(LyricsEditor, OpenOverUnsavedUntitledText) {
  Write(Path("next.txt"), "next");
  SetRows({"typed"});
  ASSERT_TRUE(f->TextModified);

  // Yes, then a cancelled save dialog: nothing is loaded and nothing is lost.
  dialogs.QueueFile(Path("next.txt"));
  // The queue follows the command: choose the file to open, answer the question, then choose where
  // to save the old text.
  Answer("SpBtnYes");
  dialogs.QueueFile(QString());
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(dialogs.modalTexts,
            QStringList({"Do you want to save changes to Untitled song text?"}));
  EXPECT_EQ(Rows(), QStringList({"typed"}));
  EXPECT_TRUE(f->sTxtFileName.isEmpty());
  // A load left pending here could be carried out by some later, unrelated save.
  EXPECT_FALSE(f->WillLoadText);

  // Yes and a file name: the text is saved there, then the chosen file is loaded.
  dialogs.QueueFile(Path("next.txt"));
  Answer("SpBtnYes");
  dialogs.QueueFile(Path("typed.txt"));
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(Bytes(Path("typed.txt")), QByteArray("typed"));
  EXPECT_EQ(Rows(), QStringList({"next"}));
  EXPECT_EQ(f->sTxtFileName, Path("next.txt"));

  // No: the new file replaces the text unsaved.
  SetRows({"scratch"});
  // SetRows changed the text but not the name, so the question below speaks of next.txt, and that
  // file must not receive "scratch".
  Write(Path("third.txt"), "third");
  dialogs.QueueFile(Path("third.txt"));
  Answer("SpBtnNo");
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to next.txt?");
  EXPECT_EQ(Rows(), QStringList({"third"}));
  EXPECT_EQ(Bytes(Path("next.txt")), QByteArray("next"));
}

TEST_F(LyricsEditor, CloseAnswers) {
  // An editor with nothing in it closes without a question.
  f->TextModified = true;
  f->SpBtnCloseTxt->Click();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_FALSE(f->TextModified);

  Write(Path("song.txt"), "words");
  dialogs.QueueFile(Path("song.txt"));
  f->SpBtnOpenTxt->Click();

  // No edit is needed to get the question, since a freshly loaded text already counts as modified.
  Answer("SpBtnCancel");
  f->SpBtnCloseTxt->Click();
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to song.txt?");
  EXPECT_EQ(Rows(), QStringList({"words"}));
  EXPECT_EQ(f->sTxtFileName, Path("song.txt"));

  SetRows({"changed"});
  Answer("SpBtnYes");
  f->SpBtnCloseTxt->Click();
  EXPECT_EQ(Bytes(Path("song.txt")), QByteArray("changed"));
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(f->sTxtFileName.isEmpty());
  EXPECT_FALSE(f->TextModified);

  // Untitled text: Yes and a cancelled save dialog keep it, without a name.
  SetRows({"untitled"});
  Answer("SpBtnYes");
  dialogs.QueueFile(QString());
  f->SpBtnCloseTxt->Click();
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to Untitled song text?");
  EXPECT_EQ(Rows(), QStringList({"untitled"}));
  EXPECT_TRUE(f->sTxtFileName.isEmpty());

  Answer("SpBtnNo");
  f->SpBtnCloseTxt->Click();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(f->TextModified);
}

TEST_F(LyricsEditor, AFailedSaveKeepsTheTextAndSaysSo) {
  SetRows({"precious"});
  // With a name already set, the save skips the file dialog and fails because the folder does not
  // exist.
  f->sTxtFileName = Path("no/such/folder/song.txt");
  Answer("SpBtnYes");
  f->SpBtnCloseTxt->Click();
  EXPECT_EQ(dialogs.messages, QStringList({"Text file song.txt could not be saved."}));
  EXPECT_EQ(Rows(), QStringList({"precious"}));
  EXPECT_TRUE(f->TextModified);
  // The close must be called off along with the failed save, or the unsaved text would be lost.
  EXPECT_FALSE(f->WillCloseText);
}

TEST_F(LyricsEditor, ASaveThatRunsOutOfDiskKeepsTheOldFileAndTheText) {
  Write(Path("song.txt"), "old words");
  dialogs.QueueFile(Path("song.txt"));
  f->SpBtnOpenTxt->Click();
  QStringList rows;
  // Row 0 takes 25 bytes and row 399 takes 27. With the CRLFs between them the 400 rows come to
  // 11488 bytes, well past the 4096 limit below.
  for (int r = 0; r < 400; ++r) rows << QStringLiteral("a much longer text, row %1").arg(r);
  SetRows(rows);
  f->TextModified = true;
  {
    // The disk fills up after the first kilobytes of the new text.
    test_support::FileSizeLimit full(4096);
    // Without a working limit the save would succeed and the checks below would mean nothing.
    ASSERT_TRUE(full.Active());
    f->SpBtnSaveTxt->Click();
  }
  EXPECT_EQ(dialogs.messages, QStringList({"Text file song.txt could not be saved."}));
  // Truncating the file and writing in place would fail here, as the old words would be gone
  // before the write ran out of room.
  EXPECT_EQ(Bytes(Path("song.txt")), QByteArray("old words"));
  // No partly written file may be left beside the old one either.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"song.txt"}));
  EXPECT_EQ(Rows(), rows);
  EXPECT_TRUE(f->TextModified);

  // With room again, the same command saves.
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("song.txt")), lyrics::EncodeRows(rows, lyrics::TextEncoding::Utf8));
  EXPECT_FALSE(f->TextModified);
}

TEST_F(LyricsEditor, TimedTextRefusesEditsButSaves) {
  SetRows({"timed"});
  f->MemoATxt->setReadOnly(true);
  f->PlayAKar = true;
  // Close, delete and open would all change the timed text, so they stop before any dialog. Saving
  // leaves it alone and stays allowed.
  f->SpBtnCloseTxt->Click();
  f->SpBtnDelTxt->Click();
  f->SpBtnOpenTxt->Click();
  EXPECT_EQ(Rows(), QStringList({"timed"}));
  EXPECT_TRUE(dialogs.modalTexts.isEmpty() && dialogs.fileDialogs.isEmpty());
  dialogs.QueueFile(Path("timed.txt"));
  f->SpBtnSaveTxt->Click();
  EXPECT_EQ(Bytes(Path("timed.txt")), QByteArray("timed"));
}

TEST_F(LyricsEditor, CutPasteUndoAndDelete) {
  SetRows({"abc def"});
  QTextCursor c = f->MemoATxt->textCursor();
  c.setPosition(0);
  // Positions 0 to 4 cover "abc " with its space, which is why the cut leaves "def" and pasting at
  // the same spot restores the whole row.
  c.setPosition(4, QTextCursor::KeepAnchor);
  f->MemoATxt->setTextCursor(c);
  // SetRows leaves the flag raised, so it is lowered to prove that the cut raises it.
  f->TextModified = false;
  f->SpBtnCutTxt->Click();
  EXPECT_EQ(Rows(), QStringList({"def"}));
  EXPECT_TRUE(f->TextModified);
  EXPECT_TRUE(f->WriteUndoProj);
  f->SpBtnPasteTxt->Click();
  EXPECT_EQ(Rows(), QStringList({"abc def"}));
  // Undo takes back the paste alone, not the cut before it.
  f->SpBtnUndoText->Click();
  EXPECT_EQ(Rows(), QStringList({"def"}));
  f->MemoATxt->selectAll();
  f->SpBtnDelTxt->Click();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(f->TextModified);  // nothing left to save
}

TEST_F(LyricsEditor, FontSizeAndColourLists) {
  f->ComboBox1->SetItemIndex(9);
  EXPECT_EQ(f->MemoATxt->font().pointSize(), 28);
  f->ComboBox1->SetItemIndex(0);
  EXPECT_EQ(f->MemoATxt->font().pointSize(), 10);

  QStringList names;
  for (int i = 0; i < f->ColorBoxTxt->count(); ++i) names << f->ColorBoxTxt->itemText(i);
  EXPECT_EQ(names.first(), "aliceblue");
  EXPECT_EQ(names.at(21), "darkblue");
  QStringList sorted = names;
  sorted.sort();
  EXPECT_EQ(names, sorted);
  // removeDuplicates returns how many entries it removed, so zero means the names were unique.
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_TRUE(names.contains("darkgray") && !names.contains("darkgrey"));
  f->ColorBoxTxt->SetItemIndex(static_cast<int>(names.indexOf("crimson")));
  // Qt applies style settings when a widget is polished, normally on first show. Forcing it makes
  // the palette current before it is read.
  f->MemoATxt->ensurePolished();
  EXPECT_EQ(f->MemoATxt->palette().color(QPalette::Text), QColor("crimson"));
  f->ColorBoxTxt->SetItemIndex(21);
}

}  // namespace
