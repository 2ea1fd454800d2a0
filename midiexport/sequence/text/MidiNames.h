#pragma once
// The tool window's fixed MIDI vocabulary: six name tables and the names of key numbers.
//
// The tables are built once and constant for the run. The lookups take any byte: an index past
// a table's end reads as that table's unnamed entries do ("Undefined [80]" for a controller or
// meta type, "Undefined" for a percussion key, "Unknown" for a drum set) and a program number
// past 127 has no name, so a byte from a file never reads outside a table.
#include <QString>
#include <array>

namespace midiseq {

using NameTable128 = std::array<QString, 128>;

const NameTable128& GMProgramNames();                 // by program number
const NameTable128& DrumSetNames();                   // by program number on the percussion channel
const NameTable128& DrumKeyNames();                   // by key on the percussion channel
const NameTable128& ControllerNames();                // by controller number
const std::array<QString, 16>& SystemMessageNames();  // by the low nibble of F0..FF
const NameTable128& MetaEventNames();                 // by meta type

QString GMProgramName(int program);  // empty past 127
QString DrumSetName(int program);
QString DrumKeyName(int key);
QString ControllerName(int controller);
QString SystemMessageName(int lowNibble);
QString MetaEventName(int type);

// Pitch class and octave with middle C (key 60) in octave 5: "C5"; keys up to 255 ("D#21").
QString GetNoteName(int key);

}  // namespace midiseq
