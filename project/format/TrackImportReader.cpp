/*
 * Picks one track's values out of a project file's lines. ReadImportTrack checks the file's shape,
 * then ReadMelodic or ReadDrum converts the lines through one LineReader, whose failure state is
 * looked at once, after all of them.
 */
#include "project/format/TrackImportReader.h"

#include "project/format/LineReader.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectValue.h"

namespace project {

namespace {

// A sample path line: "0" holds none.
QString Path(const LineReader& in, int n) {
  const QString& s = in.Text(n);
  return s == QStringLiteral("0") ? QString() : s;
}

void ReadMelodic(LineReader& in, ImportedTrack& v) {
  const int t = v.track;
  in.Whole(line::Program(t), v.program);
  in.Whole(line::Volume(t), v.velocity);
  in.Whole(line::Pan(t), v.pan);
  in.Whole(line::Modulation(t), v.modulation);
  in.Whole(line::TrackVolume(t), v.volumeBar);
  ReadMelodicBlock(in, t, v.melodic);
  for (int i = 0; i < kTrackImportCells; ++i) {
    ImportedCell& c = v.cells[static_cast<size_t>(i)];
    const int l = line::CellColor(TrackCell(t, i));
    in.Real(l, c.color);
    in.Whole(l + 1, c.note);
    in.Key(l + 2, c.key);
  }
}

void ReadDrum(LineReader& in, ImportedTrack& v) {
  const int t = v.track;
  in.Whole(line::TrackVolume(t), v.volumeBar);
  if (t == 9) v.sample = Path(in, line::kSample9);
  if (t == 10) v.sample = Path(in, line::kSample10);
  ReadDrumBlock(in, t, v.drum);
  for (int i = 0; i < kTrackImportCells; ++i)
    in.Real(line::CellColor(TrackCell(t, i)), v.cells[static_cast<size_t>(i)].color);
  // Tracks above 8 have no off-beat row: the formula would give track 9 the cells of track 5 one
  // box later.
  if (t > 8) return;
  for (int i = 0; i < kTrackImportCells; ++i)
    in.Real(line::CellColor(OffBeatCell(t, i)), v.offBeat[static_cast<size_t>(i)]);
}

}  // namespace

TrackImportRead ReadImportTrack(const QStringList& lines, int track) {
  TrackImportRead result;
  if (lines.size() != kLineCount || !IsProjectHeader(lines.at(0))) {
    result.error = kInvalidProjectFile;
    return result;
  }
  LineReader in(lines);
  result.value.track = track;
  if (track >= 1 && track <= 4)
    ReadMelodic(in, result.value);
  else if (track >= 5 && track <= 12)
    ReadDrum(in, result.value);
  if (in.Failed()) {
    result.line = in.FailedLine();
    result.error = in.Error();
    // Drops what was converted before the failure.
    result.value = ImportedTrack();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace project
