#pragma once
// The stages of the MIDI export over a snapshot of the song, writing into the MIDI file tool's
// model without any widget:
//   stage 0  EditTrack0     New, then the conductor track (port, name, copyright, time and key
//                           signature, tempo);
//   stages 1..4 EditTrack(t) one track per melodic grid track, always present;
//   stage 5  EditTrack5     the drum tracks merged into one channel-10 track, then the file.
// Each stage appends its events straight into the sequence and refreshes the model once at its
// end (the event list only for the conductor track, which the tool shows when the export ends);
// every stage raises Tag by one, whatever its track holds. RunStage runs the stage Tag
// names, so a driver calls it once per tick until Tag reaches 6.
//
// The model's working fields (NoteNr, OnTicks, DeltaX, ...) carry the values between the note
// appenders EditNoteOn and EditNoteOff as the tool window's own editor would leave them.
// Not thread-safe: one thread at a time works on the stages and their model.
#include <QString>

#include "midiexport/export/ExportSong.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiexport {

class ExportStages {
 public:
  ExportStages(midiseq::MidiFileModel& model, ExportSong song);

  int Tag = 0;         // the stage counter: the next stage to run
  bool Saved = false;  // the file was written by the last stage

  const ExportSong& Song() const { return song_; }

  // Runs the stage that Tag names (0 to 5); nothing once all have run.
  void RunStage();
  void EditTrack0();
  void EditTrack(int t);  // melodic tracks 1 to 4
  void EditTrack5();

  // Append one note-on or note-off to track CurTrack from the model's working fields. A key
  // outside 0..127 writes nothing; its delay then goes to the next event written.
  void EditNoteOn();
  void EditNoteOff();

 private:
  // Inserts an event before the end of track Trk, with the defaults of its kind; null when
  // the sequence cannot take it.
  midiseq::Command* Append(int Trk, uint8_t status, uint8_t parm = 0);
  midiseq::Command* AppendController(int Trk, uint8_t controller, int value);
  // A new track named by TrackName, selected; its index.
  int AddStageTrack();
  void AppendHead(int Trk, int program, int volume, int pan, uint8_t channel);
  void AppendNote(bool on);
  // The melodic walk of track t over the passes and slots.
  void WalkMelodic(int t);
  void SwitchChordOff(bool octaveBelow, int chord);
  void SwitchChordOn(bool octaveBelow, int chord);
  void WalkPercussion();
  // Gives the delay carried over from left-out notes to the track's end of track.
  void CloseTrack(int Trk);
  void Refresh(int Trk, bool fillList = false);

  midiseq::MidiFileModel& m_;
  ExportSong song_;
  uint64_t carry_ = 0;   // delay of left-out notes, owed to the next event written
  uint8_t channel_ = 0;  // channel nibble of the track being built
};

}  // namespace midiexport
