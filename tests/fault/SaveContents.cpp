/*
 * Builds two fixed versions of each kind of file and compares what is on disk with them. Save
 * composes version 0 or 1 in memory and hands it to the program's own writers, while Held reads
 * the file back, rebuilds both versions and returns the one that matches exactly. The contents
 * depend on nothing but the version number, because the process that saves and the one that checks
 * are different and share only the path. A project goes through its own pair of helpers, since its
 * state is spread over two files.
 */
#include "tests/fault/SaveContents.h"

#include "platform/core/TextFile.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectReader.h"
#include "sequencer/audiofile/TimingFile.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/PropFile.h"

namespace fault {

namespace {

// The timing header states this length and Held passes the same one to Parse, so both sides must
// use this constant.
constexpr int kAudioLength = 441000;

// Version 0 is the default lines unchanged; version 1 differs from it in just these four lines.
QStringList PropertiesVersion(int which) {
  QStringList lines = prop_file::DefaultLines();
  if (which == 1) {
    lines[prop_file::kFirstMidiIn] = QStringLiteral("1");
    lines[prop_file::kMidiOut] = QStringLiteral("2");
    lines[prop_file::kLyricColor] = QStringLiteral("146");
    lines[prop_file::kFirstEqBand] = QStringLiteral("-40");
  }
  return lines;
}

prop_file::Limits PropertiesLimits() {
  prop_file::Limits limits;
  // Must stay above the 146 that version 1 stores as its lyric colour, because Held also runs the
  // program's validity check on the lines.
  limits.lyricColors = 147;
  return limits;
}

// A song text of many rows, so that a save takes a while and a kill can land inside it.
QStringList Rows(int which) {
  QStringList rows;
  // The counts differ as well as the text, so a file with the new rows at its start and old ones
  // after them equals neither version.
  const int count = which == 0 ? 3000 : 2000;
  for (int r = 0; r < count; ++r)
    rows << QStringLiteral("Row %1 of version %2, with words \u00e9\u00e8 and more words")
                .arg(r)
                .arg(which);
  return rows;
}

// Takes the first 200 rows and gives each word a position and a text. Positions rise by 250, so
// the list begins "250", "Row ", "500", "0 ".
QStringList TimingVersion(int which) {
  const QStringList rows = Rows(which).mid(0, 200);
  QStringList pairs;
  int position = 0;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const QStringList words = rows[r].split(u' ');
    for (qsizetype w = 0; w < words.size(); ++w) {
      pairs << QString::number(position += 250);
      // A slash marks the first word of each row except the very first: row 1 starts with "/Row ".
      pairs << (r > 0 && w == 0 ? QStringLiteral("/") : QString()) + words[w] + u' ';
    }
  }
  lyrictiming::Header header;
  header.txtCount = QString::number(rows.size());
  // Each word added two entries, hence the halving.
  header.wCount = QString::number(pairs.size() / 2);
  header.totCount = QStringLiteral("0");
  header.sampCount = QString::number(kAudioLength);
  header.addIndex = QStringLiteral("0");
  return lyrictiming::Compose(header, rows, pairs);
}

// The two projects differ in their tempo and in every row of their lyrics.
double Tempo(int which) {
  return which == 0 ? 100 : 120;
}

// The project and its lyrics go into one request, so that SaveProject can replace them as a pair.
bool SaveProject(const QString& path, int which) {
  project::ProjectSave save;
  save.path = path;
  save.value.Song.Settings.tempo = Tempo(which);
  save.lyrics = project::LyricsRule::Write;
  save.lyricsPath = project::LyricsPathFor(path);
  save.lyricsBytes = lyrics::EncodeRows(Rows(which), lyrics::TextEncoding::Utf16LE);
  return project::SaveProject(std::move(save)).ok;
}

int HeldProject(const QString& path) {
  // As an open of the project reads it: a save cut short is finished or dropped first.
  project::FinishPendingLyrics(path);
  QByteArray bytes;
  if (project::ReadProjectFile(path, bytes, nullptr) != project::FileRead::Ok) return -1;
  const project::ReadResult read = project::ReadProjectBytes(bytes);
  if (!read.ok || read.value.lyricsFile != project::LyricsPathFor(path)) return -1;
  for (int which : {0, 1}) {
    // The tempo picks the version and the lyrics must then agree: tempo 100 beside the rows of
    // version 1 ends in -1. The exact comparison relies on 100 and 120 being whole numbers that a
    // double holds exactly.
    if (read.value.Song.Settings.tempo != Tempo(which)) continue;
    QStringList rows;
    lyrics::TextEncoding encoding = lyrics::TextEncoding::Utf8;
    if (lyrics::LoadRows(read.value.lyricsFile, rows, encoding) && rows == Rows(which))
      return which;
  }
  return -1;
}

}  // namespace

bool KindFromName(const QString& name, Kind& kind) {
  // Searches through FileName, so the names are spelled in one place only; `kind` is left
  // untouched when none matches.
  for (Kind k : {Kind::Properties, Kind::Timing, Kind::Lyrics, Kind::Project}) {
    if (FileName(k) == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

QString FileName(Kind kind) {
  switch (kind) {
    case Kind::Properties:
      return QStringLiteral("properties");
    case Kind::Timing:
      return QStringLiteral("timing");
    case Kind::Lyrics:
      return QStringLiteral("lyrics");
    case Kind::Project:
      return QStringLiteral("project.ztl");
  }
  return {};
}

bool Save(Kind kind, const QString& path, int which) {
  switch (kind) {
    case Kind::Properties:
      return platform::SaveLines(path, PropertiesVersion(which));
    case Kind::Timing:
      return platform::SaveLines(path, TimingVersion(which));
    case Kind::Lyrics:
      return lyrics::SaveRows(path, Rows(which), lyrics::TextEncoding::Utf16LE);
    case Kind::Project:
      return SaveProject(path, which);
  }
  return false;
}

int Held(Kind kind, const QString& path) {
  // Leaves before the loop, so the Project case below only completes the switch.
  if (kind == Kind::Project) return HeldProject(path);
  for (int which : {0, 1}) {
    switch (kind) {
      case Kind::Properties: {
        QStringList lines;
        // Being valid is not enough: the lines must also equal one version entirely, which rules
        // out a well-formed mixture of the two.
        if (platform::LoadLines(path, lines) && prop_file::IsValid(lines, PropertiesLimits()) &&
            lines == PropertiesVersion(which))
          return which;
        break;
      }
      case Kind::Timing: {
        QStringList lines;
        lyrictiming::Timing timing;
        if (platform::LoadLines(path, lines) &&
            lyrictiming::Parse(lines, kAudioLength, false, timing) == lyrictiming::Check::Valid &&
            lines == TimingVersion(which))
          return which;
        break;
      }
      case Kind::Lyrics: {
        QStringList rows;
        // Starts as another encoding, so the test for Utf16LE passes only if LoadRows has set it.
        lyrics::TextEncoding encoding = lyrics::TextEncoding::Utf8;
        if (lyrics::LoadRows(path, rows, encoding) && encoding == lyrics::TextEncoding::Utf16LE &&
            rows == Rows(which))
          return which;
        break;
      }
      case Kind::Project:
        break;
    }
  }
  return -1;
}

}  // namespace fault
