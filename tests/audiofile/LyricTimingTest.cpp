// Timed lyrics through the main window: loading with the audio file, the highlight, the end of
// a timing run, Remove, and closing the audio file.
#include <functional>

#include "platform/core/TextFile.h"
#include "tests/audiofile/AudioFileFixture.h"

namespace {

// Serves both as input and as the expected result of a run. Its lines are the heading, a header
// with counts and song length, the two text rows, then the pairs.
const QString kFixture = QStringLiteral(ZT_AUDIOFILE_DATA "/TwoRows.lkar");
// The rows as the memo shows them: the pieces of kPairs joined, without the row sign "/" and
// without the blank at a row's end.
const QStringList kRows{"one two", "three four"};
const QString kInvalid = QStringLiteral("Invalid audio lyrics removed from the opened audio file");

// Reads raw bytes so that a comparison also sees the line ends. A file that cannot be opened gives
// an empty array.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splitting an empty text would give one empty row, so an empty memo is answered with an empty
// list.
QStringList MemoRows(const QPlainTextEdit& memo) {
  return memo.document()->isEmpty() ? QStringList() : memo.toPlainText().split(u'\n');
}

// Adds to the fixture a song with a timing file beside it, ticks of the highlight without waiting
// for real time, and the state at the end of a timing run without playing one.
class LyricTimingTest : public AudioFileTest {
 public:
  // song.wav of 100000 samples with `timing` as its timing file (none when empty).
  void OpenTimed(const QStringList& timing = {}, int frames = 100000) {
    song = Wave(QStringLiteral("song.wav"), frames);
    // The timing file is found by its name: the dot before the song's suffix becomes an
    // underscore.
    lkar = dir.filePath(QStringLiteral("song_wav.lkar"));
    if (!timing.isEmpty()) {
      // A failed assertion leaves only this helper, not the test that called it. The file has to
      // be written before the song is opened, because opening is what loads it.
      ASSERT_TRUE(platform::SaveLines(lkar, timing));
    }
    Open(song);
  }
  QStringList FixtureLines() {
    QStringList lines;
    EXPECT_TRUE(platform::LoadLines(kFixture, lines));
    return lines;
  }
  // One highlight check with the player at `position`.
  void TickAt(int64_t position) {
    // The handler reads the player's position, so that is set first. Calling the handler directly
    // makes each tick exact and independent of the timer's interval.
    f->ALDSAudioPlayer->SetCurrentSample(position);
    f->TimerAKarTimer(f->TimerAKar);
  }
  // What a timing run leaves when every piece has been stamped.
  void FinishedRun(const QString& header = QStringLiteral("2/4/26/100000/1/")) {
    // An empty MemoWords means that no piece is left to stamp. LBoxDataCopy holds the rows that go
    // back to the memo if the run fails, and LBoxAddData holds the file's lines except the
    // heading, which EndLyricTimingRun has to supply.
    f->AddProgress = true;
    f->LBoxDataCopy = kRows;
    f->LBoxAddData = QStringList{header} + kRows + kPairs;
    FormAdd->MemoWords->clear();
  }

