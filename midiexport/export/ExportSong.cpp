#include "midiexport/export/ExportSong.h"

#include <QFileInfo>

namespace midiexport {

using namespace song;

bool ExportSong::PlaysNote(int t, int box, int step) const {
  const int n = MainCellNr(t, box, step);
  return SoundsNote(n, Color(n), Notes[size_t(n)]);
}

bool ExportSong::IsRest(int t, int box, int step) const {
  const int n = MainCellNr(t, box, step);
  return EndsNote(n, Color(n), Notes[size_t(n)]);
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

int ExportSong::PlayedBoxes() const {
  int boxes = 0;
  for (int box : Slots) {
    if (box == 0) break;
    if (box >= 1 && box <= kBoxes) ++boxes;
  }
  return boxes * Passes();
}

QString SongNameOf(const QString& projectPath) {
  if (projectPath.isEmpty()) return QStringLiteral("Untitled song");
  return QFileInfo(projectPath).completeBaseName();
}

}  // namespace midiexport
