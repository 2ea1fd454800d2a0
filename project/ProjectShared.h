#pragma once
// What the project commands share of the main window: whether a song plays or pauses, and the
// message of a command that must wait.
#include <QString>

#include "shell/UnitMain.h"

namespace project {

inline bool Playing(const TFormMain& f) {
  return f.IsPlaying() || f.Paused;
}

inline QString BusyText() {
  return QStringLiteral("Zentrillo is busy, please try again later.");
}

inline bool HasLineBreak(const QString& s) {
  return s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace project
