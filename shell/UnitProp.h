#pragma once
// The properties dialog: devices, MIDI inputs and the recording format.
#include <QDialog>
#include <QLabel>

namespace ui {
class TSpeedButton;
}

class TFormProp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormProp(QWidget* parent = nullptr);
  void FormCreate();

  void SpBtnWaveClick(QObject* Sender);
  void SpBtnOggClick(QObject* Sender);

  ui::TSpeedButton* SpBtnWave = nullptr;
  ui::TSpeedButton* SpBtnOgg = nullptr;
  QLabel* LblRec = nullptr;

 private:
  void ChooseRecordFormat(bool wave);
};

extern TFormProp* FormProp;
