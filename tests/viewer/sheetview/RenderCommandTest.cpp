// `Clefwarden --render FILE OUT.png [--width W] [name=value ...]`, run as the real program:
// the title band and the whole sheet against reference images reviewed once by eye (a missing
// reference fails and leaves the render in the build folder to review), and bad input.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/TestSupport.h"
#include "tests/viewer/sheetview/SheetFixtures.h"
#include "tests/viewer/symbols/ImageCompare.h"

namespace {

using namespace sheet_fixtures;

// Each test writes song bytes into a temporary folder, runs the command-line program on them as a
// child process, and judges it from outside by its exit code, its standard error and the picture
// it leaves. The fixture owns the folder and the helpers that write a song and run the program,
// and the result comes back in this struct. An exit code of -1 means the program crashed or did
// not finish, so it cannot pass for the 0, 1 or 2 the tests expect. The memory test starts its
// process itself, because it needs a shell to set the limit first.
struct TRun {
  int exitCode = -1;
  QString err;
};

class RenderCommand : public ::testing::Test {
 protected:
  // The file is closed when f goes out of scope, so the bytes are on disk before the program opens
  // the path. Writing the same name again replaces the content, which the reference rows rely on
  // when they share a song name. A failed open marks the test failed but still returns the path.
  QString Write(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name.toStdString();
    f.write(midi_bytes::ToQByteArray(bytes));
    return path;
  }
  static TRun Clefwarden(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZT_CLEFWARDEN_CLI), args);
    TRun run;
    // This is also false when the program could not be started, so a wrong path is reported here
    // too. After the kill, the second wait lets the process end before p is destroyed.
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(test_support::kDeadlineMs);
      ADD_FAILURE() << "Clefwarden did not end";
      return run;
    }
    // After a crash the exit code means nothing, so it is left at -1.
    if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
  }

  // Made anew for each test and deleted with its contents afterwards, so a picture from one test
  // cannot satisfy another.
  QTemporaryDir dir;
};

struct TReferenceRow {
  const char* song;  // file name, which the title shows
  Bytes (*bytes)();
  QStringList args;
  const char* reference;
  // Kept apart from args because rows without --width check the default, 1084.
  int width;  // the panel's
};

Bytes ZentrilloExport() {
  return layout_fixtures::ZentrilloFourTracksExport();
}

