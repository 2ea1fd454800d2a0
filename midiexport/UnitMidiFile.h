#pragma once
// The hidden MIDI file tool window that builds the exported Standard MIDI File.
#include <QWidget>

class TFormMidiFile : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMidiFile(QWidget* parent = nullptr);
  void FormCreate() {}
};

extern TFormMidiFile* FormMidiFile;
