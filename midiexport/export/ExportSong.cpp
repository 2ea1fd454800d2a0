#include "midiexport/export/ExportSong.h"

#include <QFileInfo>

#include "song/Tempo.h"

namespace midiexport {

using namespace song;

uint16_t ExportSong::Interval() const {
  return StepInterval(Song.Settings.tempo);
}

int ExportSong::Velocity(int t) const {
  return Silenced[t] ? 0 : int(Song.Settings.trackVolume[t]);
}

bool ExportSong::PlaysNote(int t, int box, int step) const {
  const int n = MainCellNr(t, box, step);
  return SoundsNote(n, Color(n), Song.Cells.NoteNumber(n));
}

bool ExportSong::IsRest(int t, int box, int step) const {
  const int n = MainCellNr(t, box, step);
  return EndsNote(n, Color(n), Song.Cells.NoteNumber(n));
}

bool ExportSong::Hits(int t, int box, int position) const {
  const int step = position / 2 + 1;
  if (position % 2 == 0) return Color(MainCellNr(t, box, step)) == kAqua;
  return t <= 8 && Color(OffBeatCellNr(t, box, step)) == kFuchsia;
}

bool ExportSong::TrackHasNotes(int t) const {
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s)
      if (PlaysNote(t, b, s)) return true;
  return false;
}

std::vector<int> ExportSong::PassBoxes() const {
  std::vector<int> boxes;
  const int slots = SlotsPerPass(Song);
  for (int k = 1; k <= slots; ++k)
    if (const int box = Song.Slot[k].Box; box >= 1 && box <= kBoxes) boxes.push_back(box);
  return boxes;
}

int ExportSong::PlayedBoxes() const {
  return int(PassBoxes().size()) * Passes();
}

QString SongNameOf(const QString& projectPath) {
  if (projectPath.isEmpty()) return QStringLiteral("Untitled song");
  return QFileInfo(projectPath).completeBaseName();
}

}  // namespace midiexport
