#pragma once
// The properties dialog: devices, MIDI inputs and the recording format.
#include <QDialog>

class TFormProp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormProp(QWidget* parent = nullptr);
  void FormCreate();
};

extern TFormProp* FormProp;