// A song as the Export button writes it from the grid, every note on its step (the export
// tests check the file byte for byte).
Bytes GridExport() {
  QFile f(QStringLiteral(ZT_TEST_DATA "/midiexport/export_fixture.mid"));
  if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no export_fixture.mid";
  const QByteArray bytes = f.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

TEST_F(RenderCommand, PicturesMatchTheReviewedReferences) {
  const TReferenceRow rows[] = {
      {"One_track.mid", OneTrackTwoStaffs, {"--width", "1084"}, "one-track-1084.png", 1084},
      {"One_track.mid", OneTrackTwoStaffs, {"--width", "844"}, "one-track-844.png", 844},
      {"Four_tracks.mid", FourTracksWithLyrics, {}, "four-tracks-1084.png", 1084},
      {"Four_tracks.mid", FourTracksWithLyrics, {"--width", "844"}, "four-tracks-844.png", 844},
      {"ZentrilloProject.mid", ZentrilloExport, {}, "zentrillo-export-1084.png", 1084},
      {"ZentrilloProject.mid", GridExport, {"--width", "844"}, "grid-export-844.png", 844},
  };
  for (const TReferenceRow& row : rows) {
    SCOPED_TRACE(row.reference);
    const QString song = Write(QString::fromUtf8(row.song), row.bytes());
    const QString out = dir.filePath(QString::fromUtf8(row.reference));
    const TRun run = Clefwarden(QStringList{"--render", song, out} + row.args);
    // Stops the whole test at the first row that fails to render, while a picture that merely
    // differs lets the remaining rows run.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(out);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), row.width);
    EXPECT_TRUE(clefwarden::testing_images::MatchesReference(
        picture, QString::fromUtf8(row.reference), 0.001));
  }
}

TEST_F(RenderCommand, OptionsOnTheCommandLineChangeThePicture) {
  const QString song = Write("song.mid", FourTracksWithLyrics());
  const QString plain = dir.filePath("plain.png");
  const QString large = dir.filePath("large.png");
  ASSERT_EQ(Clefwarden({"--render", song, plain}).exitCode, 0);
  ASSERT_EQ(Clefwarden({"--render", song, large, "largeNoteSize=yes", "showLyrics=no"}).exitCode,
            0);
  // Both options change in one run, so this shows their joint effect on the height and not that of
  // either alone.
  EXPECT_NE(QImage(plain).height(), QImage(large).height());
}

TEST_F(RenderCommand, BadInputEndsWithItsCode) {
  const QString song = Write("song.mid", OneTrackTwoStaffs());
  QFile junk(dir.filePath("junk.mid"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a MIDI file at all");
  junk.close();
  const QString out = dir.filePath("out.png");
  // Code 2 stands for a command line that cannot be used, code 1 for a file that cannot be read or
  // written.
  const struct {
    QStringList args;
    int code;
    const char* says = "";  // a part of what standard error says
  } rows[] = {
      {{"--render", song}, 2},
      {{"--render", song, out, "--width"}, 2},
      {{"--render", song, out, "--width", "wide"}, 2},
      {{"--render", song, out, "--width", "50"}, 2},
      {{"--render", song, out, "--fast"}, 2},
      {{"--render", song, out, "showLyrics=maybe"}, 2},
      {{"--render", song, out, "transpose=13"}, 2},
      {{"--render", junk.fileName(), out}, 1},
      {{"--render", dir.filePath("missing.mid"), out}, 1},
      {{"--render", song, dir.filePath("no/such/folder/out.png")},
       1,
       "out.png: No such file or directory."},
  };
  for (const auto& row : rows) {
    const TRun run = Clefwarden(row.args);
    EXPECT_EQ(run.exitCode, row.code) << row.args.join(' ').toStdString();
    EXPECT_FALSE(run.err.isEmpty()) << row.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(row.says))) << run.err.toStdString();
    // The rows share this path, so a picture left by one would fail the rows after it as well.
    EXPECT_FALSE(QFile::exists(out)) << row.args.join(' ').toStdString();
  }
}

// Notes of a quarter each, one after the other, or two notes with `gap` ticks between them.
Bytes LongSong(int notes, uint32_t gap = 0) {
  midi_bytes::Track t;
  // Only the second note is delayed by the gap. Pitches run from 60 to 71 and start over, so note
  // 12 is 60 again.
  for (int i = 0; i < notes; ++i)
    t.Note(i == 1 ? gap : 0, 0, static_cast<uint8_t>(60 + i % 12), 96);
  t.End();
  return midi_bytes::Smf(0, 96, {t});
}

TEST_F(RenderCommand, APictureTooLargeToMakeIsRefusedBeforeItIsMade) {
  const QString many = Write("many.mid", LongSong(10000));
  // The largest delta time a MIDI file can hold, 268435455 ticks, or about 2.8 million quarters at
  // 96 ticks each. Two notes are thus enough for a huge sheet, where the other song needs 10000.
  const QString gap = Write("gap.mid", LongSong(2, (1u << 28) - 1));
  const QString out = dir.filePath("out.png");
  const struct {
    QStringList args;
    QString song;
  } rows[] = {{{"--render", many, out, "--width", "8000"}, "many.mid"},
              {{"--render", gap, out}, "gap.mid"}};
  for (const auto& row : rows) {
    const TRun run = Clefwarden(row.args);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Not rendered: the sheet of %1 is too large for "
                                                "one picture.")
                                     .arg(dir.filePath(row.song))))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Left out of sanitizer builds, which reserve far more address space than the limit allows.
TEST_F(RenderCommand, ASongIsReadAndRenderedWithinAGigabyteOfMemory) {
  // Nothing is set aside for more than the file holds: reading once reserved two gigabytes and
  // then called the file unreadable.
  const QString song = Write("song.mid", LongSong(200));
  const QString out = dir.filePath("out.png");
  QProcess p;
  // The shell counts the limit in units of 1024 bytes. exec replaces the shell with the program,
  // which keeps the limit and hands its own exit code to p. The arguments after the script become
  // $0, $1 and $2, and the quotes keep paths with spaces whole.
  p.start(QStringLiteral("/bin/sh"),
          {"-c", QStringLiteral("ulimit -v 1000000; exec \"$0\" --render \"$1\" \"$2\""),
           QStringLiteral(ZT_CLEFWARDEN_CLI), song, out});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_FALSE(QImage(out).isNull());
}
#endif

}  // namespace
