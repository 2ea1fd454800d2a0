#pragma once
// The properties dialog: MIDI inputs and output, the programs of channels 1 to 4, the audio
// devices and the recording format. It works on copies of the main window's hidden twins;
// only the record-format buttons act at once. GUI thread only.
#include <QDialog>
#include <QLabel>

#include "platform/core/Indexed.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TSpeedButton;
class TSpinBox;
}  // namespace ui

class TFormProp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormProp(QWidget* parent = nullptr);
  void FormCreate();
  void FormShow();
  void FormClose();

  void CheckBoxMIn1Click(QObject* Sender);
  void SpinBoxChChange(QObject* Sender);
  void CBoxGroupChange(QObject* Sender);
  void CBoxMInstrChange(QObject* Sender);
  void SpBtnWaveClick(QObject* Sender);
  void SpBtnOggClick(QObject* Sender);
  void SpBtnOKClick(QObject* Sender);
  void SpBtnCancelClick(QObject* Sender);

  platform::Indexed<ui::TCheckBox*, 1, 20> CheckBoxMIn;
  ui::TComboBox* CBoxMOut = nullptr;
  ui::TSpinBox* SpinBoxCh = nullptr;
  ui::TComboBox* CBoxGroup = nullptr;
  ui::TComboBox* CBoxMInstr = nullptr;
  ui::TComboBox* CBoxPlay = nullptr;
  ui::TComboBox* CBoxRec = nullptr;
  ui::TComboBox* CBoxSRate = nullptr;
  ui::TComboBox* CBoxBits = nullptr;
  ui::TSpeedButton* SpBtnWave = nullptr;
  ui::TSpeedButton* SpBtnOgg = nullptr;
  ui::TSpeedButton* SpBtnOK = nullptr;
  ui::TSpeedButton* SpBtnCancel = nullptr;
  QLabel* LblRec = nullptr;
  // Says so where the MIDI input boxes stand when there is no MIDI input device.
  QLabel* LblNoMIn = nullptr;

  bool MInChanged = false;
  platform::Indexed<uint8_t, 1, 4> iTmpChInstr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;
  void reject() override;

 private:
  void CreateControls();
  void StoreInstrument();
  void ChooseRecordFormat(bool wave);
  bool NothingChanged() const;
};

extern TFormProp* FormProp;

// Makes `to` a copy of `from`: the same items and the same selection, silently.
void CopyComboBox(const ui::TComboBox* from, ui::TComboBox* to);
