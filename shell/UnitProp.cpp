/*
 * Runs a dialog that edits working copies of the main form's MIDI and audio choices. FormShow
 * loads them from FormMain at each opening, so FormMain must already have its controls. The
 * programs of channels 1 to 4 are edited in iTmpChInstr, one channel at a time through the same
 * pair of boxes. OK compares the copies with FormMain and either just writes the property file or
 * hands the programs over and calls PropertiesOK. The record format is the exception: a click puts
 * it into FormMain at once. Callers learn the outcome from FormMain->PropCancel.
 */
#include "shell/UnitProp.h"

#include <QShowEvent>
#include <algorithm>

#include "shell/GeneralMidi.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

TFormProp* FormProp = nullptr;

namespace {

// What track n plays: its instrument box holds it from the first reading of the properties
// on, before any channel set-up has run.
uint8_t TrackProgram(int n) {
  // A box with no selection gives a negative index; without the clamp, -1 would turn into 255 in
  // the cast.
  return static_cast<uint8_t>(std::max(0, FormMain->CBoxInstrTr[n]->ItemIndex()));
}

}  // namespace

// Gives the target the same texts in the same order and the same selected index, which is what
// later lets NothingChanged compare two boxes by index alone.
void CopyComboBox(const ui::TComboBox* from, ui::TComboBox* to) {
  QStringList items;
  for (int i = 0; i < from->count(); ++i) items << from->itemText(i);
  to->Clear();
  to->AddItems(items);
  const QSignalBlocker block(to);
  to->setCurrentIndex(from->ItemIndex());
}

TFormProp::TFormProp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProp"));
  setWindowTitle(QStringLiteral("AudioProperties"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(720, 420);
  CreateControls();
}

// The dialog's layout: the MIDI inputs in one column on the left, each name whole, and the
// other choices in a column on the right whose lists are wide enough for device names.
namespace {
constexpr int kInputWidth = 300;
constexpr int kCaptionLeft = 325;
constexpr int kCaptionWidth = 140;
constexpr int kChoiceLeft = 470;
constexpr int kChoiceWidth = 240;
}  // namespace

void TFormProp::CreateControls() {
  auto label = [this](const QString& text, int x, int y, int w = kCaptionWidth) {
    auto* l = new QLabel(text, this);
    l->setGeometry(x, y, w, 20);
    return l;
  };
  label(QStringLiteral("Midi in devices"), 10, 5, kInputWidth);
  for (int k = 1; k <= 20; ++k) {
    CheckBoxMIn[k] = new ui::TCheckBox(
        this, k == 13 ? QStringLiteral("CheckBoxMIN13") : QStringLiteral("CheckBoxMIn%1").arg(k));
    // Rows are 19 pixels apart: box 1 starts at 28 and box 20 at 389, so the last one ends at 408,
    // inside the fixed height of 420.
    CheckBoxMIn[k]->setGeometry(10, 28 + (k - 1) * 19, kInputWidth, 19);
    CheckBoxMIn[k]->hide();
    // Qt emits clicked for a user's action but not for setChecked, so loading the boxes in
    // FormShow does not count as a change.
    connect(CheckBoxMIn[k], &QAbstractButton::clicked, this,
            [this, k] { ui::Guard([&] { CheckBoxMIn1Click(CheckBoxMIn[k]); }); });
  }
  LblNoMIn = label(QStringLiteral("No MIDI input device found."), 10, 28, kInputWidth);
  LblNoMIn->setObjectName(QStringLiteral("LblNoMIn"));

  auto combo = [this, &label](const QString& name, const QString& caption, int y) {
    label(caption, kCaptionLeft, y);
    auto* box = new ui::TComboBox(this, name);
    box->setGeometry(kChoiceLeft, y - 2, kChoiceWidth, 24);
    box->AcceptsWheel = false;
    return box;
  };
  CBoxMOut = combo(QStringLiteral("CBoxMOut"), QStringLiteral("Midi out device"), 10);
  label(QStringLiteral("Midi channel"), kCaptionLeft, 42);
  SpinBoxCh = new ui::TSpinBox(this, QStringLiteral("SpinBoxCh"));
  SpinBoxCh->setGeometry(kChoiceLeft, 40, 60, 24);
  // Keep this range in step with the 1 to 4 checks and loops over iTmpChInstr below.
  SpinBoxCh->setRange(1, 4);
  SpinBoxCh->SetValue(1);
  CBoxGroup = combo(QStringLiteral("CBoxGroup"), QStringLiteral("Midi instrument group"), 74);
  CBoxMInstr = combo(QStringLiteral("CBoxMInstr"), QStringLiteral("Midi instrument"), 106);
  CBoxMInstr->AddItems(GeneralMidiProgramNames());
  CBoxPlay = combo(QStringLiteral("CBoxPlay"), QStringLiteral("Playback device"), 138);
  CBoxRec = combo(QStringLiteral("CBoxRec"), QStringLiteral("Record device"), 170);
  CBoxSRate = combo(QStringLiteral("CBoxSRate"), QStringLiteral("WaveRec Sample rate"), 202);
  CBoxBits = combo(QStringLiteral("CBoxBits"), QStringLiteral("WaveRec Bits / sample"), 234);
  CBoxSRate->AddItems({"11025", "44100", "48000", "96000"});
  CBoxBits->AddItems({"8", "16", "24", "32"});
  // The handlers are attached after the lists are filled and the channel is set, so nothing above
  // can run them during construction.
  SpinBoxCh->OnChange = [this](QObject* s) { SpinBoxChChange(s); };
  CBoxGroup->OnChange = [this](QObject* s) { CBoxGroupChange(s); };
  CBoxMInstr->OnChange = [this](QObject* s) { CBoxMInstrChange(s); };

  label(QStringLiteral("Record file format"), kCaptionLeft, 270);
  SpBtnWave = new ui::TSpeedButton(this, QStringLiteral("SpBtnWave"));
  SpBtnWave->setText(QStringLiteral("WaveFile"));
  SpBtnOgg = new ui::TSpeedButton(this, QStringLiteral("SpBtnOgg"));
  SpBtnOgg->setText(QStringLiteral("OggVorbisFile"));
  for (ui::TSpeedButton* b : {SpBtnWave, SpBtnOgg}) {
    b->StaysPressed = true;
    b->GroupName = QStringLiteral("RecordFormat");
  }
  SpBtnWave->setGeometry(kChoiceLeft, 268, 116, 24);
  // The two buttons together span the width of the boxes above: 470 + 124 + 116 = 710 = 470 + 240.
  SpBtnOgg->setGeometry(kChoiceLeft + 124, 268, 116, 24);
  SpBtnWave->OnClick = [this](QObject* s) { SpBtnWaveClick(s); };
  SpBtnOgg->OnClick = [this](QObject* s) { SpBtnOggClick(s); };

  SpBtnOK = new ui::TSpeedButton(this, QStringLiteral("SpBtnOK"));
  SpBtnOK->setText(QStringLiteral("OK"));
  SpBtnOK->ImageIndex = 34;
  SpBtnOK->setGeometry(530, 320, 80, 30);
  SpBtnOK->OnClick = [this](QObject* s) { SpBtnOKClick(s); };
  SpBtnCancel = new ui::TSpeedButton(this, QStringLiteral("SpBtnCancel"));
  SpBtnCancel->setText(QStringLiteral("Cancel"));
  SpBtnCancel->ImageIndex = 33;
  SpBtnCancel->setGeometry(620, 320, 80, 30);
  SpBtnCancel->OnClick = [this](QObject* s) { SpBtnCancelClick(s); };

  LblRec = new QLabel(
      QStringLiteral("Please select audio record settings and press the OK button. "), this);
  LblRec->setObjectName(QStringLiteral("LblRec"));
  LblRec->setStyleSheet(QStringLiteral("color: crimson; font-size: 14pt;"));
  LblRec->setWordWrap(true);
  LblRec->setGeometry(kCaptionLeft, 355, 720 - 10 - kCaptionLeft, 60);
  LblRec->hide();
}

void TFormProp::FormCreate() {
  FormMain->FrmPropReady = true;
}

void TFormProp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Reloading then would throw away edits not yet confirmed.
  if (!event->spontaneous()) FormShow();
}

