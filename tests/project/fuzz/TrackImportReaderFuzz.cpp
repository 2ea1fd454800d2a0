// libFuzzer target over the track import's reader. The first byte of an input chooses the track
// (0 to 13, so that numbers outside the tracks are reached too) and whether the rest is read as
// a whole file (odd) or edits the blank song, each of its lines naming in its first two bytes a
// line to replace with the rest. A refusal must say why; and a file that the whole-file reader
// takes must import every track, with the same values.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/TextFile.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "project/format/TrackImportReader.h"

namespace {

QStringList EditedBlankSong(const uint8_t* data, size_t size) {
  static const QStringList blank = [] {
    QStringList lines =
        QString::fromUtf8(project::WriteProjectBytes(project::ProjectValue())).split("\r\n");
    lines.removeLast();
    return lines;
  }();
  QStringList lines = blank;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QByteArray& edit : input.split('\n')) {
    if (edit.size() < 2) continue;
    const int n =
        (static_cast<uint8_t>(edit[0]) << 8 | static_cast<uint8_t>(edit[1])) % project::kLineCount;
    lines[n] = QString::fromUtf8(edit.mid(2));
  }
  return lines;
}

// The import agrees with the whole-file reader on what both read.
bool Agrees(const project::ImportedTrack& t, const project::ProjectValue& v) {
  const int n = t.track;
  if (n < 1 || n > 12) return true;
  if (t.volumeBar != v.Song.Settings.trackVolume[n]) return false;
  for (int i = 0; i < project::kTrackImportCells; ++i) {
    const uint32_t color = v.Song.Cells.Color(project::TrackCell(n, i));
    const project::ImportedCell& imported = t.cells[static_cast<size_t>(i)];
    // The whole-file reader keeps only numbers that are 32-bit colours.
    if (imported.color == static_cast<double>(color) || color == 0) continue;
    return false;
  }
  if (n <= 4) {
    if (t.melodic != v.Song.Settings.melodic[n]) return false;
    for (int i = 0; i < project::kTrackImportCells; ++i) {
      const int c = project::TrackCell(n, i);
      if (t.cells[static_cast<size_t>(i)].note != v.Song.Cells.NoteNumber(c)) return false;
      if (t.cells[static_cast<size_t>(i)].key != v.Song.Cells.Key(c)) return false;
    }
    return true;
  }
  return t.drum == v.Song.Settings.drum[n];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int track = data[0] / 2 % 14;
  const QStringList lines =
      data[0] % 2 ? platform::SplitLines(platform::DecodeText(QByteArray(
                        reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))))
                  : EditedBlankSong(data + 1, size - 1);
  const project::TrackImportRead read = project::ReadImportTrack(lines, track);
  if (read.ok != read.error.isEmpty()) std::abort();
  const project::ReadResult whole = project::ReadProjectLines(lines);
  if (whole.ok && (!read.ok || !Agrees(read.value, whole.value))) std::abort();
  return 0;
}
