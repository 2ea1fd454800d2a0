#include "project/format/TrackImportReader.h"

#include "project/format/ProjectReader.h"
#include "project/format/ProjectValue.h"

namespace project {

namespace {

// The track's lines in the order the import uses them; the first that does not convert ends
// the reading.
class TrackLines {
 public:
  explicit TrackLines(const QStringList& lines) : lines_(lines) {}

  bool Failed() const { return failedLine_ >= 0; }
  int FailedLine() const { return failedLine_; }
  const QString& Error() const { return error_; }

  bool Flag(int n) const { return lines_.at(n) == QStringLiteral("1"); }
  QString Path(int n) const {
    const QString& s = lines_.at(n);
    return s == QStringLiteral("0") ? QString() : s;
  }
  template <class T>
  void Whole(int n, T& field) {
    int32_t v = 0;
    if (Convert(n, v)) field = static_cast<T>(v);  // a narrower field keeps the low bits
  }
  void Real(int n, double& field) {
    if (Failed()) return;
    if (!ParseReal(lines_.at(n), field))
      Fail(n, QStringLiteral("'%1' is not a valid floating point value"));
  }
  void Note(int n, int32_t& field) {
    int32_t v = 0;
    if (!Convert(n, v)) return;
    if (v < 0 || v > 127) return Fail(n, QStringLiteral("'%1' is not a valid note number"));
    field = v;
  }
  void Key(int n, int32_t& field) {
    int32_t v = 0;
    if (Convert(n, v)) field = v <= 0 ? 0 : 1;
  }

 private:
  bool Convert(int n, int32_t& v) {
    if (Failed()) return false;
    if (ParseWhole(lines_.at(n), v)) return true;
    Fail(n, QStringLiteral("'%1' is not a valid integer value"));
    return false;
  }
  void Fail(int n, const QString& format) {
    failedLine_ = n;
    error_ = format.arg(lines_.at(n));
  }

  const QStringList& lines_;
  int failedLine_ = -1;
  QString error_;
};

void ReadMelodic(TrackLines& in, ImportedTrack& v) {
  const int t = v.track;
  in.Whole(line::Program(t), v.program);
  in.Whole(line::Volume(t), v.velocity);
  in.Whole(line::Pan(t), v.pan);
  in.Whole(line::Modulation(t), v.modulation);
  in.Whole(line::TrackVolume(t), v.volumeBar);
  const int b = line::MelodicBlock(t);
  v.solo = in.Flag(b + line::kSolo);
  v.mute = in.Flag(b + line::kMute);
  in.Whole(b + line::kRoot, v.root);
  in.Whole(b + line::kKey, v.key);
  in.Whole(b + line::kChord, v.chord);
  if (t == 1 || t == 4) in.Whole(b + line::kDensity, v.density);
  if (t != 2) in.Whole(b + line::kWidth, v.width);
  for (int i = 0; i < kTrackImportCells; ++i) {
    ImportedCell& c = v.cells[static_cast<size_t>(i)];
    const int l = line::CellColor(TrackCell(t, i));
    in.Real(l, c.color);
    in.Note(l + 1, c.note);
    in.Key(l + 2, c.key);
  }
}

void ReadDrum(TrackLines& in, ImportedTrack& v) {
  const int t = v.track;
  in.Whole(line::TrackVolume(t), v.volumeBar);
  if (t == 9) v.sample = in.Path(line::kSample9);
  if (t == 10) v.sample = in.Path(line::kSample10);
  const int b = line::DrumBlock(t);
  v.solo = in.Flag(b + line::kSolo);
  v.mute = in.Flag(b + line::kMute);
  in.Whole(b + line::kDrumSound, v.sound);
  in.Whole(b + line::kSequence, v.sequence);
  in.Whole(b + line::kDrumDensity, v.drumDensity);
  for (int i = 0; i < kTrackImportCells; ++i)
    in.Real(line::CellColor(TrackCell(t, i)), v.cells[static_cast<size_t>(i)].color);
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
  TrackLines in(lines);
  result.value.track = track;
  if (track >= 1 && track <= 4)
    ReadMelodic(in, result.value);
  else if (track >= 5 && track <= 12)
    ReadDrum(in, result.value);
  if (in.Failed()) {
    result.line = in.FailedLine();
    result.error = in.Error();
    result.value = ImportedTrack();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace project
