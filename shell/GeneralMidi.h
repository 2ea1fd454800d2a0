#pragma once
#include <QStringList>

// "1 Acoustic Grand Piano" ... "128 Gunshot": the General MIDI programs as the lists show them.
const QStringList& GeneralMidiProgramNames();

// The 16 program groups of eight programs each: "1-8 Piano" ... "121-128 Sound Effects".
const QStringList& InstrumentGroupNames();
