// The shell's own controls: the properties button, the style list, the hidden channel controls
// and the hidden device twins of the properties dialog.
#include <QGridLayout>
#include <QHBoxLayout>

#include "shell/GeneralMidi.h"
#include "shell/UnitMain.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

void TFormMain::CreateShellControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);

  BtnProp = new ui::TSpeedButton(parent, QStringLiteral("BtnProp"));
  BtnProp->setText(QStringLiteral("Properties"));
  BtnProp->setToolTip(QStringLiteral("View audio properties"));
  BtnProp->ImageIndex = 39;
  BtnProp->OnClick = [this](QObject* s) { BtnPropClick(s); };
  row->addWidget(BtnProp);

  CBoxStyle = new ui::TComboBox(parent, QStringLiteral("CBoxStyle"));
  CBoxStyle->AcceptsWheel = false;
  row->addWidget(CBoxStyle);

  // The channel that channel set-up takes and the program it shows: code sets them, the user
  // never sees them (the tracks' own instrument lists and the properties dialog are the
  // user's), so they are kept hidden.
  SpinBoxCh = new ui::TSpinBox(parent, QStringLiteral("SpinBoxCh"));
  SpinBoxCh->setRange(1, 16);
  SpinBoxCh->SetValue(1);
  SpinBoxCh->AcceptsWheel = false;
  SpinBoxCh->hide();

  CBoxMInstr = new ui::TComboBox(parent, QStringLiteral("CBoxMInstr"));
  CBoxMInstr->AddItems(GeneralMidiProgramNames());
  CBoxMInstr->SetItemIndex(0);
  CBoxMInstr->AcceptsWheel = false;
  CBoxMInstr->hide();
  CreateMasterControls(parent);
  row->addWidget(parent->findChild<QWidget*>(QStringLiteral("PanelMaster")));
  row->addStretch(1);

  PanelTest = new QWidget(parent);
  PanelTest->setObjectName(QStringLiteral("PanelTest"));
  PanelTest->hide();
  auto* grid = new QGridLayout(PanelTest);
  auto combo = [this, grid](const QString& name, int gridRow) {
    auto* box = new ui::TComboBox(PanelTest, name);
    grid->addWidget(box, gridRow, 0);
    return box;
  };
  CBoxMOut = combo(QStringLiteral("CBoxMOut"), 0);
  CBoxPlay = combo(QStringLiteral("CBoxPlay"), 1);
  CBoxRec = combo(QStringLiteral("CBoxRec"), 2);
  CBoxSRate = combo(QStringLiteral("CBoxSRate"), 3);
  CBoxBits = combo(QStringLiteral("CBoxBits"), 4);
  CBoxTest = combo(QStringLiteral("CBoxTest"), 5);
  CBoxSRate->AddItems({"11025", "44100", "48000", "96000"});
  CBoxSRate->SetItemIndex(1);
  CBoxBits->AddItems({"8", "16", "24", "32"});
  CBoxBits->SetItemIndex(1);
  for (int k = 1; k <= 20; ++k) {
    CheckBoxMIn[k] = new ui::TCheckBox(PanelTest, k == 13 ? QStringLiteral("CheckBoxMIN13")
                                                          : QStringLiteral("CheckBoxMIn%1").arg(k));
    grid->addWidget(CheckBoxMIn[k], k - 1, 1);
  }

  CBoxMOut->OnChange = [this](QObject* s) { CBoxMOutChange(s); };
  CBoxPlay->OnChange = [this](QObject* s) { CBoxPlayChange(s); };
  CBoxTest->OnChange = [this](QObject* s) { CBoxPlayChange(s); };
  CBoxRec->OnChange = [this](QObject* s) { CBoxRecChange(s); };
  CBoxSRate->OnChange = [this](QObject* s) { CBoxSRateChange(s); };
  CBoxBits->OnChange = [this](QObject* s) { CBoxBitsChange(s); };

  TimerProp = new ui::TTimer(this, QStringLiteral("TimerProp"), 50);
  TimerProp->OnTimer = [this](QObject* s) { TimerPropTimer(s); };
  TimerMess = new ui::TTimer(this, QStringLiteral("TimerMess"), 200);
  TimerMess->OnTimer = [this](QObject* s) { TimerMessTimer(s); };
}

