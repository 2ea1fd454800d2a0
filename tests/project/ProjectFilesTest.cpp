// Saving projects and snapshots to disk: atomic replacement, and which lyrics files are written,
// kept or deleted.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "project/format/ProjectFiles.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using project::LyricsRule;
using project::ProjectValue;

// Google Test builds a new fixture for each test, so each starts with an empty folder of its own,
// which goes when `dir` is destroyed. Within one test the files stay, so loops over cases must
// reset them.
class ProjectFiles : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // The default text mixes a CRLF with a last line that has no line end, so a save that normalised
  // line ends or added one would show in the bytes read back.
  project::ProjectSave Save(LyricsRule rule, const QByteArray& text = "la la\r\nlu") const {
    project::ProjectSave s;
    s.path = Path("Song.ztl");
    s.value = RichSong();
    s.lyrics = rule;
    s.lyricsPath = Path("Song.txt");
    s.lyricsBytes = text;
    return s;
  }
  // A project file on disk whose line 172 names `lyrics`.
  void OldProject(const QString& lyrics) {
    ProjectValue old;
    old.lyricsFile = lyrics;
    ASSERT_TRUE(WriteAll(Path("Song.ztl"), project::WriteProjectBytes(old)));
  }
  QString Line172(const QString& path) const {
    return CrLfLines(ReadAll(path)).value(172, "<no line>");
  }
  QTemporaryDir dir;
};

// Only the last extension of the file name counts: "my.song.ztl" keeps "my.song", and the dot in
// the folder "/a.b" is not taken for one.
TEST_F(ProjectFiles, TheLyricsPathReplacesTheExtensionOfTheFileName) {
  struct Case {
    const char* project;
    const char* lyrics;
  };
  for (const Case& c : {Case{"/a/Song.ztl", "/a/Song.txt"}, Case{"/a/Song", "/a/Song.txt"},
                        Case{"/a/my.song.ztl", "/a/my.song.txt"},
                        Case{"/a.b/Song", "/a.b/Song.txt"}, Case{"/a/Song.mid", "/a/Song.txt"}})
    EXPECT_EQ(project::LyricsPathFor(c.project), c.lyrics) << c.project;
}

TEST_F(ProjectFiles, WriteSavesTheProjectThenItsLyricsAndNamesThem) {
  const project::SaveOutcome o = project::SaveProject(Save(LyricsRule::Write));
  ASSERT_TRUE(o.ok) << o.error.toStdString();
  EXPECT_TRUE(o.projectWritten);
  EXPECT_EQ(Line172(Path("Song.ztl")), Path("Song.txt"));
  EXPECT_EQ(o.lyricsLine, Path("Song.txt"));
  EXPECT_EQ(ReadAll(Path("Song.txt")), "la la\r\nlu");
  const project::ReadResult r = project::ReadProjectBytes(ReadAll(Path("Song.ztl")));
  ASSERT_TRUE(r.ok);
  ProjectValue expected = RichSong();
  // The save puts the path of the lyrics it wrote into the project, so that field is set here
  // before the whole values are compared.
  expected.lyricsFile = Path("Song.txt");
  EXPECT_TRUE(r.value == expected);
}

