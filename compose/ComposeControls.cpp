// Controls of the melodic tracks.
#include <QHBoxLayout>

#include "shell/GeneralMidi.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"

void TFormMain::CreateComposeControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);
  for (int t = 1; t <= 4; ++t) {
    CBoxInstrTr[t] = new ui::TComboBox(parent, QStringLiteral("CBoxInstrTr%1").arg(t));
    CBoxInstrTr[t]->AddItems(GeneralMidiProgramNames());
    CBoxInstrTr[t]->SetItemIndex(0);
    CBoxInstrTr[t]->Tag = t;
    CBoxInstrTr[t]->AcceptsWheel = false;
    CBoxInstrTr[t]->OnChange = [this](QObject* s) { CBoxInstrTr1Change(s); };
    row->addWidget(CBoxInstrTr[t]);
  }
  CreateTrackEditControls(parent);
  row->addStretch(1);
}

void TFormMain::CBoxInstrTr1Change(QObject*) {
  WriteUndoProj = false;
  EditSignal();
}
