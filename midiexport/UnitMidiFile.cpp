#include "midiexport/UnitMidiFile.h"

#include "shell/UnitMain.h"

TFormMidiFile* FormMidiFile = nullptr;

TFormMidiFile::TFormMidiFile(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMidiFile"));
  setWindowTitle(QStringLiteral("MidiFile"));
}

void TFormMain::SpBtnSheetClick(QObject*) {}
