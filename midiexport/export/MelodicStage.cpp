// Stages 1 to 4: one melodic grid track walked over the passes and slots of the song.
#include <initializer_list>

#include "midiexport/export/ExportStages.h"
#include "midiexport/export/StepTicks.h"

namespace midiexport {

void ExportStages::EditTrack(int t) {
  const song::TSettings& set = song_.Settings();
  m_.TrackName = song_.InstrumentText[t];
  if (t == 3) m_.TrackName += QStringLiteral(" chord");
  const int trk = AddStageTrack();
  AppendHead(trk, set.Instrument(t), 127, set.pan[t], uint8_t(t));
  m_.TrackName.clear();
  m_.CurTrack = trk;
  if (song_.TrackHasNotes(t)) WalkMelodic(t);
  CloseTrack(trk);
  Refresh(trk);
  ++Tag;
}

// The chord notes of the sounding note, after its root: the octave below (track 3 only), the
// third, the fifth and, in a four-note chord, the seventh. Their note-offs all fall at the
// root's note-off; their note-ons at the root's note-on.
void ExportStages::SwitchChordOff(bool octaveBelow, int chord) {
  EditNoteOff();
  m_.OffTicks = 0;
  if (chord == 0) return;
  if (octaveBelow) {
    m_.NoteBass = true;
    EditNoteOff();
    m_.NoteBass = false;
  }
  for (bool* flag : {&m_.Note2, &m_.Note3, &m_.Note4}) {
    if (flag == &m_.Note4 && chord != 2) break;
    *flag = true;
    EditNoteOff();
    *flag = false;
  }
}

void ExportStages::SwitchChordOn(bool octaveBelow, int chord) {
  if (chord == 0) return;
  if (octaveBelow) {
    m_.NoteBass = true;
    EditNoteOn();
    m_.NoteBass = false;
  }
  for (bool* flag : {&m_.Note2, &m_.Note3, &m_.Note4}) {
    if (flag == &m_.Note4 && chord != 2) break;
    *flag = true;
    EditNoteOn();
    *flag = false;
  }
}

// A note lasts until the track's next note or rest; the last one until the song's end.
// The delay before a note that follows silence (the song's start or a rest) covers the silent
// steps and sits on the root's note-on only.
void ExportStages::WalkMelodic(int t) {
  const int setting = song_.Settings().melodic[t].chord;
  const int chord = setting == 1 || setting == 2 ? setting : 0;
  const int velocity = song_.Velocity(t);
  const bool octaveBelow = t == 3 && chord != 0;
  const int notesPerStep = 1 + (chord == 0 ? 0 : chord + 1) + (octaveBelow ? 1 : 0);
  std::vector<midiseq::Command>& data = m_.Chunks[size_t(m_.CurTrack)].Data;
  data.reserve(data.size() + size_t(song_.PlayedBoxes()) * song::kSteps * 2 * notesPerStep);
  m_.DeltaX = 0;
  m_.EmptyDelta = 0;
  m_.Velocity2 = 0;
  m_.StartDelay = false;
  m_.NoteBass = m_.Note2 = m_.Note3 = m_.Note4 = false;
  m_.OnTicks = 0;
  m_.OffTicks = 0;
  bool sounding = false;

  const std::vector<int> boxes = song_.PassBoxes();
  for (int pass = 0; pass < song_.Passes(); ++pass) {
    for (int box : boxes) {
      for (int s = 1; s <= song::kSteps; ++s) {
        const int cell = song::MainCellNr(t, box, s);
        if (song_.PlaysNote(t, box, s)) {
          m_.CellNot = song_.Song.Cells.NoteNumber(cell);
          if (sounding) SwitchChordOff(octaveBelow, chord);
          m_.NoteNr = 127 - m_.CellNot;
          m_.NoteNrBass = m_.NoteNr + 12;
          // The third follows the cell's own key, as playing it does.
          m_.NoteNr2 = m_.NoteNr - (song_.Song.Cells.Key(cell) == 0 ? 4 : 3);
          m_.NoteNr3 = m_.NoteNr - 7;
          m_.NoteNr4 = m_.NoteNr - 10;
          m_.Velocity2 = velocity;
          m_.OnTicks = 0;
          EditNoteOn();
          m_.StartDelay = false;
          SwitchChordOn(octaveBelow, chord);
          m_.Velocity2 = 0;
          sounding = true;
          m_.DeltaX = 1;
        } else {
          m_.CellNot = 0;
          if (sounding && song_.IsRest(t, box, s)) {
            SwitchChordOff(octaveBelow, chord);
            sounding = false;
            m_.DeltaX = 0;
          }
          ++m_.DeltaX;
          if (!sounding) {
            m_.EmptyDelta = int32_t(StepSpan(m_.DeltaX));
            m_.StartDelay = true;
          }
        }
        m_.OffTicks = StepSpan(m_.DeltaX);
      }
    }
  }
  // OffTicks already spans the steps up to the song's end.
  if (sounding) SwitchChordOff(octaveBelow, chord);
}

}  // namespace midiexport
