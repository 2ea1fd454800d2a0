// `Clefwarden --render FILE OUT.png [--width W] [name=value ...]`, run as the real program:
// the title band and the whole sheet against reference images reviewed once by eye (a missing
// reference fails and leaves the render in the build folder to review), and bad input.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/viewer/sheetview/SheetFixtures.h"
#include "tests/viewer/symbols/ImageCompare.h"

namespace {

using namespace sheet_fixtures;

struct TRun {
  int exitCode = -1;
  QString err;
};

class RenderCommand : public ::testing::Test {
 protected:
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
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "Clefwarden did not end";
      return run;
    }
    if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
  }

  QTemporaryDir dir;
};

struct TReferenceRow {
  const char* song;  // file name, which the title shows
  Bytes (*bytes)();
  QStringList args;
  const char* reference;
  int width;  // the panel's
};

Bytes ZentrilloExport() {
  return layout_fixtures::ZentrilloFourTracksExport();
}

TEST_F(RenderCommand, PicturesMatchTheReviewedReferences) {
  const TReferenceRow rows[] = {
      {"One_track.mid", OneTrackTwoStaffs, {"--width", "1084"}, "one-track-1084.png", 1084},
      {"One_track.mid", OneTrackTwoStaffs, {"--width", "844"}, "one-track-844.png", 844},
      {"Four_tracks.mid", FourTracksWithLyrics, {}, "four-tracks-1084.png", 1084},
      {"Four_tracks.mid", FourTracksWithLyrics, {"--width", "844"}, "four-tracks-844.png", 844},
      {"ZentrilloProject.mid", ZentrilloExport, {}, "zentrillo-export-1084.png", 1084},
  };
  for (const TReferenceRow& row : rows) {
    SCOPED_TRACE(row.reference);
    const QString song = Write(QString::fromUtf8(row.song), row.bytes());
    const QString out = dir.filePath(QString::fromUtf8(row.reference));
    const TRun run = Clefwarden(QStringList{"--render", song, out} + row.args);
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
  EXPECT_NE(QImage(plain).height(), QImage(large).height());
}

TEST_F(RenderCommand, BadInputEndsWithItsCode) {
  const QString song = Write("song.mid", OneTrackTwoStaffs());
  QFile junk(dir.filePath("junk.mid"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a MIDI file at all");
  junk.close();
  const QString out = dir.filePath("out.png");
  const struct {
    QStringList args;
    int code;
  } rows[] = {
      {{"--render", song}, 2},
      {{"--render", song, out, "--width"}, 2},
      {{"--render", song, out, "--width", "wide"}, 2},
      {{"--render", song, out, "--width", "50"}, 2},
      {{"--render", song, out, "--fast"}, 2},
      {{"--render", song, out, "showLyrics=maybe"}, 2},
      {{"--render", junk.fileName(), out}, 1},
      {{"--render", dir.filePath("missing.mid"), out}, 1},
      {{"--render", song, dir.filePath("no/such/folder/out.png")}, 1},
  };
  for (const auto& row : rows) {
    const TRun run = Clefwarden(row.args);
    EXPECT_EQ(run.exitCode, row.code) << row.args.join(' ').toStdString();
    EXPECT_FALSE(run.err.isEmpty()) << row.args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(out)) << row.args.join(' ').toStdString();
  }
}

}  // namespace
