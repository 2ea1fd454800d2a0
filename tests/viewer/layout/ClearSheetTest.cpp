// Clearing the sheet: the question about edited lyrics, what is released, and rebuilding with
// what the sheet made itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/viewer/layout/LayoutFixture.h"

namespace {

using namespace clefwarden;
using namespace layout_fixtures;

const QString Question = QStringLiteral("Do you want to save changes to edited lyrics?");

class ClearSheet : public LayoutFixture {
 protected:
  // Lays out a file on disk in lyric editing mode with one stored edit, as lyric editing
  // leaves the sheet.
  void BuildWithPendingEdit(bool editing = true) {
    path = dir.filePath("song.mid");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    laidOut = midi_bytes::ToQByteArray(FileOf(96, {{{{0, 96, 60}, {96, 96, 64}}}}));
    f.write(laidOut);
    f.close();
    file = std::make_unique<TMidiFile>(path);
    options = std::make_unique<TMidiOptions>(*file);
    options->isLyricsEditing = editing;
    sheet->BuildScoreSheet(file.get(), options.get());
    ASSERT_TRUE(sheet->HasLayout());
    file->SaveALyricEvent(0, 96, "la");
    sheet->SetCounterEdited(1);
  }
  QByteArray OnDisk() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString path;
  QByteArray laidOut;  // the file as it was laid out
};

TEST_F(ClearSheet, YesWritesTheEditedLyricsIntoTheFileAndAsksOnlyOnce) {
  BuildWithPendingEdit();
  dialogs.QueueClick("Yes");
  sheet->ClearScoreSheet();
  EXPECT_EQ(dialogs.modalTexts, QStringList{Question});
  EXPECT_EQ(sheet->CounterEdited(), 0);
  const TMidiFile written(path);
  ASSERT_TRUE(written.Valid());
  ASSERT_TRUE(written.Tracks()[0].Lyrics());
  EXPECT_EQ(written.Tracks()[0].GetALyric(96), QByteArray("la"));

  sheet->ClearScoreSheet();
  EXPECT_EQ(dialogs.modalTexts.size(), 1);
}

TEST_F(ClearSheet, NoOrClosingTheQuestionLeavesTheFileAsItWas) {
  for (const bool close : {false, true}) {
    BuildWithPendingEdit();
    if (close)
      dialogs.QueueClose();
    else
      dialogs.QueueClick("No");
    sheet->ClearScoreSheet();
    EXPECT_EQ(OnDisk(), laidOut);
    EXPECT_EQ(sheet->CounterEdited(), 0);
  }
  EXPECT_EQ(dialogs.modalTexts.size(), 2);
}

TEST_F(ClearSheet, NothingIsAskedOutsideLyricEditing) {
  BuildWithPendingEdit(false);
  sheet->ClearScoreSheet();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_EQ(OnDisk(), laidOut);
}

TEST_F(ClearSheet, BuildingAnotherFileAsksWithTheOldOptionsFirst) {
  BuildWithPendingEdit();
  dialogs.QueueClick("No");
  TMidiFile next(FileOf(96, {{{{0, 96, 67}}}}), QStringLiteral("next.mid"));
  TMidiOptions nextOptions(next);  // not editing
  sheet->BuildScoreSheet(&next, &nextOptions);
  EXPECT_EQ(dialogs.modalTexts, QStringList{Question});
  EXPECT_EQ(sheet->FileName(), "next.mid");
  EXPECT_EQ(sheet->Options(), &nextOptions);
}

TEST_F(ClearSheet, ClearingReleasesTheLayoutAndBlanksTheSheet) {
  Build(FileOf(96, {{{{0, 96, 60}}}}));
  EXPECT_EQ(sheet->ToString(), "MusicNotes staffs=2\\nEnd MusicNotes\\n");
  EXPECT_EQ(sheet->FileName(), "test.mid");
  sheet->ClearScoreSheet();
  EXPECT_FALSE(sheet->HasLayout());
  EXPECT_EQ(sheet->MainKey(), nullptr);
  EXPECT_TRUE(sheet->Staffs().empty());
  EXPECT_TRUE(sheet->Symbols().empty());
  EXPECT_TRUE(sheet->StaffVertRanges().empty());
  EXPECT_EQ(sheet->Widths(), nullptr);
  EXPECT_EQ(sheet->Options(), nullptr);
  EXPECT_TRUE(sheet->FileName().isEmpty());
  EXPECT_EQ(blanks, 1);
  EXPECT_EQ(sheet->ToString(), "MusicNotes staffs=0\\nEnd MusicNotes\\n");
  // The file is kept: building without one lays it out again, with a new title.
  sheet->BuildScoreSheet(static_cast<TMidiFile*>(nullptr), options.get());
  EXPECT_TRUE(sheet->HasLayout());
  EXPECT_EQ(titleChanges, (std::vector<bool>{true, true}));
}

TEST_F(ClearSheet, OptionsAndFilesTheSheetMadeItselfSurviveBeingHandedBack) {
  file = std::make_unique<TMidiFile>(FileOf(96, {{{{0, 96, 60}}}}), QStringLiteral("own.mid"));
  sheet->BuildScoreSheet(file.get(), nullptr);
  TMidiOptions* own = sheet->Options();
  ASSERT_NE(own, nullptr);
  own->twoStaffs = false;
  sheet->BuildScoreSheet(nullptr, own);
  ASSERT_TRUE(sheet->HasLayout());
  EXPECT_EQ(sheet->Options(), own);
  EXPECT_EQ(sheet->NumTracks(), 1);

  // The byte form reads and owns its file; the file form then frees it.
  sheet->BuildScoreSheet(FileOf(96, {{{{0, 96, 60}}}}), QStringLiteral("bytes.mid"), nullptr);
  EXPECT_EQ(sheet->FileName(), "bytes.mid");
  EXPECT_NE(sheet->MidiFile(), file.get());
  sheet->BuildScoreSheet(file.get(), nullptr);
  EXPECT_EQ(sheet->MidiFile(), file.get());

  // The file-name form reads the file from disk.
  const QString onDisk = dir.filePath("named.mid");
  QFile f(onDisk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(midi_bytes::ToQByteArray(FileOf(96, {{{{0, 96, 60}, {96, 96, 64}}}})));
  f.close();
  sheet->BuildScoreSheet(onDisk, nullptr);
  ASSERT_TRUE(sheet->HasLayout());
  EXPECT_EQ(sheet->FileName(), onDisk);
  EXPECT_EQ(sheet->Chords()[0].size() + sheet->Chords()[1].size(), 2u);
}

TEST_F(ClearSheet, AFileWithoutNotesBuildsNothing) {
  TMidiFile empty(FileOf(96, {{{}}}), QStringLiteral("empty.mid"));
  ASSERT_FALSE(empty.Valid());
  sheet->BuildScoreSheet(&empty, nullptr);
  EXPECT_FALSE(sheet->HasLayout());
  EXPECT_EQ(paints, 0);
}

}  // namespace
