// Reading, applying and writing the properties file.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/Folders.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "shell/AppFolders.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace pf = prop_file;

QString TFormMain::PropertiesFilePath() const {
  return AppFolders::For(QString(), QString()).propertiesFile;
}

void TFormMain::ReadPropFile() {
  const QString path = PropertiesFilePath();
  LBoxProp.clear();
  const bool existed = QFile::exists(path);
  if (existed) platform::LoadLines(path, LBoxProp);

  pf::Limits limits;
  limits.lyricColors = ColorBoxTxt->count();
  limits.styles = CBoxStyle->count() > 0 ? CBoxStyle->count() : 6;
  limits.fontSizes = ComboBox1->count();
  if (pf::IsValid(LBoxProp, limits)) {
    ChooseProp = false;
    LoadDemo = false;
  } else {
    if (existed) QFile::remove(path);
    LBoxProp = pf::DefaultLines();
    ChooseProp = true;
    Loading = true;
    LoadDemo = true;
    CopyDemoProjects();
  }

  auto value = [this](int line) { return pf::Value(LBoxProp, line); };

  // A device that fails to open is reported as any handler's error is; the other lines are
  // applied all the same, so that nothing the file holds is lost at the next write. No MIDI
  // output stored ("-1") keeps the first device, which is open: with a device at hand, ending
  // the program for want of one would end every start from now on.
  if (value(pf::kMidiOut) >= 0 && value(pf::kMidiOut) < CBoxMOut->count()) {
    CBoxMOut->SetItemIndex(value(pf::kMidiOut));
    ui::Guard([this] { CBoxMOutChange(CBoxMOut); });
  }
  bool anyMidiIn = false;
  for (int k = 1; k <= 20; ++k) anyMidiIn |= !CheckBoxMIn[k]->text().isEmpty();
  if (anyMidiIn) {
    for (int k = 1; k <= 20; ++k)
      CheckBoxMIn[k]->SetIsChecked(LBoxProp.at(k) == QStringLiteral("1") &&
                                   !CheckBoxMIn[k]->text().isEmpty());
    ui::Guard([this] { SetMidiInDevices(); });
  }
  for (int t : {2, 3, 4, 1}) CBoxInstrTr[t]->SetItemIndex(value(pf::kFirstInstr + t - 1));
  CBoxSRate->SetItemIndex(value(pf::kSampleRate));
  CBoxSRateChange(CBoxSRate);
  platform::WaitMoreThan(20);
  CBoxBits->SetItemIndex(value(pf::kBits));
  CBoxBitsChange(CBoxBits);

  struct DeviceLine {
    int line;
    ui::TComboBox* box;
    void (TFormMain::*change)(QObject*);
  };
  for (const DeviceLine& d : {DeviceLine{pf::kPlayDevice, CBoxPlay, &TFormMain::CBoxPlayChange},
                              DeviceLine{pf::kRecDevice, CBoxRec, &TFormMain::CBoxRecChange}}) {
    if (value(d.line) == -1 && d.box->count() > 0) LBoxProp[d.line] = QStringLiteral("0");
    if (value(d.line) < d.box->count()) d.box->SetItemIndex(value(d.line));
    ui::Guard([&] { (this->*d.change)(d.box); });
  }

  TrackBarASync->SetValue(value(pf::kLyricOffset));
  TrackBarASyncChange(TrackBarASync);
  ColorBoxTxt->SetItemIndex(value(pf::kLyricColor));
  ColorBoxTxtChange(ColorBoxTxt);
  ComboBox1->SetItemIndex(value(pf::kLyricFontSize));
  ComboBox1Change(ComboBox1);
  for (int k = 1; k <= pf::kEqBands; ++k) {
    TrackBar[k]->SetValue(value(pf::kFirstEqBand + k - 1));
    TrackBar1Change(TrackBar[k]);
  }
  RunTrackSoundHandlers();
  CBoxStyle->SetItemIndex(value(pf::kStyle));
  propertiesApplied_ = true;
}

void TFormMain::WritePropFile() {
  // Controls that never took the file's values would write their form values over it.
  if (!propertiesApplied_) return;
  auto number = [](double v) { return QString::number(platform::Round(v)); };
  QStringList lines{pf::kHeader};
  for (int k = 1; k <= 20; ++k)
    lines << (CheckBoxMIn[k]->IsChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  lines << QString::number(CBoxMOut->ItemIndex());
  for (int t = 1; t <= 4; ++t) lines << QString::number(CBoxInstrTr[t]->ItemIndex());
  lines << number(SpinBoxCh->Value());
  lines << QString::number(CBoxSRate->ItemIndex()) << QString::number(CBoxBits->ItemIndex());
  lines << QString::number(CBoxPlay->ItemIndex()) << QString::number(CBoxRec->ItemIndex());
  lines << (FormProp && FormProp->SpBtnWave->IsPressed() ? QStringLiteral("0")
                                                         : QStringLiteral("1"));
  lines << QString::number(CBoxStyle->ItemIndex());
  lines << number(TrackBarASync->Value());
  lines << QString::number(ColorBoxTxt->ItemIndex()) << QString::number(ComboBox1->ItemIndex());
  for (int k = 1; k <= pf::kEqBands; ++k) lines << number(TrackBar[k]->Value());
  while (lines.size() < pf::kLineCount) lines << QStringLiteral("0");
  LBoxProp = lines;

  const QString path = PropertiesFilePath();
  QString error;
  if (platform::FolderExists(QFileInfo(path).absolutePath()) &&
      !platform::SaveLines(path, LBoxProp, &error))
    ui::Dialogs().ShowMessage(
        QStringLiteral("The properties file could not be saved: %1").arg(error));

  if (PropPlaying) {
    PropPlaying = false;
    SpBtnPlayClick(SpBtnPlay);
  }
}
