// The arrangement manager's handlers: slot clicks, box buttons, the song length and the repeat
// and delay buttons. Each gathers the slots, runs the plain routine and puts the result back.
#include <QProgressBar>

#include "compose/arrangement/ClosingClick.h"
#include "compose/arrangement/SlotLed.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "song/Slots.h"
#include "song/SongLength.h"
#include "ui/SpeedButton.h"

using namespace arrangement;
using namespace song;

namespace {

TSongSlots Gather(const TFormMain& f) {
  return {f.Song.Slot, f.SelSlot, f.SelBox};
}

void Apply(TFormMain& f, const TSongSlots& slots) {
  f.Song.Slot = slots.Slot;
  f.SelSlot = slots.SelSlot;
  f.SelBox = slots.SelBox;
  f.RepaintSlotLights();
}

// The sender's Tag as the manager's byte; a sender without one reads as outside every range.
uint8_t TagByte(QObject* sender) {
  if (const auto* led = qobject_cast<const TSlotLed*>(sender))
    return static_cast<uint8_t>(led->Tag);
  if (const auto* b = qobject_cast<const ui::TSpeedButton*>(sender))
    return static_cast<uint8_t>(b->Tag);
  return 0xFF;
}

}  // namespace

void TFormMain::Led1Click(QObject* Sender) {
  TSongSlots song = Gather(*this);
  song.SelSlot = TagByte(Sender);
  SelectSlot(song);
  Apply(*this, song);
}

void TFormMain::Led1DblClick(QObject* Sender) {
  WriteUndoProj = false;
  TSongSlots song = Gather(*this);
  song.SelSlot = TagByte(Sender);
  ClearSlot(song);
  Apply(*this, song);
  UpdateSongLength();
  SelSlot = kNoSlot;
  EditSignal();
}

void TFormMain::SpBtnBox1Click(QObject* Sender) {
  // Only after a slot click since the last assignment or double click.
  if (SelSlot >= kNoSlot) return;
  WriteUndoProj = false;
  TSongSlots song = Gather(*this);
  song.SelBox = TagByte(Sender);
  AssignBoxToSlots(song);
  Apply(*this, song);
  UpdateSongLength();
  SelSlot = kNoSlot;
  EditSignal();
}

void TFormMain::DeselectSlots() {
  TSongSlots slots = Gather(*this);
  song::DeselectSlots(slots);
  Apply(*this, slots);
}

void TFormMain::UpdateSongLength() {
  SelManBxs = SlotsPerPass(Song);
  const TSongLength length = SongLength(Song.Settings.repeat, SelManBxs, Song.Settings.delay,
                                        static_cast<int>(TimerBPM->Interval()));
  if (length.Repeats) {
    TotBoxes = length.TotBoxes;
    TotCells = length.TotCells;
    if (ProgrBarSeqPlay) ProgrBarSeqPlay->setMaximum(TotCells);
  }
  SpBtnLength->ImageIndex = length.Repeats ? -1 : 32;
  SpBtnLength->setText(length.Caption);
  RepaintSlotLights();
}

void TFormMain::ShowRepeatAndDelay() {
  if (SpBtnRpt) SpBtnRpt->setText(RepeatCaption(Song.Settings.repeat));
  if (SpBtnDly) SpBtnDly->setText(DelayCaption(Song.Settings.delay));
  UpdateSongLength();
}

void TFormMain::SpBtnRptClick(QObject*) {
  // The double click has already left the repeat off.
  if (SpBtnRptClosing->Active()) return;
  WriteUndoProj = false;
  ++Song.Settings.repeat;
  ShowRepeatAndDelay();
  EditSignal();
}

void TFormMain::SpBtnRptDblClick(QObject*) {
  WriteUndoProj = false;
  Song.Settings.repeat = kRepeatOff;
  ShowRepeatAndDelay();
  if (ProgrBarSeqPlay) ProgrBarSeqPlay->setValue(0);
  EditSignal();
}

void TFormMain::SpBtnDlyClick(QObject*) {
  // The double click has already put the delay back to its start value.
  if (SpBtnDlyClosing->Active()) return;
  WriteUndoProj = false;
  ++Song.Settings.delay;
  ShowRepeatAndDelay();
  EditSignal();
}

void TFormMain::SpBtnDlyDblClick(QObject*) {
  WriteUndoProj = false;
  Song.Settings.delay = kStartDelay;
  ShowRepeatAndDelay();
  EditSignal();
}
