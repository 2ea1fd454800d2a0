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
// At each position the tracks come in order 5 to 12; a track hitting again first ends its
// previous note at the same time. A track's last hit gets no note-off.
void ExportStages::WalkPercussion() {
  std::array<bool, 8> sounding{};
  m_.EmptyDelta = 0;
  m_.StartDelay = false;
  m_.OffTicks = 0;
  m_.DeltaX = 0;
  m_.Velocity2 = 0;
  m_.NoteBass = m_.Note2 = m_.Note3 = m_.Note4 = false;
  std::vector<midiseq::Command>& data = m_.Chunks[size_t(m_.CurTrack)].Data;
  data.reserve(data.size() + size_t(song_.PlayedBoxes()) * 2 * 192);  // 192 hit cells a box

  const std::vector<int> boxes = song_.PassBoxes();
  for (int pass = 0; pass < song_.Passes(); ++pass) {
    for (int box : boxes) {
      for (int p = 0; p < 2 * song::kSteps; ++p) {
        for (int t = 5; t <= song::kTracks; ++t) {
          if (!song_.Hits(t, box, p)) continue;
          m_.NoteNr = song_.Settings().drum[t].sound + 27;
          if (sounding[size_t(t - 5)]) EditNoteOff();
          m_.OnTicks = PositionSpan(m_.DeltaX);
          m_.Velocity2 = song_.Velocity(t);
          EditNoteOn();
          m_.Velocity2 = 0;
          m_.DeltaX = 0;
          sounding[size_t(t - 5)] = true;
        }
        ++m_.DeltaX;
      }
    }
  }
}

}  // namespace midiexport