void TFormProp::FormShow() {
  bool anyInput = false;
  for (int k = 1; k <= 20; ++k) {
    const ui::TCheckBox* twin = FormMain->CheckBoxMIn[k];
    CheckBoxMIn[k]->setVisible(true);
    // An empty caption on the main form's box marks a slot without a device.
    if (!twin->text().isEmpty()) {
      anyInput = true;
      CheckBoxMIn[k]->setText(twin->text());
      const QSignalBlocker block(CheckBoxMIn[k]);
      CheckBoxMIn[k]->setChecked(twin->IsChecked());
    } else {
      CheckBoxMIn[k]->setVisible(false);
      CheckBoxMIn[k]->setText(QString());
    }
  }
  LblNoMIn->setVisible(!anyInput);
  CopyComboBox(FormMain->CBoxMOut, CBoxMOut);
  // Only the index is copied for these three, since their lists are filled once in CreateControls.
  // The main form's lists must therefore keep the same order.
  CBoxMInstr->SetItemIndex(FormMain->CBoxMInstr->ItemIndex());
  CBoxSRate->SetItemIndex(FormMain->CBoxSRate->ItemIndex());
  CBoxBits->SetItemIndex(FormMain->CBoxBits->ItemIndex());
  CopyComboBox(FormMain->CBoxPlay, CBoxPlay);
  CopyComboBox(FormMain->CBoxRec, CBoxRec);
  // Must come before SpinBoxChChange, which shows the program from this array.
  for (int n = 1; n <= 4; ++n) iTmpChInstr[n] = TrackProgram(n);
  SpinBoxCh->SetValue(1);
  // Called directly so that group and instrument are filled even if the channel was already 1.
  SpinBoxChChange(SpinBoxCh);
  MInChanged = false;
}

void TFormProp::FormClose() {
  LblRec->hide();
}

// QDialog's accept and reject both end here, so the prompt is hidden however the dialog closes.
void TFormProp::done(int r) {
  FormClose();
  QDialog::done(r);
}

