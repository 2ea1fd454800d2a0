#pragma once
// The MIDI file tool's editing commands without widgets: "Edit event", moving an event, the
// division and key signature fields, the data views and the event search, all through the
// value panel `PanelMidiEdit`. An edit loads the selected event into the panel and applies the
// panel back to it, so every value of the event passes through its control's range.
//
// The tool window derives from this class and shows the panel in hidden widgets; tests drive it
// alone. GUI thread only.
#include "midiexport/edit/EditPanel.h"
#include "midiexport/sequence/model/MidiFileModel.h"

class QObject;

namespace midiedit {

class EventEditModel : public midiseq::MidiFileModel {
 public:
  EventEditModel();

  EditPanel PanelMidiEdit;
  bool FindNextEnabled = false;  // "Find next": once a find request names a kind

  // --- the edit panel ---
  // "Edit event": loads the selected event into the panel and applies the panel back to it.
  // Nothing happens without a chosen track or with the heading row selected.
  void BEditEvntClick(QObject* Sender = nullptr);
  void BMoveUpClick(QObject* Sender = nullptr);
  void BMoveDownClick(QObject* Sender = nullptr);
  // The division fields for the kind of division a sender's Tag names: 0 ticks per quarter
  // note, 1 ticks per frame; other tags change nothing.
  void DResPPQNClick(int SenderTag);
  void KeyValChange(QObject* Sender = nullptr);
  // "Change division" and "Change MIDI type" (SequenceChanges.cpp): the song's timing and type
  // through the panel's division fields and type buttons.
  void MChangeDivisionClick(QObject* Sender = nullptr);
  void MChangeTypeClick(QObject* Sender = nullptr);
  void FillHexMemos();
  // The caret of a data view after a click at `pos`; the window moves its caret there.
  int HexMemoClick(int pos) const;
  int CharMemoClick(int pos) const;
  // Selects a channel as code does: ChnChange runs when the channel changes.
  void SetChn(int index);
  // Rebuilds the program and key lists for the channel, then the find fields.
  void ChnChange(QObject* Sender = nullptr);

  // --- the event search (EventSearchModel.cpp) ---
  void MFindClick(QObject* Sender = nullptr);
  void MFindNextClick(QObject* Sender = nullptr);
  void MReplaceClick(QObject* Sender = nullptr) {}
  void ETypeChange(QObject* Sender = nullptr);
  void EVal1Change(QObject* Sender = nullptr);
  void EVal2Change(QObject* Sender = nullptr);

 private:
  // The selected event, or null for the heading row, no row or no track.
  midiseq::Command* SelectedEvent();
  void LoadEvent(const midiseq::Command& e);
  void LoadController(const midiseq::Command& e);
  void LoadSystem(const midiseq::Command& e);
  void LoadMeta(const midiseq::Command& e);
  void ApplyEvent(midiseq::Command& e);
  void ApplyController(midiseq::Command& e);
  void ApplySystem(midiseq::Command& e);
  void ApplyMeta(midiseq::Command& e);
  void ShowChannelAndDelta(bool shown);
  bool ProfileHasDurations() const;
  void MoveSelectedEvent(int by);
  void LoadSearchFields();
  void ReadSearchFields();
};

}  // namespace midiedit