  QString song, lkar;
};

TEST_F(LyricTimingTest, LoadedLyricsLightPieceByPieceAndStopPutsThemBack) {
  OpenTimed(FixtureLines());
  ASSERT_TRUE(f->PlayAKar);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(MemoRows(*f->MemoATxt), kRows);
  EXPECT_TRUE(f->MemoATxt->isReadOnly());
  EXPECT_EQ(f->LBoxAddData, kPairs);
  EXPECT_EQ(f->LBoxDataCopy, kPairs);
  EXPECT_EQ(f->iTxtCount, 2u);
  EXPECT_FALSE(f->TextModified);

  f->TimerAKar->SetEnabled(true);
  // The times of kPairs are compared with the player's sample position, and a piece lights only
  // once the position is past its time: 40000 shows nothing new, 40001 lights "four". The played
  // count adds up piece lengths with signs and blanks: 4, 8, then 15 after "/three " and 20 after
  // "four ".
  struct Step {
    int64_t position;
    QString shown;
    int played;
  };
  // One piece per tick at most; the row sign's piece starts on the row break and shows its
  // whole word, as the other pieces do.
  const Step steps[] = {
      {9999, "", 0},         {10001, "one ", 4},
      {10001, "one ", 4},    {30001, QStringLiteral("two") + QChar::ParagraphSeparator, 8},
      {30001, "three ", 15}, {40000, "three ", 15},
      {40001, "four", 20}};
  // The second tick at 10001 changes nothing, as the next piece is due at 20000. The first at
  // 30001 lights only the overdue "two", and "three" needs another tick.
  for (const Step& s : steps) {
    TickAt(s.position);
    EXPECT_EQ(Selected(), s.shown) << s.position;
    EXPECT_EQ(f->iPlayedTxt, s.played) << s.position;
    EXPECT_EQ(f->iWavPos, s.position);
  }
  EXPECT_FALSE(f->TimerAKar->Enabled()) << "the highlight ends after the last piece";

  // Stop must leave the list of pairs whole and the count at 0, or the next play would not start
  // with the first piece.
  f->StopAudioFile();
  EXPECT_EQ(f->LBoxAddData, kPairs);
  EXPECT_EQ(f->iPlayedTxt, 0);
  EXPECT_TRUE(Selected().isEmpty());

  // An offset of one second lights each piece a second early.
  f->TrackBarASync->SetValue(44100);
  // Position 0 plus the offset of 44100 is past all four times, yet a single tick lights just the
  // first piece.
  TickAt(0);
  EXPECT_EQ(Selected(), "one ");
}

// A row whose first word is timed in syllables lights the whole of each: the first syllable's
// row sign stands for the row break, not for one of its letters.
TEST_F(LyricTimingTest, ASyllableThatStartsARowLightsWhole) {
  // Keeps the heading, the header and the two rows, and replaces the pairs.
  QStringList lines = FixtureLines().mid(0, 4);
  // The second field counts the pieces, which are five now that "three" is split.
  lines[1] = QStringLiteral("2/5/26/100000/0/");
  lines << QStringList{"10000", "one ",  "20000", "two ",  "30000",
                       "/th",   "35000", "ree ",  "40000", "four "};
  OpenTimed(lines);
  ASSERT_TRUE(f->PlayAKar);
  f->TimerAKar->SetEnabled(true);
  const QStringList shown{"one ", QStringLiteral("two") + QChar::ParagraphSeparator, "th", "ree ",
                          "four"};
  for (const QString& piece : shown) {
    // This position is past the time of each piece, so the limit of one piece per tick is what
    // brings them up in turn.
    TickAt(100000);
    EXPECT_EQ(Selected(), piece);
  }
  // 4 + 4 + 3 + 4 + 5: the row sign in "/th" counts, as it does in "/three ", so the total is the
  // same as without syllables.
  EXPECT_EQ(f->iPlayedTxt, 20);
}

TEST_F(LyricTimingTest, TimingFilesThatDoNotFitAreIgnoredSilently) {
  struct Case {
    const char* name;
    std::function<void(QStringList&)> change;
    int frames;
    bool loads;
  };
  const Case cases[] = {
      {"as written", [](QStringList&) {}, 100000, true},
      {"older heading", [](QStringList& l) { l[0] = "Cantoravel audio lyrics data file"; }, 100000,
       true},
      {"another encoding of the song", [](QStringList&) {}, 100001, false},
      {"wrong heading", [](QStringList& l) { l[0] = "Lyrics"; }, 100000, false},
      {"one pair", [](QStringList& l) { l = l.mid(0, 6); }, 100000, false},
      {"a row count that is no number", [](QStringList& l) { l[1] = "x/4/26/100000/1/"; }, 100000,
       false},
      {"a piece without its position", [](QStringList& l) { l.removeLast(); }, 100000, false},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    f->MemoATxt->setPlainText(QStringLiteral("my own words"));
    // Unmodified text raises no question about saving, so a case that loads may replace it
    // silently.
    f->TextModified = false;
    QStringList lines = FixtureLines();
    c.change(lines);
    // The header names 100000 samples and must match the song exactly: a song of 100001 refuses
    // the same file.
    OpenTimed(lines, c.frames);
    EXPECT_EQ(f->PlayAKar, c.loads) << c.name;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << c.name;
    EXPECT_FALSE(f->sOrigFile.isEmpty()) << c.name << ": the audio file opens either way";
    if (!c.loads) {
      EXPECT_EQ(f->MemoATxt->toPlainText(), "my own words") << c.name;
      EXPECT_TRUE(f->LBoxAddData.isEmpty()) << c.name;
      EXPECT_EQ(f->sSampCount, "0") << c.name;
    }
    // Clears what a loaded case left behind, including the memo's read-only state, before the next
    // case sets its own text.
    f->SpBtnCloseA->Click();
    EXPECT_TRUE(QFile::exists(lkar)) << c.name << ": closing keeps the timing file";
  }
}

TEST_F(LyricTimingTest, UnsavedLyricsAreAskedAboutBeforeTimedLyricsReplaceThem) {
  struct Case {
    const char* answer;
    bool loads;
  };
  // Yes with the save dialog cancelled keeps the text, as Cancel does.
  for (const Case c :
       {Case{"SpBtnNo", true}, Case{"SpBtnCancel", false}, Case{"SpBtnYes", false}}) {
    f->MemoATxt->setPlainText(QStringLiteral("my own words"));
    f->TextModified = true;
    // Without a file name the question speaks of "Untitled", and Yes has to ask for one. No file
    // is queued, so that dialog counts as cancelled.
    f->sTxtFileName.clear();
    dialogs.modalTexts.clear();
    dialogs.QueueClick(QString::fromLatin1(c.answer));
    OpenTimed(FixtureLines());
    EXPECT_EQ(dialogs.modalTexts, QStringList{"Do you want to save changes to Untitled song text?"})
        << c.answer;
    EXPECT_EQ(f->PlayAKar, c.loads) << c.answer;
    // Keeping the own text means giving up the song as well: the audio file does not stay open
    // without its lyrics.
    EXPECT_EQ(f->sOrigFile.isEmpty(), !c.loads) << c.answer << ": refused closes the audio file";
    if (c.loads) {
      EXPECT_FALSE(f->TextModified);
      EXPECT_TRUE(f->sTxtFileName.isEmpty());
    } else {
      EXPECT_EQ(f->MemoATxt->toPlainText(), "my own words") << c.answer;
      EXPECT_TRUE(f->TextModified) << c.answer;
    }
    f->SpBtnCloseA->Click();
  }
}

TEST_F(LyricTimingTest, AFinishedRunWritesTheFileAndShowsItsLyrics) {
  OpenTimed();
  // No timing file exists yet, so what is compared below was written by the run itself.
  FinishedRun();
  f->EndLyricTimingRun();
  EXPECT_EQ(dialogs.messages, QStringList{"Adding finished"});
  EXPECT_EQ(Bytes(lkar), Bytes(kFixture)) << "every line ends with CR LF";
  EXPECT_FALSE(f->AddProgress);
  // The finished file is loaded straight away, which leaves the same state as opening the song
  // with its timing file.
  EXPECT_TRUE(f->PlayAKar);
  EXPECT_EQ(MemoRows(*f->MemoATxt), kRows);
  EXPECT_TRUE(f->MemoATxt->isReadOnly());
  EXPECT_EQ(f->LBoxAddData, kPairs);
  EXPECT_EQ(f->LBoxDataCopy, kPairs);
}

TEST_F(LyricTimingTest, AFailedRunKeepsTheTextAndDeletesOnlyWhatItWrote) {
  // A timing file made for another length of this file: the run may replace it, never delete it.
  QStringList older = FixtureLines();
  // The fourth field is the song length. 123456 does not match the 100000 samples, so opening
  // ignores the file and leaves it on disk for the run to meet.
  older[1] = QStringLiteral("2/4/26/123456/1/");
  struct Case {
    const char* name;
    // Turns a finished run into one that fails. With pieces left nothing is written. A header for
    // 99999 samples replaces the older file, fails to match the song and is deleted again. In the
    // last case the set-up removes the older file itself, and writing fails because the folder
    // does not exist.
    std::function<void(LyricTimingTest&)> setUp;
    QString message;
    bool olderFileStays;
  };
  const Case cases[] = {
      {"pieces left",
       [](LyricTimingTest& t) {
         t.FinishedRun();
         FormAdd->MemoWords->setPlainText(QStringLiteral("four "));
       },
       kInvalid, true},
      {"written for another length",
       [](LyricTimingTest& t) { t.FinishedRun(QStringLiteral("2/4/26/99999/1/")); }, kInvalid,
       false},
      {"folder gone",
       [](LyricTimingTest& t) {
         t.FinishedRun();
         QFile::remove(t.lkar);
         t.f->sOrigFile = t.dir.filePath(QStringLiteral("gone/song.wav"));
       },
       QStringLiteral("Failed to add lyrics to audio file"), false},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    // Writes the older file anew in each round, as the previous case may have removed it.
    OpenTimed(older);
    ASSERT_FALSE(f->PlayAKar);
    c.setUp(*this);
    f->EndLyricTimingRun();
    EXPECT_EQ(dialogs.messages, QStringList{c.message}) << c.name;
    EXPECT_FALSE(f->AddProgress) << c.name;
    EXPECT_FALSE(f->PlayAKar) << c.name;
    EXPECT_EQ(MemoRows(*f->MemoATxt), kRows) << c.name << ": the song text comes back";
    EXPECT_TRUE(f->LBoxAddData.isEmpty()) << c.name;
    EXPECT_EQ(QFile::exists(lkar), c.olderFileStays) << c.name;
    if (c.olderFileStays) {
      QStringList now;
      ASSERT_TRUE(platform::LoadLines(lkar, now));
      EXPECT_EQ(now, older) << c.name;
    }
    // The last case pointed this at a missing folder; closing should deal with the song that is
    // really open.
    f->sOrigFile = song;
    f->SpBtnCloseA->Click();
  }
}

TEST_F(LyricTimingTest, RemoveAsksAndDeletesOnlyOnYes) {
  OpenTimed(FixtureLines());
  ASSERT_TRUE(f->PlayAKar);
  // The answer is queued before the click, because the question is asked and answered inside it.
  dialogs.QueueClick(QStringLiteral("SpBtnNo"));
  f->SpBtnRemove->Click();
  EXPECT_EQ(dialogs.modalTexts,
            QStringList{"Do you want to permanently remove all lyrics from song.wav?"});
  EXPECT_TRUE(f->PlayAKar);
  EXPECT_TRUE(QFile::exists(lkar));
  EXPECT_EQ(MemoRows(*f->MemoATxt), kRows);

  dialogs.QueueClick(QStringLiteral("SpBtnYes"));
  f->SpBtnRemove->Click();
  EXPECT_FALSE(f->PlayAKar);
  EXPECT_FALSE(QFile::exists(lkar));
  EXPECT_TRUE(f->MemoATxt->document()->isEmpty());
  EXPECT_FALSE(f->MemoATxt->isReadOnly());
  EXPECT_TRUE(f->LBoxDataCopy.isEmpty());

  // The song is still open but has no lyrics now, which earns a message; once it is closed, the
  // same click says nothing.
  f->SpBtnRemove->Click();
  EXPECT_EQ(dialogs.messages, QStringList{"No lyrics added"});
  f->SpBtnCloseA->Click();
  f->SpBtnRemove->Click();
  EXPECT_EQ(dialogs.messages.size(), 1) << "nothing to say without an audio file";
}

TEST_F(LyricTimingTest, ClosingTheAudioFileCancelsARunOrDropsTheLyrics) {
  OpenTimed(FixtureLines());
  f->SpBtnCloseA->Click();
  EXPECT_FALSE(f->PlayAKar);
  EXPECT_TRUE(f->MemoATxt->document()->isEmpty());
  EXPECT_FALSE(f->MemoATxt->isReadOnly());
  EXPECT_TRUE(QFile::exists(lkar));
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // The second half closes the song during a run, with an older file on disk that does not fit.
  // Cancelling must leave that file alone.
  QStringList older = FixtureLines();
  older[1] = QStringLiteral("2/4/26/123456/1/");
  OpenTimed(older);
  FinishedRun();
  // A word still waiting marks the run as unfinished, and the memo is set read-only with part of
  // the text, so that the checks below can see both being reset.
  FormAdd->MemoWords->setPlainText(QStringLiteral("four "));
  f->MemoATxt->setPlainText(QStringLiteral("four"));
  f->MemoATxt->setReadOnly(true);
  f->SpBtnCloseA->Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Adding canceled"});
  EXPECT_FALSE(f->AddProgress);
  EXPECT_TRUE(f->MemoATxt->document()->isEmpty());
  EXPECT_FALSE(f->MemoATxt->isReadOnly());
  EXPECT_TRUE(FormAdd->MemoWords->document()->isEmpty());
  EXPECT_TRUE(QFile::exists(lkar)) << "the run had written nothing";
}

}  // namespace