namespace {

ui::TTrackBar* MakeBar(QWidget* parent, const QString& name, Qt::Orientation o, double min,
                       double max, double start, const QString& hint) {
  auto* bar = new ui::TTrackBar(parent, name, o);
  // Vertical bars carry their minimum at the top.
  if (o == Qt::Vertical) bar->setInvertedAppearance(true);
  bar->SetRange(min, max);
  bar->SetValue(start);
  bar->setToolTip(hint);
  bar->AcceptsWheel = false;
  return bar;
}

}  // namespace

void TFormMain::CreateMasterControls(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("PanelMaster"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);

  TrackBarMPitch = MakeBar(panel, "TrackBarMPitch", Qt::Vertical, -8192, 8192, 0, "0");
  TrackBarMMod = MakeBar(panel, "TrackBarMMod", Qt::Vertical, -16256, 0, 0, "0");
  TrackBarMBal = MakeBar(panel, "TrackBarMBal", Qt::Horizontal, 0, 126, 63, "0");
  TrackBarMVol = MakeBar(panel, "TrackBarMVol", Qt::Vertical, -126, 0, -126, "100");
  TrackBarMPitch->OnChange = [this](QObject* s) { TrackBarMPitchChange(s); };
  TrackBarMMod->OnChange = [this](QObject* s) { TrackBarMModChange(s); };
  TrackBarMBal->OnChange = [this](QObject* s) { TrackBarMBalChange(s); };
  TrackBarMVol->OnChange = [this](QObject* s) { TrackBarMVolChange(s); };
  TrackBarMPitch->OnKeyDown = [this](QObject* s, int k) { TrackBarMPitchKeyDown(s, k); };
  TrackBarMMod->OnKeyDown = [this](QObject* s, int k) { TrackBarMModKeyDown(s, k); };
  TrackBarMBal->OnKeyDown = [this](QObject* s, int k) { TrackBarMBalKeyDown(s, k); };
  TrackBarMPitch->OnClick = [this](QObject* s) { TrackBarMPitchClick(s); };

  BtnNotesOff = new ui::TSpeedButton(panel, QStringLiteral("BtnNotesOff"));
  BtnNotesOff->setText(QStringLiteral("NotesOn"));
  BtnNotesOff->setToolTip(QStringLiteral("Notes Off"));
  BtnNotesOff->ImageIndex = 34;
  BtnNotesOff->OnClick = [this](QObject* s) { BtnNotesOffClick(s); };
  connect(BtnNotesOff, &QAbstractButton::pressed, this, [this] {
    BtnNotesOff->ImageIndex = 33;
    BtnNotesOff->setText(QStringLiteral("NotesOff"));
  });
  connect(BtnNotesOff, &QAbstractButton::released, this, [this] {
    BtnNotesOff->ImageIndex = 34;
    BtnNotesOff->setText(QStringLiteral("NotesOn"));
  });

  TrackBarAVol = MakeBar(panel, "TrackBarAVol", Qt::Vertical, 0, 10000, 2000, "80");
  TrackBarAVol->Tag = 0;
  TrackBarRecVol = MakeBar(panel, "TrackBarRecVol", Qt::Vertical, 0, 10000, 2000, "80");
  TrackBarRecVol->OnChange = [this](QObject* s) { TrackBarRecVolChange(s); };
  TrackBarRecVol->OnKeyDown = [this](QObject* s, int k) { TrackBarRecVolKeyDown(s, k); };
  for (QWidget* w :
       std::initializer_list<QWidget*>{TrackBarMPitch, TrackBarMMod, TrackBarMBal, TrackBarMVol,
                                       BtnNotesOff, TrackBarAVol, TrackBarRecVol})
    row->addWidget(w);
  for (int t = 1; t <= 12; ++t) {
    TrackBarVol[t] =
        MakeBar(panel, QStringLiteral("TrackBarVol%1").arg(t), Qt::Horizontal, 0, 126, 126, "0");
    TrackBarVol[t]->Tag = t;
    TrackBarVol[t]->setMaximumWidth(60);
    row->addWidget(TrackBarVol[t]);
  }
  for (ui::TTrackBar* bar : std::initializer_list<ui::TTrackBar*>{TrackBarAVol}) {
    bar->OnChange = [this](QObject* s) { TrackBarAVolChange(s); };
    bar->OnKeyDown = [this](QObject* s, int k) { TrackBarAVolKeyDown(s, k); };
  }
  for (int t = 1; t <= 12; ++t) {
    TrackBarVol[t]->OnChange = [this](QObject* s) { TrackBarAVolChange(s); };
    TrackBarVol[t]->OnKeyDown = [this](QObject* s, int k) { TrackBarAVolKeyDown(s, k); };
  }
}
