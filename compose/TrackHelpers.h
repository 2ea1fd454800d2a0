#pragma once
// What the track controls' handlers share: the sender's tag and the undo state that a handler
// which is no edit puts back as it found it.
#include <QObject>

#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace compose {

inline int SenderTag(QObject* sender) {
  if (const auto* button = qobject_cast<const ui::TSpeedButton*>(sender)) return button->Tag;
  if (const auto* box = qobject_cast<const ui::TComboBox*>(sender)) return box->Tag;
  return 0;
}

// The pending undo snapshot: the write flag, the change timer's run and its count of ticks.
// Restoring it withdraws what a handler scheduled and keeps what was pending before it,
// also when a tick came while the handler showed a message.
class UndoStateKeeper {
 public:
  explicit UndoStateKeeper(TFormMain& f)
      : f_(f),
        write_(f.WriteUndoProj),
        block_(f.BlockUndo),
        running_(f.TimerChanging->Enabled()),
        tag_(f.TimerChanging->Tag) {}
  UndoStateKeeper(const UndoStateKeeper&) = delete;
  UndoStateKeeper& operator=(const UndoStateKeeper&) = delete;
  ~UndoStateKeeper() {
    if (kept_) return;
    f_.WriteUndoProj = write_;
    f_.BlockUndo = block_;
    f_.TimerChanging->SetEnabled(running_);
    f_.TimerChanging->Tag = tag_;
  }
  // The handler's own undo trigger stands: nothing is put back.
  void Keep() { kept_ = true; }

 private:
  TFormMain& f_;
  bool write_;
  bool block_;
  bool running_;
  int tag_;
  bool kept_ = false;
};

}  // namespace compose
