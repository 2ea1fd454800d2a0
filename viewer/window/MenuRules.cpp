#include "viewer/window/MenuRules.h"

#include <algorithm>
#include <cmath>

#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiTrack.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/symbols/KeySignature.h"

namespace clefwarden {

namespace {

constexpr int kPageWidth = 800;
// The sheet panel's margins: 30 around the sheet image, 14 around its scroll box.
constexpr int kPanelMargins = 44;

}  // namespace

QString TrackCaption(int index, const TMidiTrack& track) {
  return QStringLiteral("Track ") + QString::number(index + 1) + QStringLiteral(" (") +
         track.InstrumentName() + QStringLiteral(")");
}

QString KeyCaption(int tag) {
  return TKeySignature(tag >= 0 ? tag : 0, tag < 0 ? -tag : 0).ToString();
}

int KeyNoteScale(int tag) {
  return TKeySignature(tag >= 0 ? tag : 0, tag < 0 ? -tag : 0).Notescale();
}

QString MeasureLengthCaption(int length, bool isDefault) {
  QString caption = QString::number(length) + QStringLiteral(" pulses");
  if (isDefault) caption += QStringLiteral(" (Default)");
  return caption;
}

QString TimeSigCaption(int numerator, int denominator, bool isDefault) {
  QString caption = QString::number(numerator) + QLatin1Char('/') + QString::number(denominator);
  if (isDefault) caption += QStringLiteral(" (Default)");
  return caption;
}

int ZoomedWindowWidth(double zoom, int sideWidth, int workAreaWidth, int minWidth) {
  const int page = static_cast<int>(std::nearbyint(kPageWidth * zoom));
  const int width = std::min(page + sideWidth + kPanelMargins, workAreaWidth);
  return std::max(width, minWidth);
}

double WindowZoom(int windowWidth, int sideWidth) {
  return double(windowWidth - (sideWidth + kPanelMargins)) / kPageWidth;
}

std::vector<int> PlayerTracksOf(const TMidiFile& score, int index,
                                const playback::TMidiFile3& played) {
  std::vector<int> found;
  if (index < 0 || index >= int(score.Tracks().size())) return found;
  const TMidiTrack& track = score.Tracks()[size_t(index)];
  const bool oneChunk = score.TrackPerChannel() || score.Events().size() == 1;
  if (!oneChunk) {
    if (played.GetTrack(track.Number())) found.push_back(track.Number());
    return found;
  }
  std::array<bool, 16> channels{};
  for (const TMidiNote& note : track.Notes())
    if (note.Channel >= 0 && note.Channel < 16) channels[size_t(note.Channel)] = true;
  for (int i = 0; i < played.TrackCount(); ++i) {
    const playback::TMidiTrack* t = played.GetTrack(i);
    for (int e = 0; e < t->EventCount(); ++e) {
      const uint8_t status = t->GetEvent(e)->Event;
      if (status >= 0xF0) continue;
      if (channels[status & 0x0F]) found.push_back(i);
      break;
    }
  }
  return found;
}

}  // namespace clefwarden
