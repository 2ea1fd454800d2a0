// The arrangement manager's handlers: slot clicks, box buttons, the song length and the repeat
// and delay buttons. Each runs the song's own slot routine on the window's song.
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
  SelSlot = TagByte(Sender);
  SelectSlot(Song, SelSlot);
  RepaintSlotLights();
}

void TFormMain::Led1DblClick(QObject* Sender) {
  WriteUndoProj = false;
  ClearSlot(Song, TagByte(Sender));
  SelSlot = kNoSlot;
  UpdateSongLength();  // shows the lights too
  EditSignal();
}

void TFormMain::SpBtnBox1Click(QObject* Sender) {
  // Only after a slot click since the last assignment or double click.
  if (SelSlot >= kNoSlot) return;
  WriteUndoProj = false;
  SelBox = TagByte(Sender);
  AssignBoxToSlots(Song, SelBox);
  SelSlot = kNoSlot;
  UpdateSongLength();  // shows the lights too
  EditSignal();
}

void TFormMain::DeselectSlots() {
  song::DeselectSlots(Song);
  RepaintSlotLights();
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
