#pragma once

// Creates Zentrillo's five windows in order, each one's OnCreate handler running before the
// next window exists: the splash and question dialog, the main window, the properties dialog,
// the lyrics dialog and the MIDI file tool. None of them is ever freed.
void CreateZentrilloWindows();

// The main block: the application, the windows, the event loop.
int RunZentrillo(int argc, char** argv);