// Closing the dialog without a button is a Cancel as well.
void TFormProp::reject() {
  // Set before the base call, which closes the dialog, so the flag is valid by the time a caller
  // continues.
  FormMain->PropCancel = true;
  QDialog::reject();
}

void TFormProp::CheckBoxMIn1Click(QObject*) {
  // This is a flag, not a comparison: ticking a box and unticking it again still counts as a
  // change.
  MInChanged = true;
}

void TFormProp::SpinBoxChChange(QObject*) {
  const int n = SpinBoxCh->RoundedValue();
  if (n < 1 || n > 4) return;
  CBoxGroup->Clear();
  CBoxGroup->AddItems(FormMain->InstrumentGroups.isEmpty() ? InstrumentGroupNames()
                                                           : FormMain->InstrumentGroups);
  // The new channel's program must be in the box before StoreInstrument reads it back; otherwise
  // the previous channel's program would be stored under this one.
  CBoxMInstr->SetItemIndex(iTmpChInstr[n]);
  StoreInstrument();
}

void TFormProp::CBoxGroupChange(QObject*) {
  const int g = CBoxGroup->ItemIndex();
  if (g < 0) return;
  const int program = CBoxMInstr->ItemIndex();
  // Group g covers programs 8g to 8g + 7. With group 3, program 26 stays because it lies in 24 to
  // 31, while program 5 is replaced by 24.
  if (program < 8 * g || program > 8 * g + 7) CBoxMInstr->SetItemIndex(8 * g);
  StoreInstrument();
}

void TFormProp::CBoxMInstrChange(QObject*) {
  StoreInstrument();
}

// Saves the shown program for the current channel and moves the group box to match: program 42
// selects group 5, which covers 40 to 47. With no instrument selected, the stored value is kept.
void TFormProp::StoreInstrument() {
  const int n = SpinBoxCh->RoundedValue();
  const int program = CBoxMInstr->ItemIndex();
  if (n < 1 || n > 4 || program < 0) return;
  iTmpChInstr[n] = static_cast<uint8_t>(program);
  CBoxGroup->SetItemIndex(program / 8);
}

void TFormProp::SpBtnWaveClick(QObject*) {
  ChooseRecordFormat(true);
}
void TFormProp::SpBtnOggClick(QObject*) {
  ChooseRecordFormat(false);
}

void TFormProp::ChooseRecordFormat(bool wave) {
  if (!FormMain->sRecFileName.isEmpty()) {
    // The click already pressed this button: give the choice back to the other one.
    (wave ? SpBtnOgg : SpBtnWave)->SetIsPressed(true);
    (wave ? SpBtnWave : SpBtnOgg)->SetIsPressed(false);
    ui::Dialogs().ShowMessage(
        QStringLiteral("Recording in progress. Record file format already selected."));
    return;
  }
  FormMain->SaveRecFilter =
      wave ? QStringLiteral("WaveFile|*.wav;") : QStringLiteral("OggVorbisFile|*.ogg;");
  FormMain->sRExt = wave ? QStringLiteral(".wav") : QStringLiteral(".ogg");
  // The size check keeps a list too short for this entry from being written past its end.
  if (FormMain->LBoxProp.size() > prop_file::kRecFormat)
    FormMain->LBoxProp[prop_file::kRecFormat] = wave ? QStringLiteral("0") : QStringLiteral("1");
}

bool TFormProp::NothingChanged() const {
  if (MInChanged) return false;
  const std::pair<const ui::TComboBox*, const ui::TComboBox*> twins[] = {
      {CBoxMOut, FormMain->CBoxMOut},   {CBoxMInstr, FormMain->CBoxMInstr},
      {CBoxSRate, FormMain->CBoxSRate}, {CBoxBits, FormMain->CBoxBits},
      {CBoxPlay, FormMain->CBoxPlay},   {CBoxRec, FormMain->CBoxRec}};
  for (const auto& [mine, theirs] : twins)
    if (mine->ItemIndex() != theirs->ItemIndex()) return false;
  // Compared against the same source FormShow loaded from, so an untouched channel without a
  // selection is 0 on both sides.
  for (int n = 1; n <= 4; ++n)
    if (TrackProgram(n) != iTmpChInstr[n]) return false;
  return true;
}

void TFormProp::SpBtnOKClick(QObject*) {
  FormMain->PropCancel = false;
  if (NothingChanged()) {
    // The record format is not part of the comparison, so the file is written even when nothing
    // else differs.
    FormMain->WritePropFile();
    accept();
    return;
  }
  for (int n = 1; n <= 4; ++n) FormMain->iChInstr[n] = iTmpChInstr[n];
  // The dialog edits four channels only; the remaining ones go back to program 0.
  for (int n = 5; n <= 16; ++n) FormMain->iChInstr[n] = 0;
  // Both calls follow the loops, so iChInstr already holds the values for all 16 channels.
  FormMain->KeepSongPrograms();
  FormMain->PropertiesOK();
  MInChanged = false;
  accept();
}

void TFormProp::SpBtnCancelClick(QObject*) {
  FormMain->PropCancel = true;
  reject();
}
