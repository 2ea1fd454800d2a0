// Stage 5: the drum tracks 5 to 12 merged into one channel-10 track, then the file.
#include <array>

#include "midiexport/export/ExportStages.h"
#include "midiexport/export/StepTicks.h"

namespace midiexport {

void ExportStages::EditTrack5() {
  m_.TrackName = QStringLiteral("Percussion");
  const int trk = AddStageTrack();
  AppendHead(trk, 0, song_.Settings().ch10Volume, song_.Settings().ch10Pan, 9);
  m_.TrackName.clear();
  m_.CurTrack = trk;
  WalkPercussion();
  CloseTrack(trk);
  m_.SetTrkChIndex(0);
  Saved = m_.SaveFile(m_.MidiFileName);
  ++Tag;
}

// A box has 32 positions: the main cell of step s at 2(s - 1), its off-beat cell one later.
// A drum hit lasts until its track hits again, the last one until the song's end. At each
// position the hits that end come first, then the new ones, each group in track order 5 to 12:
// a note-off never follows a note-on of the same time, so no hit is of zero length, also when
// two tracks sound the same key. The first event of a position carries the time since the
// event before it; the others follow at delta 0.
void ExportStages::WalkPercussion() {
  constexpr int kDrumTracks = song::kTracks - 4;
  std::array<bool, kDrumTracks> sounding{};
  std::array<int, kDrumTracks> soundingKey{};
  std::array<bool, kDrumTracks> hits{};
  m_.EmptyDelta = 0;
  m_.StartDelay = false;
  m_.OffTicks = 0;
  m_.OnTicks = 0;
  m_.DeltaX = 0;
  m_.Velocity2 = 0;
  m_.NoteBass = m_.Note2 = m_.Note3 = m_.Note4 = false;
  std::vector<midiseq::Command>& data = m_.Chunks[size_t(m_.CurTrack)].Data;
  data.reserve(data.size() + size_t(song_.PlayedBoxes()) * 2 * 192);  // 192 hit cells a box

  // Ends the note of drum track t at the current position.
  const auto noteOff = [&](int t) {
    m_.NoteNr = soundingKey[size_t(t - 5)];
    m_.OffTicks = PositionSpan(m_.DeltaX);
    EditNoteOff();
    m_.DeltaX = 0;
    sounding[size_t(t - 5)] = false;
  };
  const std::vector<int> boxes = song_.PassBoxes();
  for (int pass = 0; pass < song_.Passes(); ++pass) {
    for (int box : boxes) {
      for (int p = 0; p < 2 * song::kSteps; ++p) {
        for (int t = 5; t <= song::kTracks; ++t) {
          hits[size_t(t - 5)] = song_.Hits(t, box, p);
          if (hits[size_t(t - 5)] && sounding[size_t(t - 5)]) noteOff(t);
        }
        for (int t = 5; t <= song::kTracks; ++t) {
          if (!hits[size_t(t - 5)]) continue;
          m_.NoteNr = song_.Settings().drum[t].sound + 27;
          m_.OnTicks = PositionSpan(m_.DeltaX);
          m_.Velocity2 = song_.Velocity(t);
          EditNoteOn();
          m_.Velocity2 = 0;
          m_.DeltaX = 0;
          sounding[size_t(t - 5)] = true;
          soundingKey[size_t(t - 5)] = m_.NoteNr;
        }
        ++m_.DeltaX;
      }
    }
  }
  for (int t = 5; t <= song::kTracks; ++t)
    if (sounding[size_t(t - 5)]) noteOff(t);
  m_.OffTicks = 0;
}

}  // namespace midiexport