TEST_F(ProjectFiles, RemoveDeletesOnlyTheLyricsFileThatTheProjectRecorded) {
  struct Case {
    const char* what;
    bool oldProject;
    const char* recorded;  // line 172 of the project on disk
    bool deleted;
  };
  const Case cases[] = {
      {"recorded by the project", true, "Song.txt", true},
      {"the project recorded none", true, "", false},
      {"the project recorded another file", true, "Other.txt", false},
      {"no project on disk yet", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The project saved by the case before would otherwise still be there, and the last case needs
    // none on disk.
    QFile::remove(Path("Song.ztl"));
    // An empty name must not go through Path(), which would return the folder itself and record
    // that as the lyrics file.
    if (c.oldProject) OldProject(QString(c.recorded).isEmpty() ? QString() : Path(c.recorded));
    ASSERT_TRUE(WriteAll(Path("Song.txt"), "mine"));
    const project::SaveOutcome o = project::SaveProject(Save(LyricsRule::Remove));
    ASSERT_TRUE(o.ok);
    // The line is emptied in all four cases, even where the lyrics file stays on disk.
    EXPECT_EQ(Line172(Path("Song.ztl")), "");
    EXPECT_EQ(QFile::exists(Path("Song.txt")), !c.deleted);
  }
}

TEST_F(ProjectFiles, KeepLeavesTheLyricsFileAndLine172AsTheyWere) {
  OldProject(Path("Song.txt"));
  ASSERT_TRUE(WriteAll(Path("Song.txt"), "kept"));
  // The bytes passed differ from "kept", so the check below fails if Keep writes them.
  const project::SaveOutcome o = project::SaveProject(Save(LyricsRule::Keep, "timed words"));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(Line172(Path("Song.ztl")), Path("Song.txt"));
  EXPECT_EQ(o.lyricsLine, Path("Song.txt"));
  EXPECT_EQ(ReadAll(Path("Song.txt")), "kept");
  // A new project keeps no lyrics line at all.
  project::ProjectSave fresh = Save(LyricsRule::Keep);
  fresh.path = Path("New.ztl");
  ASSERT_TRUE(project::SaveProject(fresh).ok);
  EXPECT_EQ(Line172(Path("New.ztl")), "");
}

// The file system refuses the new file: a folder that may not be written, or a disk that takes
// no more than a few bytes. The old project and its lyrics stay whole either way.
TEST_F(ProjectFiles, AFailedSaveLeavesTheOldFilesWholeAndSaysWhichFile) {
  enum class Refusal { ReadOnlyFolder, DiskFull };
  for (const Refusal refusal : {Refusal::ReadOnlyFolder, Refusal::DiskFull}) {
    SCOPED_TRACE(refusal == Refusal::ReadOnlyFolder ? "read-only folder" : "disk full");
    // The superuser writes into read-only folders.
    if (refusal == Refusal::ReadOnlyFolder && geteuid() == 0) continue;
    OldProject(Path("Song.txt"));
    ASSERT_TRUE(WriteAll(Path("Song.txt"), "old words"));
    const QByteArray oldBytes = ReadAll(Path("Song.ztl"));

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (refusal == Refusal::ReadOnlyFolder) {
      // Without write permission no file can be created or renamed in the folder, while the old
      // ones can still be opened and read.
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    } else {
      // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
      // write fail with an error that the save can report.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = before;
      // A project has 3541 lines, so its line ends alone take about 7000 bytes and cannot fit,
      // while the 9 bytes of "new words" would. Only the soft limit is lowered, so it can be
      // raised again without privileges.
      small.rlim_cur = 1000;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    const project::SaveOutcome o = project::SaveProject(Save(LyricsRule::Write, "new words"));
    // Both refusals are undone before the checks, whichever was used, so that the next round can
    // write its files and the temporary folder can be deleted.
    setrlimit(RLIMIT_FSIZE, &before);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.projectWritten);
    EXPECT_EQ(o.failedPath, Path("Song.ztl"));
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(ReadAll(Path("Song.ztl")), oldBytes);
    // With the small limit the new lyrics alone would have fitted, so this also checks that they
    // are not put in place once the project's own bytes have failed.
    EXPECT_EQ(ReadAll(Path("Song.txt")), "old words");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
  }
}

// The lyrics are written before the project is replaced: a project never names lyrics that its
// save could not write.
TEST_F(ProjectFiles, ALyricsFileThatCannotBeWrittenIsReportedAndKeepsTheOldProject) {
  OldProject(QString());
  const QByteArray oldBytes = ReadAll(Path("Song.ztl"));
  project::ProjectSave s = Save(LyricsRule::Write);
  // The folder "missing" is never created, so the lyrics fail while the project's own folder stays
  // writable.
  s.lyricsPath = Path("missing/Song.txt");
  const project::SaveOutcome o = project::SaveProject(s);
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.projectWritten);
  EXPECT_EQ(o.failedPath, Path("missing/Song.txt"));
  EXPECT_EQ(ReadAll(Path("Song.ztl")), oldBytes);
}

TEST_F(ProjectFiles, AValueWithALineBreakIsNotWritten) {
  OldProject(QString());
  const QByteArray oldBytes = ReadAll(Path("Song.ztl"));
  project::ProjectSave s = Save(LyricsRule::Remove);
  s.value.audioFile = "/music/a\nb.ogg";
  EXPECT_FALSE(project::SaveProject(s).ok);
  EXPECT_EQ(ReadAll(Path("Song.ztl")), oldBytes);

  project::SnapshotSave snap;
  snap.path = Path("Zentrillo7Undo1.ztl");
  // A lone CR here and a lone LF above: either would split the value and shift the lines after it,
  // in a format that finds its values by line number.
  snap.value.sample9 = "/s/a\r.wav";
  EXPECT_FALSE(project::SaveSnapshot(snap).ok);
  EXPECT_FALSE(QFile::exists(snap.path));
}

TEST_F(ProjectFiles, ASnapshotWritesOrDeletesItsOwnLyricsCopy) {
  project::SnapshotSave snap;
  snap.path = Path("Zentrillo7Undo4.ztl");
  snap.value = RichSong();
  snap.lyricsPath = Path("Zentrillo7Undo4.txt");
  snap.withLyrics = true;
  snap.lyricsBytes = "words";
  ASSERT_TRUE(project::SaveSnapshot(snap).ok);
  EXPECT_EQ(ReadAll(snap.lyricsPath), "words");
  EXPECT_EQ(Line172(snap.path), snap.lyricsPath);

  // The path and the bytes stay set, so the flag alone decides; the path is still needed to find
  // the copy to delete.
  snap.withLyrics = false;
  ASSERT_TRUE(project::SaveSnapshot(snap).ok);
  EXPECT_FALSE(QFile::exists(snap.lyricsPath));
  EXPECT_EQ(Line172(snap.path), "");
  EXPECT_EQ(CrLfLines(ReadAll(snap.path)).size(), 3541);
}

}  // namespace
