// The data files the program ships: what the generator writes today is what data/ holds, and
// every preset and demo song is a project file the loader takes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>

#include "compose/generators/Bass.h"
#include "compose/generators/DrumBeatList.h"
#include "project/format/ProjectReader.h"
#include "shell/DemoProjectNames.h"
#include "song/NoteCells.h"
#include "tools/make-data/MakeData.h"

namespace {

namespace gen = compose::generators;

QByteArray ReadData(const QString& relative) {
  QFile file(QDir(QStringLiteral(ZT_DATA_DIR)).filePath(relative));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MakeData, TheCheckedInFilesAreWhatTheGeneratorWritesToday) {
  const std::vector<make_data::DataFile> files = make_data::ProjectFiles();
  ASSERT_EQ(files.size(), size_t(gen::kDrumBeatPresets) + std::size(shell::kDemoProjects));
  for (const make_data::DataFile& file : files) {
    const QByteArray checkedIn = ReadData(file.path);
    ASSERT_FALSE(checkedIn.isEmpty()) << file.path.toStdString() << " is missing";
    EXPECT_TRUE(checkedIn == file.bytes)
        << file.path.toStdString()
        << " differs from the generator's output: run the target zt_regenerate_data";
    const project::ReadResult read = project::ReadProjectBytes(checkedIn);
    EXPECT_TRUE(read.ok) << file.path.toStdString() << " line " << read.line << ": "
                         << read.error.toStdString();
  }
}

TEST(MakeData, EveryPresetHoldsOnlyDrumsWithAKickOrSnareForTheBassToFollow) {
  const project::ProjectValue blank;
  for (int list = 1; list <= gen::kDrumBeatLists; ++list) {
    for (int item = 1; item <= int(gen::DrumBeatStyleOf(list).items.size()); ++item) {
      const std::string name = gen::DrumBeatFile(list, item);
      const project::ProjectValue v =
          project::ReadProjectBytes(ReadData(QString::fromStdString(name))).value;
      bool kickOrSnare = false, hits = false;
      for (int n = 0; n < song::kCellCount; ++n) {
        if (song::IsNoteCell(n)) {
          ASSERT_EQ(v.Song.Cells.Color(n), blank.Song.Cells.Color(n)) << name;
          continue;
        }
        const uint32_t hit = n < song::kMainCellCount ? song::kAqua : song::kFuchsia;
        const uint32_t empty = n < song::kMainCellCount ? song::kCadetBlue : song::kTomato;
        ASSERT_TRUE(v.Song.Cells.Color(n) == hit || v.Song.Cells.Color(n) == empty)
            << name << " cell " << n;
        if (v.Song.Cells.Color(n) != hit) continue;
        hits = true;
        const song::CellPlace at = song::PlaceOf(n);
        if (!at.offBeat && gen::IsKickOrSnare(v.Song.Settings.drum[at.track].sound))
          kickOrSnare = true;
      }
      EXPECT_TRUE(hits) << name;
      EXPECT_TRUE(kickOrSnare) << name;
      EXPECT_EQ(v.Song.Slot, blank.Song.Slot) << name;
    }
  }
}

TEST(MakeData, TheQuickStartIsAPdfBesideTheSongs) {
  const QByteArray pdf = ReadData(make_data::kQuickStartName);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// The guide the program shows says what its source says today: its words, read back from the
// PDF by an independent reader, are the source's.
TEST(MakeData, TheQuickStartSaysWhatItsSourceSays) {
  int argc = 1;
  char name[] = "make_data_tests";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);  // the document's fonts
  QFile html(QStringLiteral(ZT_QUICKSTART_HTML));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  QTextDocument source;
  source.setHtml(QString::fromUtf8(html.readAll()));

  QProcess reader;
  reader.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                QDir(QStringLiteral(ZT_DATA_DIR)).filePath(make_data::kQuickStartName),
                QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
  ASSERT_EQ(reader.exitCode(), 0);
  // Each page ends with its number; the PDF draws "fi" and its kin as one ligature glyph.
  QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
  for (qsizetype i = 0; i < pages.size(); ++i) {
    QString page = pages[i].trimmed();
    if (page.endsWith(QString::number(i + 1))) page.chop(QString::number(i + 1).size());
    pages[i] = page;
  }
  const QString shown = pages.join(u' ').normalized(QString::NormalizationForm_KC).simplified();
  EXPECT_EQ(shown.toStdString(), source.toPlainText().simplified().toStdString())
      << "data/" << make_data::kQuickStartName.toStdString()
      << " is not what its source says: run the target zt_regenerate_quickstart";
}

}  // namespace
